#pragma once
// Shakes its object (the main camera) around the local position it had when the shake began,
// with a strength that follows a damper curve over the shake's progress. A shake started while
// another runs restarts the clock and takes the new intensity and curve, but keeps the first
// start, so the camera always returns to where it was before any shake. Runs on scaled time.
// The draws come from an injectable uniform source (the engine's Random by default).
#include <optional>

#include "engine/data/Field.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/UniformSource.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

class CameraShake : public engine::Behaviour {
  public:
    // A missing damper (null) counts as a constant 1. A shakeTime of 0 or less leaves the
    // component idle.
    void Shake(float shakeTime, const engine::Vector3& shakeIntensity, const engine::AnimationCurve* damper);
    bool IsShakIng() const { return leftShakeTime_ > 0; }

    // Null restores the engine's Random. The source must outlive its use here.
    void SetUniformSource(engine::IUniformSource* source) { source_ = source; }

    const engine::Vector3& startPosition() const { return startPosition_; }
    float leftShakeTime() const { return leftShakeTime_; }

    void Update() override;
    static void DeclareFields(engine::FieldList<CameraShake>& f);

  private:
    engine::Vector3 startPosition_;
    float shakeTime_ = 0;
    float leftShakeTime_ = -1;
    engine::Vector3 shakeIntensity_;
    std::optional<engine::AnimationCurve> shakeDamper_;
    engine::IUniformSource* source_ = nullptr;
};
