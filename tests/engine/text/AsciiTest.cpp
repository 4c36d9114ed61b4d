#include <gtest/gtest.h>

#include "engine/text/Ascii.h"

namespace {

// Names fold on 'A'-'Z' alone: UTF-8 bytes, digits and punctuation stay as they are.
TEST(Ascii, LowerFoldsOnlyAsciiLetters) {
    struct Case {
        std::string_view in, out;
    } cases[] = {
        {"", ""},
        {"UI/Login.Prefab", "ui/login.prefab"},
        {"Assets/Game/LuaBundleJit/Main.lua.bytes", "assets/game/luabundlejit/main.lua.bytes"},
        {"@[\\]^_`{~", "@[\\]^_`{~"}, // the neighbours of the letter ranges
        {"\xC3\x84"
         "Ber\xC4\xB0",
         "\xC3\x84"
         "ber\xC4\xB0"}, // Ä and İ (UTF-8) untouched
        {"ISTANBUL", "istanbul"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(engine::AsciiLower(c.in), c.out) << c.in;
        EXPECT_TRUE(engine::AsciiEqualsIgnoreCase(c.in, c.out)) << c.in;
    }
    EXPECT_FALSE(engine::AsciiEqualsIgnoreCase("abc", "abd"));
    EXPECT_FALSE(engine::AsciiEqualsIgnoreCase("abc", "ab"));
    EXPECT_FALSE(engine::AsciiEqualsIgnoreCase("\xC3\x84", "\xC3\xA4")); // Ä is not ä here
}

} // namespace
