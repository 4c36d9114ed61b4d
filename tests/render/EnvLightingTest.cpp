// Per-camera lighting overrides, lighting presets and the window brightness.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/platform/JavaValue.h"
#include "engine/platform/PlayerActivity.h"
#include "engine/render/RenderSettings.h"
#include "render/EnvLighting.h"

using namespace engine;
using namespace Kalvora;

namespace {

// RenderSettings and PlayerActivity hold static state, so it is reset around the tests; a value
// left behind would change the scene defaults that the next test compares against.
class EnvLightingTest : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        RenderSettings::ResetForTest();
    }
    void TearDown() override {
        RenderSettings::ResetForTest();
        PlayerActivity::Reset();
        RenderFixture::TearDown();
    }
};

TEST_F(EnvLightingTest, OnlyItsOwnCameraRendersWithItsValues) {
    // Taken before any camera renders, as the reference for both camera B and the scene after the
    // frame.
    const Color sceneSky = RenderSettings::ambientSkyColor();
    Camera* a = MakeCamera("A");
    auto* env = a->gameObject()->AddComponent<CameraEnvLighting>();
    env->ambientMode = AmbientMode::Flat;
    env->ambientIntensity = 2;
    // The light and the sky colour end up in one value. Red is set here and green on the next
    // line, so the record for this camera must read green.
    env->ambientLight = Color(1, 0, 0, 1);
    env->ambientSkyColor = Color(0, 1, 0, 1);
    env->ambientEquatorColor = Color(0, 0, 1, 1);
    env->reflectionIntensity = 0.25f;
    env->fog = true;
    Camera* b = MakeCamera("B (UI)");
    // The higher depth makes this camera render second. That fixes the order of the records and
    // means that any value A failed to put back would be seen in B's record.
    b->depth = 1;
    Step();
    auto renders = CameraPass::renders();
    ASSERT_EQ(renders.size(), 2u);
    const EnvironmentRecord& inA = renders[0].environment;
    EXPECT_EQ(inA.ambientMode, int(AmbientMode::Flat));
    EXPECT_FLOAT_EQ(inA.ambientIntensity, 2);
    EXPECT_EQ(inA.ambientLight, Color(0, 1, 0, 1)) << "the sky colour is written after the light";
    EXPECT_EQ(inA.ambientEquatorColor, Color(0, 0, 1, 1));
    // No field set above asks for this mode; the component switches it to Custom itself while its
    // camera renders.
    EXPECT_EQ(inA.reflectionMode, int(DefaultReflectionMode::Custom));
    EXPECT_FLOAT_EQ(inA.reflectionIntensity, 0.25f);
    EXPECT_TRUE(inA.fog);
    const EnvironmentRecord& inB = renders[1].environment;
    EXPECT_EQ(inB.ambientMode, int(AmbientMode::Skybox));
    EXPECT_EQ(inB.ambientLight, sceneSky);
    EXPECT_FALSE(inB.fog);
    // The scene's own values must be back once the frame is over, including the reflection mode
    // that the component changed unasked.
    EXPECT_EQ(RenderSettings::ambientSkyColor(), sceneSky);
    EXPECT_EQ(RenderSettings::defaultReflectionMode, DefaultReflectionMode::Skybox);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 1);
}

TEST_F(EnvLightingTest, ANestedRenderOfTheSameCameraRestoresItsOwnCopy) {
    // The counter stops the recursion, since the nested Render calls OnPreRender again. The outer
    // call sees 1 and renders, the nested one sees 0 and returns.
    struct Nester : Behaviour, IPreRenderHandler {
        Camera* camera = nullptr;
        int left = 1;
        void OnPreRender() override {
            if (left-- > 0) camera->Render();
        }
    };
    Camera* a = MakeCamera("A");
    // The nesting component runs after the lighting one, so the nested render starts with
    // the camera's values already in place.
    a->gameObject()->AddComponent<CameraEnvLighting>()->ambientIntensity = 3;
    a->gameObject()->AddComponent<Nester>()->camera = a;
    Step();
    // The nested render begins with intensity 3 already in place, so that is what it saves and
    // puts back. If it shared one saved copy with the outer render, the scene's 1 would be
    // overwritten and 3 would stay behind.
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 1);
    EXPECT_EQ(RenderSettings::ambientMode, AmbientMode::Skybox);
}

TEST_F(EnvLightingTest, WarmTwiceLeavesWarmActive) {
    auto* sw = GameObject::Create("switch")->AddComponent<SceneLightSwitch>();
    auto* warmLights = GameObject::Create("warm lights");
    auto* coolLights = GameObject::Create("cool lights");
    sw->warm.lightGroup = Ref<GameObject>(warmLights);
    sw->warm.ambientIntensity = 0.7f;
    sw->warm.ambientSkyColor = Color(1, 0.5f, 0, 1);
    sw->cool.lightGroup = Ref<GameObject>(coolLights);
    sw->cool.ambientIntensity = 0.3f;
    // Starting from cool means that the first ActiveWarm has a real change to make, with both
    // groups switching over.
    sw->ActiveCool();
    EXPECT_FALSE(warmLights->activeSelf());
    sw->ActiveWarm();
    // A second call must select the preset again, not toggle it: a toggle would leave the cool
    // group showing and intensity 0.3.
    sw->ActiveWarm();
    EXPECT_TRUE(warmLights->activeSelf());
    EXPECT_FALSE(coolLights->activeSelf());
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 0.7f);
    // The preset sets only a sky colour, yet it is read here through ambientLight, which gives the
    // same value.
    EXPECT_EQ(RenderSettings::ambientLight(), Color(1, 0.5f, 0, 1));
    sw->cool.lightGroup = Ref<GameObject>();
    EXPECT_NO_THROW(sw->ActiveCool()) << "a missing group is skipped";
}

TEST_F(EnvLightingTest, BrightnessLandsWhenTheUiThreadRuns) {
    PlayerActivity::Reset();
    // -1 is what the getter gives before any brightness has been set.
    EXPECT_FLOAT_EQ(ApplicationBrightness::GetApplicationBrightness(), -1);
    ApplicationBrightness::SetApplicationBrightnessTo(0.4f);
    EXPECT_FLOAT_EQ(ApplicationBrightness::GetApplicationBrightness(), 0.4f) << "immediate mode";

    PlayerActivity::SetUiThreadDeferred(true);
    ApplicationBrightness::SetApplicationBrightnessTo(0.8f);
    EXPECT_FLOAT_EQ(ApplicationBrightness::GetApplicationBrightness(), 0.4f) << "still the old value";
    EXPECT_EQ(PlayerActivity::PendingUiTasks(), 1u);
    // The return value is the number of tasks that ran, so it has to match the single pending one.
    EXPECT_EQ(PlayerActivity::DrainUiThread(), 1u);
    EXPECT_FLOAT_EQ(ApplicationBrightness::GetApplicationBrightness(), 0.8f);

    // The setter throws in the caller when the activity is missing; the failure does not wait for
    // the UI queue.
    PlayerActivity::SetActivityMissing(true);
    EXPECT_THROW(ApplicationBrightness::SetApplicationBrightnessTo(1), engine::JavaException);
}

} // namespace
