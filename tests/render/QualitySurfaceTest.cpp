// The quality configuration, quality switches, quality budget and post effects as the scripts
// reach them through the real binding.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/RenderSettings.h"
#include "lua/LuaTestSupport.h"
#include "render/PostEffects.h"
#include "render/QualityConfig.h"
#include "script_api/LuaBinder.h"

using namespace Kalvora;

namespace {

// Lua code and C++ assertions work on the same objects here: the globals `post` and `active` are
// the components behind the two raw pointers below, so a test can write through the binding and
// read the C++ field, or the reverse. The Lua state and the quality statics are set up anew for
// each test.
class QualitySurface : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        QualityConfig::ResetForTest();
        engine::QualitySettings::ResetForTest();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        config = engine::New<QualityConfig>();
        for (const char* name : {"low", "high"}) {
            QualityLevel level;
            level.name = name;
            config->levels.push_back(level);
        }
        // The levels must be in place first: the tests expect `QualityConfig.Instance` to report
        // both of them.
        config->NotifyLoaded();
        post = MakeCamera("cam")->gameObject()->AddComponent<PostEffects>();
        post->combinePassShader = std::make_shared<engine::Shader>("Combine");
        active = engine::GameObject::Create("switch")->AddComponent<QualityControlActive>();
        LuaPushObject(state->L(), post);
        state->LuaSetGlobal("post");
        LuaPushObject(state->L(), active);
        state->LuaSetGlobal("active");
    }
    void TearDown() override {
        // The reader was installed as a raw pointer, so the state that may read through it is
        // released first.
        state.reset();
        reader.reset();
        QualityConfig::ResetForTest();
        RenderFixture::TearDown();
    }
    void Run(const std::string& code) { state->DoString(code); }
    // Evaluates a Lua expression by way of the global `result`. The `and true or false` tail turns
    // nil into false and other values into true, and the pop keeps the Lua stack level across
    // calls.
    bool Truth(const std::string& expr) {
        Run("result = (" + expr + ") and true or false");
        state->LuaGetGlobal("result");
        const bool v = lua_toboolean(state->L(), -1) != 0;
        state->LuaPop(1);
        return v;
    }
    // Returns an empty string when the code succeeds, otherwise the first line of the message, so
    // a traceback does not disturb exact comparisons. The code becomes a function body, which is
    // why callers may pass a `return` statement. A syntax error would fail the whole chunk,
    // outside the pcall.
    std::string Error(const std::string& code) {
        Run("local ok, e = pcall(function() " + code + " end); result = ok and '' or tostring(e)");
        state->LuaGetGlobal("result");
        // Copied into a std::string before the pop, after which Lua may free the characters.
        std::string v = lua_tostring(state->L(), -1);
        state->LuaPop(1);
        return v.substr(0, v.find('\n'));
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    std::shared_ptr<QualityConfig> config;
    PostEffects* post = nullptr;
    QualityControlActive* active = nullptr;
};

TEST_F(QualitySurface, QualityConfigMembers) {
    EXPECT_TRUE(Truth("QualityConfig.Instance ~= nil and QualityConfig.Instance:GetLevelCount() == 2"));
    EXPECT_TRUE(
        Truth("QualityConfig.New() ~= QualityConfig.Instance and QualityConfig.New():GetLevelCount() == 0"));
    EXPECT_EQ(Error("QualityConfig.New(1)"), "invalid arguments to ctor method: Kalvora.QualityConfig.New");
    EXPECT_TRUE(Truth(
        "QualityConfig.Instance:GetLevel('high') ~= nil and QualityConfig.Instance:GetLevel(0) ~= nil"));
    EXPECT_TRUE(Truth("QualityConfig.Instance:GetLevel(nil) == nil")); // nil takes the by-name form
    for (const char* call : {"GetLevel(true)", "GetLevel(0, 1)"})
        EXPECT_EQ(Error(std::string("QualityConfig.Instance:") + call),
                  "invalid arguments to method: Kalvora.QualityConfig.GetLevel");
    // Indices start at 0, so with two levels 2 is the first one out of range.
    EXPECT_NE(Error("QualityConfig.Instance:GetLevel(2)"), "");

    Run("calls = 0 node = QualityConfig.ListenQualityChanged(function() calls = calls + 1 end)"
        " QualityConfig.QualityLevel = 1");
    EXPECT_EQ(QualityConfig::qualityLevel(), 1);
    EXPECT_TRUE(Truth("calls == 1 and QualityConfig.QualityLevel == 1"));
    EXPECT_EQ(engine::QualitySettings::writes().size(), 24u); // level 1 (level 2 has no record)
    // Removing the same node twice must be harmless. The level then really changes from 1 to 0, so
    // an unchanged count shows that the listener is gone.
    Run("QualityConfig.UnlistenQualtiy(node) QualityConfig.UnlistenQualtiy(node) QualityConfig.QualityLevel "
        "= 0");
    EXPECT_TRUE(Truth("calls == 1"));
    Run("QualityConfig.SetOverrideShadowQuality(0, 0)");
    EXPECT_EQ(engine::QualitySettings::values().shadows, 0);
    // A failing callback reaches the writer.
    Run("QualityConfig.ListenQualityChanged(function() error('bad level') end)");
    EXPECT_NE(Error("QualityConfig.QualityLevel = 1").find("bad level"), std::string::npos);
    Run("QualityConfig.ClearInstance()");
    EXPECT_TRUE(Truth("QualityConfig.Instance == nil"));
}

TEST_F(QualitySurface, QualityControlActiveMembers) {
    Run("active:SetOverrideLevel(1)");
    EXPECT_EQ(active->overrideLevel(), 1);
    Run("active:ResetOverrideLevel()");
    // -1 stands for no override, as 0 is already a valid level index.
    EXPECT_EQ(active->overrideLevel(), -1);
    EXPECT_TRUE(Truth("active == active and tostring(active) ~= nil"));
}

TEST_F(QualitySurface, QualityBudgetMembers) {
    for (const char* call : {"QualityBudget.New()", "QualityBudget.New(1, 2)"})
        EXPECT_EQ(Error(call), "invalid arguments to ctor method: QualityBudget.New");
    // The budget 10.9 is cut to 10. The first payload of 6 fits and is enabled; the second would
    // bring the sum to 12, so the first is disabled before the second is enabled, leaving a
    // payload of 6.
    Run("b = QualityBudget.New(10.9) trace = ''"
        " h = b:AddPayload(1, 6, function() trace = trace .. 'E:a ' end, function() trace = trace .. 'D:a ' "
        "end)"
        " b:AddPayload(2, 6, function() trace = trace .. 'E:b ' end, function() trace = trace .. 'D:b ' "
        "end)");
    EXPECT_TRUE(Truth("b.Budget == 10 and b.Payload == 6 and trace == 'E:a D:a E:b '"));
    // `h` is already disabled, and its second removal changes nothing. Lowering the budget to 3
    // then pushes out the remaining payload of 6, so the sum drops to 0.
    Run("b:RemovePayload(h) b:RemovePayload(h) b:SetBudget(3)");
    EXPECT_TRUE(Truth("b.Budget == 3 and b.Payload == 0 and tostring(b) ~= nil"));
    EXPECT_NE(Error("b.Budget = 4"), "");
    EXPECT_NE(Error("b.Payload = 4"), "");
}

TEST_F(QualitySurface, PostEffectsMembers) {
    Run("post.EnableVignette = true post.BlurSpread = 4 post.WaveStrength = 0.5"
        " post.MotionBlurDist = 0.25 post.MotionBlurStrength = 2");
    // Switching on one effect from Lua is enough to enable the component.
    EXPECT_TRUE(post->enabled());
    EXPECT_EQ(post->motionBlurDist, 0.25f);
    EXPECT_EQ(post->motionBlurStrength, 2.0f);
    EXPECT_TRUE(Truth("post.EnableVignette and not post.EnableBloom and post.BlurSpread == 4"
                      " and post.WaveStrength == 0.5 and not post.EnableMotionBlur"));
    // The two motion blur values can be written from Lua but not read, so the checks above go
    // through the C++ fields.
    EXPECT_NE(Error("return post.MotionBlurDist"), "");
    EXPECT_NE(Error("return post.MotionBlurStrength"), "");
    // Wave strength starts at 0.5 and blur spread at 4, so finding both at 0 after the steps shows
    // that the calls drove them to their target.
    Run("post:DoWave(0, 1) post:DoBlurSpread(0, 1) post:DoMotionBlurStrength(0, 1)");
    Step(40);
    EXPECT_EQ(post->waveStrength, 0.0f);
    EXPECT_EQ(post->blurSpread, 0.0f);
}

} // namespace
