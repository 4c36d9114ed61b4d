/*
 * Checks that the console filter drops lines below its level, and that the text of an error names
 * its type and where it was raised.
 */
#include <gtest/gtest.h>

#include "engine/support/Console.h"
#include "engine/support/Errors.h"

using namespace engine;

TEST(Console, FilterKeepsSevereLinesAndCaptures) {
    Console::Reset();
    Console::SetFilter(LogType::Warning);
    Console::Log("info");
    Console::LogWarning("warn");
    Console::LogError("err");
    Console::LogException(ArgumentException("bad"));
    auto lines = Console::Captured();
    // "info" is below Warning and is not captured, so the indexes start at "warn".
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "warn");
    EXPECT_EQ(lines[2].type, LogType::Exception);
    EXPECT_NE(lines[2].message.find("System.ArgumentException: bad"), std::string::npos);
    Console::Reset();
}

TEST(Errors, FullTextNamesTypeAndPlace) {
    try {
        throw KeyNotFoundException("missing key");
    } catch (const std::exception& e) {
        auto text = FullText(e);
        // A result of 0 from rfind with start 0 means that the text begins with this.
        EXPECT_EQ(text.rfind("System.Collections.Generic.KeyNotFoundException: missing key\n  at ", 0), 0u);
        EXPECT_NE(text.find("ConsoleTest.cpp"), std::string::npos);
    }
    // A standard exception carries no place, so the text ends after the message, under the general
    // type name.
    EXPECT_EQ(FullText(std::runtime_error("x")), "System.Exception: x");
}
