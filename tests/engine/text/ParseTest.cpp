/*
 * Pins down the text-to-number parsers with tables of accepted and rejected input plus the limits
 * of each type. The Try forms report bad text by returning false and hand the number back through
 * a reference. The throwing forms return the number or raise a FormatException whose message tells
 * malformed text from a value out of range. Table loops stream the text into the assertion, so a
 * failure names its row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/support/Errors.h"
#include "engine/text/Parse.h"

using namespace engine;

TEST(Parse, Int32AcceptsAndRejects) {
    struct Good {
        const char* text;
        std::int32_t value;
    };
    const Good good[] = {
        {"0", 0},
        {"  42  ", 42},
        {"\t-17\r\n", -17},
        {"+5", 5},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"\v\f9", 9},
    };
    for (const auto& g : good) {
        // This start value is in no row, so a parser that returned true without writing its result
        // would fail the second check.
        std::int32_t v = -99;
        EXPECT_TRUE(TryParseInt32(g.text, v)) << g.text;
        EXPECT_EQ(v, g.value) << g.text;
    }
    // The no-break space is refused although ASCII white space around the digits is accepted. Its
    // literal is split because a hex escape would otherwise swallow the following 1. The last
    // three rows are out of range, two of them by exactly one.
    const char* bad[] = {"",
                         "   ",
                         "+",
                         "-",
                         "1,000",
                         "12a",
                         "1.0",
                         "0x10",
                         "1 2",
                         "--1",
                         "+-1",
                         "1e3",
                         ("\xC2\xA0"
                          "1"),
                         "2147483648",
                         "-2147483649",
                         "99999999999999999999999"};
    for (const char* text : bad) {
        std::int32_t v = 0;
        EXPECT_FALSE(TryParseInt32(text, v)) << text;
    }
}

TEST(Parse, OtherIntegerWidths) {
    std::int64_t i64 = 0;
    EXPECT_TRUE(TryParseInt64("9223372036854775807", i64));
    EXPECT_EQ(i64, std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", i64));
    EXPECT_EQ(i64, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(TryParseInt64("9223372036854775808", i64));

    std::uint32_t u32 = 1;
    EXPECT_TRUE(TryParseUInt32("4294967295", u32));
    EXPECT_EQ(u32, 4294967295u);
    // A minus sign alone does not disqualify unsigned text: "-0" gives 0, while "-1" is refused
    // instead of wrapping to 4294967295.
    EXPECT_TRUE(TryParseUInt32("-0", u32));
    EXPECT_EQ(u32, 0u);
    EXPECT_FALSE(TryParseUInt32("4294967296", u32));
    EXPECT_FALSE(TryParseUInt32("-1", u32));

    std::uint64_t u64 = 0;
    EXPECT_TRUE(TryParseUInt64("18446744073709551615", u64));
    EXPECT_FALSE(TryParseUInt64("18446744073709551616", u64));
}

TEST(Parse, FloatsAcceptAndReject) {
    struct Good {
        const char* text;
        double value;
    };
    // Expected values are doubles narrowed at the comparison. Underflow is accepted: 1e-50 lies
    // far below the smallest float, about 1.4e-45, and becomes zero.
    const Good good[] = {
        {"1.5", 1.5},
        {" -2.5e3 ", -2500},
        {"1e-5", 1e-5},
        {".5", 0.5},
        {"5.", 5},
        {"+3", 3},
        {"1E+20", 1e20},
        {"0.1", 0.1},
        {"1e-50", 0},
        {"-1e-50", -0.0},
        {"Infinity", INFINITY},
        {"-Infinity", -INFINITY},
        {"infinity", INFINITY},
        {"3.4028235e38", 3.4028235e38f},
        {"00012.50", 12.5},
    };
    for (const auto& g : good) {
        float f = -99;
        EXPECT_TRUE(TryParseFloat(g.text, f)) << g.text;
        EXPECT_EQ(f, static_cast<float>(g.value)) << g.text;
    }
    float nan = 0;
    EXPECT_TRUE(TryParseFloat("NaN", nan));
    // NaN is unequal to itself, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(nan));

    // Overflow fails where underflow did not: 3.5e39 exceeds the largest float, about 3.4e38.
    const char* bad[] = {"",    "e5", "1e",    "1e+",   "1,5",   "1.5f", "3.5e39", "-3.5e39",  "inf",
                         "--1", ".",  "0x1p3", "1.2.3", "1e5.5", "nan1", "+-1",    "Infinityx"};
    for (const char* text : bad) {
        float f = 0;
        EXPECT_FALSE(TryParseFloat(text, f)) << text;
    }
}

TEST(Parse, DoubleLimits) {
    double d = 0;
    EXPECT_TRUE(TryParseDouble("1.7976931348623157e308", d));
    EXPECT_EQ(d, std::numeric_limits<double>::max());
    EXPECT_TRUE(TryParseDouble("4.9e-324", d));
    EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(TryParseDouble("0.1", d));
    EXPECT_EQ(d, 0.1);
    // The same asymmetry holds for double: 1e309 is refused, 1e-400 becomes 0.
    EXPECT_FALSE(TryParseDouble("1e309", d));
    EXPECT_TRUE(TryParseDouble("1e-400", d));
    EXPECT_EQ(d, 0.0);
}

TEST(Parse, ThrowingFormsNameTheText) {
    EXPECT_EQ(ParseInt32(" 12 "), 12);
    EXPECT_EQ(ParseDouble("2.5"), 2.5);
    EXPECT_EQ(ParseFloat("-0.25"), -0.25f);
    EXPECT_EQ(ParseUInt32("7"), 7u);
    EXPECT_EQ(ParseInt64("-7"), -7);
    EXPECT_EQ(ParseUInt64("7"), 7u);
    try {
        ParseInt32("abc");
        // FAIL ends the test here, so this line is reached only when nothing was thrown.
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_NE(e.Message().find("\"abc\" was not in a correct format"), std::string::npos) << e.Message();
    }
    try {
        ParseInt32("99999999999");
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_NE(e.Message().find("too large or too small for an Int32"), std::string::npos) << e.Message();
    }
    // 1e40 fits a double, so the range that counts is that of the target type.
    EXPECT_THROW(ParseFloat("1e40"), FormatException);
    EXPECT_THROW(ParseUInt64(""), FormatException);
}
