#pragma once
// Numbers appended to a text without any intermediate string, for text rebuilt every frame.
// Nothing allocates when the target has the capacity reserved. Every form returns the
// same text so that calls chain.
//
// Integers: any base from 2 to 16 (digits "0123456789ABCDEF"), right-aligned in a field of
// padAmount pad characters; a negative value gets its '-' before the padding (-005).
// Floats: fixed point with decimalPlaces digits (default 5), rounded half away from zero at
// the last digit in 32-bit float arithmetic, carrying into the whole part (1.996 at two
// places is 2.00). NaN and the infinities write "NaN", "Infinity", "-Infinity"; a whole part
// beyond the 32-bit range is written in the general form instead.
#include <cstdint>
#include <string>

namespace Kalvora {

class StringBuilderExtensions {
  public:
    static constexpr std::uint32_t DefaultDecimalPlaces = 5;
    static constexpr char16_t DefaultPadChar = u'0';

    // A base outside 2..16 is reported through the engine's assertion and clamped into range.
    static std::string& Concat(std::string& sb, std::uint32_t uintVal, std::uint32_t padAmount = 0,
                               char16_t padChar = DefaultPadChar, std::uint32_t baseVal = 10);
    static std::string& Concat(std::string& sb, std::int32_t intVal, std::uint32_t padAmount = 0,
                               char16_t padChar = DefaultPadChar, std::uint32_t baseVal = 10);
    static std::string& Concat(std::string& sb, float floatVal,
                               std::uint32_t decimalPlaces = DefaultDecimalPlaces,
                               std::uint32_t padAmount = 0, char16_t padChar = DefaultPadChar);
};

} // namespace Kalvora
