/*
 * Checks how numbers become text: the standard letters with an optional precision, custom
 * patterns, and the default forms. Most tests run a table of value, format and expected text
 * through ToString, which picks its rules from the argument's type. The last one goes the other
 * way and parses the "R" text back to the same value.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/support/Errors.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Parse.h"

using namespace engine;

namespace {

struct IntCase {
    std::int64_t value;
    // Width of the type the value is formatted as: 8, 16 or 32; FormatInt treats other values as
    // 64.
    int bits;
    const char* format;
    const char* expected;
};

// Narrows the value before formatting, because the type decides the hex digits of a negative
// number: -1 is FF in 8 bits and FFFFFFFF in 32.
std::string FormatInt(const IntCase& c) {
    switch (c.bits) {
    case 8:
        return ToString(static_cast<std::int8_t>(c.value), c.format);
    case 16:
        return ToString(static_cast<std::int16_t>(c.value), c.format);
    case 32:
        return ToString(static_cast<std::int32_t>(c.value), c.format);
    default:
        return ToString(c.value, c.format);
    }
}

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

struct FloatCase {
    float value;
    const char* format;
    const char* expected;
};

} // namespace

// Hex padding adds zeros and does not extend the sign: -1 in 32 bits with X10 is 00FFFFFFFF. G
// turns to an exponent when the number has more digits than the precision, and rounding can add
// one: 99 with G1 is 1E+02. In a custom pattern # writes nothing for 0, and quotes or a backslash
// make the next character literal, so \00 gives 042 for 42.
TEST(NumberFormat, SignedIntegers) {
    const IntCase cases[] = {
        {0, 32, "", "0"},
        {-123, 32, "", "-123"},
        {std::numeric_limits<std::int64_t>::min(), 64, "", "-9223372036854775808"},
        {42, 32, "D5", "00042"},
        {-42, 32, "d5", "-00042"},
        {7, 32, "D0", "7"},
        {255, 32, "X", "FF"},
        {255, 32, "x4", "00ff"},
        {-1, 32, "X", "FFFFFFFF"},
        {-1, 8, "X", "FF"},
        {-2, 16, "X4", "FFFE"},
        {-1, 64, "X", "FFFFFFFFFFFFFFFF"},
        {-1, 32, "X10", "00FFFFFFFF"},
        {1234567, 32, "N", "1,234,567.00"},
        {-1234, 32, "N0", "-1,234"},
        {999, 32, "N", "999.00"},
        {5, 32, "F", "5.00"},
        {-5, 32, "F1", "-5.0"},
        {12345, 32, "E", "1.234500E+004"},
        {12345, 32, "e2", "1.23e+004"},
        {0, 32, "E2", "0.00E+000"},
        {1, 32, "P", "100.00 %"},
        {-1, 32, "P0", "-100 %"},
        {12345, 32, "G", "12345"},
        {12345, 32, "G3", "1.23E+04"},
        {1000, 32, "G3", "1E+03"},
        {99, 32, "G1", "1E+02"},
        {1234567, 32, "#,##0", "1,234,567"},
        {-1234, 32, "#,##0", "-1,234"},
        {5, 32, "000", "005"},
        {0, 32, "#", ""},
        {42, 32, "'#'0", "#42"},
        {42, 32, "\\00", "042"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatInt(c), c.expected) << c.value << " with \"" << c.format << '"';
}

// The largest 64-bit value must not turn negative on the way, and hex takes its width from the
// unsigned type.
TEST(NumberFormat, UnsignedIntegers) {
    EXPECT_EQ(ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ToString(std::uint8_t{200}, "x"), "c8");
    EXPECT_EQ(ToString(std::uint32_t{4000000000u}, "N0"), "4,000,000,000");
    EXPECT_EQ(ToString(std::uint16_t{65535}, "X"), "FFFF");
}

// By default a float gets at most seven significant digits: 1234567 stays plain, while 12345678 is
// rounded and gets an exponent. "R" writes as many digits as reading back needs, so pi takes eight
// and 0.1 takes one. Negative zero loses its sign.
TEST(NumberFormat, FloatGeneralAndRoundTrip) {
    const FloatCase cases[] = {
        {1.0f, "", "1"},
        {0.1f, "", "0.1"},
        {3.14159265f, "", "3.141593"},
        {1e-5f, "", "1E-05"},
        {1e-4f, "", "0.0001"},
        {1e20f, "", "1E+20"},
        {1234567.0f, "", "1234567"},
        {12345678.0f, "", "1.234568E+07"},
        {9999999.0f, "", "9999999"},
        {1.9999999f, "", "2"}, // the carry runs through every 9
        {-0.0f, "", "0"},
        {-2.5f, "", "-2.5"},
        {FLT_MAX, "", "3.402823E+38"},
        {1.0e-45f, "", "1.401298E-45"},
        {0.3f, "G", "0.3"},
        {1.5f, "g", "1.5"},
        {1e-7f, "g", "1e-07"},
        {3.14159265f, "G3", "3.14"},
        {3.14159265f, "R", "3.1415927"},
        {0.1f, "R", "0.1"},
        {16777216.0f, "R", "16777216"},
        {FLT_MAX, "R", "3.4028235E+38"},
        {1e20f, "R", "1E+20"},
        {2.675f, "F2", "2.67"}, // 2.67499995...
        {0.125f, "F2", "0.13"}, // an exact tie goes away from zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " \"" << c.format << '"';
}

// The default keeps up to 15 significant digits, which hides the error in 0.1 + 0.2, while "R"
// shows it. F rounds the value as stored: 1.005 lies slightly below its decimal text and gives
// 1.00, while 2.5 is an exact tie and goes away from zero to 3. A result that rounds to zero has
// no minus sign. P and a % in a pattern multiply by 100. NaN and the infinities ignore the format.
TEST(NumberFormat, DoubleStandardFormats) {
    const DoubleCase cases[] = {
        {0.1 + 0.2, "", "0.3"},
        {1.0 / 3.0, "", "0.333333333333333"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {1e-7, "", "1E-07"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {1e15, "R", "1E+15"},
        {2.675, "F2", "2.67"},
        {1.005, "F2", "1.00"},
        {9.995, "F2", "9.99"},
        {9.9999, "F2", "10.00"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.5, "F0", "1"},
        {0.125, "F2", "0.13"},
        {-0.001, "F2", "0.00"},
        {0.0, "F", "0.00"},
        {1e21, "F0", "1000000000000000000000"},
        {1234.5678, "N", "1,234.57"},
        {-1234567.891, "N1", "-1,234,567.9"},
        {0.5, "N0", "1"},
        {999.999, "N2", "1,000.00"},
        {1234.5678, "E", "1.234568E+003"},
        {0.00012345, "E2", "1.23E-004"},
        {-1.5, "e1", "-1.5e+000"},
        {0.0, "E", "0.000000E+000"},
        {9.99, "E1", "1.0E+001"},
        {1e-300, "E2", "1.00E-300"},
        {0.12345, "P", "12.35 %"},
        {-0.5, "P0", "-50 %"},
        {12.3456, "P1", "1,234.6 %"},
        {1234.5, "G2", "1.2E+03"},
        {0.000123, "G", "0.000123"},
        {0.0000123, "G", "1.23E-05"},
        {123.456, "G5", "123.46"},
        {0.99999999, "G3", "1"},
        {3.14159, "0.00", "3.14"},
        {0.5, "#.##", ".5"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-3.5, "0", "-4"},
        {0.25, "0%", "25%"},
        {1.5, "0.0 kg", "1.5 kg"},
        {0.0, "0.##", "0"},
        {-0.001, "0.00", "0.00"},
        {2.0, "0.0#", "2.0"},
        {std::nan(""), "", "NaN"},
        {std::nan(""), "F2", "NaN"},
        {INFINITY, "F2", "Infinity"},
        {-INFINITY, "", "-Infinity"},
        {-INFINITY, "0.00", "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " \"" << c.format << '"';
}

TEST(NumberFormat, DefaultForms) {
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
    // Float division by zero gives infinity and does not trap.
    EXPECT_EQ(ToString(1000.0f / 0.0f), "Infinity");
    std::string out = "x=";
    AppendNumber(out, 12, "D3");
    AppendNumber(out, 0.5f);
    // Both calls append: 12 with D3 adds 012, and 0.5 follows it directly.
    EXPECT_EQ(out, "x=0120.5");
}

TEST(NumberFormat, BadFormatsThrowAndLeaveOutput) {
    struct Bad {
        // Chooses between 1.5 and 15 as the value, because some letters are bad for one kind only:
        // D and X work for integers and throw for floating point.
        bool floating;
        const char* format;
    };
    const Bad cases[] = {
        {false, "Z"},   {false, "C"},     {false, "F1000"},     {true, "D"},   {true, "X4"},
        {true, "0;-0"}, {true, "0.0E+0"}, {true, "0'unclosed"}, {true, "0\\"},
    };
    for (const auto& c : cases) {
        std::string out = "keep";
        if (c.floating)
            EXPECT_THROW(AppendNumber(out, 1.5, c.format), FormatException) << c.format;
        else
            EXPECT_THROW(AppendNumber(out, 15, c.format), FormatException) << c.format;
        // The text from before the call must be unchanged, with no half-written number after it.
        EXPECT_EQ(out, "keep") << c.format;
    }
}

// "R" must give text that reads back to the same bits, over a broad sweep of bit patterns.
TEST(NumberFormat, RoundTripReadsBackExactly) {
    // Runs from the smallest subnormal up to just below infinity, about 28,700 positive floats.
    // Zero, NaN and negative values are not in the range.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x00012345u) {
        float f;
        // Copies the bits, since converting the integer would give its numeric value instead.
        std::memcpy(&f, &bits, sizeof f);
        float back = 0;
        ASSERT_TRUE(TryParseFloat(ToString(f, "R"), back)) << ToString(f, "R");
        // With no zero and no NaN in the sweep, equal values also mean equal bits. ASSERT ends the
        // test at the first mismatch and so avoids thousands of messages.
        ASSERT_EQ(back, f) << ToString(f, "R");
    }
    // The same sweep for doubles, again up to just below infinity, with about 28,800 patterns.
    for (std::uint64_t bits = 1; bits < 0x7FF0000000000000ull; bits += 0x0001234567890123ull) {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        double back = 0;
        ASSERT_TRUE(TryParseDouble(ToString(d, "R"), back)) << ToString(d, "R");
        ASSERT_EQ(back, d) << ToString(d, "R");
    }
}
