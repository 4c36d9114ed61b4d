// Scene fades over scene renderers and the main camera's fog, one at a time across actors.
#include <gtest/gtest.h>

#include <memory>

#include "actors/ActorTriggerSceneFade.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "render/KalvoraRenderer.h"
#include "render/MaterialUtilities.h"
#include "render/VerticalFog.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {
namespace {

using engine::Color;
using List = std::vector<std::shared_ptr<ActorTriggerBase>>;

// The world holds one renderer and one fog, the two things a fade colours. Whether a fade is
// running is asked of the class, not of a trigger, because one actor's fade blocks those of the
// others.
class SceneFadeTest : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        auto* group = engine::GameObject::Create("scene")->AddComponent<SceneRenderers>();
        renderer = engine::GameObject::Create("rock")->AddComponent<Kalvora::KalvoraRenderer>();
        // The renderer must sit below the SceneRenderers object to be reached by the fade.
        renderer->transform()->SetParent(group->transform(), false);
        auto* cam = engine::GameObject::Create("camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->AddComponent<engine::Camera>();
        fog = cam->AddComponent<Kalvora::VerticalFog>();
        fog->SetColor(Color(0, 0, 1, 1));
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        FrameworkFixture::TearDown();
        // Checked after the world is gone: a fade still marked as running would block the fades of
        // the next test.
        EXPECT_FALSE(ActorTriggerSceneFade::IsFading());
    }
    std::shared_ptr<ActorTriggerSceneFade> Fade(const char* name, float in, float hold, float out) {
        auto f = std::make_shared<ActorTriggerSceneFade>();
        f->color = Color(1, 0, 0, 0.5f);
        f->fadeIn = in;
        f->hold = hold;
        f->fadeOut = out;
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* host = go->AddComponent<ActorTriggers>();
        host->sceneFades = List{f};
        go->SetActive(true);
        // Kept so that a test can stop the host of the fade it made last.
        hosts.push_back(host);
        return f;
    }
    static void Fire(ActorTriggerBase& t) { t.OnAnimatorEvent("", engine::AnimatorStateInfo{}); }
    Color Tint() const { return renderer->PropertyBlock()->GetColor("_TintColor"); }
    bool Keywords() const {
        return renderer->keywordSet().HasKeyword(0) && renderer->keywordSet().HasKeyword(1);
    }

    Kalvora::KalvoraRenderer* renderer = nullptr;
    Kalvora::VerticalFog* fog = nullptr;
    std::vector<ActorTriggers*> hosts;
};

TEST_F(SceneFadeTest, ColoursFollowTheRecurrenceOneFadeAtATimeAndEndClean) {
    // At 1/32 s a frame this is 4 frames of fade-in, 2 of hold and 4 of fade-out.
    auto first = Fade("a", 0.125f, 0.0625f, 0.125f);
    auto second = Fade("b", 0.125f, 0, 0.125f);
    Fire(*first);
    // The keywords are on as soon as the event fires, before a frame has run.
    EXPECT_TRUE(Keywords());
    Fire(*second); // dropped, not queued
    Color fogNow(0, 0, 1, 1), tint(1, 1, 1, 1);
    for (int f = 1; f <= 4; ++f) { // fade-in, t = f / 4
        Step();
        const float t = f / 4.0f;
        // The tint is blended from white anew, but the fog from its own last colour, so the fog
        // closes in faster. Over the four frames the tint's green goes 0.75, 0.5, 0.25, 0, while
        // the fog's blue goes 0.75, 0.375, 0.09375, 0.
        tint = Color::Lerp(Color(1, 1, 1, 1), first->color, t);
        fogNow = Color::Lerp(fogNow, first->color, t);
        EXPECT_EQ(Tint(), tint) << f;
        EXPECT_EQ(renderer->PropertyBlock()->GetColor("_MainColor"), tint) << f;
        EXPECT_EQ(fog->Color(), fogNow) << f;
    }
    engine::Time::SetTimeScale(0); // a hit-stop freezes the fade
    Step(10);
    engine::Time::SetTimeScale(1);
    Step(2); // hold
    EXPECT_EQ(Tint(), first->color);
    for (int f = 1; f <= 3; ++f) {
        Step();
        // Here the tint too starts from its last value: green goes 0.25, 0.625, 0.90625. The loop
        // stops at 3 because the fourth frame ends the fade and removes the property.
        tint = Color::Lerp(tint, Color(1, 1, 1, 1), f / 4.0f);
        EXPECT_EQ(Tint(), tint) << f;
    }
    Step();
    EXPECT_FALSE(ActorTriggerSceneFade::IsFading());
    EXPECT_FALSE(renderer->keywordSet().HasKeyword(0));
    // The override is taken out of the block, not left there as white.
    EXPECT_FALSE(renderer->PropertyBlock()->HasProperty(engine::Shader::PropertyToID("_TintColor")));
    EXPECT_EQ(fog->Color(), Color(0, 0, 1, 1));
    Step(20);
    EXPECT_FALSE(second->Running()); // the dropped event never starts later
}

TEST_F(SceneFadeTest, StoppedHostsEndTheirFadeAndEmptyPhasesGiveNoNaN) {
    // Each way of stopping the ticks ends the fade, so the next one can start.
    for (int way = 0; way < 2; ++way) {
        // Each phase lasts 16 frames, so after 2 frames the fade is still in its fade-in when it
        // is stopped.
        auto f = Fade("stopped", 0.5f, 0.5f, 0.5f);
        Fire(*f);
        Step(2);
        if (way == 0)
            hosts.back()->gameObject()->SetActive(false);
        else
            hosts.back()->SetEnableSceneFade(false);
        EXPECT_FALSE(ActorTriggerSceneFade::IsFading()) << way;
        EXPECT_FALSE(renderer->keywordSet().HasKeyword(1)) << way;
    }
    // With phases of length 0 a plain time / length would be 0 / 0. The first frame must show the
    // full colour, and a NaN would fail the comparison because it equals nothing.
    auto zero = Fade("zero", 0, 0, 0);
    Fire(*zero);
    Step();
    EXPECT_EQ(Tint(), zero->color);
    Step(3);
    EXPECT_FALSE(ActorTriggerSceneFade::IsFading());
    EXPECT_EQ(fog->Color(), Color(0, 0, 1, 1));
}

} // namespace
} // namespace kalvora::test
