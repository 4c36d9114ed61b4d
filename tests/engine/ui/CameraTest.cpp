/*
 * Checks the camera's conversions between world, viewport and screen, and the rectangle utilities
 * built on them. Expected values assume a 1280 x 720 screen with its centre at (640, 360), and the
 * z of a screen point is the distance along the view direction. Further tests cover conversions
 * that have no answer, the choice of the main camera, and canvases in overlay, camera and world
 * mode.
 */
#include <cmath>

#include "UITestSupport.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;
using namespace kalvora::test;

namespace {
class CameraTest : public UIFixture {
  protected:
    Camera* MakeCamera(const std::string& name = "Cam") {
        auto* go = GameObject::Create(name);
        return go->AddComponent<Camera>();
    }
};
// An infinity or NaN in one component is enough to fail.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

TEST_F(CameraTest, KnownPointsProjectAndComeBack) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90.0f; // half-height at depth d is d
    // At depth 10 the view spans y -10..10 and x -10 * aspect .. 10 * aspect.
    float aspect = 1280.0f / 720.0f;
    struct Case {
        Vector3 world, screen;
    };
    // The last row lies at depth 5, where the half-height is 5: y 2.5 is half way up the upper
    // half, 360 + 180 = 540, and x -5 * aspect is the left edge. Rows run both ways, so each
    // conversion must undo the other.
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{0, 10, 10}, {640, 720, 10}},
        {{10 * aspect, -10, 10}, {1280, 0, 10}},
        {{-5 * aspect, 2.5f, 5}, {0, 540, 5}},
    };
    for (const auto& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
    }
    Vector3 viewport = cam->WorldToViewportPoint({0, 10, 10});
    ExpectNear(viewport, {0.5f, 1, 10});
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 10}), {0, 10, 10});
    Ray ray = cam->ScreenPointToRay({640, 360, 0});
    ExpectNear(ray.direction, Vector3::forward);
    // The camera stands at the origin looking along +z, so the ray's z equals the near distance
    // although the screen point had z 0.
    EXPECT_NEAR(ray.origin.z, cam->nearClipPlane, 1e-4f);
}

TEST_F(CameraTest, OrthographicAndMovedCamera) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->transform()->SetPosition({100, 0, 0});
    // The turn makes depth run along x: 120 is 20 in front of the camera at 100. Height 5 equals
    // the orthographic half-height and so reaches the top edge, whatever the depth.
    cam->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); // looks along +x
    ExpectNear(cam->WorldToScreenPoint({120, 5, 0}), {640, 720, 20}, 1e-2f);
    ExpectNear(cam->ScreenToWorldPoint({640, 0, 7}), {107, -5, 0}, 1e-3f);
}

TEST_F(CameraTest, PointBehindTheCameraProjectsMirrored) {
    Camera* cam = MakeCamera();
    // Projection divides by depth, and 3 / 10 equals -3 / -10, so both points land on the same
    // pixel. The negative z is what tells them apart.
    Vector3 front = cam->WorldToScreenPoint({3, 2, 10});
    Vector3 behind = cam->WorldToScreenPoint({-3, -2, -10});
    EXPECT_NEAR(front.x, behind.x, 1e-2f);
    EXPECT_NEAR(front.y, behind.y, 1e-2f);
    EXPECT_NEAR(behind.z, -10, 1e-4f);
}

TEST_F(CameraTest, FailuresReportAndWriteNoNonFiniteValue) {
    Camera* cam = MakeCamera();
    // The sevens are a marker: a failed Try call must leave the output as it was, while the plain
    // forms must still return finite numbers.
    Vector3 out{7, 7, 7};
    // A point on the camera plane.
    EXPECT_FALSE(cam->TryWorldToScreenPoint({1, 1, 0}, out));
    EXPECT_EQ(out, Vector3(7, 7, 7));
    EXPECT_TRUE(Finite(cam->WorldToScreenPoint({1, 1, 0})));
    // A camera rectangle of no size.
    cam->rect = Rect(0.5f, 0.5f, 0, 0);
    EXPECT_FALSE(cam->TryScreenToWorldPoint({1, 1, 1}, out));
    EXPECT_TRUE(Finite(cam->ScreenToWorldPoint({1, 1, 1})));
    auto* rt = dynamic_cast<RectTransform*>(CreateUIObject("Panel")->transform());
    Vector2 local{9, 9};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {1, 1}, cam, local));
    EXPECT_EQ(local, Vector2(9, 9));
    // A ray parallel to the rectangle's plane.
    cam->rect = Rect(0, 0, 1, 1);
    // A quarter turn about x lays the rectangle flat at y -5. The ray through the screen centre
    // runs along z at y 0 and so stays parallel to that plane.
    rt->SetRotation(Quaternion::Euler(90, 0, 0));
    rt->SetPosition({0, -5, 10});
    Vector3 world{9, 9, 9};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, {640, 360}, cam, world));
    EXPECT_EQ(world, Vector3(9, 9, 9));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {640, 360}, cam));
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOneAndIsFoundAgain) {
    Camera* untagged = MakeCamera("Plain");
    Camera* first = MakeCamera("First");
    first->gameObject()->SetTag(Camera::kMainCameraTag);
    Camera* second = MakeCamera("Second");
    second->gameObject()->SetTag(Camera::kMainCameraTag);
    // The untagged camera was made first, so the tag must count and not just the order.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabling puts a camera at the end of the order, so it does not regain its old place.
    first->SetEnabled(true); // enabled again: now after the second
    EXPECT_EQ(Camera::main(), second);
    Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Camera::main(), first);
    // The plain camera and the first one remain; the count ignores tags.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    (void)untagged;
}

TEST_F(CameraTest, ConversionsForOverlayCameraAndWorldCanvases) {
    // Overlay: screen pixels are canvas world units.
    Canvas* overlay = MakeCanvas("Overlay");
    auto* panel = RT(UI("Panel", overlay->gameObject()));
    panel->SetSizeDelta({200, 100});
    panel->SetAnchoredPosition({100, 0});
    Vector2 local;
    // The panel's centre is 100 right of the screen centre, at (740, 360), so (760, 380) is (20,
    // 20) locally. It covers x 640 to 840 and y 310 to 410, which decides the two checks below. An
    // overlay canvas takes a null camera.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {760, 380}, nullptr, local));
    ExpectNear(local, {20, 20});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(panel, {660, 320}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel, {500, 360}, nullptr));

    // Camera canvas: the plane at distance 100 before the camera.
    Camera* cam = MakeCamera();
    Canvas* camCanvas = MakeCanvas("CameraCanvas");
    camCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    camCanvas->SetWorldCamera(cam);
    auto* inCam = RT(UI("Panel", camCanvas->gameObject()));
    inCam->SetSizeDelta({200, 100});
    // The canvas fills the view, so one canvas unit still matches one pixel: 740 - 640 = 100, the
    // panel's right edge. The world result below is instead in scene units, on the plane at z 100.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(inCam, {740, 360}, cam, local));
    ExpectNear(local, {100, 0}, 1e-2f);
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(inCam, {640, 360}, cam, world));
    ExpectNear(world, {0, 0, 100}, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(inCam, {700, 380}, cam));

    // World canvas: a rectangle turned to face +x, seen by the camera from the side.
    Canvas* worldCanvas = MakeCanvas("WorldCanvas");
    worldCanvas->SetRenderMode(RenderMode::WorldSpace);
    auto* wrt = RT(worldCanvas->gameObject());
    wrt->SetPosition({0, 0, 20});
    wrt->SetRotation(Quaternion::Euler(0, 30, 0));
    wrt->SetSizeDelta({10, 10});
    // The rectangle turns about its own centre, which lies on the central ray, so the hit stays at
    // (0, 0, 20) despite the 30 degrees.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(wrt, {640, 360}, cam, world));
    ExpectNear(world, {0, 0, 20}, 1e-3f);
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, {0, 0, 20});
    ExpectNear(screen, {640, 360}, 1e-2f);
}
