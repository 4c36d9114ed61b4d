/*
 * While time is left on the clock, each frame places the object at its start position plus a newly
 * drawn random offset. Shake records the start position and sets the clock; Update turns the
 * remaining time into a progress, scales the draws by the damper and counts down. The frame that
 * uses up the clock ends on the start position.
 */
#include "actors/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(CameraShake, "", engine::Behaviour);

void CameraShake::DeclareFields(engine::FieldList<CameraShake>&) {}

void CameraShake::Shake(float shakeTime, const engine::Vector3& shakeIntensity,
                        const engine::AnimationCurve* damper) {
    // Must be tested before the clock is written below, or a new shake would look like a running
    // one and keep an outdated start.
    if (!IsShakIng()) startPosition_ = transform()->localPosition();
    shakeTime_ = shakeTime;
    leftShakeTime_ = shakeTime;
    shakeIntensity_ = shakeIntensity;
    if (damper)
        shakeDamper_ = *damper;
    else
        shakeDamper_.reset();
}

void CameraShake::Update() {
    if (leftShakeTime_ <= 0) return;
    engine::IUniformSource& source = source_ ? *source_ : engine::EngineRandomSource::Instance();
    // A 0.5 s shake with 0.2 s left is at progress 0.6. The divisor is above 0 here, since both
    // times are set together.
    const float progress = 1.0f - leftShakeTime_ / shakeTime_;
    const float s = shakeDamper_ ? shakeDamper_->Evaluate(progress) : 1.0f;
    // Drawn in this order: x, y, z, then the pattern.
    const float u = source.Next(), v = source.Next(), w = source.Next(), r = source.Next();
    engine::Vector3 offset((2 * u - 1) * s * shakeIntensity_.x, (2 * v - 1) * s * shakeIntensity_.y,
                           (2 * w - 1) * s * shakeIntensity_.z);
    if (r > 0) {
        // Pattern k (1 to 8) mirrors the offset: k - 1 holds one bit per axis, z lowest.
        const int k = std::clamp(int(std::ceil(8.0f * r)), 1, 8);
        // For r = 0.55, ceil(4.4) gives k = 5 and bits = 4, which mirrors x alone.
        const int bits = k - 1;
        if (bits & 4) offset.x = -offset.x;
        if (bits & 2) offset.y = -offset.y;
        if (bits & 1) offset.z = -offset.z;
        transform()->SetLocalPosition(startPosition_ + offset);
    }
    leftShakeTime_ -= engine::Time::deltaTime();
    if (leftShakeTime_ <= 0) transform()->SetLocalPosition(startPosition_);
}
