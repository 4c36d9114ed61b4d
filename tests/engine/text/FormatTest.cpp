#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/support/Errors.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {

// A type of the caller's own: Format takes its text from ToString.
struct AssetName {
    std::string bundle, asset;
    std::string ToString() const { return bundle + ": " + asset; }
};

} // namespace

// The number format is applied first and the width after it: 255 with {0,8:X4} becomes 00FF and
// then gets four blanks in front. A positive width aligns right and a negative one left, and
// longer text is not cut. Missing values give empty text but are still padded.
TEST(Format, PlaceholdersAlignmentAndEscapes) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    const std::optional<std::string> none;
    const char* nullText = nullptr;
    const Case cases[] = {
        {Format("{0}", 5), "5"},
        {Format("{0}{1}{0}", "a", std::string("b")), "aba"},
        {Format("{0} = {1:F2}", std::string_view("pi"), 3.14159), "pi = 3.14"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0,8:X4}]", 255), "[    00FF]"},
        {Format("[{0, -4 :D2}]", 7), "[07  ]"},
        {Format("[{0 }]", 7), "[7]"},
        {Format("[{0,2}]", 12345), "[12345]"},
        {Format("{{{0}}}", 7), "{7}"},
        {Format("}}{{"), "}{"},
        {Format("no items"), "no items"},
        {Format("[{0,3}]", "日本"), "[ 日本]"}, // widths count 16-bit units
        {Format("[{0,3}]", "😀"), "[ 😀]"},       // an emoji is two units
        {Format("[{0}]", none), "[]"},
        {Format("[{0,3}]", none), "[   ]"},
        {Format("[{0}]", nullText), "[]"},
        {Format("[{0}]", nullptr), "[]"},
        {Format("{0}", std::optional<std::string>("x")), "x"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0}", 'c'), "c"},
        {Format("{0:X}", std::int8_t{-1}), "FF"},
        {Format("{0:X}", std::int64_t{-1}), "FFFFFFFFFFFFFFFF"},
        {Format("{0}", std::uint64_t{18446744073709551615ull}), "18446744073709551615"},
        {Format("{0} {1}", 0.1f, 0.1), "0.1 0.1"},
        {Format("{0:F2}", 1.0f / 3.0f), "0.33"},
        {Format("{0}", AssetName{"ui", "main"}), "ui: main"},
        {Format("{0:F2}", AssetName{"ui", "main"}), "ui: main"}, // non-numbers ignore the format
        {Format("{0,-3}|{1,6:N1}", "ab", 1234.56), "ab |1,234.6"},
        {Format("{0:0.00}", 2.5), "2.50"},
        {Format("{1}{0}", 1, 2), "21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// The same argument, 5, goes with each format, so the format alone causes the error. In cases such
// as "a}b" valid text comes before the fault, and none of it may stay in the output.
TEST(Format, MalformedFormatsThrowAndKeepOutput) {
    const char* cases[] = {
        "{",           // unclosed
        "}",           // unmatched closing brace
        "a}b",         //
        "{0",          //
        "{a}",         // not an index
        "{-1}",        //
        "{ 0}",        // blank before the index
        "{1}",         // index out of range
        "{0,}",        // missing width
        "{0,-}",       //
        "{0,x}",       //
        "{0:F2",       // unclosed after the format
        "{0:{}",       // brace inside the format
        "{0;1}",       // unexpected character
        "{0,9999999}", // width too large
        "{0:Q}",       // unknown number format letter
    };
    for (const char* format : cases) {
        std::string out = "keep";
        EXPECT_THROW(AppendFormat(out, format, 5), FormatException) << format;
        EXPECT_EQ(out, "keep") << format;
    }
    try {
        Format("x {2}", 1, 2);
        // Reached only if nothing was thrown, and fails the test then.
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_NE(e.Message().find("{2} with 2 argument(s)"), std::string::npos) << e.Message();
    }
    try {
        Format("ab}", 1);
        FAIL();
    } catch (const FormatException& e) {
        // Positions count from 0: the stray brace follows "ab".
        EXPECT_NE(e.Message().find("position 2"), std::string::npos) << e.Message();
    }
}

TEST(Format, AppendFormatReusesTheBuffer) {
    std::string out;
    // Room for the longest line of the loop, which has 30 characters, so appending has no need to
    // grow the buffer.
    out.reserve(64);
    const char* data = out.data();
    for (int i = 0; i < 100; ++i) {
        out.clear();
        AppendFormat(out, "[{0}][{1}]: {2:F2} {3,6}", "NetClient", i, 1.5f + static_cast<float>(i),
                     i % 3 == 0);
    }
    // The last round has i = 99: 1.5 + 99 is 100.50, and 99 divides by 3, so "True" is padded to
    // six characters after the blank that is in the format.
    EXPECT_EQ(out, "[NetClient][99]: 100.50   True");
    // The same data pointer after 100 rounds shows that clear() kept the storage.
    EXPECT_EQ(out.data(), data); // no reallocation
}
