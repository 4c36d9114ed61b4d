/*
 * Checks how a canvas derives its scale, size and place from the screen, a CanvasScaler, a parent
 * canvas or a camera. The scaler computes a factor, the root rectangle becomes the screen size
 * divided by it, and children inherit it through their world scale. Other tests cover which canvas
 * a graphic belongs to, which sorting order counts, and when listeners hear of a screen change.
 */
#include "UITestSupport.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace kalvora::test;

namespace {
class CanvasTest : public UIFixture {};
} // namespace

TEST_F(CanvasTest, ScalerMatchTableDrivesTheRootRectangle) {
    struct Case {
        float match, factor;
        Vector2 size;
    };
    // Match 0 uses the width ratio, 2340 / 1334 = 1.754, and match 1 the height ratio, 1080 / 750
    // = 1.44. Half way is their geometric mean, sqrt(1.754 * 1.44) = 1.589, not the arithmetic
    // 1.597. The sizes are the screen divided by the factor, for example 2340 / 1.44 = 1625.
    const Case cases[] = {
        {0.0f, 1.7541229f, {1334.0f, 615.6923f}},
        {0.5f, 1.5893197f, {1472.3281f, 679.5360f}},
        {1.0f, 1.44f, {1625.0f, 750.0f}},
    };
    Screen::SetResolution(2340, 1080);
    for (const auto& c : cases) {
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1334, 750});
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << c.match;
        auto* rt = RT(canvas->gameObject());
        ExpectNear(rt->rect().size(), c.size, 2e-3f);
        // The root sits at the middle of the screen in pixels, whatever the factor.
        ExpectNear(rt->position(), {1170, 540, 0});
        // Children see the factor as their parents' world scale.
        auto* child = RT(UI("Child", canvas->gameObject()));
        EXPECT_NEAR(child->lossyScale().x, c.factor, 1e-4f);
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(CanvasTest, ScreenChangeRescales) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    Screen::SetResolution(2560, 1440);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    // Doubling the screen doubles the factor, so the layout still sees 1280 x 720 units; only the
    // position, given in pixels, moves.
    EXPECT_EQ(RT(canvas->gameObject())->rect().size(), Vector2(1280, 720));
    ExpectNear(canvas->transform()->position(), {1280, 720, 0});
}

TEST_F(CanvasTest, InvalidReferenceOrEmptyScreenKeepsFactorOneWithOneWarning) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // A reference width of 0 has no usable ratio, so the factor stays at 1. The setters and the
    // screen change after it must not repeat the warning.
    scaler->SetReferenceResolution({0, 750});
    scaler->SetMatchWidthOrHeight(0.5f);
    Screen::SetResolution(1000, 500);
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    int warnings = 0;
    for (auto& line : LogLines())
        warnings += line.find("CanvasScaler") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    scaler->SetReferenceResolution({1000, 500});
    // The reference is valid now but the screen is empty. A factor of 0 would make the size 0 / 0,
    // whereas factor 1 gives an empty rectangle and a finite scale.
    Screen::SetResolution(0, 0);
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    auto* rt = RT(canvas->gameObject());
    EXPECT_TRUE(std::isfinite(rt->localScale().x));
    EXPECT_EQ(rt->rect().size(), Vector2(0, 0));
}

TEST_F(CanvasTest, RunTimeCanvasTakesItsGraphicsAndGivesThemBack) {
    Canvas* root = MakeCanvas("Root");
    auto* panel = UI("Panel", root->gameObject());
    auto* image = UI("Icon", panel)->AddComponent<Image>();
    EXPECT_EQ(image->canvas(), root);
    // The new canvas sits between the image and the root, so it becomes the nearest enabled one.
    // Disabling or destroying it must hand the image back to the root without the image being
    // touched.
    auto* nested = panel->AddComponent<Canvas>();
    EXPECT_EQ(image->canvas(), nested);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root);
    nested->SetEnabled(false);
    EXPECT_EQ(image->canvas(), root);
    nested->SetEnabled(true);
    EXPECT_EQ(image->canvas(), nested);
    Object::DestroyImmediate(nested);
    EXPECT_EQ(image->canvas(), root);
}

TEST_F(CanvasTest, NestedSortingAndScaleFactor) {
    Canvas* root = MakeCanvas("Root");
    root->SetSortingOrder(100);
    root->SetScaleFactor(2.0f);
    auto* nested = UI("Nested", root->gameObject())->AddComponent<Canvas>();
    nested->SetSortingOrder(5);
    // A nested canvas keeps its own order of 5 but reports the root's 100 until it overrides
    // sorting. The scale factor comes from the root in either case.
    EXPECT_EQ(nested->sortingOrder(), 100);
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->sortingOrder(), 5);
    EXPECT_EQ(nested->scaleFactor(), 2.0f);
    root->SetScaleFactor(0.0f); // refused
    EXPECT_EQ(root->scaleFactor(), 2.0f);
}

TEST_F(CanvasTest, CameraCanvasSitsOnTheCameraPlane) {
    auto* camGo = GameObject::Create("Cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 90.0f;
    camGo->transform()->SetPosition({0, 0, -10});
    Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(50.0f);
    canvas->SetWorldCamera(cam);
    auto* rt = RT(canvas->gameObject());
    // The camera looks along +z from -10, so a plane distance of 50 puts the canvas at z 40.
    ExpectNear(rt->position(), {0, 0, 40});
    // The canvas height (720 units) spans the view height at 50: 2 * 50 * tan(45).
    EXPECT_NEAR(rt->localScale().y * 720.0f, 100.0f, 1e-3f);
    EXPECT_EQ(canvas->eventCamera(), cam);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corner 2 is the upper right, which must meet the last pixel corner of the screen at the
    // plane's depth.
    ExpectNear(cam->WorldToScreenPoint(corners[2]), {1280, 720, 50}, 1e-2f);
}

TEST_F(CanvasTest, ScreenChangeNotification) {
    int calls = 0;
    // The listener holds a reference to a local counter, so it has to be removed before the test
    // returns.
    int id = Screen::AddResolutionChangedListener([&] { ++calls; });
    Screen::SetResolution(1280, 720); // unchanged
    EXPECT_EQ(calls, 0);
    Screen::SetResolution(800, 600);
    EXPECT_EQ(calls, 1);
    // The size was 800 x 600, so the reset really changes it.
    Application::Reset(); // back to the default size: a change too
    EXPECT_EQ(calls, 2);
    Screen::RemoveResolutionChangedListener(id);
    Screen::SetResolution(640, 480);
    EXPECT_EQ(calls, 2);
}
