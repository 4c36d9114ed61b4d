#include "actors/CameraFollow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "actors/CameraShake.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/render/LayerNames.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/GameLayers.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// A rig with a main camera child at local (0, 1, -3), following "hero" at (3, 0, 4).
class CameraFollowTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::LayerMask::SetLayerName(8, "Walkable");
        GameLayers::ResetForTest();
        EditorSupport::ResetForTest();
        hero = GameObject::Create("hero")->transform();
        hero->SetPosition({3, 0, 4});
        rigObject = GameObject::Create("rig");
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->transform()->SetParent(rigObject->transform());
        cameraObject->transform()->SetLocalPosition({0, 1, -3});
        rig = rigObject->AddComponent<CameraFollow>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
        EditorSupport::ResetForTest();
    }
    // Follows the hero and runs until the smoothers have settled.
    void Settle() {
        rig->SetTarget(hero);
        Step(400);
    }
    engine::Transform* hero = nullptr;
    GameObject* rigObject = nullptr;
    engine::Camera* camera = nullptr;
    CameraFollow* rig = nullptr;
};

// Draws that never set a shaking camera's position (r = 0).
struct ZeroSource : engine::IUniformSource {
    float Next() override { return 0; }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST_F(CameraFollowTest, GestureArithmetic) {
    struct Case {
        const char* name;
        Vector2 angle;
        float distance;
        std::function<void(CameraFollow&)> act;
        Vector2 wantAngle;
        float wantDistance;
    };
    const Case cases[] = {
        {"downward swipe zooms out while there is margin",
         {45, 10},
         10,
         [](auto& c) { c.Swipe(0, -1); },
         {45, 10},
         10.06f},
        {"then raises the pitch", {45, 10}, 18, [](auto& c) { c.Swipe(0, -1); }, {45.5f, 10}, 18},
        {"up to the highest pitch", {59.8f, 10}, 18, [](auto& c) { c.Swipe(0, -1); }, {60, 10}, 18},
        {"upward swipe at the lowest pitch", {5, 10}, 18, [](auto& c) { c.Swipe(0, 1); }, {5, 10}, 18},
        {"upward swipe lowers the pitch", {45, 10}, 18, [](auto& c) { c.Swipe(0, 1); }, {44.5f, 10}, 18},
        {"horizontal swipe turns the yaw", {45, 10}, 18, [](auto& c) { c.Swipe(10, 0); }, {45, 15}, 18},
        {"no yaw without the y axis",
         {45, 10},
         18,
         [](auto& c) {
             c.allowYRotation = false;
             c.Swipe(10, 0);
         },
         {45, 10},
         18},
        {"locked rotation ignores swipes",
         {45, 10},
         10,
         [](auto& c) {
             c.allowRotation = false;
             c.Swipe(10, -1);
         },
         {45, 10},
         10},
        {"pinch in", {45, 10}, 18, [](auto& c) { c.Pinch(100); }, {45, 10}, 15},
        {"pinch out to the limit", {45, 10}, 15, [](auto& c) { c.Pinch(-1000); }, {45, 10}, 18},
        {"no zoom",
         {45, 10},
         18,
         [](auto& c) {
             c.allowZoom = false;
             c.Pinch(100);
         },
         {45, 10},
         18},
    };
    for (const Case& c : cases) {
        rig->allowRotation = rig->allowYRotation = rig->allowZoom = true;
        rig->angle = c.angle;
        rig->distance = c.distance;
        c.act(*rig);
        EXPECT_NEAR(rig->angle.x, c.wantAngle.x, 1e-4f) << c.name;
        EXPECT_NEAR(rig->angle.y, c.wantAngle.y, 1e-4f) << c.name;
        EXPECT_NEAR(rig->distance, c.wantDistance, 1e-4f) << c.name;
    }

    // From distance 10 the downward swipe zooms out by 0.06 a call until the margin is used,
    // then raises the pitch by 0.5 a call up to 60.
    rig->allowZoom = true;
    rig->angle = {45, 10};
    rig->distance = 10;
    int zooms = 0;
    while (rig->angle.x == 45 && zooms < 1000) {
        rig->Swipe(0, -1);
        ++zooms;
    }
    EXPECT_EQ(zooms, 135) << "134 zooming calls, then the first pitch step";
    EXPECT_NEAR(rig->distance, 18, 0.01f);
    for (int i = 0; i < 40; ++i)
        rig->Swipe(0, -1);
    EXPECT_EQ(rig->angle.x, 60);
}

TEST_F(CameraFollowTest, DistanceSmoothingAndRigPlacement) {
    rig->SetTarget(hero);
    const float dt = 1.0f / 32;
    float want = 0;
    for (int n = 1; n <= 10; ++n) {
        Step();
        want = 18 * (1 - std::pow(1 - 2.5f * dt, float(n)));
        EXPECT_NEAR(rig->oldDistance(), want, 1e-4f) << n;
    }
    Step(390);
    // Euler(45, 10, 0) at 18 units: behind and above the focal point, looking at it.
    const Vector3 focus = rig->focalPoint()->position();
    ExpectNear(focus, hero->position(), 1e-6f, "focal point on the target");
    ExpectNear(rigObject->transform()->position(), focus + Vector3(-2.210f, 12.728f, -12.535f), 2e-3f, "rig");
    ExpectNear(rigObject->transform()->forward(), (focus - rigObject->transform()->position()).normalized(),
               1e-4f, "looking at the focal point");
}

TEST_F(CameraFollowTest, FirstFrameStepIsExactAndLongFramesDoNotOvershoot) {
    rig->SetTarget(hero);
    Step();
    EXPECT_EQ(rig->oldDistance(), 1.40625f);
    // dt x 2.5 = 2.5 would carry the distance to 1.4 + 2.5 x 16.6 without the clamp.
    Step(1, 1.0f);
    EXPECT_EQ(rig->oldDistance(), 18);
    rig->distance = 10;
    Step(1, 2.0f);
    EXPECT_EQ(rig->oldDistance(), 10);
    rig->angle = {30, 90};
    Step(1, 1.0f);
    EXPECT_LT(Quaternion::Angle(rig->oldRotation(), Quaternion::Euler(30, 90, 0)), 1e-3f);
}

TEST_F(CameraFollowTest, AutoRotationRateAndSideFlipHysteresis) {
    Settle();
    rig->SetAutoRotation(true);
    Step();
    // The target faces +z and the rig sits on its left: the yaw turns at 21.5 degrees a second.
    EXPECT_FLOAT_EQ(rig->angle.y, 10 - 21.5f / 32);
    EXPECT_EQ(rig->lastNor(), -1);

    // Turned 20 degrees the rig is on the other side by a hair (facing changes by less than
    // 5): the yaw waits two seconds before it turns the other way.
    hero->SetRotation(Quaternion::Euler(0, 20, 0));
    const float yaw = rig->angle.y;
    Step(63);
    EXPECT_EQ(rig->angle.y, yaw);
    EXPECT_FLOAT_EQ(rig->lateCorrect(), 63.0f / 32);
    Step();
    EXPECT_GT(rig->angle.y, yaw);
    EXPECT_EQ(rig->lastNor(), 1);

    // A big change of facing switches at once.
    hero->SetRotation(Quaternion::Euler(0, -90, 0));
    const float before = rig->angle.y;
    Step();
    EXPECT_LT(rig->angle.y, before);

    // Off: the memory is cleared and the yaw is left alone.
    rig->SetAutoRotation(false);
    const float still = rig->angle.y;
    Step(5);
    EXPECT_EQ(rig->angle.y, still);
    EXPECT_EQ(rig->lastNor(), 0);
}

TEST_F(CameraFollowTest, GroundClearanceLiftsTheCameraAlsoWhileShaking) {
    Settle();
    const float y = camera->transform()->position().y;
    GameObject* ground = GameObject::Create("ground");
    ground->SetLayer(8);
    ground->AddComponent<engine::PlaneCollider>();
    ground->transform()->SetPosition({0, y - 0.2f, 0});
    Step();
    EXPECT_NEAR(camera->transform()->position().y, y + 0.3f, 1e-4f);

    // While the main camera shakes its local position is left to the shake (these draws never
    // set it), and the lift still applies.
    auto* shake = camera->gameObject()->AddComponent<CameraShake>();
    ZeroSource zeros;
    shake->SetUniformSource(&zeros);
    shake->Shake(10, {1, 1, 1}, nullptr);
    camera->transform()->SetLocalPosition({0, 7, -3});
    Step();
    EXPECT_EQ(camera->transform()->localPosition(), Vector3(0, 7, -3));
    camera->transform()->SetLocalPosition({0, -40, -3});
    Step();
    EXPECT_NEAR(camera->transform()->position().y, y + 0.3f, 1e-4f);

    // Idle again and the ground well below: the free local position, no correction.
    shake->Shake(0, {0, 0, 0}, nullptr);
    ground->transform()->SetPosition({0, y - 5, 0});
    Step();
    EXPECT_EQ(camera->transform()->localPosition(), Vector3(0, 0, -3));
}

TEST_F(CameraFollowTest, FieldOfViewStoreSyncAndTween) {
    EXPECT_EQ(camera->fieldOfView, 60);
    rig->SetFieldOfView(45);
    EXPECT_EQ(camera->fieldOfView, 60) << "an equal value leaves the camera alone";
    rig->SyncFieldOfView();
    EXPECT_EQ(camera->fieldOfView, 45);
    rig->SetFieldOfView(30);
    EXPECT_EQ(camera->fieldOfView, 30);

    auto tween = rig->DOFieldOfView(50, 0.25f);
    for (int i = 0; i < 8; ++i) {
        Step();
        EXPECT_EQ(camera->fieldOfView, rig->FieldOfView()) << i;
    }
    EXPECT_EQ(rig->FieldOfView(), 50);
    EXPECT_FALSE(tween->IsActive());

    // The rig interface's reset writes 0: stored as given, the projection stays finite.
    static_cast<Kalvora::ICameraRig*>(rig)->SetFieldOfView(0);
    EXPECT_EQ(camera->fieldOfView, 0);
    const engine::Matrix4x4 projection = camera->projectionMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(projection[i])) << i;
    const engine::Ray ray = camera->ScreenPointToRay({10, 10, 0});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y) &&
                std::isfinite(ray.origin.z));
}

TEST_F(CameraFollowTest, LockingDisablingAndMissingParts) {
    Settle();
    rig->LockRotation(true, true);
    EXPECT_FALSE(rig->allowRotation);
    EXPECT_EQ(rig->angle, Vector2(10, 10));
    EXPECT_EQ(rig->distance, 18);
    rig->Swipe(10, 10);
    EXPECT_EQ(rig->angle, Vector2(10, 10));
    Step();
    EXPECT_EQ(camera->transform()->localPosition(), Vector3(0, 1, -3))
        << "the camera's own place while locked";
    rig->LockRotation(false);
    EXPECT_TRUE(rig->allowRotation);
    EXPECT_EQ(rig->angle, Vector2(10, 10));
    Step();
    EXPECT_EQ(camera->transform()->localPosition(), Vector3(0, 0, -3));

    // The listener follows the target; a missing one is skipped.
    auto* listener = GameObject::Create("listener")->AddComponent<engine::AudioListener>();
    rig->audioListener = listener;
    Step();
    EXPECT_EQ(listener->position(), hero->position());
    engine::Object::DestroyImmediate(listener->gameObject());
    Step();

    // Disabling puts the camera back at the free place and turns auto-rotation off.
    rig->SetAutoRotation(true);
    camera->transform()->SetLocalPosition({1, 1, 1});
    rig->SetEnabled(false);
    EXPECT_EQ(camera->transform()->localPosition(), Vector3(0, 0, -3));
    EXPECT_FALSE(rig->AutoRotation());
    rig->SetEnabled(true);

    // Without a target the rig stays where it is; the focal point outlives the rig.
    engine::Ref<engine::Transform> focus = rig->focalPoint();
    engine::Object::DestroyImmediate(hero->gameObject());
    const Vector3 at = rigObject->transform()->position();
    Step(3);
    EXPECT_EQ(rigObject->transform()->position(), at);
    engine::Object::Destroy(rigObject);
    Step();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->gameObject()->name(), "CamerafocalPoint");
    EXPECT_EQ(focus->parent(), nullptr);
}

TEST_F(CameraFollowTest, RigWithoutCameraSkipsCameraSteps) {
    auto* bare = GameObject::Create("bare rig")->AddComponent<CameraFollow>();
    bare->SetTarget(hero);
    bare->SetFieldOfView(20);
    bare->SyncFieldOfView();
    Step(3);
    EXPECT_EQ(bare->FieldOfView(), 20);
    EXPECT_EQ(camera->fieldOfView, 60);
    EXPECT_GT(bare->oldDistance(), 0);
}

} // namespace
