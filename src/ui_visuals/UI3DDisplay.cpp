/*
 * Puts an object under the display, points a camera at it and shows the camera's render texture in
 * a raw image. The public Display methods fill in projection values and all end in ShowObject,
 * which checks its inputs, gets a texture, sets up the camera helper, then places the object and
 * the camera. Disabling returns the texture and enabling takes a new one if an object is still
 * shown. The drag angle and displayRotation are combined in DisplayedRotation whenever the object
 * is turned, and Update refits the orthographic size.
 */
#include "ui_visuals/UI3DDisplay.h"

#include <algorithm>
#include <cmath>

#include "core/ComponentExtensions.h"
#include "core/LogSystem.h"
#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventData.h"
#include "ui_visuals/UI3DDisplayCamera.h"

KALVORA_TYPE(Kalvora::UI3DDisplay, "Kalvora", engine::Behaviour);

namespace Kalvora {

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

const LoggerPtr& DisplayLog() {
    static const LoggerPtr logger = LogSystem::GetLogger("UI3DDisplay");
    return logger;
}

// A zero scale component cannot be cancelled: 1 is kept for it.
float Cancel(float own, float lossy) {
    return lossy != 0.0f ? own / lossy : 1.0f;
}

} // namespace

void UI3DDisplay::DeclareFields(engine::FieldList<UI3DDisplay>& f) {
    f.Add("displayImage", &UI3DDisplay::displayImage)
        .Add("displayCamera", &UI3DDisplay::displayCamera)
        .Add("displayLayer", &UI3DDisplay::displayLayer)
        .Add("dragSpeed", &UI3DDisplay::dragSpeed)
        .Add("displayRotation", &UI3DDisplay::displayRotation)
        .Add("displayScale", &UI3DDisplay::displayScale)
        .Add("fitScaleRoot", &UI3DDisplay::fitScaleRoot)
        .Add("autoFixed", &UI3DDisplay::autoFixed)
        .Add("standScale", &UI3DDisplay::standScale)
        .Add("scalePow", &UI3DDisplay::scalePow);
}

UI3DDisplayCamera* UI3DDisplay::displayCameraHelper() const {
    return displayCameraHelper_.get();
}

Quaternion UI3DDisplay::DisplayedRotation() const {
    const Quaternion e = Quaternion::Euler(displayRotation);
    // With a zero displayRotation this is just a turn of dragAngle_ degrees about the up axis.
    return e * Quaternion::AngleAxis(dragAngle_, e * Vector3::up);
}

void UI3DDisplay::Awake() {
    if (!displayImage.get()) displayImage = GetComponent<engine::RawImage>();
    // ShowObject may have run before Awake; its image and camera must then stay on. Otherwise both
    // are off until there is something to show.
    if (shownObject_.get()) return;
    if (auto* image = displayImage.get()) image->SetEnabled(false);
    if (Camera* camera = displayCamera.get()) {
        camera->SetEnabled(false);
        displayCameraHelper_ =
            GameObjectExtensions::GetOrAddComponent<UI3DDisplayCamera>(camera->gameObject());
    }
}

void UI3DDisplay::OnEnable() {
    // Only a display that lost its texture in OnDisable, and still has an object, needs setting up
    // again.
    if (!shownObject_.get() || renderTexture_) return;
    CreateRenderTexture();
    if (auto* image = displayImage.get()) {
        image->SetTexture(renderTexture_);
        image->SetEnabled(true);
    }
    if (Camera* camera = displayCamera.get()) {
        camera->targetTexture = renderTexture_;
        camera->SetEnabled(true);
    }
}

void UI3DDisplay::OnDisable() {
    if (!renderTexture_) return;
    ReleaseRenderTexture();
    // The image and the camera let go of the texture too, since the pool can hand it to another
    // user.
    if (auto* image = displayImage.get()) {
        image->SetTexture(nullptr);
        image->SetEnabled(false);
    }
    if (Camera* camera = displayCamera.get()) {
        camera->targetTexture = nullptr;
        camera->SetEnabled(false);
    }
}

void UI3DDisplay::Update() {
    // Runs every frame because the scale of the display's parent can change while the object is
    // shown.
    FitOrthographicSize();
}

void UI3DDisplay::OnDestroy() {
    if (renderTexture_) {
        ReleaseRenderTexture();
        if (auto* image = displayImage.get()) image->SetTexture(nullptr);
        if (Camera* camera = displayCamera.get()) {
            camera->targetTexture = nullptr;
            camera->SetEnabled(false);
        }
    }
    // Done even without a texture: after OnDisable the texture is already gone, but the helper
    // still holds the object.
    if (auto* helper = displayCameraHelper_.get()) helper->SetDisplayObject(nullptr);
}

void UI3DDisplay::DisplayPerspective(GameObject* object, const Vector3& position, const Vector3& rotation,
                                     float fieldOfView, float nearClipPlane, float farClipPlane) {
    // The orthographic size of 0 has no effect on a perspective camera.
    ShowObject(object, Vector3::zero, position, rotation, false, 0.0f, fieldOfView, nearClipPlane,
               farClipPlane);
}

void UI3DDisplay::DisplayPerspectiveSimple(GameObject* object, const Vector3& position,
                                           const Vector3& rotation) {
    ShowObject(object, Vector3::zero, position, rotation, false, 0.0f, 40.0f, 0.3f, 500.0f);
}

void UI3DDisplay::DisplayPerspectiveWithOffset(GameObject* object, const Vector3& offset,
                                               const Vector3& position, const Vector3& rotation) {
    // The offset moves the object and the camera together. Offset (0, 1, 0) with position (0, 0,
    // -5) puts the object at (0, 1, 0) and the camera at (0, 1, -5).
    ShowObject(object, offset, position, rotation, false, 0.0f, 40.0f, 0.3f, 500.0f);
}

void UI3DDisplay::DisplayOrthographic(GameObject* object, const Vector3& position, const Vector3& rotation,
                                      float orthographicSize, float nearClipPlane, float farClipPlane) {
    // The field of view is only a filler here, as an orthographic camera does not use it.
    ShowObject(object, Vector3::zero, position, rotation, true, orthographicSize, 60.0f, nearClipPlane,
               farClipPlane);
}

void UI3DDisplay::DisplayOrthographicSimple(GameObject* object, const Vector3& position,
                                            const Vector3& rotation) {
    ShowObject(object, Vector3::zero, position, rotation, true, 200.0f, 60.0f, 0.3f, 200.0f);
}

void UI3DDisplay::Display(GameObject* object, Camera* lookCamera) {
    if (!engine::IsAlive(lookCamera)) {
        DisplayLog()->LogError(gameObject(), "Display: the look camera is missing");
        return;
    }
    const Transform* t = lookCamera->transform();
    // The look camera's local position is used as the distance from the shown object, whatever its
    // own parent is.
    ShowObject(object, Vector3::zero, t->localPosition(), t->localEulerAngles(), lookCamera->orthographic,
               lookCamera->orthographicSize, lookCamera->fieldOfView, lookCamera->nearClipPlane,
               lookCamera->farClipPlane);
}

void UI3DDisplay::ShowObject(GameObject* object, const Vector3& offset, const Vector3& cameraPosition,
                             const Vector3& cameraRotation, bool orthographic, float orthographicSize,
                             float fieldOfView, float nearClipPlane, float farClipPlane) {
    engine::RawImage* image = displayImage.get();
    Camera* camera = displayCamera.get();
    // Checked before anything is changed, so a refused call leaves the current display as it was.
    if (!image || !camera || !engine::IsAlive(object)) {
        DisplayLog()->LogError(gameObject(), !image    ? "ShowObject: the display image is missing"
                                             : !camera ? "ShowObject: the display camera is missing"
                                                       : "ShowObject: the object to show is missing");
        return;
    }
    shownObject_ = object;
    // A texture from an earlier call is reused, already bound to the image and the camera.
    if (!renderTexture_) {
        CreateRenderTexture();
        image->SetTexture(renderTexture_);
        camera->targetTexture = renderTexture_;
    }
    // The camera draws only the display layer, the one the helper is given for the object's
    // renderers.
    camera->cullingMask = engine::LayerBit(displayLayer);
    camera->SetEnabled(true);
    camera->gameObject()->SetActive(true);
    UI3DDisplayCamera* helper = displayCameraHelper_.get();
    // There is no helper yet if Awake has not run or found no camera, so it is fetched or added
    // here.
    if (!helper) {
        helper = GameObjectExtensions::GetOrAddComponent<UI3DDisplayCamera>(camera->gameObject());
        displayCameraHelper_ = helper;
    }
    helper->SetDisplayObject(object);
    helper->SetDisplayLayer(displayLayer);
    image->SetEnabled(true);

    Transform* root = fitScaleRoot.get();
    Transform* target = object->transform();
    // The root's scale from an earlier call must be cleared before lossyScale is read below, or it
    // would be counted in the new one.
    if (root) root->SetLocalScale(Vector3::one);
    target->SetParent(root ? root : transform(), true);
    // These resets drop the pose the object had under its former parent, so the result does not
    // depend on where it came from.
    target->SetLocalPosition(Vector3::zero);
    target->SetLocalRotation(Quaternion::identity);
    target->SetLocalScale(Vector3::one);

    camera->orthographic = orthographic;
    camera->orthographicSize = orthographicSize;
    camera->fieldOfView = fieldOfView;
    camera->nearClipPlane = nearClipPlane;
    camera->farClipPlane = farClipPlane;
    // Kept apart from the camera's value, which FitOrthographicSize overwrites.
    requestedOrthographicSize_ = orthographicSize;

    // dragAngle_ is not reset here, so a new object appears turned by earlier drags unless
    // ResetRotation is called.
    target->SetLocalRotation(DisplayedRotation());
    target->SetLocalScale(displayScale);
    target->SetLocalPosition(target->localPosition() + offset);

    camera->gameObject()->SetLayer(0);
    camera->transform()->SetLocalPosition(target->localPosition() + cameraPosition);
    camera->transform()->SetLocalRotation(Quaternion::Euler(cameraRotation));

    if (root) {
        // Measured at local scale 1: the scale above the root, which the root's own cancels.
        const Vector3 own = transform()->localScale();
        const Vector3 lossy = root->lossyScale();
        // Gives the root the display's own local scale as its world scale. If own.x is 2 and the
        // measured lossy.x is 0.01, the root gets 200, and 200 x 0.01 is 2 again.
        root->SetLocalScale(Vector3(Cancel(own.x, lossy.x), Cancel(own.y, lossy.y), Cancel(own.z, lossy.z)));
    }
    FitOrthographicSize();
}

void UI3DDisplay::FitOrthographicSize() {
    Transform* root = fitScaleRoot.get();
    // Without a fit root the camera keeps the size ShowObject gave it.
    if (!root) return;
    Camera* camera = displayCamera.get();
    if (!camera) return; // nothing to size
    if (autoFixed) {
        if (!camera->orthographic) return;
        const Transform* parent = transform()->parent();
        const float p = parent ? parent->lossyScale().x : 1.0f;
        // Below standScale the size shrinks by a power of the ratio. With a requested size of 100,
        // root scale 3, p 0.2, standScale 0.4 and scalePow 2, it is 100 x 3 x 0.25 = 75. Starting
        // from the requested size keeps repeated calls from compounding.
        if (standScale > p)
            camera->orthographicSize =
                requestedOrthographicSize_ * root->localScale().x * std::pow(p / standScale, scalePow);
        return;
    }
    camera->orthographicSize = requestedOrthographicSize_ * root->localScale().x;
}

void UI3DDisplay::CreateRenderTexture() {
    // Must come first, as it sets the width and height used below.
    FitRenderTextureSize();
    renderTexture_ = engine::RenderTexture::GetTemporary(textureWidth_, textureHeight_, 32,
                                                         engine::RenderTextureFormat::ARGB32, false);
}

void UI3DDisplay::FitRenderTextureSize() {
    engine::RawImage* image = displayImage.get();
    // The size is measured once and kept, so later changes of the image's rectangle are not
    // followed. Without an image the flag stays unset and the default size is used.
    if (textureSizeFitted_ || !image) return;
    textureSizeFitted_ = true;
    image->SetEnabled(true);
    const engine::Rect rect = image->rectTransform()->rect();
    // An empty rectangle would give a texture the pool refuses.
    int32_t w = std::max(1, engine::Mathf::FloorToInt(rect.width));
    int32_t h = std::max(1, engine::Mathf::FloorToInt(rect.height));
    if (w > kMaxTextureSide || h > kMaxTextureSide) {
        // The larger ratio is used for both sides, which keeps the proportions and fits the box:
        // 3600 x 1200 gives m = 2 and a texture of 1800 x 600. A very thin side is held at 1.
        const float m = std::max(float(w) / referenceWidth, float(h) / referenceHeight);
        w = std::max(1, engine::Mathf::FloorToInt(float(w) / m));
        h = std::max(1, engine::Mathf::FloorToInt(float(h) / m));
    }
    textureWidth_ = w;
    textureHeight_ = h;
}

void UI3DDisplay::ReleaseRenderTexture() {
    if (!renderTexture_) return;
    engine::RenderTexture::ReleaseTemporary(renderTexture_.get());
    // A null texture is how the other methods know that there is nothing to release and a new one
    // is needed.
    renderTexture_ = nullptr;
}

void UI3DDisplay::ApplyWorldRotation() {
    // Sets the world rotation, while ShowObject sets the local one; the two agree as long as the
    // parents are not rotated.
    if (GameObject* shown = shownObject_.get()) shown->transform()->SetRotation(DisplayedRotation());
}

void UI3DDisplay::ClearDisplay() {
    // With no object recorded, a later disable and enable leaves the image off until something is
    // shown again.
    if (auto* helper = displayCameraHelper_.get()) helper->SetDisplayObject(nullptr);
    shownObject_ = nullptr;
}

void UI3DDisplay::ResetRotation() {
    // Undoes only the dragging; displayRotation stays in force.
    dragAngle_ = 0.0f;
    ApplyWorldRotation();
}

void UI3DDisplay::SetRotation(const Vector3& rotation) {
    // The drag angle is kept and still added to the new rotation.
    displayRotation = rotation;
    ApplyWorldRotation();
}

void UI3DDisplay::SetScale(const Vector3& scale) {
    // Stored even when nothing is shown, for the next ShowObject to apply.
    displayScale = scale;
    if (GameObject* shown = shownObject_.get()) shown->transform()->SetLocalScale(scale);
}

void UI3DDisplay::OnDrag(engine::PointerEventData& eventData) {
    // A drag speed of 0 or less turns dragging off.
    if (!shownObject_.get() || dragSpeed <= 0.0f) return;
    // Only horizontal movement counts, and dragging right lowers the angle: 10 units at speed 10
    // in a frame of 0.02 s turn it by -2 degrees.
    dragAngle_ -= eventData.delta.x * dragSpeed * engine::Time::deltaTime();
    ApplyWorldRotation();
}

} // namespace Kalvora
