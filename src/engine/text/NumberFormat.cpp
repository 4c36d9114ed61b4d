/*
 * Formats integers and floating-point values through a common decimal form of digits plus a point
 * position. ParseSpecifier splits the format text into letter and precision, a From function fills
 * the Decimal, RoundTo cuts it to the digits wanted, and an Append function writes it. Plain
 * decimal and hexadecimal integers skip the Decimal and are written directly. Rounding comes
 * before the sign, so a negative value that rounds to zero prints without a minus. If formatting
 * fails after output has begun, the buffer is cut back to its earlier length.
 */
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/support/Errors.h"

namespace engine {
namespace {

// Large enough for the exact expansion of any double (the smallest subnormal has 751
// significant digits) plus a carry.
constexpr int kMaxDigits = 800;
constexpr int kMaxPrecision = 999; // bounds the output a format text can ask for
// A control character, so it cannot collide with a real specifier, which is an ASCII letter.
constexpr char kCustom = '\x01';

// A decimal number: value = 0.d[0]d[1]...d[count-1] x 10^point, no trailing zeros.
// count == 0 is zero.
struct Decimal {
    // Left uninitialised; only the first count entries mean anything, and DigitAt supplies '0'
    // outside them. For example, 1234.5 is "12345" with point 4, and 0.05 is "5" with point -1.
    char digits[kMaxDigits];
    int count = 0;
    int point = 0;
    bool negative = false;
};

struct Specifier {
    char letter = 0; // 0 = default form, kCustom = custom format
    // -1 means no precision was given, which differs from an explicit 0: "F" shows two decimals,
    // "F0" none.
    int precision = -1;
};

[[noreturn]] void BadFormat(std::string_view format, const char* why) {
    throw FormatException("Invalid number format \"" + std::string(format) + "\": " + why);
}

// A letter followed only by digits is a standard format, so "F2" gives letter F and precision 2.
// Other non-empty text, such as "0.00" or "#,##0", is custom.
Specifier ParseSpecifier(std::string_view format) {
    Specifier specifier;
    if (format.empty()) return specifier;
    char c = format[0];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Ten characters leave at most nine digits, so the sum below cannot overflow; longer text is
    // taken as custom.
    bool digitsOnly = format.size() <= 10 && std::all_of(format.begin() + 1, format.end(),
                                                         [](char d) { return d >= '0' && d <= '9'; });
    if (!letter || !digitsOnly) {
        specifier.letter = kCustom;
        return specifier;
    }
    specifier.letter = c;
    if (format.size() > 1) {
        long long p = 0;
        for (char d : format.substr(1))
            p = p * 10 + (d - '0');
        if (p > kMaxPrecision) BadFormat(format, "precision is larger than 999");
        specifier.precision = static_cast<int>(p);
    }
    return specifier;
}

// Restores the no-trailing-zeros rule after digits are loaded or rounded. A zero thereby ends with
// count 0, which the sign and layout code test for.
void StripTrailingZeros(Decimal& d) {
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
}

void FromMagnitude(Decimal& d, std::uint64_t magnitude, bool negative) {
    d.negative = negative;
    if (magnitude == 0) {
        d.count = 0;
        d.point = 0;
        return;
    }
    auto r = std::to_chars(d.digits, d.digits + kMaxDigits, magnitude);
    d.count = static_cast<int>(r.ptr - d.digits);
    // Set before the zeros are stripped: 1200 becomes "12" with point 4, keeping its magnitude.
    d.point = d.count;
    StripTrailingZeros(d);
}

// Reads to_chars scientific output "d[.ddd]e[+-]xx" into d.
void FromScientific(Decimal& d, const char* text, const char* end) {
    d.count = 0;
    const char* p = text;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over. "1.25e+02" gives
    // digits "125", exponent 2 and point 3.
    if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    d.point = exponent + 1;
    StripTrailingZeros(d);
    if (d.count == 0) d.point = 0;
}

// The exact decimal value of a finite double.
void FromDoubleExact(Decimal& d, double value) {
    // signbit rather than a comparison, because -0.0 < 0 is false.
    d.negative = std::signbit(value);
    double a = std::fabs(value);
    if (a == 0) {
        d.count = 0;
        d.point = 0;
        return;
    }
    std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
    // The sign bit is already clear in a, so the shift leaves just the 11 exponent bits.
    int field = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    // 1075 is the exponent bias 1023 plus the 52 fraction bits, making the mantissa a whole
    // number. Subnormals have field 0, no implicit leading bit and a fixed exponent of -1074.
    int e = field == 0 ? -1074 : field - 1075;
    if (field != 0) mantissa |= std::uint64_t{1} << 52;
    // Dropping the mantissa's trailing zero bits makes -e the true number of fraction digits. For
    // 0.5, e goes from -53 to -1, so one fraction digit is exact.
    e += std::countr_zero(mantissa);
    // With e < 0 the expansion has exactly -e fraction digits; one extra digit covers an
    // estimate of the leading exponent that is one too low. Digits beyond the exact ones are zero.
    int leading = static_cast<int>(std::floor(std::log10(a)));
    // For 0.5, leading is -1 and e is -1, so two digits are requested and "5.0e-01" comes back.
    // The upper bound of 760 still exceeds the longest exact expansion.
    int wanted = std::clamp(leading + 2 + (e < 0 ? -e : 0), 1, kMaxDigits - 40);
    char buf[kMaxDigits + 16];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, wanted - 1);
    FromScientific(d, buf, r.ptr);
    d.negative = std::signbit(value);
}

// Yields the fewest digits that read back as the same F. The type matters: 0.1f gives "1" here,
// while the same value widened to double would need many more digits.
template <class F> void FromShortest(Decimal& d, F value) {
    char buf[64];
    auto r =
        std::to_chars(buf, buf + sizeof buf, static_cast<F>(std::fabs(value)), std::chars_format::scientific);
    FromScientific(d, buf, r.ptr);
    d.negative = std::signbit(value);
}

// Keeps the first keep digits, rounding half away from zero on the dropped ones.
void RoundTo(Decimal& d, int keep) {
    if (keep >= d.count) return;
    // The value is then less than a tenth of the last place kept, so it cannot round up and
    // becomes zero.
    if (keep < 0) {
        d.count = 0;
        return;
    }
    // Looking at one digit is enough when the digits are exact. 2.5 to no decimals gives 3, but
    // 2.675 to two gives 2.67, because the stored double lies slightly below 2.675.
    bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        // Nines all the way, or keep is 0: the carry makes a new leading digit. 0.96 kept to one
        // digit becomes "1" with point 1, that is 1.0.
        if (i < 0) {
            d.digits[0] = '1';
            d.count = 1;
            d.point += 1;
        } else {
            d.digits[i]++;
            d.count = i + 1;
        }
    }
    StripTrailingZeros(d);
}

// Out-of-range places read as '0'. For 0.05 (digit "5", point -1) the first decimal asks for index
// -1 and the second for index 0, giving 0.05.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < d.count ? d.digits[index] : '0';
}

void AppendSign(std::string& out, const Decimal& d) {
    if (d.negative && d.count > 0) out += '-';
}

void AppendFixed(std::string& out, const Decimal& d, int decimals, bool group) {
    int intDigits = d.count > 0 && d.point > 0 ? d.point : 0;
    if (intDigits == 0) out += '0';
    for (int i = 0; i < intDigits; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: in 1234567 that
        // is before i = 1 and i = 4, giving 1,234,567.
        if (group && i > 0 && (intDigits - i) % 3 == 0) out += ',';
        out += DigitAt(d, i);
    }
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i)
            out += DigitAt(d, d.point + i);
    }
}

void AppendExponent(std::string& out, int exponent, char marker, int minDigits) {
    out += marker;
    out += exponent < 0 ? '-' : '+';
    char buf[12];
    auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
    for (int n = static_cast<int>(r.ptr - buf); n < minDigits; ++n)
        out += '0';
    out.append(buf, r.ptr);
}

// decimals < 0: as many mantissa decimals as there are digits.
void AppendScientific(std::string& out, const Decimal& d, int decimals, char marker, int minExpDigits) {
    out += DigitAt(d, 0);
    int n = decimals >= 0 ? decimals : d.count - 1;
    if (n > 0) {
        out += '.';
        for (int i = 1; i <= n; ++i)
            out += DigitAt(d, i);
    }
    // The mantissa has one digit before its point, so the exponent is one less than point: 1234.5
    // under "E2" is cut to "123" with point 4 and prints 1.23E+003.
    AppendExponent(out, d.count > 0 ? d.point - 1 : 0, marker, minExpDigits);
}

// General form with `precision` significant digits.
void AppendGeneral(std::string& out, Decimal& d, int precision, bool lower) {
    RoundTo(d, precision);
    AppendSign(out, d);
    // Taken after rounding, since a carry can move it. 999999.5 at precision 6 rounds to 1000000,
    // whose exponent 6 is no longer below the precision, so it prints as 1E+06. At the small end,
    // 0.0001 (exponent -4) stays fixed and 0.00001 becomes 1E-05.
    int exponent = d.point - 1;
    if (d.count == 0 || (exponent > -5 && exponent < precision))
        AppendFixed(out, d, std::max(0, d.count - d.point), false);
    else
        AppendScientific(out, d, -1, lower ? 'e' : 'E', 2);
}

// Custom formats: "0" and "#" digit places, "." decimal point, "," grouping between integer
// places, "%" percent, literals in quotes or after a backslash, anything else literal.
void AppendCustom(std::string& out, Decimal& d, std::string_view format) {
    // Works in two passes: the first validates the format and counts its places, and the second
    // writes. The second pass relies on the first having proved that quotes close and that a
    // character follows each backslash.
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0, percent = 0;
    bool seenPoint = false, group = false, seenIntPlace = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            auto close = format.find(c, i + 1);
            if (close == std::string_view::npos) BadFormat(format, "unterminated quoted text");
            i = close;
        } else if (c == '\\') {
            if (++i >= format.size()) BadFormat(format, "a backslash ends the format");
        } else if (c == ';') {
            BadFormat(format, "format sections are not supported");
        } else if ((c == 'E' || c == 'e') && i + 1 < format.size() &&
                   (format[i + 1] == '0' || format[i + 1] == '+' || format[i + 1] == '-')) {
            BadFormat(format, "scientific custom formats are not supported");
        } else if (c == '0' || c == '#') {
            if (seenPoint) {
                ++fracPlaces;
                // The last '0' sets the minimum, including any '#' before it: "0.0#" needs one
                // decimal, "0.#0" needs two.
                if (c == '0') minFrac = fracPlaces;
            } else {
                ++intPlaces;
                seenIntPlace = true;
                if (c == '0' && minInt == 0)
                    minInt = 1; // counted from here to the point below
                else if (minInt > 0)
                    ++minInt;
            }
        } else if (c == '.') {
            seenPoint = true;
        } else if (c == ',' && !seenPoint && seenIntPlace) {
            group = true;
        } else if (c == '%') {
            ++percent;
        }
    }
    // Each percent sign multiplies by 100 by shifting the point, before rounding, so decimals
    // apply to the scaled value. 0.256 under "0.0%" prints 25.6%.
    if (d.count > 0) d.point += 2 * percent;
    RoundTo(d, d.point + fracPlaces);

    int intDigits = d.count > 0 && d.point > 0 ? d.point : 0;
    // Zero when the format has no integer '0' and the value is below one: 0.5 under "#.##" prints
    // .5.
    int shownInt = std::max(intDigits, minInt); // digits written for the integer part
    int fracShown = fracPlaces;
    // Optional places lose their trailing zeros, stopping at those a '0' demands.
    while (fracShown > minFrac && DigitAt(d, d.point + fracShown - 1) == '0')
        --fracShown;

    AppendSign(out, d);
    int place = intPlaces; // integer places still ahead, counting down
    int frac = 0;
    bool afterPoint = false;
    // Digit of the integer part at position pos (0 = units); leading zeros come from minInt.
    auto intDigit = [&](int pos) { return DigitAt(d, intDigits - 1 - pos); };
    auto emitInt = [&](int pos) {
        out += intDigit(pos);
        if (group && pos > 0 && pos % 3 == 0) out += ',';
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            auto close = format.find(c, i + 1);
            out.append(format.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '\\') {
            out += format[++i];
        } else if ((c == '0' || c == '#') && !afterPoint) {
            --place;
            // 12345 under "00-00" has five digits for four places, so the first place emits 1 and
            // 2 and the result is 123-45.
            if (place == intPlaces - 1) // the first place also takes every digit beyond the places
                for (int pos = shownInt - 1; pos > place; --pos)
                    emitInt(pos);
            // Places above the digits to show stay blank: 7 under "###" prints only at the last
            // one.
            if (place < shownInt) emitInt(place);
        } else if ((c == '0' || c == '#') && afterPoint) {
            if (frac < fracShown) out += DigitAt(d, d.point + frac);
            ++frac;
        } else if (c == '.') {
            // Without integer places nothing has written the integer part yet, so it goes out
            // here: 12.5 under ".00" prints 12.50.
            if (!afterPoint && intPlaces == 0)
                for (int pos = shownInt - 1; pos >= 0; --pos)
                    emitInt(pos);
            // The point disappears with the last decimal, so 3 under "0.##" prints 3.
            if (!afterPoint && fracShown > 0) out += '.';
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            // a grouping marker, not printed
        } else {
            out += c;
        }
    }
}

void AppendNonFinite(std::string& out, double value) {
    if (std::isnan(value))
        out += "NaN";
    else
        out += value < 0 ? "-Infinity" : "Infinity";
}

// Formats d (already exact) with a letter that applies to every number kind.
// defaultPrecision is the "G" default; integers pass 0 for "all digits".
void AppendCommon(std::string& out, Decimal& d, const Specifier& specifier, std::string_view format,
                  int defaultPrecision) {
    int p = specifier.precision;
    switch (specifier.letter) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
        int decimals = p < 0 ? 2 : p;
        // point + decimals is the count of digits up to the last decimal shown; it may be negative
        // for tiny values, which RoundTo turns into zero.
        RoundTo(d, d.point + decimals);
        AppendSign(out, d);
        AppendFixed(out, d, decimals, specifier.letter == 'N' || specifier.letter == 'n');
        return;
    }
    case 'E':
    case 'e': {
        int decimals = p < 0 ? 6 : p;
        // One more than the decimals, for the digit before the point.
        RoundTo(d, decimals + 1);
        AppendSign(out, d);
        AppendScientific(out, d, decimals, specifier.letter, 3);
        return;
    }
    case 'P':
    case 'p': {
        int decimals = p < 0 ? 2 : p;
        // Scaled to percent before rounding: 0.256 becomes 25.60 % with the default two decimals.
        if (d.count > 0) d.point += 2;
        RoundTo(d, d.point + decimals);
        AppendSign(out, d);
        AppendFixed(out, d, decimals, true);
        out += " %";
        return;
    }
    case 'G':
    case 'g': {
        // An integer's default precision is one more than its digit count, so nothing is rounded
        // and the fixed form is chosen: 1200 has point 4, precision 5 and exponent 3. "G0" counts
        // as no precision.
        int precision = p > 0 ? p : (defaultPrecision > 0 ? defaultPrecision : std::max(d.point, 1) + 1);
        AppendGeneral(out, d, precision, specifier.letter == 'g');
        return;
    }
    case kCustom:
        AppendCustom(out, d, format);
        return;
    default:
        BadFormat(format, "unknown format letter");
    }
}

void AppendHex(std::string& out, std::uint64_t bitsValue, int bits, int precision, bool lower) {
    // Negative values arrive sign-extended to 64 bits; masking gives an 8-bit -1 as FF. The 64-bit
    // case is skipped because shifting by the full width is undefined.
    if (bits < 64) bitsValue &= (std::uint64_t{1} << bits) - 1;
    char buf[20];
    auto r = std::to_chars(buf, buf + sizeof buf, bitsValue, 16);
    int n = static_cast<int>(r.ptr - buf);
    for (int i = n; i < precision; ++i)
        out += '0';
    for (int i = 0; i < n; ++i)
        out += lower ? buf[i] : static_cast<char>(buf[i] >= 'a' ? buf[i] - 32 : buf[i]);
}

void AppendInteger(std::string& out, std::uint64_t magnitude, bool negative, std::uint64_t bitsValue,
                   int bits, std::string_view format) {
    // Decimal forms use magnitude and sign, whereas X prints the two's complement pattern in
    // bitsValue, which is why both are passed in.
    Specifier specifier = ParseSpecifier(format);
    switch (specifier.letter) {
    case 0:
    case 'D':
    case 'd':
    case 'R':
    case 'r': { // round-trip of an integer is its decimal text
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
        if (negative) out += '-';
        // Padding counts digits only, so -42 under "D5" is -00042. The unset precision of -1 pads
        // nothing.
        for (int n = static_cast<int>(r.ptr - buf); n < specifier.precision; ++n)
            out += '0';
        out.append(buf, r.ptr);
        return;
    }
    case 'X':
    case 'x':
        AppendHex(out, bitsValue, bits, specifier.precision, specifier.letter == 'x');
        return;
    default: {
        Decimal d;
        FromMagnitude(d, magnitude, negative);
        std::size_t mark = out.size();
        try {
            AppendCommon(out, d, specifier, format, 0);
        } catch (...) {
            out.resize(mark);
            throw;
        }
    }
    }
}

template <class F>
void AppendFloating(std::string& out, F value, std::string_view format, int defaultPrecision) {
    Specifier specifier = ParseSpecifier(format);
    // Tested before the non-finite case, so NaN with an integer-only letter also throws.
    if (specifier.letter == 'D' || specifier.letter == 'd' || specifier.letter == 'X' ||
        specifier.letter == 'x')
        BadFormat(format, "the format letter is for integers only");
    if (!std::isfinite(value)) {
        AppendNonFinite(out, value);
        return;
    }
    Decimal d;
    if (specifier.letter == 'R' || specifier.letter == 'r') {
        FromShortest(d, value);
        // Taking the larger precision drops no shortest digits and keeps moderate magnitudes in
        // fixed form: the double 1e10 has one digit but prints as 10000000000.
        AppendGeneral(out, d, std::max(d.count, defaultPrecision), specifier.letter == 'r');
        return;
    }
    if (specifier.letter == 0) specifier.letter = 'G';
    // Widening a float to double is exact, so requested decimals show the stored value: 0.1f under
    // "F10" is 0.1000000015.
    FromDoubleExact(d, static_cast<double>(value));
    std::size_t mark = out.size();
    try {
        AppendCommon(out, d, specifier, format, defaultPrecision);
    } catch (...) {
        out.resize(mark);
        throw;
    }
}

} // namespace

namespace detail {

void AppendSigned(std::string& out, std::int64_t value, int bits, std::string_view format) {
    // Negating in unsigned arithmetic is defined for the smallest int64 too, whose magnitude
    // 9223372036854775808 does not fit the signed type.
    std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    AppendInteger(out, magnitude, value < 0, static_cast<std::uint64_t>(value), bits, format);
}

void AppendUnsigned(std::string& out, std::uint64_t value, int bits, std::string_view format) {
    AppendInteger(out, value, false, value, bits, format);
}

} // namespace detail

void AppendNumber(std::string& out, double value, std::string_view format) {
    // Fifteen digits hide binary noise in the default form: 0.1 + 0.2 prints 0.3.
    AppendFloating(out, value, format, 15);
}

void AppendNumber(std::string& out, float value, std::string_view format) {
    // Seven default digits for a float, so 0.1f prints 0.1 rather than the longer tail of its
    // exact value.
    AppendFloating(out, value, format, 7);
}

std::string ToString(double value, std::string_view format) {
    std::string out;
    AppendNumber(out, value, format);
    return out;
}

std::string ToString(float value, std::string_view format) {
    std::string out;
    AppendNumber(out, value, format);
    return out;
}

} // namespace engine
