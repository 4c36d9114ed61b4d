/*
 * Carries out the screen-wide triggers: shaking the main camera, slowing game time and noting the
 * camera for a field-of-view change. The camera triggers do nothing without an active main camera.
 * The hit-stop sets the global time scale and counts down in UpdateTrigger until Reset restores
 * it.
 */
#include "actors/ActorTriggerCamera.h"

#include "actors/CameraFollow.h"
#include "actors/CameraShake.h"
#include "core/ComponentExtensions.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace {

engine::Camera* ActiveMainCamera() {
    auto* camera = engine::Camera::main();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

} // namespace

void ActorTriggerCameraShake::OnEventTriggered(engine::Transform*, engine::Transform*,
                                               const engine::AnimatorStateInfo&) {
    auto* camera = ActiveMainCamera();
    if (!camera) return;
    auto* shake = Kalvora::ComponentExtensions::GetOrAddComponent<CameraShake>(camera);
    shake->Shake(duration, intensity, &damper);
}

void ActorTriggerHalt::OnEventTriggered(engine::Transform*, engine::Transform*,
                                        const engine::AnimatorStateInfo&) {
    if (haltTime <= 0) return;
    // A new event during a hit-stop restarts the countdown instead of adding to it.
    leftTime = haltTime;
    engine::Time::SetTimeScale(slowDown);
}

void ActorTriggerHalt::UpdateTrigger() {
    if (leftTime <= 0) return;
    // Real time is needed here: with slowDown 0 the scaled delta would be 0 and the stop would
    // never end.
    leftTime -= engine::Time::unscaledDeltaTime();
    if (leftTime <= 0) Reset();
}

void ActorTriggerHalt::Reset() {
    // Restores 1, not the scale that was in force before the event.
    engine::Time::SetTimeScale(1);
    leftTime = -1;
}

void ActorTriggerHalt::OnEnabledChanged(bool enabled) {
    if (!enabled && leftTime > 0) Reset();
}

void ActorTriggerCameraFOV::OnEventTriggered(engine::Transform*, engine::Transform*,
                                             const engine::AnimatorStateInfo&) {
    auto* camera = ActiveMainCamera();
    if (!camera) return;
    mainCamera = camera;
    cameraFollow = Kalvora::GameObjectExtensions::FromTransformUp<CameraFollow>(camera->transform());
    fadeTime = 0;
}

engine::Camera* ActorTriggerCameraFOV::MainCamera() const {
    return mainCamera.get();
}

CameraFollow* ActorTriggerCameraFOV::Follow() const {
    return cameraFollow.get();
}
