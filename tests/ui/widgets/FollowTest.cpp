/*
 * Covers UI elements tied to a target in the 3D scene: one scales with its distance from the
 * camera, the other sits on the target's screen point. The tests set up the component on an
 * inactive object, activate it, move the target or swap the camera, and step a frame so the
 * follower can react. The camera is found through the main camera tag, which MakeCamera sets
 * unless told otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "WidgetFixture.h"
#include "ui/UIFollowTarget.h"

using engine::Camera;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Kalvora::UIFollowTarget;

namespace {

class FollowTest : public kalvora::test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        canvas = MakeCanvas();
        mainCamera = MakeCamera("main", Vector3(0, 0, 0));
        target = GameObject::Create("target");
    }
    static Camera* MakeCamera(const std::string& name, const Vector3& at, bool main = true) {
        auto* go = GameObject::Create(name);
        // An untagged camera cannot be picked up as the main one, which lets a test add a separate
        // camera for the UI.
        if (main) go->SetTag(Camera::kMainCameraTag);
        go->transform()->SetPosition(at);
        return go->AddComponent<Camera>();
    }
    engine::Canvas* canvas = nullptr;
    Camera* mainCamera = nullptr;
    GameObject* target = nullptr;
};

TEST_F(FollowTest, DistanceCurveScalesAndHidesBeyondTheMaximumAndBehindTheCamera) {
    auto* hud = Box("hud", canvas->gameObject(), 0, 0, 10, 10);
    hud->SetActive(false);
    auto* follow = hud->AddComponent<UIFollowDistance>();
    follow->minDistance = 10;
    follow->maxDistance = 30;
    follow->targetTransform = target->transform();
    hud->SetActive(true);
    Step();
    // The camera is at the origin, so z is the distance. Between 10 and 30 the scale falls in a
    // straight line: at 20 it is (30 - 20) / (30 - 10) = 0.5. Nearer than 10 it stays 1, beyond 30
    // or behind the camera it is 0. The last case shows that a hidden element comes back.
    struct Case {
        Vector3 at;
        float scale;
    } cases[] = {{{0, 0, 5}, 1}, {{0, 0, 20}, 0.5f}, {{0, 0, 31}, 0}, {{0, 0, -20}, 0}, {{0, 0, 10}, 1}};
    for (const auto& c : cases) {
        target->transform()->SetPosition(c.at);
        Step();
        EXPECT_NEAR(hud->transform()->localScale().x, c.scale, 1e-4) << c.at.z;
    }
    // The distance setters rescale at once.
    target->transform()->SetPosition({0, 0, 20});
    Step();
    // The target is 20 away, so a maximum of 15 hides the element; with a minimum of 25 it is near
    // again and back to full size. No frame runs in between, so the setters alone do this.
    follow->SetMaxDistance(15);
    EXPECT_EQ(hud->transform()->localScale(), Vector3(0, 0, 0));
    follow->SetMinDistance(25);
    follow->SetMaxDistance(40);
    EXPECT_EQ(hud->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(FollowTest, FirstEnablingBeforeStartHidesUntilSomethingMoves) {
    auto* hud = Box("hud", canvas->gameObject(), 0, 0, 10, 10);
    target->transform()->SetPosition({0, 0, 5});
    hud->SetActive(false);
    auto* follow = hud->AddComponent<UIFollowDistance>();
    follow->minDistance = 10;
    follow->maxDistance = 30;
    // At distance 5, below the minimum of 10, the scale would be 1. As the position is already
    // recorded, the frames see no movement and do not recalculate until the target goes to 6.
    follow->SetTargetTransform(target->transform()); // records where the target is
    hud->SetActive(true);                            // squares still 0: hidden
    Step(3);
    EXPECT_EQ(hud->transform()->localScale(), Vector3(0, 0, 0));
    target->transform()->SetPosition({0, 0, 6});
    Step();
    EXPECT_EQ(hud->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(FollowTest, OverlayPlacementLandsOnTheTargetsScreenPointAndFollowsANewMainCamera) {
    auto* plate = Box("plate", canvas->gameObject(), 0, 0, 50, 20);
    plate->SetActive(false);
    auto* follow = plate->AddComponent<UIFollowTarget>();
    follow->SetTarget(target->transform());
    follow->SetCanvas(canvas);
    plate->SetActive(true);
    ASSERT_EQ(follow->Camera(), mainCamera);
    target->transform()->SetPosition({1, 0.5f, 10});
    Step();
    const Vector3 s = mainCamera->WorldToScreenPoint(target->transform()->position());
    // An overlay canvas uses screen pixels as world units, so the screen point itself is the
    // expected position, with z at 0.
    kalvora::test::ExpectNear(plate->transform()->position(), Vector3(s.x, s.y, 0));

    engine::Object::Destroy(mainCamera->gameObject());
    Step();
    // The target does not move, but the new camera is 2 to the right, so its screen point changes.
    // The plate can only match it by being placed again with the new camera.
    auto* next = MakeCamera("next", Vector3(2, 0, 0));
    Step();
    EXPECT_EQ(follow->Camera(), next);
    const Vector3 s2 = next->WorldToScreenPoint(target->transform()->position());
    kalvora::test::ExpectNear(plate->transform()->position(), Vector3(s2.x, s2.y, 0));
}

TEST_F(FollowTest, CameraCanvasUsesItsWorldCameraAndNilGivesZero) {
    auto* uiCamera = MakeCamera("ui", Vector3(100, 0, 0), false);
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(uiCamera);
    auto* plate = Box("plate", canvas->gameObject(), 0, 0, 50, 20);
    Step();
    const Vector3 world(-1, 2, 12);
    // A round trip: the UI camera must see the returned point at the pixel where the main camera
    // sees the target. The cameras stand 100 apart, so using the wrong one for either half would
    // miss by far more than the tolerance.
    const Vector3 placed = UIFollowTarget::CalculateScreenPosition(world, mainCamera, canvas, RT(plate));
    const Vector3 seen = uiCamera->WorldToScreenPoint(placed);
    const Vector3 wanted = mainCamera->WorldToScreenPoint(world);
    kalvora::test::ExpectNear(Vector2(seen.x, seen.y), Vector2(wanted.x, wanted.y), 1e-2f);

    // Zero is also a valid position, so a caller cannot tell this failure from the result alone;
    // the log line is the sign of it.
    EXPECT_EQ(UIFollowTarget::CalculateScreenPosition(world, nullptr, canvas, RT(plate)), Vector3::zero);
    EXPECT_EQ(UIFollowTarget::CalculateScreenPosition(world, mainCamera, nullptr, nullptr), Vector3::zero);
    EXPECT_TRUE(LogContains("CalculateScreenPosition needs a camera"));
}

} // namespace
