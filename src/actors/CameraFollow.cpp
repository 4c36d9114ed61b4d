/*
 * Orbits a camera rig around a focal point placed at the target. Two sets of values drive it:
 * angle and distance are the wanted pose, written by swipes, pinches, resets and auto-rotation,
 * while oldRotation_ and oldDistance_ are the smoothed pose actually shown. Update may turn the
 * wanted yaw; LateUpdate then moves the focal point, eases the smoothed pose, places the rig and
 * finally corrects the child camera against the ground. Code that changes the wanted values thus
 * gets a gradual move, unless it also calls SyncRotation.
 */
#include "actors/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "actors/CameraShake.h"
#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "render/GameLayers.h"

KALVORA_TYPE(CameraFollow, "", engine::Behaviour);

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// The ground probe: from this height straight down, this far.
constexpr float kGroundProbeHeight = 1000, kGroundProbeLength = 2000;
// The least height kept between the child camera and the ground found under it.
constexpr float kGroundClearance = 0.5f;
// Auto-rotation: the facing value may wobble this much, for this long, before the turning
// side flips.
constexpr float kSideFlipTolerance = 5, kSideFlipDelay = 2;
const Vector2 kDefaultAngle{10, 10};
constexpr float kDefaultDistance = 18;

// The smoothers' step: never past the wanted value.
float Fraction(float dt, float rate) {
    // With dt 0.02 and rate 10 a step covers 0.1 of the remaining gap; a frame of 1 second would
    // give 5 and is capped at 1, landing exactly on the wanted value.
    return std::min(1.0f, dt * rate * 0.5f);
}
} // namespace

void CameraFollow::DeclareFields(engine::FieldList<CameraFollow>& f) {
    f.Add("fieldOfView", &CameraFollow::fieldOfView)
        .Add("audioListener", &CameraFollow::audioListener)
        .Add("targetOffset", &CameraFollow::targetOffset)
        .Add("smoothOffsetSpeed", &CameraFollow::smoothOffsetSpeed)
        .Add("allowRotation", &CameraFollow::allowRotation)
        .Add("allowXRotation", &CameraFollow::allowXRotation)
        .Add("allowYRotation", &CameraFollow::allowYRotation)
        .Add("originAngle", &CameraFollow::originAngle)
        .Add("rotationSensitivity", &CameraFollow::rotationSensitivity)
        .Add("minAngle", &CameraFollow::minAngle)
        .Add("maxAngle", &CameraFollow::maxAngle)
        .Add("rotationSmoothing", &CameraFollow::rotationSmoothing)
        .Add("autoSmoothing", &CameraFollow::autoSmoothing)
        .Add("allowZoom", &CameraFollow::allowZoom)
        .Add("distance", &CameraFollow::distance)
        .Add("maxDistance", &CameraFollow::maxDistance)
        .Add("minDistance", &CameraFollow::minDistance)
        .Add("zoomSmoothing", &CameraFollow::zoomSmoothing)
        .Add("rotationSpeed", &CameraFollow::rotationSpeed)
        .Add("autoRotationCD", &CameraFollow::autoRotationCD)
        .Add("autoRotationSpeedX", &CameraFollow::autoRotationSpeedX)
        .Add("autoRotationSpeedY", &CameraFollow::autoRotationSpeedY)
        .Add("bestRotationX", &CameraFollow::bestRotationX)
        .Add("freeCameraLocalPosition", &CameraFollow::freeCameraLocalPosition)
        .Add("adjustHeight", &CameraFollow::adjustHeight);
}

void CameraFollow::Awake() {
    // Created here and not in Start, so a target set between the two can already move it. A target
    // assigned earlier is picked up by the call below.
    focalPoint_ = engine::GameObject::Create("CamerafocalPoint")->transform();
    MoveToTarget();
}

void CameraFollow::Start() {
    cachedTransform_ = transform();
    angle = originAngle;
    const Quaternion q = Quaternion::Euler(angle.x, angle.y, 0);
    if (focalPoint_) {
        const Vector3 focus = focalPoint_->position();
        // The rig sits behind the focus along its view direction: with no rotation, focus (0, 1,
        // 0) and distance 18 give (0, 1, -18).
        transform()->SetPosition(focus - (q * Vector3::forward) * distance);
        transform()->LookAt(focus);
    }
    // Seeds the smoothed rotation, so the first LateUpdate does not sweep in from some other
    // direction.
    oldRotation_ = q;
    if (auto* camera = GetComponentInChildren<engine::Camera>()) {
        cameraTransform_ = camera->transform();
        // The authored position, used while rotation is locked; with free rotation
        // freeCameraLocalPosition applies.
        cameraLocalPosition = camera->transform()->localPosition();
    }
}

void CameraFollow::SetTarget(engine::Transform* value) {
    target = value;
    MoveToTarget();
}

void CameraFollow::MoveToTarget() {
    if (!target || !focalPoint_) return;
    // The offset is in the target's own axes, so the focal point swings round when the target
    // turns.
    focalPoint_->SetPosition(target->position() + target->rotation() * targetOffset);
}

// Just the focal point jumps; rotation and distance still ease in LateUpdate.
void CameraFollow::SyncImmediate() {
    if (!target) return;
    MoveToTarget();
    ClearAutoRotationMemory();
}

void CameraFollow::SetFieldOfView(float value) {
    if (value == fieldOfView) return;
    fieldOfView = value;
    SyncFieldOfView();
}

void CameraFollow::SyncFieldOfView() {
    if (auto* camera = GetComponentInChildren<engine::Camera>()) camera->fieldOfView = fieldOfView;
}

engine::TweenPtr CameraFollow::DOFieldOfView(float endValue, float duration) {
    // The tween can outlive this component: the handle then tests null, the getter gives 0 and the
    // setter does nothing.
    engine::Ref<CameraFollow> self(this);
    return engine::Tweens::To([self] { return self ? self->fieldOfView : 0.0f; },
                              [self](float v) {
                                  if (!self) return;
                                  self->fieldOfView = v;
                                  self->SyncFieldOfView();
                              },
                              endValue, duration);
}

// Horizontal movement turns the yaw, which has no limits. Vertical movement first uses up the zoom
// range and then tilts: at pitch 20 and distance 10 with a maximum of 18, y = -10 calls Pinch(-20)
// and the distance becomes 10.6. Within 0.01 of the maximum the same swipe, at sensitivity 1,
// raises the pitch to 21 if maxAngle allows.
void CameraFollow::Swipe(float x, float y) {
    if (!allowRotation) return;
    if (allowXRotation) {
        float margin = 0;
        if (angle.x > 0 && y < 0)
            margin = maxDistance - distance;
        else if (angle.x <= 0 && y > 0)
            margin = distance - minDistance;
        if (margin > 0.01f)
            Pinch(2 * y);
        else
            angle.x = engine::Mathf::Clamp(angle.x - 0.1f * rotationSensitivity.x * y, minAngle, maxAngle);
    }
    if (allowYRotation) angle.y += 0.1f * rotationSensitivity.y * x;
}

// A positive delta brings the camera closer: 10 shortens the distance by 0.3.
void CameraFollow::Pinch(float delta) {
    if (allowZoom) distance = engine::Mathf::Clamp(distance - 0.03f * delta, minDistance, maxDistance);
}

// Locking also returns the wanted angle to the default, and the distance if isReset is set.
// Unlocking restores nothing: the view goes on from where it is.
void CameraFollow::LockRotation(bool isLockRotation, bool isReset) {
    if (!isLockRotation) {
        allowRotation = true;
        return;
    }
    allowRotation = false;
    angle = kDefaultAngle;
    if (isReset) distance = kDefaultDistance;
}

void CameraFollow::ChanegeDefaultRotation() {
    angle = kDefaultAngle;
}

void CameraFollow::ChangeDefaultDistance() {
    distance = kDefaultDistance;
}

void CameraFollow::ChangeAngle(float newAngleX, float newAngleY) {
    // originAngle is set too because Start copies it into angle; a call made before Start would
    // otherwise be undone.
    originAngle = angle = Vector2(newAngleX, newAngleY);
    ClearAutoRotationMemory();
}

// Skips the easing of the rotation; the distance still eases.
void CameraFollow::SyncRotation() {
    oldRotation_ = Quaternion::Euler(angle.x, angle.y, 0);
}

void CameraFollow::ClampRotationAndDistance() {
    distance = engine::Mathf::Clamp(distance, minDistance, maxDistance);
    angle.x = engine::Mathf::Clamp(angle.x, minAngle, maxAngle);
}

void CameraFollow::Update() {
    if (!HasTargetAndFocus()) return;
    AutoRotate(engine::Time::deltaTime());
}

// Turns the rig towards a place behind the target. side is how far the camera is off the target's
// forward line and facing is negative when the camera is in front. Nothing happens while it is
// behind and within 1 unit of the line. For a target facing +z with the camera 3 units to its +x,
// side is -3 and nor is 1.
void CameraFollow::AutoRotate(float dt) {
    if (!autoRotation_) {
        ClearAutoRotationMemory();
        return;
    }
    if (!allowYRotation) return;
    const Vector3 forward = target->forward();
    const Vector3 d = target->position() - transform()->position();
    const float side = Vector3::Cross(forward, d).y;
    const float facing = Vector3::Dot(d, forward);
    if (!(std::fabs(side) > 1 || facing < 0)) return;
    const float nor = side < 0 ? 1.0f : -1.0f;
    // Both remembered values belong to the last turn applied, and stay fixed during the wait. A
    // facing change above the tolerance flips the side at once; a smaller one waits for 2 seconds,
    // about 100 frames at dt 0.02.
    if (lastNor_ != 0 && lastNor_ != nor && std::fabs(lastAngle_ - facing) <= kSideFlipTolerance) {
        // The target crossed to the other side by a hair: wait before turning the other way.
        lateCorrect_ += dt;
        if (lateCorrect_ < kSideFlipDelay) return;
    }
    lastNor_ = nor;
    lastAngle_ = facing;
    lateCorrect_ = 0;
    // Going through Swipe keeps the rotation lock and the sensitivity in force; a y of 0 cannot
    // zoom.
    Swipe(nor * dt * rotationSpeed, 0);
}

void CameraFollow::LateUpdate() {
    if (!HasTargetAndFocus()) return;
    const float dt = engine::Time::deltaTime();
    // The focal point must move first: the rig's position and its LookAt both depend on it.
    MoveToTarget();
    const Vector3 focus = focalPoint_->position();
    oldRotation_ = Quaternion::Slerp(oldRotation_, Quaternion::Euler(angle.x, angle.y, 0),
                                     Fraction(dt, rotationSmoothing));
    oldDistance_ += (distance - oldDistance_) * Fraction(dt, zoomSmoothing);
    transform()->SetPosition(focus - (oldRotation_ * Vector3::forward) * oldDistance_);
    transform()->LookAt(focus);
    // Needs the final rig pose, since the ground test uses the child's world position.
    PlaceChildCamera();
    if (audioListener) audioListener->SetPosition(target->position());
}

void CameraFollow::PlaceChildCamera() {
    engine::Transform* camera = cameraTransform_.get();
    if (!camera) return;
    const engine::Camera* main = engine::Camera::main();
    const CameraShake* shake = main ? main->GetComponent<CameraShake>() : nullptr;
    // A running shake owns the local position. Otherwise it is reset each frame, which also
    // removes the ground lift of the previous one.
    if (!shake || !shake->IsShakIng())
        camera->SetLocalPosition(allowRotation ? freeCameraLocalPosition : cameraLocalPosition);
    Vector3 position = camera->position();
    engine::RaycastHit hit;
    // Starting high above finds the ground even when the camera is already below it; the ray
    // covers heights from 1000 down to -1000.
    const engine::Ray probe(Vector3(position.x, kGroundProbeHeight, position.z), Vector3::down);
    if (!engine::Physics::Raycast(probe, hit, kGroundProbeLength, EditorSupport::LayerMask::Walkable()))
        return;
    const float lifted = hit.point.y + kGroundClearance;
    // The correction can only raise: with ground at 3, a camera at 2 goes to 3.5 and one at 5
    // stays.
    if (lifted < position.y) return;
    position.y = lifted;
    camera->SetPosition(position);
}

void CameraFollow::OnDisable() {
    // Drops any ground lift or locked placement still applied to the child camera.
    if (auto* camera = cameraTransform_.get()) camera->SetLocalPosition(freeCameraLocalPosition);
    autoRotation_ = false;
}
