// Camera shake, hit-stop and field-of-view triggers on a host, fired as the animator would.
#include <gtest/gtest.h>

#include <memory>

#include "actors/ActorTriggerCamera.h"
#include "actors/CameraShake.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {
namespace {

using List = std::vector<std::shared_ptr<ActorTriggerBase>>;

// Triggers are fired by hand on hosts built in the test. One frame of Step lasts 1/32 s, so frame
// counts convert directly to seconds.
class CameraTriggersTest : public FrameworkFixture {
  protected:
    void TearDown() override {
        // The time scale is global: a test that fails during a hit-stop would otherwise leave it
        // at 0 for the next one.
        engine::Time::SetTimeScale(1);
        FrameworkFixture::TearDown();
    }
    // A host with the given lists, created on activation as in a template.
    ActorTriggers* Host(const char* name, List halts, List shakes = {}, List fovs = {}) {
        auto* go = engine::GameObject::Create(name);
        // Kept inactive until the lists are filled, so that the host first activates with its
        // triggers in place.
        go->SetActive(false);
        auto* host = go->AddComponent<ActorTriggers>();
        host->halts = std::move(halts);
        host->cameraShakes = std::move(shakes);
        host->cameraFOVs = std::move(fovs);
        go->SetActive(true);
        return host;
    }
    static std::shared_ptr<ActorTriggerHalt> Halt(float time, float slow) {
        auto h = std::make_shared<ActorTriggerHalt>();
        h->eventName = "hit";
        h->haltTime = time;
        h->slowDown = slow;
        return h;
    }
    static void Fire(ActorTriggerBase& t) { t.OnAnimatorEvent("", engine::AnimatorStateInfo{}); }
    engine::Camera* MainCamera() {
        auto* go = engine::GameObject::Create("camera");
        go->SetTag(engine::Camera::kMainCameraTag);
        return go->AddComponent<engine::Camera>();
    }
};

TEST_F(CameraTriggersTest, HitStopRunsInRealTimeRestartsAndEnds) {
    auto halt = Halt(0.25f, 0);
    auto none = Halt(0, 0.5f);
    Host("a", List{halt, none});
    Fire(*none); // length 0: nothing
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Fire(*halt);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Step(4);     // 0.125 s of real time
    // Half of the 8 frames (0.25 s) are gone. Without the restart 4 more would end the stop; with
    // it 8 are needed, so 7 still leave scale 0 and the eighth brings back 1.
    Fire(*halt); // restarts the countdown
    Step(7);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Step(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // -1 marks a countdown that is not running.
    EXPECT_EQ(halt->LeftTime(), -1.0f);
}

TEST_F(CameraTriggersTest, DisablingHostsAndSwitchingHaltsOffEndHitStops) {
    // No frame is stepped in this test, so the 5 s cannot run out: a scale of 1 can only come from
    // disabling a host or switching halts off.
    auto halt = Halt(5, 0.25f);
    auto* mine = Host("mine", List{halt});
    auto* other = Host("other", List{Halt(1, 0)});
    auto* bare = Host("bare", List{});
    Fire(*halt);
    bare->gameObject()->SetActive(false); // no halt trigger: untouched
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    other->gameObject()->SetActive(false); // another actor's host ends it, as written
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Fire(*halt);
    mine->SetEnableHalt(false); // switched off: its running hit-stop ends
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(halt->LeftTime(), -1.0f);
}

TEST_F(CameraTriggersTest, ShakeAndFieldOfViewNeedAnActiveMainCamera) {
    auto shake = std::make_shared<ActorTriggerCameraShake>();
    auto fov = std::make_shared<ActorTriggerCameraFOV>();
    Host("a", List{}, List{shake}, List{fov});
    // With no camera in the world both triggers must do nothing instead of failing.
    Fire(*shake);
    Fire(*fov);
    EXPECT_EQ(fov->MainCamera(), nullptr);
    auto* camera = MainCamera();
    // A disabled camera does not count as the main one, so no CameraShake may be added to it.
    camera->SetEnabled(false);
    Fire(*shake);
    EXPECT_EQ(camera->GetComponent<CameraShake>(), nullptr);
    camera->SetEnabled(true);
    Fire(*shake);
    Fire(*fov);
    // The trigger itself adds the shake component; the test put only a Camera on the object, which
    // is also why Follow() stays null.
    EXPECT_NE(camera->GetComponent<CameraShake>(), nullptr);
    EXPECT_EQ(fov->MainCamera(), camera);
    EXPECT_EQ(fov->Follow(), nullptr);
}

} // namespace
} // namespace kalvora::test
