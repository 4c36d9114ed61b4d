// EffectControl as scripts use it, through the real binding registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/EffectControl.h"
#include "engine/scene/GameObject.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBindCall.h"
#include "script_api/LuaBinder.h"
#include "support/FrameworkFixture.h"

namespace {

using namespace Kalvora;

// Runs Lua code against a fully bound state. Script checks collect their failure texts in a Lua
// table, and Run hands them back as one string, empty when all held.
class EffectSurface : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        // The reader is handed over as a plain pointer, so the fixture keeps owning it and it must
        // outlive the Lua state. TearDown releases the state first for that reason.
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // The helper check notes a failure and carries on, so one run can report several. The
        // helper err turns a raised error into text, or an empty string if there was none, and has
        // searches for plain text, so dots in a message are not taken as a pattern.
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
            function has(text, part) return text:find(part, 1, true) ~= nil end
        )");
    }
    void TearDown() override {
        state.reset();
        reader.reset();
        FrameworkFixture::TearDown();
    }
    // The failures table is not emptied between calls, so a later Run in the same test reports
    // earlier failures again. The value is copied into a C++ string before it is popped, which
    // leaves the Lua stack as it was.
    std::string Run(const std::string& code) {
        state->DoString(code);
        state->DoString("result = table.concat(failures, '\\n')");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(EffectSurface, EventsTakeAddAndRemoveOnly) {
    auto* fx = engine::GameObject::Create("fx")->AddComponent<EffectControl>();
    // The effect finishes at 0.25 + 0.25 = 0.5. The script sets the speed to 2, so each frame adds
    // 1/16 and 8 frames are enough.
    fx->delay = 0, fx->duration = 0.25f, fx->fadeout = 0.25f;
    LuaPushObject(state->L(), fx);
    state->LuaSetGlobal("fx");
    // The function named other would add 100 to the count, so a final value of 1 shows that
    // subtracting it really took it out. An event accepts the result of adding or subtracting a
    // function, but not a bare function or nil.
    EXPECT_EQ(Run(R"(
        finished, faded = 0, 0
        function onFinish() finished = finished + 1 end
        function onFade() faded = faded + 1 end
        function other() finished = finished + 100 end
        fx:Reset()
        fx.FinishEvent = fx.FinishEvent + onFinish
        fx.FinishEvent = fx.FinishEvent + other
        fx.FinishEvent = fx.FinishEvent - other
        fx.FadeoutEvent = fx.FadeoutEvent + onFade
        check(has(err(function() fx.FinishEvent = onFinish end),
                  "The event 'Kalvora.EffectControl.FinishEvent' can only appear on the left hand side of += or -= when used outside of the type 'Kalvora.EffectControl'"),
              'plain assignment to FinishEvent')
        check(has(err(function() fx.FadeoutEvent = nil end), "Kalvora.EffectControl.FadeoutEvent"), 'nil assignment')
        check(has(err(function() fx.Duration = 3 end), "field or property Duration does not exist in Kalvora.EffectControl"),
              'writing Duration finds no setter')
        check(fx.Duration == 0.25 and fx.Fadeout == 0.25 and not fx.IsLooping and not fx.IsNoScalable, 'flags')
        fx.PlaybackSpeed = 2
        check(fx.PlaybackSpeed == 2, 'speed reads back')
        check(fx.IsStopped and not fx.IsPaused, 'a new effect is stopped')
        fx:Play()
        check(not fx.IsStopped, 'waiting')
    )"),
              "");
    // Read before the first frame, as raising the events would empty them.
    EXPECT_EQ(fx->FinishEvent().size(), 1u);
    EXPECT_EQ(fx->FadeoutEvent().size(), 1u);
    Step(8);
    EXPECT_TRUE(fx->IsStopped());
    EXPECT_EQ(Run("check(finished == 1 and faded == 1, 'each raised once: ' .. finished .. ' ' .. faded)"),
              "");
    EXPECT_EQ(fx->PlaybackSpeed(), 2.f);
}

} // namespace
