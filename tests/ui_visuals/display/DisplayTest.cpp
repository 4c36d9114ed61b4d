/*
 * Checks how a display puts a model in front of its own camera, renders it into a temporary
 * texture and gives everything back afterwards. A test calls Build for the scene, Model for
 * something to show and Show to hand it over; parenting, camera settings and the texture change at
 * once. Moving renderers to the display layer waits for the camera's cull, so tests call Step
 * before they look at layers, records or mip bias. Records on the taken objects hold the old
 * values, and restoring them is what most of the later tests follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DisplayTestSupport.h"
#include "engine/render/CameraPass.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"
#include "engine/ui/EventData.h"
#include "ui_visuals/UI3DDisplay.h"
#include "ui_visuals/UI3DDisplayCamera.h"

using namespace engine;
using Kalvora::UI3DDisplay;
using Kalvora::UI3DDisplayCamera;
using Kalvora::UI3DDisplayRecord;

namespace {

// Differs from the layers the models start on (3, 4 and the default 0), so both a move and a
// restore show up.
constexpr int kDisplayLayer = 9;

// camera -> holder (scaled like a canvas) -> display (raw image) -> [fit root]; the shown
// model sits outside until displayed.
class DisplayTest : public kalvora::test::DisplayFixture {
  protected:
    // Creates a fresh scene and overwrites the fixture's pointers, so a test may call it more than
    // once; objects from earlier calls stay in the world. The holder's scale sits between camera
    // and display, which is what the fit root has to cancel.
    void Build(Vector2 imageSize = {400, 300}, Vector3 holderScale = {1, 1, 1}, bool withFitRoot = false) {
        camera = GameObject::Create("DisplayCamera")->AddComponent<Camera>();
        holder = GameObject::Create("holder");
        holder->transform()->SetParent(camera->transform(), false);
        holder->transform()->SetLocalScale(holderScale);
        GameObject* go = UI("display", holder);
        // Kept inactive until the camera, layer and fit root are assigned, so that the first
        // activation already finds them.
        go->SetActive(false);
        RT(go)->SetSizeDelta(imageSize);
        image = go->AddComponent<RawImage>();
        display = go->AddComponent<UI3DDisplay>();
        display->displayCamera = camera;
        display->displayLayer = kDisplayLayer;
        if (withFitRoot) {
            GameObject* root = GameObject::Create("New Game Object");
            root->transform()->SetParent(go->transform(), false);
            display->fitScaleRoot = root->transform();
        }
        go->SetActive(true);
    }
    // model (renderer) -> body (renderer, shares the model's texture) -> hidden (disabled)
    GameObject* Model(const std::string& name = "model") {
        GameObject* model = GameObject::Create(name);
        // Model, body and hidden get layers 3, 4 and 0, so a restore that mixes up the objects is
        // noticed.
        model->SetLayer(3);
        // The member holds the texture of the latest model only; a second call replaces it.
        texture = New<Texture2D>(4, 4);
        // A value other than zero, so that a true restore can be told from a reset.
        texture->mipMapBias = 0.5f;
        auto material = std::make_shared<Material>();
        material->SetMainTexture(texture);
        model->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        GameObject* body = GameObject::Create("body");
        body->transform()->SetParent(model->transform());
        body->SetLayer(4);
        body->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        GameObject* hidden = GameObject::Create("hidden");
        hidden->transform()->SetParent(body->transform());
        hidden->AddComponent<MeshRenderer>()->SetEnabled(false);
        return model;
    }
    static GameObject* Child(GameObject* go, const std::string& path) {
        // The path must exist, because the found transform is dereferenced at once.
        return go->transform()->Find(path)->gameObject();
    }
    // Null means that the object has not been taken, or has already been restored.
    static UI3DDisplayRecord* RecordOf(GameObject* go) { return go->GetComponent<UI3DDisplayRecord>(); }
    void Show(GameObject* model) { display->DisplayPerspectiveSimple(model, {0, 1, -5}, {10, 0, 0}); }

    Camera* camera = nullptr;
    GameObject* holder = nullptr;
    RawImage* image = nullptr;
    UI3DDisplay* display = nullptr;
    std::shared_ptr<Texture2D> texture;
};

// Activation alone switches off the image and the camera and adds the helper; both stay off until
// something is shown.
TEST_F(DisplayTest, AtCreationTheImageAndCameraWaitAndTheCameraGetsItsHelper) {
    Build();
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(camera->enabled());
    EXPECT_NE(camera->GetComponent<UI3DDisplayCamera>(), nullptr);
    EXPECT_EQ(display->displayCameraHelper(), camera->GetComponent<UI3DDisplayCamera>());
}

TEST_F(DisplayTest, ShowObjectParentsPlacesAndPointsTheCamera) {
    Build();
    GameObject* model = Model();
    display->DisplayPerspectiveWithOffset(model, {0, 0, 2}, {0, 1, -5}, {10, 0, 0});
    EXPECT_EQ(model->transform()->parent(), display->transform());
    EXPECT_EQ(model->transform()->localPosition(), Vector3(0, 0, 2));
    EXPECT_TRUE(camera->enabled());
    EXPECT_FALSE(camera->orthographic);
    // The call passes neither a field of view nor a far plane, so these values apply without being
    // asked for.
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_EQ(camera->farClipPlane, 500.0f);
    EXPECT_EQ(camera->cullingMask, LayerBit(kDisplayLayer));
    // Only the culling mask names the display layer; the camera's own object stays on its layer.
    EXPECT_EQ(camera->gameObject()->layer(), 0);
    // The camera is placed relative to the object's offset: (0, 0, 2) + (0, 1, -5).
    kalvora::test::ExpectNear(camera->transform()->localPosition(), Vector3(0, 1, -3));
    ASSERT_NE(display->renderTexture(), nullptr);
    EXPECT_EQ(camera->targetTexture, display->renderTexture());
    EXPECT_EQ(image->texture(), display->renderTexture().get());
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(display->displayCameraHelper()->shownObject(), model);
    EXPECT_EQ(display->displayCameraHelper()->displayLayer(), kDisplayLayer);
}

// The box is 1800 by 1200 and the aspect ratio is kept. For 3000 x 1000 the factor is min(1800 /
// 3000, 1200 / 1000) = 0.6, giving 1800 x 600. For 2400 x 1601 the height decides: 2400 x 1200 /
// 1601 = 1798.9, cut to 1798. A 2048 square passes unchanged although it is larger than the box,
// while a 2100 square is shrunk. A side never ends below 1, so a height of 0 still gives a valid
// texture.
TEST_F(DisplayTest, TextureSizeIsFittedIntoTheReferenceBoxOnce) {
    struct Case {
        Vector2 image;
        int width, height;
    };
    const Case cases[] = {
        {{3000, 1000}, 1800, 600}, {{2100, 2100}, 1200, 1200}, {{2048, 2048}, 2048, 2048},
        {{4096, 1024}, 1800, 450}, {{2400, 1601}, 1798, 1200}, {{300.7f, 0}, 300, 1},
        {{1e12f, 10}, 1800, 1}, // the width saturates, then scales into the box
    };
    for (const Case& c : cases) {
        // The size is fixed by a display's first texture, so each case needs a new display.
        Build(c.image);
        Show(Model());
        EXPECT_EQ(display->textureWidth(), c.width) << c.image.x;
        EXPECT_EQ(display->textureHeight(), c.height) << c.image.x;
        ASSERT_NE(display->renderTexture(), nullptr);
        EXPECT_EQ(display->renderTexture()->width(), c.width);
        EXPECT_EQ(display->renderTexture()->depth, 32);
        EXPECT_EQ(display->renderTexture()->format, RenderTextureFormat::ARGB32);
        EXPECT_FALSE(display->renderTexture()->autoGenerateMips);
    }
    // Later textures keep the first size.
    RT(display->gameObject())->SetSizeDelta({100, 100});
    // Off and on again returns the texture and takes another, yet the last case's 1800 x 1
    // survives the new 100 x 100 rectangle.
    display->SetEnabled(false);
    display->SetEnabled(true);
    EXPECT_EQ(display->renderTexture()->width(), 1800);
    EXPECT_EQ(display->renderTexture()->height(), 1);
}

TEST_F(DisplayTest, EnableAndDisableTakeAndReturnTheTemporaryTexture) {
    Build();
    Show(Model());
    // The counts belong to the pool rather than to the display; they start from zero because the
    // fixture resets the pool.
    EXPECT_EQ(RenderTexture::temporaryCounts().outstanding, 1);
    display->SetEnabled(false);
    EXPECT_EQ(RenderTexture::temporaryCounts().outstanding, 0);
    EXPECT_EQ(display->renderTexture(), nullptr);
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_FALSE(camera->enabled());
    display->SetEnabled(true); // the shown object brings the picture back, reusing the texture
    EXPECT_EQ(RenderTexture::temporaryCounts().reused, 1);
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(camera->targetTexture, display->renderTexture());
    // Destroying the display while it is enabled has to return the texture as well, or it would
    // stay outstanding.
    Object::DestroyImmediate(display->gameObject());
    EXPECT_EQ(RenderTexture::temporaryCounts().outstanding, 0);
}

TEST_F(DisplayTest, DisplayCallsWithoutImageCameraOrObjectLogAndChangeNothing) {
    Build({400, 300}, {1, 1, 1}, true);
    GameObject* model = Model();
    display->displayCamera = nullptr;
    // Cleared once only: the four messages differ, so each check still finds its own. One thing is
    // missing per call and put back before the next, so no earlier check can hide a later one.
    ClearLog();
    Show(model);
    EXPECT_TRUE(LogContains("camera is missing"));
    display->displayCamera = camera;
    display->displayImage = nullptr;
    Show(model);
    EXPECT_TRUE(LogContains("image is missing"));
    display->displayImage = image;
    Show(nullptr);
    EXPECT_TRUE(LogContains("object to show is missing"));
    display->Display(model, nullptr);
    EXPECT_TRUE(LogContains("look camera is missing"));
    // Checked after all four refusals: the model was neither remembered nor parented.
    EXPECT_EQ(display->shownObject(), nullptr);
    EXPECT_EQ(model->transform()->parent(), nullptr);
    // The per-frame fit with a fit root and no camera is skipped.
    display->displayCamera = nullptr;
    Step();
    EXPECT_EQ(RenderTexture::temporaryCounts().outstanding, 0);
}

TEST_F(DisplayTest, DisplayTakesPlacementAndProjectionFromALookCamera) {
    Build();
    auto* look = GameObject::Create("look")->AddComponent<Camera>();
    // The look camera has no parent, so its local position is also its world position.
    look->transform()->SetLocalPosition({1, 2, 3});
    look->orthographic = true;
    look->orthographicSize = 7;
    look->nearClipPlane = 0.5f;
    display->Display(Model(), look);
    kalvora::test::ExpectNear(camera->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->orthographicSize, 7.0f);
    EXPECT_EQ(camera->nearClipPlane, 0.5f);
}

TEST_F(DisplayTest, FitRootCancelsTheScaleAboveTheDisplay) {
    Build({400, 300}, {0.5f, 0.0f, 0.25f}, true);
    display->transform()->SetLocalScale({2, 2, 2});
    // The root's scale is the display's own scale divided by the scale above the root, per axis: 2
    // / 1 = 2 and 2 / 0.5 = 4, with y falling back to 1.
    display->DisplayOrthographic(Model(), {0, 0, -10}, {0, 0, 0}, 10, 0.3f, 100);
    // Above the root (1, 0, 0.5) against the display's own 2; a zero cannot be cancelled: 1.
    kalvora::test::ExpectNear(display->FitScaleRoot()->localScale(), Vector3(2, 1, 4));
    EXPECT_EQ(display->shownObject()->transform()->parent(), display->FitScaleRoot());
    // The factor equals the root's x scale of 2, not the 1 or 4 of the other axes.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10 * 2.0f);
}

TEST_F(DisplayTest, AutoFixedScalesTheOrthographicSizeByThePowerLaw) {
    Build({400, 300}, {0.1f, 0.1f, 0.1f}, true);
    display->autoFixed = true;
    display->DisplayOrthographic(Model(), {0, 0, -10}, {0, 0, 0}, 10, 0.3f, 100);
    // The holder's 0.1 is cancelled by 1 / 0.1 = 10. The size then becomes 10 x 10 x 0.36077,
    // about 36.1.
    const float root = display->FitScaleRoot()->localScale().x; // 10
    EXPECT_NEAR(root, 10.0f, 1e-4f);
    EXPECT_NEAR(camera->orthographicSize, 10 * root * 0.36077f, 1e-3f);
    // At or above the reference the size stays as last set.
    holder->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
    display->DisplayOrthographic(display->shownObject(), {0, 0, -10}, {0, 0, 0}, 10, 0.3f, 100);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f);
    // The per-frame fit runs again here and must not scale the size a second time.
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f);
}

TEST_F(DisplayTest, DragTurnsAboutTheBaseRotationsUpAxis) {
    Build();
    GameObject* model = Model();
    // The rotation is kept as the base for whatever is shown next, so Show below applies it
    // without another call.
    display->SetRotation({0, 30, 0}); // nothing shown: only stored
    EXPECT_EQ(model->transform()->rotation(), Quaternion::identity);
    Show(model);
    kalvora::test::ExpectNear(model->transform()->localEulerAngles(), Vector3(0, 30, 0));
    // Sets the frame time that OnDrag multiplies by; with the drag of -10 and speed 10 it makes
    // the turn 10 degrees.
    Step(1, 0.1f);
    PointerEventData drag(nullptr);
    drag.delta = {-10, 0};
    display->OnDrag(drag); // -(-10 x 10 x 0.1): +10 degrees
    EXPECT_NEAR(display->dragAngle(), 10.0f, 1e-4f);
    kalvora::test::ExpectNear(model->transform()->eulerAngles(), Vector3(0, 40, 0));

    // The new base keeps the drag angle of 10. The tilt matters: with a turn about y alone, both
    // multiplication orders give the same rotation and the test could not tell them apart.
    display->SetRotation({20, 30, 0}); // tilted: E x A, A about E's up axis
    const Quaternion e = Quaternion::Euler(20, 30, 0);
    const Quaternion expected = e * Quaternion::AngleAxis(10, e * Vector3::up);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(Quaternion::Dot(model->transform()->rotation(), expected)), 1.0f, 1e-5f);
    const Quaternion reversed = Quaternion::AngleAxis(10, e * Vector3::up) * e;
    EXPECT_LT(std::abs(Quaternion::Dot(model->transform()->rotation(), reversed)), 0.9999f);

    // With speed 0 a drag adds nothing, but the angle already gathered stays.
    display->SetDragSpeed(0);
    display->OnDrag(drag);
    EXPECT_NEAR(display->dragAngle(), 10.0f, 1e-4f);
    // Drops the drag angle and returns to the stored base, not to identity.
    display->ResetRotation();
    kalvora::test::ExpectNear(model->transform()->eulerAngles(), Vector3(20, 30, 0));
}

TEST_F(DisplayTest, ShowingAnotherObjectRestoresTheFirstAndLeavesItParented) {
    Build();
    GameObject* first = Model("first");
    Show(first);
    Step();
    EXPECT_EQ(first->layer(), kDisplayLayer);
    GameObject* second = Model("second");
    // The switch restores the first model immediately: its layers are back and its record is gone
    // before another frame runs. It stays a child of the display, so callers who want it elsewhere
    // must move it.
    Show(second);
    EXPECT_EQ(first->layer(), 3);
    EXPECT_EQ(Child(first, "body")->layer(), 4);
    EXPECT_EQ(RecordOf(first), nullptr);
    EXPECT_EQ(first->transform()->parent(), display->transform());
    Step();
    EXPECT_EQ(second->layer(), kDisplayLayer);
    // Clearing releases the object only; texture and camera keep running, and the cleared object
    // remains under the display. The next Step proves that no later cull takes it back.
    display->ClearDisplay();
    EXPECT_EQ(second->layer(), 3);
    EXPECT_EQ(display->shownObject(), nullptr);
    EXPECT_EQ(second->transform()->parent(), display->transform());
    EXPECT_NE(display->renderTexture(), nullptr);
    EXPECT_TRUE(camera->enabled());
    Step();
    EXPECT_EQ(second->layer(), 3);
}

TEST_F(DisplayTest, CullTakesRenderersAndRestoresThemWhenTheyLeave) {
    Build();
    GameObject* model = Model();
    GameObject* body = Child(model, "body");
    GameObject* hidden = Child(model, "body/hidden");
    Show(model);
    Step();
    // Captured: layer, enabled flag and the shared texture's bias.
    ASSERT_NE(RecordOf(model), nullptr);
    EXPECT_EQ(RecordOf(model)->savedLayer, 3);
    EXPECT_TRUE(HasFlag(RecordOf(model)->hideFlags(), HideFlags::DontSave));
    EXPECT_EQ(model->layer(), kDisplayLayer);
    EXPECT_EQ(body->layer(), kDisplayLayer);
    EXPECT_EQ(texture->mipMapBias, -5.0f);
    // A renderer disabled at first sight never moves while its entry lives.
    EXPECT_EQ(RecordOf(hidden), nullptr);
    // Enabling it later is not enough, because the decision was made when its entry was created.
    // It stays on layer 0 and is therefore absent from the two renderers recorded below.
    hidden->GetComponent<Renderer>()->SetEnabled(true);
    Step();
    EXPECT_EQ(hidden->layer(), 0);
    // The render recorded only what the display layer holds.
    const CameraRender& render = CameraPass::renders().back();
    EXPECT_EQ(render.target.get(), display->renderTexture().get());
    ASSERT_EQ(render.renderers.size(), 2u);
    EXPECT_EQ(render.renderers[0].get(), model->GetComponent<Renderer>());
    EXPECT_EQ(render.renderers[1].get(), body->GetComponent<Renderer>());

    // A deactivated child drops its entry but keeps its record (and the display layer).
    body->SetActive(false);
    Step();
    // Only the model's entry is left: hidden sits below body and loses its entry with it, which is
    // why it gets a second chance once body is active again.
    EXPECT_EQ(display->displayCameraHelper()->entryCount(), 1u);
    EXPECT_NE(RecordOf(body), nullptr);
    EXPECT_EQ(body->layer(), kDisplayLayer);
    body->SetActive(true);
    Step(); // a new entry: the hidden renderer is taken now
    EXPECT_EQ(hidden->layer(), kDisplayLayer);

    // Moved outside the camera's subtree: restored at once; taken again while still shown.
    body->transform()->SetParent(nullptr);
    EXPECT_EQ(body->layer(), 4);
    EXPECT_EQ(hidden->layer(), 0);
    body->transform()->SetParent(model->transform());
    // Coming back under the model does not take it by itself; that waits for the cull in the next
    // Step.
    EXPECT_EQ(body->layer(), 4);
    Step();
    EXPECT_EQ(body->layer(), kDisplayLayer);
    // The fresh record holds 4, so the restore happened before this capture. Otherwise 9 would be
    // saved and the original layer lost.
    EXPECT_EQ(RecordOf(body)->savedLayer, 4);

    // Disabling the camera component restores; re-enabling takes fresh records.
    display->displayCameraHelper()->SetEnabled(false);
    EXPECT_EQ(model->layer(), 3);
    EXPECT_EQ(texture->mipMapBias, 0.5f);
    display->displayCameraHelper()->SetEnabled(true);
    Step();
    EXPECT_EQ(model->layer(), kDisplayLayer);

    // Other code moving a taken renderer is undone at the next cull.
    model->SetLayer(1);
    Step();
    EXPECT_EQ(model->layer(), kDisplayLayer);
}

TEST_F(DisplayTest, AnOutOfRangeDisplayLayerWrapsLikeTheCameraMask) {
    Build();
    // 32 + 9 = 41 wraps to 9. The mask and the layer given to the renderers must wrap alike, or
    // the camera would not see the model.
    display->displayLayer = 32 + kDisplayLayer;
    GameObject* model = Model();
    Show(model);
    Step();
    EXPECT_EQ(camera->cullingMask, LayerBit(kDisplayLayer));
    EXPECT_EQ(model->layer(), kDisplayLayer);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(DisplayTest, ASharedTextureGetsItsBiasBackOnlyWhenItsLastRecordRestores) {
    Build();
    GameObject* model = Model();
    GameObject* body = Child(model, "body");
    Show(model);
    Step();
    ASSERT_NE(RecordOf(body), nullptr);
    // The model's capture had already set the shared texture to -5, so the body's own saved value
    // is useless for the restore. The original 0.5 must be kept until the last holder lets go.
    EXPECT_EQ(RecordOf(body)->savedMipMapBias, -5.0f); // saved after the first capture
    RecordOf(model)->ManualDestroy();
    EXPECT_EQ(texture->mipMapBias, -5.0f); // the body still shows it
    EXPECT_EQ(model->layer(), 3);
    // Were this to count as another release, the body's hold would be used up and the bias would
    // jump to 0.5 too early.
    RecordOf(model)->ManualDestroy(); // a second call does nothing
    EXPECT_EQ(texture->mipMapBias, -5.0f);
    RecordOf(body)->ManualDestroy();
    EXPECT_EQ(texture->mipMapBias, 0.5f);
}

TEST_F(DisplayTest, DestroyedRenderersAndShownObjectsAreSkipped) {
    Build();
    GameObject* model = Model();
    Show(model);
    Step();
    Object::Destroy(Child(model, "body"));
    // The second Step makes sure a cull runs after the destruction has gone through; it must drop
    // the dead entry and not touch the renderer.
    Step();
    Step();
    EXPECT_EQ(display->displayCameraHelper()->entryCount(), 1u);
    EXPECT_EQ(texture->mipMapBias, -5.0f); // the model's record still holds it
    Object::Destroy(model);
    Step();
    Step();
    EXPECT_EQ(texture->mipMapBias, 0.5f); // every capture gone with its object
    // The display reports null for a destroyed object rather than a stale pointer, and
    // ClearDisplay has to cope with that.
    EXPECT_EQ(display->shownObject(), nullptr);
    display->ClearDisplay();
    EXPECT_EQ(display->displayCameraHelper()->entryCount(), 0u);
}

} // namespace
