/*
 * Exercises text helpers that store UTF-8 but count and index in UTF-16 units. The first tests
 * cover length, conversion, substrings and searches, where a character outside the 16-bit range
 * takes two units and four bytes. Broken input is expected to turn into replacement characters,
 * while positions past the end throw. The later tests cover ASCII decoding, case mapping,
 * trimming, splitting, replacing and the difference between null and empty text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/support/Errors.h"
#include "engine/text/NString.h"
#include "engine/text/Utf.h"

using namespace engine;

namespace {
// UTF-8 form of U+FFFD, the replacement character that stands in for malformed input and for half
// of a surrogate pair.
const std::string kFFFD = "\xEF\xBF\xBD";
const std::string kEmoji = "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair in 16-bit units
} // namespace

TEST(Utf, Utf16LengthCountsUnits) {
    struct Case {
        std::string text;
        std::size_t units;
    };
    // The malformed rows fix how many replacements a broken sequence yields. A cut-off but so far
    // valid prefix counts once, whereas bytes that can never form a character count one each.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"日本語", 3},
        {"a" + kEmoji + "b", 4},
        {"é", 1},
        {"\xFF", 1},             // never valid
        {"\xE6\x97", 1},         // truncated sequence: one replacement
        {"\xED\xA0\x80", 3},     // an encoded surrogate: three replacements
        {"\xC0\xAF", 2},         // overlong
        {"\xF4\x90\x80\x80", 4}, // above U+10FFFF
        {"a\x80"
         "b",
         3}, // stray continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(Utf, ConvertsBothWays) {
    std::string text = "a" + kEmoji + "日";
    std::u16string wide = Utf8ToUtf16(text);
    // U+1F600 minus 0x10000 is 0xF600; its upper ten bits give 0xD83D and its lower ten 0xDE00.
    EXPECT_EQ(wide, (std::u16string{u'a', 0xD83D, 0xDE00, 0x65E5}));
    EXPECT_EQ(Utf16ToUtf8(wide), text);
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'x'}), kFFFD + "x"); // lone high surrogate
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00}), kFFFD);
    EXPECT_EQ(Utf8ToUtf16("\xFFz"), (std::u16string{0xFFFD, u'z'}));
}

TEST(Utf, SubstringOffsetAndSearchInUnits) {
    std::string text = "a" + kEmoji + "b"; // units: a, hi, lo, b
    struct Sub {
        std::size_t start, length;
        std::string expected;
    };
    // A range that cuts the pair yields a replacement for the half it holds: {1, 1} takes only the
    // high unit, {2, 2} the low unit and b. Starting at the end, unit 4, is legal with length 0.
    const Sub subs[] = {
        {1, 2, kEmoji}, {1, 1, kFFFD}, {2, 2, kFFFD + "b"}, {0, 4, text}, {4, 0, ""}, {0, 1, "a"},
    };
    for (const auto& s : subs)
        EXPECT_EQ(Utf16Substring(text, s.start, s.length), s.expected) << s.start << "," << s.length;
    EXPECT_EQ(Utf16Substring("日本語", 1, 2), "本語");
    EXPECT_EQ(Utf16Substring("日本語", 1), "本語");
    // Here the start is valid but 3 + 2 passes the 4 units; the next two calls start beyond the
    // end.
    EXPECT_THROW(Utf16Substring(text, 3, 2), ArgumentOutOfRangeException);
    EXPECT_THROW(Utf16Substring(text, 5, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(Utf16Substring(text, 5), ArgumentOutOfRangeException);

    // Bytes are a at 0, the emoji at 1 to 4, b at 5 and the end at 6. A unit inside the pair maps
    // back to the first byte of the character, and the end itself is a valid position.
    const std::size_t offsets[] = {0, 1, 1, 5, 6}; // unit 2 lies inside the pair
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Utf16ByteOffset(text, i), offsets[i]) << i;
    EXPECT_THROW(Utf16ByteOffset(text, 5), ArgumentOutOfRangeException);

    std::string twice = "a" + kEmoji + "b" + kEmoji;
    EXPECT_EQ(Utf16IndexOf(twice, "b"), 3);
    EXPECT_EQ(Utf16IndexOf(twice, kEmoji), 1);
    // Unit 2 is the middle of the first emoji, so that one no longer matches and the second, at
    // units 4 and 5, is found.
    EXPECT_EQ(Utf16IndexOf(twice, kEmoji, 2), 4);
    EXPECT_EQ(Utf16IndexOf(twice, "z"), -1);
    // Empty search text matches right at the start position.
    EXPECT_EQ(Utf16IndexOf(twice, "", 3), 3);
    EXPECT_EQ(Utf16LastIndexOf(twice, kEmoji), 4);
    EXPECT_EQ(Utf16LastIndexOf("日本日本", "日"), 2);
    EXPECT_EQ(Utf16LastIndexOf(twice, "z"), -1);
    EXPECT_THROW(Utf16IndexOf("ab", "a", 3), ArgumentOutOfRangeException);
}

TEST(Utf, AsciiDecodeReplacesHighBytes) {
    const std::vector<std::uint8_t> bytes = {72, 105, 200, 0x7F, 0x80, 0};
    // The explicit length 6 keeps the final zero byte, which would otherwise end the string. 0x7F
    // is still ASCII and passes; 200 and 0x80 do not.
    EXPECT_EQ(AsciiDecode(bytes), std::string("Hi?\x7F?\0", 6));
    // Decoding works by byte, so the two UTF-8 bytes of one letter give two question marks.
    EXPECT_EQ(AsciiDecode(std::string_view("é")), "??");
}

TEST(Utf, CaseMappingAndIgnoreCaseCompare) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // Mapping goes one character to one character, so ß does not grow into SS. Both Greek small
    // sigmas share the capital Σ, and a final ς is kept when lowering.
    const Case cases[] = {
        {"abcXYZ09", "ABCXYZ09", "abcxyz09"},
        {"Äöü ÿ", "ÄÖÜ Ÿ", "äöü ÿ"},
        {"straße", "STRAßE", "straße"},
        {"Ωμέγας", "ΩΜΈΓΑΣ", "ωμέγας"},
        {"Привет Ёж", "ПРИВЕТ ЁЖ", "привет ёж"},
        {"Ĺž Őő", "ĹŽ ŐŐ", "ĺž őő"},
        {"Việt", "VIỆT", "việt"},
        {"ıİ", "ıİ", "ıİ"}, // the Turkish pair stays
        {"日本", "日本", "日本"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(ToLower(c.text), c.lower) << c.text;
    }
    struct Eq {
        const char* a;
        const char* b;
        bool equal;
    };
    const Eq eqs[] = {{"Hello", "hELLO", true}, {"Ärger", "äRGER", true}, {"a", "ab", false},
                      {"ß", "SS", false},       {"", "", true},           {"ПРИВЕТ", "привет", true},
                      {"a", "b", false}};
    for (const auto& e : eqs)
        EXPECT_EQ(EqualsIgnoreCase(e.a, e.b), e.equal) << e.a << " / " << e.b;
}

TEST(Utf, TrimSplitReplace) {
    struct TrimCase {
        const char* text;
        const char* trimmed;
    };
    // The lone \xC2 is also the first byte of the no-break space and of next line, so trimming has
    // to match whole characters.
    const TrimCase trims[] = {
        {"  \t a b \r\n", "a b"},
        {"\xC2\xA0x\xE3\x80\x80", "x"}, // no-break space, ideographic space
        {"\xE2\x80\xA8", ""},           // line separator
        {"\v\fx\xC2\x85", "x"},         // next line
        {"x\xC2", "x\xC2"},             // a broken tail is not white space
        {"", ""},
    };
    for (const auto& t : trims)
        EXPECT_EQ(Trim(t.text), t.trimmed) << t.text;
    EXPECT_EQ(TrimStart("  x  "), "x  ");
    EXPECT_EQ(TrimEnd("  x  "), "  x");

    using V = std::vector<std::string>;
    EXPECT_EQ(Split("a,,b", ','), (V{"a", "", "b"}));
    EXPECT_EQ(Split("a,,b", ',', true), (V{"a", "b"}));
    // Splitting gives one piece more than there are separators, hence one empty piece for empty
    // text, unless the third argument drops empty pieces.
    EXPECT_EQ(Split("", ','), (V{""}));
    EXPECT_EQ(Split(",", ','), (V{"", ""}));
    EXPECT_EQ(Split("abc", ','), (V{"abc"}));

    EXPECT_EQ(Replace("aaa", "a", "bb"), "bbbbbb");
    EXPECT_EQ(Replace("abcabc", "bc", ""), "aa");
    // The scan goes on after the text it replaced and does not look at its own output: two pairs
    // become two letters, not one.
    EXPECT_EQ(Replace("aaaa", "aa", "a"), "aa");
    EXPECT_THROW(Replace("abc", "", "x"), ArgumentException);

    EXPECT_TRUE(StartsWith("luajit/main", "luajit/"));
    EXPECT_FALSE(EndsWith("main.lua", ".LUA"));
}

TEST(Utf, NullTextDiffersFromEmpty) {
    // A default NString is null. This check treats it like empty text, yet the two compare
    // unequal.
    EXPECT_TRUE(IsNullOrEmpty(NString{}));
    EXPECT_TRUE(IsNullOrEmpty(NString{""}));
    EXPECT_FALSE(IsNullOrEmpty(NString{"x"}));
    EXPECT_NE(NString{}, NString{""});
}
