/*
 * Writes integers and floats straight onto the end of a caller's string. The integer forms check
 * the base, split off the sign and hand a magnitude to one digit writer, which also does the
 * padding. The float form splits its value into a whole number and a scaled fraction and sends
 * both through that same writer, so padding and digits behave alike. Values that do not fit 32
 * bits, and those that are not finite, go to the engine's number formatter. No state is kept
 * between calls.
 */
#include "core/StringBuilderExtensions.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/support/Console.h"
#include "engine/text/NumberFormat.h"

namespace Kalvora {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Digits of the fraction that carry information in a float; further places are zeros.
constexpr std::uint32_t kMaxFractionDigits = 9;
// Nine places is also the limit of the integer path: 1e9 fits in 32 unsigned bits, 1e10 would not.
constexpr float kPow10[kMaxFractionDigits + 1] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};

void AppendPad(std::string& sb, std::uint32_t count, char16_t padChar) {
    if (count == 0) return;
    if (padChar < 0x80) {
        sb.append(count, static_cast<char>(padChar));
        return;
    }
    char unit[3];
    std::size_t len;
    char32_t c = padChar;
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD; // half of a pair cannot stand alone
    if (c < 0x800) {
        unit[0] = static_cast<char>(0xC0 | (c >> 6));
        unit[1] = static_cast<char>(0x80 | (c & 0x3F));
        len = 2;
    } else {
        unit[0] = static_cast<char>(0xE0 | (c >> 12));
        unit[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        unit[2] = static_cast<char>(0x80 | (c & 0x3F));
        len = 3;
    }
    // Padding counts characters, not bytes: a pad of U+20AC adds the three bytes E2 82 AC each
    // time.
    for (std::uint32_t i = 0; i < count; ++i)
        sb.append(unit, len);
}

void AppendUnsigned(std::string& sb, std::uint32_t value, std::uint32_t padAmount, char16_t padChar,
                    std::uint32_t base) {
    // Base 2 is the longest case: a 32-bit value has at most 32 binary digits, so the buffer is
    // exactly large enough.
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    // Digits come out lowest first, so they fill the buffer from its end: 255 in base 16 stores F,
    // then F. Testing after the step makes zero print as "0".
    do {
        *--p = kDigits[value % base];
        value /= base;
    } while (value != 0);
    const auto n = static_cast<std::uint32_t>(end - p);
    if (padAmount > n) AppendPad(sb, padAmount - n, padChar);
    sb.append(p, n);
}

std::uint32_t CheckedBase(std::uint32_t base) {
    // Base 0 would divide by zero, base 1 would never bring the value to zero, and a base above 16
    // would index past kDigits.
    if (base >= 2 && base <= 16) return base;
    engine::Assert(false, "StringBuilderExtensions.Concat: the base must be from 2 to 16");
    return base < 2 ? 2 : 16;
}

void AppendSigned(std::string& sb, std::int32_t value, std::uint32_t padAmount, char16_t padChar,
                  std::uint32_t base) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        sb += '-';
        magnitude = 0u - magnitude; // the most negative value gives 2147483648
    }
    AppendUnsigned(sb, magnitude, padAmount, padChar, base);
}

} // namespace

std::string& StringBuilderExtensions::Concat(std::string& sb, std::uint32_t uintVal, std::uint32_t padAmount,
                                             char16_t padChar, std::uint32_t baseVal) {
    AppendUnsigned(sb, uintVal, padAmount, padChar, CheckedBase(baseVal));
    return sb;
}

std::string& StringBuilderExtensions::Concat(std::string& sb, std::int32_t intVal, std::uint32_t padAmount,
                                             char16_t padChar, std::uint32_t baseVal) {
    AppendSigned(sb, intVal, padAmount, padChar, CheckedBase(baseVal));
    return sb;
}

std::string& StringBuilderExtensions::Concat(std::string& sb, float floatVal, std::uint32_t decimalPlaces,
                                             std::uint32_t padAmount, char16_t padChar) {
    if (!std::isfinite(floatVal)) {
        engine::AppendNumber(sb, floatVal); // "NaN", "Infinity", "-Infinity"
        return sb;
    }
    if (decimalPlaces == 0) {
        const float rounded = std::trunc(floatVal > 0.0f ? floatVal + 0.5f : floatVal - 0.5f);
        // The bounds differ because -2147483648 fits an int32 and 2147483648 does not. The general
        // form written here ignores the padding.
        if (rounded >= 2147483648.0f || rounded < -2147483648.0f) {
            engine::AppendNumber(sb, floatVal);
            return sb;
        }
        AppendSigned(sb, engine::SaturatingCast<std::int32_t>(rounded), padAmount, padChar, 10);
        return sb;
    }

    const std::uint32_t places = decimalPlaces < kMaxFractionDigits ? decimalPlaces : kMaxFractionDigits;
    const float scale = kPow10[places];
    const float magnitude = std::fabs(floatVal);
    float whole = std::trunc(magnitude);
    float fraction = std::floor((magnitude - whole) * scale + 0.5f);
    // Rounding can fill the fraction: 2.96875 at one place gives floor(9.6875 + 0.5) = 10, which
    // becomes whole 3 and fraction 0. The range test must follow this carry.
    if (fraction >= scale) {
        whole += 1.0f;
        fraction -= scale;
    }
    if (whole >= 4294967296.0f) {
        engine::AppendNumber(sb, floatVal);
        return sb;
    }
    const auto wholeDigits = engine::SaturatingCast<std::uint32_t>(whole);
    const auto fractionDigits = engine::SaturatingCast<std::uint32_t>(fraction);
    // The sign depends on the rounded digits, so -0.001 at two places is "0.00" without a minus.
    if (floatVal < 0.0f && (wholeDigits != 0 || fractionDigits != 0)) sb += '-';
    AppendUnsigned(sb, wholeDigits, padAmount, padChar, 10);
    sb += '.';
    // Zero padding keeps the fraction's leading zeros: 1.05 at two places has fraction 5, written
    // as "05".
    AppendUnsigned(sb, fractionDigits, places, u'0', 10);
    if (decimalPlaces > places) sb.append(decimalPlaces - places, '0');
    return sb;
}

} // namespace Kalvora
