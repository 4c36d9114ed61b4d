/*
 * Checks the script globals print_log, print_warning and print_error by running Lua snippets and
 * reading back what the engine console captured. Each test has its own Lua state, opened on top of
 * the engine fixture, with the captured log cleared before the test body starts. The formatting
 * tests go through Run, which cuts off the time prefix, while the severity test reads the raw line
 * because there the prefix is itself under test. The last test turns from the text to the Lua
 * stack, which the globals must leave balanced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/support/Console.h"
#include "host/LogGlobals.h"
#include "lua/LuaState.h"
#include "support/EngineFixture.h"

using Kalvora::LuaLog;
using Kalvora::LuaState;

namespace {

class LogGlobalsTest : public kalvora::test::EngineFixture {
  protected:
    // The engine comes up before the state, and the log is cleared last so that lines written
    // during setup can't count as a snippet's output.
    void SetUp() override {
        EngineFixture::SetUp();
        state = std::make_unique<LuaState>();
        LuaLog::OpenLibs(*state);
        ClearLog();
    }
    void TearDown() override {
        // The state closes while the engine is still up, so anything its closing runs does not
        // meet a torn-down engine.
        state.reset();
        EngineFixture::TearDown();
    }
    // The one console line the code wrote, without the debug log's time prefix.
    engine::ConsoleLine Run(const std::string& code) {
        // Clearing here ties the count of one line to this snippet, so a test can call Run many
        // times.
        ClearLog();
        state->DoString(code);
        auto lines = engine::Console::Captured();
        EXPECT_EQ(lines.size(), 1u) << code;
        // EXPECT_EQ does not stop the function, and back() on an empty vector is undefined.
        if (lines.empty()) return {};
        auto line = lines.back();
        // The first colon followed by a blank ends the prefix, since the colons inside the time
        // have no blank after them. "12:30:05.120-3: a: b" is cut to "a: b".
        auto cut = line.message.find(": ");
        EXPECT_NE(cut, std::string::npos) << line.message;
        line.message = line.message.substr(cut + 2);
        return line;
    }
    std::unique_ptr<LuaState> state;
};

TEST_F(LogGlobalsTest, FormattingTable) {
    struct Case {
        const char* code;
        // A std::string, because one expected line holds a zero byte that would end a C string
        // early; its length of 9 is 4 + 1 + 4.
        std::string line;
    };
    // Arguments are joined by four blanks. Nested tables are written out four deep and the fifth
    // becomes {...}, as the a-b-c-d row shows. Tables with several named keys are kept out of here
    // because their order is not fixed.
    const Case cases[] = {
        {"print_log('a', 1, true, nil)", "a    1    true    nil"},
        {"print_log(false, 1.5, -2, 1e100)", "false    1.5    -2    1e+100"},
        {"print_log()", ""},
        {"print_log('with\\0zero')", std::string("with\0zero", 9)},
        {"print_log({})", "{}"},
        {"print_log({x = 1})", "{x = 1}"},
        {"print_log({10, 'b', false})", "{1 = 10, 2 = b, 3 = false}"},
        {"print_log({a={b={c={d={e=1}}}}})", "{a = {b = {c = {d = {...}}}}}"},
        {"print_log({[{k = 'v'}] = 2})", "{{k = v} = 2}"},
        {"print_log({[1.5] = 'x'}, 'after')", "{1.5 = x}    after"},
        {"print_log('x', {})", "x    {}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Run(c.code).message, c.line);
    }
}

TEST_F(LogGlobalsTest, TwoEntriesFollowTheIterationOrder) {
    const std::string line = Run("print_log({a = 1, b = 2})").message;
    EXPECT_TRUE(line == "{a = 1, b = 2}" || line == "{b = 2, a = 1}") << line;
    // Lua leaves the order of pairs open, so the script builds the expected text from its own walk
    // over an equal table.
    state->DoString(
        "local order = {} for k in pairs({a = 1, b = 2}) do order[#order + 1] = k end "
        "expected = '{' .. order[1] .. ' = ' .. ({a = 1, b = 2})[order[1]] .. ', ' .. order[2] .. ' = ' "
        ".. ({a = 1, b = 2})[order[2]] .. '}'");
    state->LuaGetGlobal("expected");
    // The pointer from lua_tostring is only good while the string is on the stack, so the pop
    // comes after the comparison.
    EXPECT_EQ(line, lua_tostring(state->L(), -1));
    state->LuaPop(1);
}

TEST_F(LogGlobalsTest, OtherValuesShowTypeAndPointer) {
    struct Case {
        const char* code;
        const char* type;
    };
    const Case cases[] = {{"print_log(print)", "function"},
                          {"print_log(coroutine.create(print))", "thread"},
                          {"print_log(io.stdout)", "userdata"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string line = Run(c.code).message;
        const std::string head = std::string(c.type) + ":0x";
        // rfind with position 0 is a starts-with test. It is an ASSERT because the substr below
        // relies on the head being there.
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        const std::string hex = line.substr(head.size());
        EXPECT_FALSE(hex.empty());
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << line;
        EXPECT_NE(hex[0], '0') << line; // no leading zeros
    }

    // A null light userdata is written as nil.
    lua_State* L = state->L();
    // FormatPrint takes the whole stack as its arguments, so the stack must hold just these two
    // values.
    lua_settop(L, 0);
    lua_pushlightuserdata(L, nullptr);
    lua_pushinteger(L, 3);
    EXPECT_EQ(LuaLog::FormatPrint(L), "nil    3");
    lua_settop(L, 0);
}

TEST_F(LogGlobalsTest, SeveritiesAndTheDebugLogPrefix) {
    struct Case {
        const char* code;
        engine::LogType type;
        const char* line;
    };
    const Case cases[] = {{"print_log('i')", engine::LogType::Log, "i"},
                          {"print_warning('w', 2)", engine::LogType::Warning, "w    2"},
                          {"print_error()", engine::LogType::Error, ""}};
    // Three frames give the prefix a one-digit frame number, which the check of the two characters
    // "-3" depends on.
    Step(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ClearLog();
        state->DoString(c.code);
        auto lines = engine::Console::Captured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, c.type);
        // "HH:MM:SS.<ms>-<frame>: <line>"
        const std::string& text = lines[0].message;
        const auto cut = text.find(": ");
        ASSERT_NE(cut, std::string::npos);
        EXPECT_EQ(text.substr(cut + 2), c.line);
        EXPECT_EQ(text.substr(cut - 2, 2), "-3") << text;
        EXPECT_EQ(text[2], ':');
        EXPECT_EQ(text[5], ':');
    }
}

TEST_F(LogGlobalsTest, GlobalsLeaveTheStackAsTheyFoundItAndReturnNothing) {
    // select('#') counts returned values, so a returned nil would give 1 and only a true empty
    // return gives 0. The nested tables make the formatter recurse, where a forgotten pop would
    // show.
    state->DoString("local t = {1, {2, {3}}} local n = select('#', print_log(t, t)) count = n");
    state->LuaGetGlobal("count");
    EXPECT_EQ(lua_tonumber(state->L(), -1), 0);
    state->LuaPop(1);
    EXPECT_EQ(state->LuaGetTop(), 0);
    EXPECT_NE(LuaLog::GetStackTrace(state->L()).find("stack traceback"), std::string::npos);
    EXPECT_EQ(state->LuaGetTop(), 0);
}

} // namespace
