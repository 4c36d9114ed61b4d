// The player's input script: what each line becomes, and the lines refused with their number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/InputScript.h"

namespace kalvora::test {
namespace {

using player::Describe;
using player::ParseInputScript;

// "frame: text" of every event, in the order the player injects them.
std::vector<std::string> Events(const std::string& text) {
    auto script = ParseInputScript(text);
    EXPECT_EQ(script.error, "") << text;
    std::vector<std::string> out;
    for (const auto& e : script.events)
        out.push_back(std::to_string(e.frame) + ": " + Describe(e));
    return out;
}

TEST(InputScript, ValidLines) {
    struct Case {
        std::string text;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"1 down 10 20", {"1: down 10 20"}},
        {"3 up 10.5 -2 1\n", {"3: up 10.5 -2 1"}},
        {"# comment\n\n  4\tmove 1 2  \r\n", {"4: move 1 2"}},
        {"2 key space", {"2: key 32 down", "3: key 32 up"}},
        {"2 key f2 up\n2 key a down", {"2: key 283 up", "2: key 97 down"}},
        {"5 drag 0 0 30 60 3",
         {"5: down 0 0", "6: move 10 20", "7: move 20 40", "8: move 30 60", "9: up 30 60"}},
        // A later line between a drag's frames keeps its place by frame.
        {"1 drag 0 0 10 0 2\n2 key q",
         {"1: down 0 0", "2: move 5 0", "2: key 113 down", "3: move 10 0", "3: key 113 up", "4: up 10 0"}},
        {"7 down 1 1\n7 up 1 1", {"7: down 1 1", "7: up 1 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Events(c.text), c.events);
    }
}

TEST(InputScript, RefusedLinesNameTheirNumberAndKeepNothing) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"1 down 1 1\n2 jump 1 1", "line 2: unknown event 'jump'"},
        {"1 down 10", "line 1: 'down' needs X and Y"},
        {"\n# x\n1 move 1 y", "line 3: bad coordinate"},
        {"1 move 1 nan", "line 1: bad coordinate"},
        {"5 down 1 1\n4 up 1 1", "line 2: frame 4 comes after frame 5"},
        {"0 down 1 1", "line 1: the line must begin with a frame number from 1"},
        {"x down 1 1", "line 1: the line must begin with a frame number from 1"},
        {"1", "line 1: no event after the frame number"},
        {"1 down 1 1 3", "line 1: the button must be 0, 1 or 2"},
        {"1 move 1 1 1", "line 1: too many values for 'move'"},
        {"1 drag 0 0 1 1", "line 1: 'drag' needs X1 Y1 X2 Y2 FRAMES"},
        {"1 drag 0 0 1 1 0", "line 1: the drag's frame count must be from 1 to 100000"},
        {"1 key hyper", "line 1: unknown key 'hyper'"},
        {"1 key a sideways", "line 1: a key is 'down' or 'up'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto script = ParseInputScript(c.text);
        EXPECT_EQ(script.error, c.error);
        EXPECT_TRUE(script.events.empty());
    }
    auto missing = player::ReadInputScript("/nonexistent/input.txt");
    EXPECT_EQ(missing.error, "can not read /nonexistent/input.txt");
}

TEST(InputScript, ExpansionIsBounded) {
    std::string text;
    for (int i = 0; i < 11; ++i)
        text += "1 drag 0 0 1 1 100000\n";
    EXPECT_EQ(ParseInputScript(text).error, "line 10: more than 1000000 events");
}

} // namespace
} // namespace kalvora::test
