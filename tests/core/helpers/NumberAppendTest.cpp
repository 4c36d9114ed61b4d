/*
 * Checks number formatting that appends to an existing string, and byte order reversal. Formatting
 * cases go through a small wrapper that starts from an empty string, so the whole result can be
 * compared; the chaining test calls the extension directly to see that it works in place. Literal
 * suffixes matter throughout, because the argument type selects unsigned, signed or float
 * formatting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/Endian.h"
#include "core/StringBuilderExtensions.h"
#include "engine/support/Console.h"

using Kalvora::Endian;
using Kalvora::StringBuilderExtensions;

namespace {
template <class... Args> std::string Concat(Args... args) {
    std::string sb;
    StringBuilderExtensions::Concat(sb, args...);
    return sb;
}
} // namespace

TEST(Concat, Integers) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // The arguments after the value are the minimum digit count, the pad character and the base.
    // The sign is not counted in the width: -5 padded to 3 gives "-005". The smallest 32-bit
    // integer has a magnitude of 2147483648, which does not fit a signed 32-bit value, so plain
    // negation cannot handle it.
    const std::vector<Case> cases = {
        {Concat(255u, 4u, u'0', 16u), "00FF"},
        {Concat(255u, 0u, u'0', 16u), "FF"},
        {Concat(0u), "0"},
        {Concat(0u, 3u), "000"},
        {Concat(4294967295u), "4294967295"},
        {Concat(5u, 2u, u'0', 2u), "101"}, // more digits than the padding
        {Concat(10u, 4u, u' '), "  10"},
        {Concat(7u, 3u, u'·'), "··7"}, // a non-ASCII pad character
        {Concat(-42), "-42"},
        {Concat(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
        {Concat(std::numeric_limits<std::int32_t>::max()), "2147483647"},
        {Concat(-5, 3u), "-005"},
        {Concat(-255, 0u, u'0', 16u), "-FF"},
        {Concat(12345, 2u), "12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Concat, FloatsRoundHalfAwayAndCarry) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string got;
        const char* expected;
    };
    // After the value come decimals (5 if omitted), minimum whole digits and the pad character.
    // Rounding may carry into the whole part: 1.996 + 0.005 = 2.001, cut to "2.00". An exact half
    // moves away from zero, so 2.5 gives 3 where half-to-even would give 2. The float nearest 0.1
    // is about 0.10000000149, yet 12 decimals are expected to end in zeros.
    const std::vector<Case> cases = {
        {Concat(3.14159f), "3.14159"},
        {Concat(3.14159f, 2u), "3.14"},
        {Concat(1.05f, 2u), "1.05"},
        {Concat(1.996f, 2u), "2.00"},
        {Concat(-1.996f, 2u), "-2.00"},
        {Concat(2.5f, 0u), "3"},
        {Concat(-2.5f, 0u), "-3"},
        {Concat(-0.4f, 0u), "0"},
        {Concat(-0.25f, 1u), "-0.3"},
        {Concat(-0.001f, 2u), "0.00"}, // rounds to zero: no sign
        {Concat(0.5f), "0.50000"},
        {Concat(16.6666667f), "16.66667"},
        {Concat(-1.5f, 2u, 3u), "-001.50"},
        {Concat(7.0f, 1u, 3u, u' '), "  7.0"},
        {Concat(0.1f, 12u), "0.100000000000"},
        {Concat(std::nanf("")), "NaN"},
        {Concat(inf), "Infinity"},
        {Concat(-inf, 0u), "-Infinity"},
        {Concat(1e10f), "1E+10"},      // whole part beyond 32 bits: general form
        {Concat(-3e9f, 0u), "-3E+09"}, // beyond the signed range
        {Concat(4000000000.0f, 1u), "4000000000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Concat, ChainsInPlaceAndReportsABadBase) {
    std::string sb = "fps ";
    auto& same = StringBuilderExtensions::Concat(StringBuilderExtensions::Concat(sb, 60), 16.5f, 1u);
    EXPECT_EQ(&same, &sb);
    // Nothing is put between appended numbers: 60 and 16.5 run together.
    EXPECT_EQ(sb, "fps 6016.5");

    engine::Console::ClearCapture();
    EXPECT_EQ(Concat(10u, 0u, u'0', 1u), "1010"); // clamped to base 2
    EXPECT_EQ(Concat(255u, 0u, u'0', 40u), "FF"); // clamped to base 16
    // One console line is expected for each corrected base, and none from the clamping itself
    // going unnoticed; the capture was cleared first so earlier output cannot count.
    EXPECT_EQ(engine::Console::Captured().size(), 2u);
    engine::Console::ClearCapture();
}

TEST(Endian, ReverseBytes) {
    // Also requires the function to be usable at compile time.
    static_assert(Endian::ReverseBytes(std::uint16_t{0x1234}) == 0x3412);
    EXPECT_EQ(Endian::ReverseBytes(std::uint16_t{0x1234}), 0x3412);
    EXPECT_EQ(Endian::ReverseBytes(std::uint32_t{0x11223344u}), 0x44332211u);
    EXPECT_EQ(Endian::ReverseBytes(std::uint64_t{0x0102030405060708ull}), 0x0807060504030201ull);
    // Reversing twice must restore the value.
    EXPECT_EQ(Endian::ReverseBytes(Endian::ReverseBytes(std::uint32_t{0xDEADBEEFu})), 0xDEADBEEFu);
}
