// The binding registry: the whole order and placement against the checked-in tables, the
// placements scripts rely on, the lazy engine classes, repeat binds and the failure path.
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "script_api/MemberTable.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

std::vector<std::vector<std::string>> ReadTable(const char* name) {
    return ReadConformanceTable(name);
}

// Matches a table field against an actual value; a placeholder <...> learns its name on first
// use and must give the same name afterwards; "*" matches anything.
class Placeholders {
  public:
    // The expected text becomes a regex: literal parts are escaped, a placeholder already learned
    // is replaced by its escaped value, and a new one becomes a capture group. A field made of a
    // new placeholder, then ".x", then the same placeholder again gives "(.+?)\.x\1", which takes
    // "Foo.xFoo" but not "Foo.xBar". `why` is written only on failure.
    bool Match(const std::string& expected, const std::string& actual, std::string& why) {
        if (expected == "*") return true;
        static const std::regex ph("<[^>]+>");
        std::string pattern;
        // New names in the order of their capture groups: the name at position 0 is group 1. The
        // back reference and the loop that stores the values both count on this.
        std::vector<std::string> unknown;
        auto begin = std::sregex_iterator(expected.begin(), expected.end(), ph);
        size_t last = 0;
        for (auto it = begin; it != std::sregex_iterator(); ++it) {
            pattern += Escape(expected.substr(last, it->position() - last));
            std::string name = it->str();
            auto known = learned_.find(name);
            auto repeat = std::find(unknown.begin(), unknown.end(), name);
            if (known != learned_.end()) {
                pattern += Escape(known->second);
            } else if (repeat != unknown.end()) {
                pattern += "\\" + std::to_string(repeat - unknown.begin() + 1);
            } else {
                pattern += "(.+?)";
                unknown.push_back(name);
            }
            last = it->position() + it->length();
        }
        pattern += Escape(expected.substr(last));
        std::smatch m;
        // The whole field has to match, so a lazy group stretches as far as needed instead of
        // stopping at its first character.
        if (!std::regex_match(actual, m, std::regex(pattern))) {
            why = "'" + actual + "' does not match '" + expected + "'";
            return false;
        }
        // No two placeholders may stand for the same value. Values are stored as the loop goes, so
        // two new placeholders in one field are checked against each other as well.
        for (size_t i = 0; i < unknown.size(); ++i) {
            for (const auto& [other, value] : learned_)
                if (value == m[i + 1].str()) {
                    why = unknown[i] + " and " + other + " both name '" + value + "'";
                    return false;
                }
            learned_[unknown[i]] = m[i + 1].str();
        }
        return true;
    }

  private:
    static std::string Escape(const std::string& s) {
        // Without escaping, the dot in a path such as "System.Action" would match any character.
        // In the replacement text, $& stands for the character found.
        static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
        return std::regex_replace(s, special, R"(\$&)");
    }
    std::map<std::string, std::string> learned_;
};

class Registry : public kalvora::test::EngineFixture {
  protected:
    // The reader is installed as a raw pointer and stays owned by the fixture. States are locals
    // of the test bodies, so they are gone before TearDown releases it.
    void SetUp() override {
        EngineFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        LuaFileReader::Install(reader.get());
    }
    void TearDown() override {
        // Both hooks are set back to empty here because the failure test leaves its injected
        // module name in place, even when it ends early.
        LuaBind::SetListingHook({});
        LuaBind::InjectModuleFailure({});
        reader.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<LuaState> NewState() {
        auto s = std::make_unique<LuaState>();
        s->Start();
        // Whatever Start left on the stack is dropped, so the later checks for a top of 0 measure
        // only what the test did.
        s->LuaSetTop(0);
        return s;
    }
    std::vector<LuaBindRow> BindListing(LuaState& s) { return BindWithListing(s); }
    // The expression is assigned to the global `result`, which each call overwrites, and judged by
    // Lua truth: nil and false give false, 0 gives true. The value is popped, so stack checks
    // after an Eval still hold.
    bool Eval(LuaState& s, const std::string& expr) {
        s.DoString("result = " + expr);
        s.LuaGetGlobal("result");
        bool v = lua_toboolean(s.L(), -1) != 0;
        s.LuaPop(1);
        return v;
    }
    std::unique_ptr<MemoryReader> reader;
};

TEST_F(Registry, ListingMatchesTheCheckedInTablesStepByStep) {
    auto state = NewState();
    std::vector<LuaBindRow> rows = BindListing(*state);
    EXPECT_EQ(state->LuaGetTop(), 0) << "Bind leaves the stack as it found it";

    // IosAudit is ours: one more global static library right after the last global class.
    auto audit =
        std::find_if(rows.begin(), rows.end(), [](const LuaBindRow& r) { return r.name == "IosAudit"; });
    ASSERT_NE(audit, rows.end());
    EXPECT_EQ(audit->action, "static");
    EXPECT_EQ(audit->modulePath, "");
    EXPECT_EQ(std::prev(audit)->name, "ButtonClickScale");
    EXPECT_EQ(std::next(audit)->action, "open");
    // The tables have no row for IosAudit. Once it is removed, row i of the listing lines up with
    // row i of the table.
    rows.erase(audit);

    auto table = ReadTable("registry.tsv");
    // Fatal on a mismatch, because the loop below indexes `rows` by the table's length.
    ASSERT_EQ(rows.size(), table.size());
    // One instance serves all rows, so a placeholder learned at one step must have the same value
    // at every later step.
    Placeholders names;
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& t = table[i];
        const auto& r = rows[i];
        std::string why;
        const std::string actual[] = {r.action, r.modulePath, r.name, r.kind, r.base, r.fullName};
        for (int col = 0; col < 6; ++col) {
            // Field 0 of a table row is the step number, so actual column 0 is compared with field
            // 1. The message prints col + 2, the column counted from 1.
            const std::string& expected = t[col + 1];
            if (col == 5 && expected.empty()) continue; // full name not fixed there
            if (!names.Match(expected, actual[col], why))
                ADD_FAILURE() << "step " << t[0] << " column " << col + 2 << ": " << why;
        }
    }
    EXPECT_TRUE(LogContains("Register lua type cost time: "));

    // Members: every listed class, except those the host hands in (checked with the host).
    ExpectMembersAsTabled(rows, nullptr, &HostSurfaceClasses());
}

TEST_F(Registry, EveryMemberRowIsReachedFromAScriptAsItsKind) {
    auto state = NewState();
    std::vector<LuaBindRow> rows = BindListing(*state);
    ExpectMembersReachedAsTabled(*state, rows, nullptr, &HostSurfaceClasses());
    EXPECT_EQ(state->LuaGetTop(), 0);
}

TEST_F(Registry, PlacementsScriptsRelyOn) {
    auto state = NewState();
    LuaBinder::Bind(*state);
    // Each entry is a whole Lua expression, run in the same state. rawget looks past metatables,
    // so it tells whether the name sits in that very table; the two ReceiveDelegate(print) calls
    // check that wrapping one function twice gives equal values.
    const char* truths[] = {
        "UIJoystick.JoystickMode ~= nil",
        "OcclusionObject.OcclusionItme ~= nil",
        "type(Kalvora.ListView.GetCellDelegate) == 'function'",
        "type(ClickManager.ClickGroundDelegate) == 'function'",
        "CalendarUnit ~= nil and rawget(LocalNotification, 'CalendarUnit') == nil",
        "NetClient ~= Kalvora.NetClient and type(Kalvora.NetClient.ReceiveDelegate) == 'function'",
        "AssetManager ~= Kalvora.AssetManager and EventTriggerListener ~= Kalvora.EventTriggerListener",
        "type(Kalvora.SignalDelegate) == 'function' and type(System.Action) == 'function'",
        "Kalvora.NetClient.ReceiveDelegate(print) == Kalvora.NetClient.ReceiveDelegate(print)",
        "Engine.GameObject ~= nil and Engine.Time ~= nil and IosAudit ~= nil",
    };
    for (const char* t : truths)
        EXPECT_TRUE(Eval(*state, t)) << t;
}

TEST_F(Registry, PreloadedClassesResolveThroughRequireAndMemberAccess) {
    const char* names[] = {"MeshRenderer",        "BoxCollider",     "MeshCollider",  "SphereCollider",
                           "CharacterController", "CapsuleCollider", "Animation",     "AnimationClip",
                           "AnimationState",      "BlendWeights",    "RenderTexture", "Rigidbody"};
    // Two states, because loading a class changes `Engine`: `a` loads through require and `b`
    // through member access, so neither route can profit from the other.
    auto a = NewState();
    LuaBinder::Bind(*a);
    auto b = NewState();
    LuaBinder::Bind(*b);
    for (const char* n : names) {
        std::string name(n);
        // rawget is needed here: a plain Engine lookup could itself load the class and spoil the
        // check.
        EXPECT_TRUE(Eval(*a, "rawget(Engine, '" + name + "') == nil")) << n << " is not declared eagerly";
        EXPECT_TRUE(Eval(*a, "require('Engine." + name + "') == rawget(Engine, '" + name + "')")) << n;
        // The member access on the left of `and` comes first and triggers the load; the rawget
        // after it shows that the class was then stored in `Engine`.
        EXPECT_TRUE(
            Eval(*b, "type(Engine." + name + ") == 'table' and rawget(Engine, '" + name + "') ~= nil"))
            << n;
        EXPECT_EQ(a->LuaGetTop(), 0);
    }
    // A name that is no class reads as nil instead of raising an error.
    EXPECT_TRUE(Eval(*b, "Engine.NoSuchClass == nil"));
}

TEST_F(Registry, SecondBindOnANewStateGivesTheSameListing) {
    // The first state is kept alive during the second bind, so the last check can tell whether
    // that bind disturbed it.
    auto first = NewState();
    auto one = BindListing(*first);
    auto second = NewState();
    auto two = BindListing(*second);
    ASSERT_EQ(one.size(), two.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(
            one[i].action + one[i].modulePath + one[i].name + one[i].kind + one[i].base + one[i].fullName,
            two[i].action + two[i].modulePath + two[i].name + two[i].kind + two[i].base + two[i].fullName);
        EXPECT_EQ(one[i].items, two[i].items);
    }
    EXPECT_TRUE(Eval(*first, "Engine.GameObject ~= nil")) << "the first state is untouched";
}

TEST_F(Registry, ModuleFailureEndsBindWithoutTheTimingLine) {
    auto state = NewState();
    LuaBind::InjectModuleFailure("Kalvora");
    try {
        LuaBinder::Bind(*state);
        // Reached only if Bind returns normally. An exception of another type passes the catch
        // below and is reported by gtest as a failure.
        FAIL() << "Bind should fail";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "create table Kalvora fail");
    }
    EXPECT_FALSE(LogContains("Register lua type cost time"));
    // The stack has to be level even though Bind left by an exception.
    EXPECT_EQ(state->LuaGetTop(), 0);
    EXPECT_TRUE(Eval(*state, "UIJoystick ~= nil and Kalvora == nil and SorvaneUI == nil"))
        << "registrations before the failure stay; nothing after it runs";
}

TEST_F(Registry, TimingLineIsLoggedOncePerBindInSeconds) {
    auto state = NewState();
    LuaBinder::Bind(*state);
    int lines = 0;
    for (const auto& l : LogLines()) {
        auto at = l.find("Register lua type cost time: ");
        if (at == std::string::npos) continue;
        ++lines;
        // 29 is the length of the searched text, so the substring starts at the number; stod
        // ignores what follows it. A bind of 40 ms reads as 0.04 in seconds but would read as 40
        // in milliseconds and break the limit.
        double seconds = std::stod(l.substr(at + 29));
        EXPECT_LT(seconds, 5.0) << "seconds, not milliseconds";
    }
    EXPECT_EQ(lines, 1);
}

} // namespace
