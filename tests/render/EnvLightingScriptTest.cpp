// Kalvora.CameraEnvLighting and ApplicationBrightness as the scripts reach them.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/platform/PlayerActivity.h"
#include "lua/LuaTestSupport.h"
#include "render/EnvLighting.h"
#include "script_api/LuaBinder.h"

using namespace Kalvora;

namespace {

// Lua's `failures` table gathers the text of failed checks, so a script passes when Run returns an
// empty string. The helper `err` wraps a call in pcall and gives back the error text, or '' if
// nothing was raised, which lets a script test a refusal and carry on.
class EnvLightingScript : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::PlayerActivity::Reset();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
            function has(text, part) return text:find(part, 1, true) ~= nil end
        )");
    }
    void TearDown() override {
        // The Lua state goes before the reader, because LuaFileReader::Install was handed only a
        // raw pointer to it.
        state.reset();
        reader.reset();
        engine::PlayerActivity::Reset();
        RenderFixture::TearDown();
    }
    // `failures` lives as long as the state and is not emptied between calls, so a check that
    // failed in one Run of a test shows up again in the next. The joined text stays on the Lua
    // stack until the pop.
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

TEST_F(EnvLightingScript, PropertiesAndTheAmbientModeValues) {
    auto* a = MakeCamera("a")->gameObject()->AddComponent<CameraEnvLighting>();
    auto* b = MakeCamera("b")->gameObject()->AddComponent<CameraEnvLighting>();
    // The script cannot write the mode as the number 3, so this component supplies a real
    // AmbientMode value for it to copy into `a`.
    b->ambientMode = engine::AmbientMode::Flat;
    auto cube = std::make_shared<engine::Cubemap>(8);
    LuaPushObject(state->L(), a);
    state->LuaSetGlobal("a");
    LuaPushObject(state->L(), b);
    state->LuaSetGlobal("b");
    LuaPushObject(state->L(), cube);
    state->LuaSetGlobal("cube");
    EXPECT_EQ(Run(R"(
        check(Kalvora.CameraEnvLighting ~= nil and CameraEnvLighting == nil, 'in the Kalvora table only')
        refused = err(function() a.AmbientMode = 3 end)
        check(has(refused, 'expected, got number'), 'a plain number is refused: ' .. refused)
        a.AmbientMode = b.AmbientMode
        check(a.AmbientMode == b.AmbientMode, 'a value read from another component')
        a.AmbientIntensity = 1.5
        a.AmbientSkyColor = Color.New(0, 1, 0, 1)
        a.CustomReflection = cube
        a.ReflectionIntensity = 0.5
        a.Fog = true
        check(a.AmbientIntensity == 1.5 and a.Fog == true and a.CustomReflection == cube, 'read back')
        check(a.AmbientSkyColor.g == 1, 'colour read back')
        check(a == a and a ~= b and tostring(a) ~= nil, 'metamethods')
    )"),
              "");
    // Reading the C++ fields shows that the script's writes reached the component itself. The
    // cubemap must come back as the same shared object, not an equal one.
    EXPECT_EQ(a->ambientMode, engine::AmbientMode::Flat);
    EXPECT_EQ(a->customReflection, cube);
    EXPECT_FLOAT_EQ(a->reflectionIntensity, 0.5f);
}

TEST_F(EnvLightingScript, Brightness) {
    // With the UI thread deferred, the setter only queues its work: the getter still gives -1
    // until DrainUiThread runs the queue.
    engine::PlayerActivity::SetUiThreadDeferred(true);
    EXPECT_EQ(Run(R"(
        ApplicationBrightness.SetApplicationBrightnessTo(0.6)
        check(ApplicationBrightness.GetApplicationBrightness() == -1, 'old value before the UI thread runs')
    )"),
              "");
    engine::PlayerActivity::DrainUiThread();
    // The comparison allows 1e-6 because 0.6 has no exact binary form and may be rounded
    // differently on its way through the binding.
    EXPECT_EQ(Run(R"(
        check(math.abs(ApplicationBrightness.GetApplicationBrightness() - 0.6) < 1e-6, 'new value')
        check(err(ApplicationBrightness.SetApplicationBrightnessTo, 'x') ~= '', 'a number only')
    )"),
              "");
    // With no activity even the getter fails, and the Java exception's name must survive in the
    // Lua error text.
    engine::PlayerActivity::SetActivityMissing(true);
    EXPECT_EQ(Run(R"(
        check(has(err(ApplicationBrightness.GetApplicationBrightness), 'NullPointerException'), 'the bridge error')
    )"),
              "");
}

} // namespace
