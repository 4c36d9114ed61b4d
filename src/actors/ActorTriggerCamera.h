#pragma once
// Trigger kinds that act on the whole screen: a camera shake, a hit-stop (game time slowed or
// frozen for a moment of real time) and a recorded field-of-view change that nothing applies.
#include "actors/ActorTriggers.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}
class CameraFollow;

class ActorTriggerCameraShake : public ActorTriggerBase {
  public:
    float duration = 0.25f;
    engine::Vector3 intensity{0, 0.25f, 0.25f};
    engine::AnimationCurve damper = engine::AnimationCurve::Linear(0, 1, 1, 0);

    void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                          const engine::AnimatorStateInfo& stateInfo) override;
    float Duration() const { return duration; }
    const engine::Vector3& Intensity() const { return intensity; }
    const engine::AnimationCurve& Damper() const { return damper; }
};

class ActorTriggerHalt : public ActorTriggerBase {
  public:
    float haltTime = 0;
    float slowDown = 0;

    void UpdateTrigger() override;
    void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                          const engine::AnimatorStateInfo& stateInfo) override;
    // Time scale 1, no hit-stop of this trigger running.
    void Reset();
    void HostStopped() override { Reset(); }
    // Switching the trigger off ends its running hit-stop, so the slow-down cannot outlive it.
    void OnEnabledChanged(bool enabled) override;

    float HaltTime() const { return haltTime; }
    float SlowDown() const { return slowDown; }
    float LeftTime() const { return leftTime; }

  private:
    float leftTime = -1;
};

// Records the main camera and its follow camera; no change reaches the camera.
class ActorTriggerCameraFOV : public ActorTriggerBase {
  public:
    float filedOfView = -5;
    float duration = 0.5f;

    void UpdateTrigger() override {}
    void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                          const engine::AnimatorStateInfo& stateInfo) override;
    float FiledOfView() const { return filedOfView; }
    float Duration() const { return duration; }
    engine::Camera* MainCamera() const;
    CameraFollow* Follow() const;

  private:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<CameraFollow> cameraFollow;
    float fadeTime = 0;
};
