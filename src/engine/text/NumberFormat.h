#pragma once
// Number to text in the invariant culture, with the platform's standard numeric formats:
//   D (minimum digits, integers), X/x (hex, two's complement of the type's width, integers),
//   N (grouped, default 2 decimals), F (fixed, default 2), E/e (default 6, "1.234560E+003"),
//   G/g (general: float 7 and double 15 significant digits by default, trailing zeros dropped),
//   P (percent, "12.35 %"), R (shortest text that parses back to the same float/double).
// A letter may be followed by a precision of up to three digits. Anything else is a custom
// format of "0", "#", ".", ",", "%", quoted or backslash-escaped literals and plain literal text.
// Rounding is half away from zero on the exact decimal value of the binary number, so 2.675
// (stored as 2.67499...) gives "2.67" with F2. NaN and infinities print "NaN", "Infinity",
// "-Infinity" whatever the format. A zero that rounds from a negative number prints without a
// sign. Nothing here allocates beyond growing the output text.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
void AppendSigned(std::string& out, std::int64_t value, int bits, std::string_view format);
void AppendUnsigned(std::string& out, std::uint64_t value, int bits, std::string_view format);
} // namespace detail

// Integer types that format as numbers; char, bool and the character types are excluded.
template <class T>
concept NumberInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// Appends value formatted with format (empty = the default form). A malformed or
// unsupported format throws FormatException and leaves out as it was.
void AppendNumber(std::string& out, double value, std::string_view format = {});
void AppendNumber(std::string& out, float value, std::string_view format = {});

template <NumberInteger T> void AppendNumber(std::string& out, T value, std::string_view format = {}) {
    if constexpr (std::is_signed_v<T>)
        detail::AppendSigned(out, static_cast<std::int64_t>(value), static_cast<int>(sizeof(T) * 8), format);
    else
        detail::AppendUnsigned(out, static_cast<std::uint64_t>(value), static_cast<int>(sizeof(T) * 8),
                               format);
}

// Default text forms: integers in decimal, floats "G" (7 digits), doubles "G" (15 digits),
// bools "True" / "False".
std::string ToString(double value, std::string_view format = {});
std::string ToString(float value, std::string_view format = {});
inline std::string ToString(bool value) {
    return value ? "True" : "False";
}

template <NumberInteger T> std::string ToString(T value, std::string_view format = {}) {
    std::string out;
    AppendNumber(out, value, format);
    return out;
}

} // namespace engine
