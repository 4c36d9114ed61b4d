/*
 * Turns decimal text into 32- and 64-bit integers, floats and doubles, telling malformed text
 * apart from values out of range. The public functions are thin wrappers over two templates,
 * ParseInteger and ParseFloating, which trim the text, check its grammar by hand and leave the
 * conversion to std::from_chars. Both report an Outcome and write the result only on Ok, so a
 * failed TryParse call leaves the caller's variable as it was. The Parse functions hand the same
 * Outcome to ThrowFor, which turns a failure into an exception.
 */
#include "engine/text/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/support/Errors.h"

namespace engine {
namespace {

// The TryParse functions fold both failures into false; ThrowFor needs them apart to choose its
// message.
enum class Outcome { Ok, BadFormat, Overflow };

bool IsParseSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsParseSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsParseSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign and magnitude of an integer text.
Outcome ParseMagnitude(std::string_view text, bool& negative, std::uint64_t& magnitude) {
    std::string_view s = TrimSpace(text);
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Reached by empty text, blank text and a lone sign.
    if (s.empty()) return Outcome::BadFormat;
    // A second sign or an inner space, as in "- 5", is malformed. Since only digits get past this
    // loop, from_chars below consumes the whole text and needs no check of where it stopped.
    for (char c : s)
        if (!IsDigit(c)) return Outcome::BadFormat;
    auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // Too large even for 64 bits, so out of range for every T; narrower limits are checked in
    // ParseInteger.
    if (r.ec == std::errc::result_out_of_range) return Outcome::Overflow;
    return r.ec == std::errc() ? Outcome::Ok : Outcome::BadFormat;
}

template <class T> Outcome ParseInteger(std::string_view text, T& value) {
    bool negative;
    std::uint64_t magnitude;
    Outcome o = ParseMagnitude(text, negative, magnitude);
    if (o != Outcome::Ok) return o;
    if constexpr (std::is_signed_v<T>) {
        auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        // The negative side reaches one further than the positive. For Int32 max is 2147483647, so
        // 2147483648 passes with a minus sign and overflows without one.
        if (magnitude > max + (negative ? 1 : 0)) return Outcome::Overflow;
        // Negating as unsigned avoids signed overflow at the lowest value: 0 - 2147483648 wraps to
        // 0xFFFFFFFF80000000, whose low 32 bits are the Int32 -2147483648.
        value = negative ? static_cast<T>(std::uint64_t{0} - magnitude) : static_cast<T>(magnitude);
    } else {
        // A negative number is out of range here, not malformed, so "-1" fails in the same way as
        // "4294967296" does for UInt32.
        if (negative && magnitude != 0) return Outcome::Overflow;
        if (magnitude > std::numeric_limits<T>::max()) return Outcome::Overflow;
        value = static_cast<T>(magnitude);
    }
    return Outcome::Ok;
}

// Folds ASCII letters only and ignores the locale, which is enough for the two words it is used
// on.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

template <class F> Outcome ParseFloating(std::string_view text, F& value) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsNoCase(body, "Infinity")) {
        value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return Outcome::Ok;
    }
    // The sign is already off, so "-NaN" is accepted too and its sign is dropped.
    if (EqualsNoCase(body, "NaN")) {
        value = std::numeric_limits<F>::quiet_NaN();
        return Outcome::Ok;
    }
    // [digits][.digits][(e|E)[sign]digits] with at least one mantissa digit. The decimal
    // magnitude tells an overflow from an underflow when the value is out of range.
    std::size_t i = 0;
    // These counts locate the first nonzero digit relative to the decimal point; they matter only
    // if from_chars reports a value out of range.
    int mantissaDigits = 0, intSignificant = 0, fracLeadingZeros = 0;
    bool seenNonZero = false;
    for (; i < body.size() && IsDigit(body[i]); ++i, ++mantissaDigits)
        if (seenNonZero || body[i] != '0') {
            seenNonZero = true;
            ++intSignificant;
        }
    if (i < body.size() && body[i] == '.') {
        for (++i; i < body.size() && IsDigit(body[i]); ++i, ++mantissaDigits)
            if (!seenNonZero) {
                if (body[i] == '0')
                    ++fracLeadingZeros;
                else
                    seenNonZero = true;
            }
    }
    // Lets "5." and ".5" through but rejects "." and "e5".
    if (mantissaDigits == 0) return Outcome::BadFormat;
    long long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) expNegative = body[i++] == '-';
        if (i >= body.size()) return Outcome::BadFormat;
        // The value stops growing once it reaches 100000, so a very long exponent can not overflow
        // the variable, while its remaining digits are still consumed.
        for (; i < body.size() && IsDigit(body[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (body[i] - '0');
        if (expNegative) exponent = -exponent;
    }
    if (i != body.size()) return Outcome::BadFormat;

    F parsed{};
    // from_chars takes no '+', so parse the unsigned body and apply the sign afterwards.
    auto r = std::from_chars(body.data(), body.data() + body.size(), parsed);
    if (r.ec == std::errc::result_out_of_range) {
        // Estimates the power of ten of the value. "1e400" gives 1 + 400 = 401, an overflow;
        // "0.001e-400" gives -2 - 400 = -402, which becomes zero.
        long long magnitude = (intSignificant > 0 ? intSignificant : -fracLeadingZeros) + exponent;
        if (magnitude > 0) return Outcome::Overflow;
        parsed = 0; // too small: zero, as the platform reads it
    } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
        return Outcome::BadFormat;
    }
    // The word "Infinity" has already returned above, so an infinity here could only come from a
    // number too large for F.
    if (std::isinf(parsed)) return Outcome::Overflow;
    // The sign is applied to zero as well, so "-0" and a negative number too small for F both give
    // negative zero.
    value = negative ? -parsed : parsed;
    return Outcome::Ok;
}

// Keeps at most the first 80 bytes, so a huge input can not swell the exception message.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 80;
    std::string q = "\"";
    q.append(text.substr(0, kShown));
    if (text.size() > kShown) q += "...";
    q += '"';
    return q;
}

// Does nothing on Ok, so the Parse functions can wrap the parse call in it and reach their return
// only with a parsed value.
void ThrowFor(Outcome o, std::string_view text, const char* typeName) {
    if (o == Outcome::Ok) return;
    if (o == Outcome::Overflow)
        throw FormatException("Value " + Quoted(text) + " was either too large or too small for " + typeName +
                              ".");
    throw FormatException("Input string " + Quoted(text) + " was not in a correct format for " + typeName +
                          ".");
}

} // namespace

bool TryParseInt32(std::string_view text, std::int32_t& value) {
    return ParseInteger(text, value) == Outcome::Ok;
}
bool TryParseInt64(std::string_view text, std::int64_t& value) {
    return ParseInteger(text, value) == Outcome::Ok;
}
bool TryParseUInt32(std::string_view text, std::uint32_t& value) {
    return ParseInteger(text, value) == Outcome::Ok;
}
bool TryParseUInt64(std::string_view text, std::uint64_t& value) {
    return ParseInteger(text, value) == Outcome::Ok;
}
bool TryParseFloat(std::string_view text, float& value) {
    return ParseFloating(text, value) == Outcome::Ok;
}
bool TryParseDouble(std::string_view text, double& value) {
    return ParseFloating(text, value) == Outcome::Ok;
}

std::int32_t ParseInt32(std::string_view text) {
    std::int32_t v = 0;
    ThrowFor(ParseInteger(text, v), text, "an Int32");
    return v;
}
std::int64_t ParseInt64(std::string_view text) {
    std::int64_t v = 0;
    ThrowFor(ParseInteger(text, v), text, "an Int64");
    return v;
}
std::uint32_t ParseUInt32(std::string_view text) {
    std::uint32_t v = 0;
    ThrowFor(ParseInteger(text, v), text, "a UInt32");
    return v;
}
std::uint64_t ParseUInt64(std::string_view text) {
    std::uint64_t v = 0;
    ThrowFor(ParseInteger(text, v), text, "a UInt64");
    return v;
}
float ParseFloat(std::string_view text) {
    float v = 0;
    ThrowFor(ParseFloating(text, v), text, "a Single");
    return v;
}
double ParseDouble(std::string_view text) {
    double v = 0;
    ThrowFor(ParseFloating(text, v), text, "a Double");
    return v;
}

} // namespace engine
