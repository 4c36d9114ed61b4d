/*
 * Two behaviours tie UI elements to things in the scene. The first projects its target's position
 * to the screen, then maps that pixel back onto the element's own plane and moves the element
 * there. The second turns the distance between main camera and target into a uniform local scale
 * from 0 to 1; its setters and Update all end in UpdateScale, which relies on the values
 * Precompute derives from the two distances.
 */
#include "ui/UIFollowTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/support/Console.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

KALVORA_TYPE(Kalvora::UIFollowTarget, "Kalvora", engine::Behaviour);
KALVORA_TYPE(UIFollowDistance, "", engine::Behaviour);

using engine::Vector2;
using engine::Vector3;

namespace Kalvora {

void UIFollowTarget::DeclareFields(engine::FieldList<UIFollowTarget>& f) {
    f.Add("target", &UIFollowTarget::target);
    f.Add("gameCamera", &UIFollowTarget::gameCamera);
    f.Add("canvas", &UIFollowTarget::canvas);
}

Vector3 UIFollowTarget::CalculateScreenPosition(const Vector3& position, engine::Camera* camera,
                                                engine::Canvas* canvas, engine::RectTransform* transform) {
    const bool present = engine::IsAlive(camera) && engine::IsAlive(canvas) && engine::IsAlive(transform);
    engine::Assert(present,
                   "UIFollowTarget.CalculateScreenPosition needs a camera, a canvas and a transform");
    if (!present) return Vector3::zero;
    const Vector3 s = camera->WorldToScreenPoint(position);
    // Only the pixel matters from here on: the depth in s.z is dropped, because the rectangle's
    // plane decides the depth of the result.
    const Vector2 screen(s.x, s.y);
    Vector3 world;
    switch (canvas->renderMode()) {
    case engine::RenderMode::ScreenSpaceOverlay:
        // An overlay canvas is drawn without a camera, so the conversion gets null; the other two
        // modes need the canvas's own camera, which may differ from the one that sees the target.
        if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(transform, screen, nullptr,
                                                                             world))
            return world;
        break;
    case engine::RenderMode::ScreenSpaceCamera:
    case engine::RenderMode::WorldSpace:
        if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(transform, screen,
                                                                             canvas->worldCamera(), world))
            return world;
        break;
    }
    return Vector3::zero;
}

void UIFollowTarget::Awake() {
    // A plain Transform leaves rect_ null, and Place then does nothing.
    rect_ = dynamic_cast<engine::RectTransform*>(transform());
    if (!gameCamera.get()) gameCamera = engine::Camera::main();
}

void UIFollowTarget::Start() {
    Place();
}

void UIFollowTarget::LateUpdate() {
    // Looked up again each frame, since the camera may have gone, or there may have been no main
    // camera yet in Awake.
    if (!gameCamera.get()) gameCamera = engine::Camera::main();
    Place();
}

void UIFollowTarget::Place() {
    auto* t = target.get();
    auto* cam = gameCamera.get();
    auto* c = canvas.get();
    auto* rect = rect_.get();
    // Returning here keeps the element where it was; calling on with a missing part would trip the
    // assert and send it to the zero vector.
    if (!t || !cam || !c || !rect) return;
    rect->SetPosition(CalculateScreenPosition(t->position(), cam, c, rect));
}

} // namespace Kalvora

void UIFollowDistance::DeclareFields(engine::FieldList<UIFollowDistance>& f) {
    f.Add("targetTransform", &UIFollowDistance::targetTransform);
    f.Add("minDistance", &UIFollowDistance::minDistance);
    f.Add("maxDistance", &UIFollowDistance::maxDistance);
    f.Add("curve", &UIFollowDistance::curve);
}

// The two sqrt fields hold squared distances, so UpdateScale can compare them with a squared
// length and take a root only between the limits. Run this after any change to either distance.
void UIFollowDistance::Precompute() {
    sqrtMinDistance_ = minDistance * minDistance;
    sqrtMaxDistance_ = maxDistance * maxDistance;
    offset_ = maxDistance - minDistance;
}

void UIFollowDistance::SetTargetTransform(engine::Transform* t) {
    targetTransform = t;
    if (!t) return;
    lastTargetPos_ = t->position();
    UpdateScale();
}

void UIFollowDistance::SetMinDistance(float value) {
    if (value == minDistance) return;
    minDistance = value;
    Precompute();
    UpdateScale();
}

void UIFollowDistance::SetMaxDistance(float value) {
    if (value == maxDistance) return;
    maxDistance = value;
    Precompute();
    UpdateScale();
}

void UIFollowDistance::Start() {
    Precompute();
}

void UIFollowDistance::OnEnable() {
    UpdateScale();
}

void UIFollowDistance::Update() {
    auto* t = targetTransform.get();
    auto* cam = engine::Camera::main();
    if (!t || !cam) return;
    const Vector3 targetPos = t->position();
    const Vector3 cameraPos = cam->transform()->position();
    // SetMinDistance and SetMaxDistance rescale by themselves, because a still scene stops here.
    if (targetPos == lastTargetPos_ && cameraPos == lastCameraPos_) return;
    lastTargetPos_ = targetPos;
    lastCameraPos_ = cameraPos;
    UpdateScale();
}

bool UIFollowDistance::IsVisible(engine::Camera* camera) const {
    auto* t = targetTransform.get();
    if (!t || !camera) return true;
    const Vector3 toCamera = camera->transform()->position() - t->position();
    // True when the target is level with or ahead of the camera. A camera at the origin looking
    // along +z with a target at z = 5 gives -5, so visible; a target at z = -5 gives 5, so hidden.
    return Vector3::Dot(toCamera, camera->transform()->forward()) <= 0;
}

void UIFollowDistance::UpdateScale() {
    auto* t = targetTransform.get();
    auto* cam = engine::Camera::main();
    if (!t || !cam) return;
    const Vector3 d = cam->transform()->position() - t->position();
    const float d2 = Vector3::Dot(d, d);
    float s;
    // With limits 10 and 30 and a distance of 20, d2 is 400, between 100 and 900, and the curve is
    // read at (20 - 10) / 20 = 0.5. Equal limits never reach the division, as one of the first two
    // cases takes every distance.
    if (d2 > sqrtMaxDistance_ || !IsVisible(cam))
        s = 0;
    else if (d2 <= sqrtMinDistance_)
        s = 1;
    else
        s = std::clamp(curve.Evaluate((std::sqrt(d2) - minDistance) / offset_), 0.0f, 1.0f);
    transform()->SetLocalScale(Vector3(s, s, s));
}
