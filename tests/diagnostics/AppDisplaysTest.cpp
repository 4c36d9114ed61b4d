/*
 * Steps three on-screen displays through frames of chosen length, then checks the rates they
 * report, the text they keep and the Lua members they expose. The first fixture reads component
 * values and repaint records; the second binds a Lua state and compares the text of evaluated
 * expressions. A sampler reads its period when it is created, so a period set afterwards applies
 * from the next one on. The switch and the script memory source of ShowFPS are static, so tests
 * that change them put them back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "DiagnosticsFixture.h"
#include "diagnostics/AppFrameRate.h"
#include "diagnostics/DiagnosticsFPSProfiler.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Text.h"
#include "lua/LuaObjects.h"
#include "lua/LuaState.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "support/FrameworkFixture.h"

#include <lua.hpp>

using namespace Kalvora;
using engine::GuiRecordKind;

namespace {

class AppDisplays : public kalvora::test::DiagnosticsFixture {
  protected:
    void SetUp() override {
        DiagnosticsFixture::SetUp();
        Kalvora::LuaFileReader::Install(&reader);
    }
    KalvoraTest::MemoryReader reader;
};

TEST_F(AppDisplays, FPSSamplerCapsFramesAndRestartsWithoutListeners) {
    auto* sampler = engine::GameObject::Create("s")->AddComponent<FPSSampler>();
    std::vector<int> results;
    sampler->FPSEvent().Add(FPSListener{[&](int fps) { results.push_back(fps); }, std::make_shared<int>(0)});
    // A frame longer than the threshold counts as the threshold: 600 such frames make about 60 s,
    // so the cap is 0.1 s. Frame 601 ends the period, and 601 / 60.1 gives 10, where uncapped time
    // would give 2.
    Step(600, 0.5f);
    EXPECT_TRUE(results.empty()); // 600 capped frames leave a small positive remainder
    Step(1, 0.5f);
    EXPECT_EQ(results, std::vector<int>{10});
    auto* quiet = engine::GameObject::Create("q")->AddComponent<FPSSampler>();
    quiet->SetSamplePeriod(1);
    Step(10, 0.1f); // the first period was 60 s, read at creation
    EXPECT_GT(quiet->sampleFrameCount(), 0);
    // The 60 s period ends about here and the next ones last the 1 s set above, some ten frames.
    // Without a restart the count would be 610.
    Step(600, 0.1f);
    EXPECT_LT(quiet->sampleFrameCount(), 20); // restarted with nobody listening
}

TEST_F(AppDisplays, RatesWithoutTimeAndSaturatingConversions) {
    // A period whose capped sum is 0 reports nothing rather than dividing by zero.
    auto* sampler = engine::GameObject::Create("s")->AddComponent<FPSSampler>();
    sampler->SetSamplePeriod(0);
    sampler->SetThresholdDeltaTime(0);
    int heard = 0;
    sampler->FPSEvent().Add(FPSListener{[&](int) { ++heard; }, std::make_shared<int>(0)});
    Step(5);
    EXPECT_EQ(heard, 0);
    // Out-of-range values stop at the int limits, NaN becomes 0 and fractions are cut toward zero.
    // A plain cast of the first four would be undefined behaviour.
    const std::pair<double, int> conversions[] = {{1e12, INT_MAX}, {-1e12, INT_MIN}, {1.0 / 0.0, INT_MAX},
                                                  {0.0 / 0.0, 0},  {-2.9, -2},       {59.99, 59}};
    for (auto [value, expected] : conversions)
        EXPECT_EQ(SaturatingInt(value), expected) << value;
}

TEST_F(AppDisplays, ShowFPSSwitchMeasuringAndTheLine) {
    engine::Application::SetDebugBuild(false);
    ShowFPS::SetSwich("TRUE");
    EXPECT_FALSE(ShowFPS::swich());
    EXPECT_TRUE(LogContains("TRUE"));
    auto* go = engine::GameObject::Create("fps");
    auto* show = go->AddComponent<ShowFPS>();
    auto* text = go->AddComponent<engine::Text>();
    show->fpsMeasuringDelta = 0.5f;
    Step(4, 0.25f);
    EXPECT_TRUE(show->line().empty()); // off outside a debug build
    ShowFPS::SetSwich("true");
    engine::Profiler::SetFigures({true, 1500000, 2500000, 0, 0});
    Step(2, 0.25f); // timePassed equals the delta: no measurement yet
    EXPECT_TRUE(show->line().empty());
    // The third frame brings timePassed to 0.75 s, past the 0.5 s delta, and 3 frames / 0.75 s
    // gives 4.
    Step(1, 0.25f);
    EXPECT_EQ(show->line(), "fps:4 内存:3 lua:0 dc:无法获取"); // no application root: 0
    EXPECT_TRUE(text->text().empty());                         // no text set: the line is only kept
    show->SetText(text);
    ShowFPS::SetScriptMemorySource([](double& kb) {
        kb = 12999.5;
        return true;
    });
    Step(3, 0.25f);
    EXPECT_EQ(text->text(), "fps:4 内存:3 lua:12 dc:无法获取");
    ShowFPS::SetScriptMemorySource(nullptr);
    ShowFPS::SetSwich("false");
}

TEST_F(AppDisplays, StatisticsRateMemoryAndDisposedState) {
    // 12345 / 1024 is 12.0557, cut after two decimals to 12.05; rounding would give 12.06.
    EXPECT_EQ(Statistics::MemoryText(12345), "lua: 12.05MB");
    EXPECT_EQ(Statistics::MemoryText(0), "lua: 0MB");
    auto* stats = engine::GameObject::Create("stats")->AddComponent<Statistics>();
    Step(3);
    EXPECT_TRUE(engine::GUI::recording().empty()); // no state: nothing drawn
    auto* counted = engine::GameObject::Create("counted")->AddComponent<Statistics>();
    auto state = std::make_shared<LuaState>();
    state->Start();
    counted->SetLuaState(state);
    Step(9, 0.125f);
    EXPECT_EQ(counted->fps(), 0); // nine frames keep the previous rate
    // The tenth frame completes the batch: 10 frames / 1.25 s gives 8.
    Step(1, 0.125f);
    EXPECT_EQ(counted->fps(), 8);
    engine::Object::DestroyImmediate(stats->gameObject());
    stats = counted;
    engine::Time::SetTimeScale(0);
    Step(10, 0.125f);
    EXPECT_EQ(stats->fps(), 8); // no time passed: the rate stays
    engine::Time::SetTimeScale(1);
    EXPECT_NE(Find(GuiRecordKind::Label, "fps: 8"), nullptr);
    // The pointer refers to the fixture's own result list, which the next Find or FindStyle
    // replaces, so nothing may search again before the click.
    const auto* gc = Find(GuiRecordKind::Button, "Lua GC");
    ASSERT_NE(gc, nullptr);
    // The layout scales from a height of 768: 600 / 768 = 0.78125, which makes the 120 x 30 button
    // 93.75 x 23.4375 pixels at the bottom edge.
    EXPECT_EQ(gc->rect, engine::Rect(120 * 600 / 768.0f, 600 - 30 * 600 / 768.0f, 120 * 600 / 768.0f,
                                     30 * 600 / 768.0f));
    state->DoString("garbage = {} for i = 1, 20000 do garbage[i] = {i} end garbage = nil");
    const int before = lua_gc(state->L(), LUA_GCCOUNT, 0);
    ClickRecord(*gc);
    EXPECT_LT(lua_gc(state->L(), LUA_GCCOUNT, 0), before);
    state->Dispose();
    Step();
    EXPECT_TRUE(engine::GUI::recording().empty());
    state.reset();
    Step();
    EXPECT_TRUE(engine::GUI::recording().empty());
}

// --- the script surface ---------------------------------------------------------------------

class Surface : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Kalvora::LuaFileReader::Install(&reader);
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
    }
    void TearDown() override {
        // The Lua state goes before the world does, so it closes while the framework its objects
        // came from is still up.
        state.reset();
        FrameworkFixture::TearDown();
    }
    // Runs the expression under pcall, so a raised error comes back as its message. The text
    // passes through the global "result" and is copied before the pop, since Lua's pointer is good
    // only while the value is on the stack. Statements have to be wrapped in a function that is
    // called at once.
    std::string Eval(const std::string& expr) {
        state->DoString("local ok, v = pcall(function() return " + expr + " end) result = tostring(v)");
        state->LuaGetGlobal("result");
        std::string v = lua_tostring(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    KalvoraTest::MemoryReader reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(Surface, ShowFPSAndFPSSamplerMembers) {
    auto* go = engine::GameObject::Create("fps");
    auto* show = go->AddComponent<ShowFPS>();
    auto* sampler = go->AddComponent<FPSSampler>();
    auto* text = go->AddComponent<engine::Text>();
    LuaPushObject(state->L(), show);
    state->LuaSetGlobal("show");
    LuaPushObject(state->L(), sampler);
    state->LuaSetGlobal("sampler");
    LuaPushObject(state->L(), text);
    state->LuaSetGlobal("label");
    struct Row {
        const char* expr;
        const char* result;
    };
    // The rows run in order on one state: text is nil until a row sets it, and the threshold of
    // 0.5 and the heard table are used after the loop.
    const Row rows[] = {
        {"show.fpsMeasuringDelta", "1"},
        {"(function() show.fpsMeasuringDelta = 0.25 return show.fpsMeasuringDelta end)()", "0.25"},
        {"show.text == nil", "true"},
        {"(function() show.text = label return show.text == label end)()", "true"},
        {"(function() ShowFPS.SetSwich('true') return 'set' end)()", "set"},
        {"sampler.SamplePeriod", "60"},
        {"(function() sampler.ThresholdDeltaTime = 0.5 return sampler.ThresholdDeltaTime end)()", "0.5"},
        {"(function() heard = {} sampler.FPSEvent = sampler.FPSEvent + function(v) heard[#heard + 1] = v end "
         "return 'added' end)()",
         "added"},
        {"show == show", "true"},
        {"ShowFPS.New", "[string \"LuaState.DoString\"]:1: field or property New does not exist in ShowFPS"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Eval(r.expr), r.result) << r.expr;
    EXPECT_TRUE(ShowFPS::swich());
    EXPECT_EQ(show->Text(), text);
    ShowFPS::SetSwich("false");
    sampler->SetSamplePeriod(1);
    // The first period is still the 60 s read at creation. With the threshold at 0.5 the frames
    // count in full, so about 120 of them fill it at a rate of 2.
    Step(200, 0.5f);
    EXPECT_EQ(Eval("heard[1]"), "2");
    // Subtracting a function that was never added has to pass quietly: an error would come back as
    // a message and differ from the count.
    EXPECT_EQ(Eval("(function() sampler.FPSEvent = sampler.FPSEvent - function() end return #heard end)()"),
              Eval("#heard"));
    EXPECT_NE(Eval("(function() sampler.FPSEvent = print end)()").find("can only appear"), std::string::npos);
}

} // namespace
