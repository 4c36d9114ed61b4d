#pragma once
// Projectiles: the visual of a skill flying from the caster to the struck actor, following it,
// playing a hit effect and reporting the hit at arrival. A single projectile flies itself; a
// volley flies several parts, each its own spawned effect after its own delay.
#include <functional>
#include <vector>

#include "actors/EffectControl.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

using ProjectileCallback = std::function<void()>;

// One frame's flight arithmetic, shared by both kinds.
struct FlightStep {
    engine::Vector3 toGoal;
    engine::Vector3 dir;
    engine::Vector3 side;
    float progress = 0;
    // Measured before the move; a way below epsilon while the goal moved gives progress 1.
    static FlightStep Measure(const engine::Vector3& goal, const engine::Vector3& start,
                              const engine::Vector3& now);
    bool Arrives(const engine::Vector3& step) const { return step.sqrMagnitude() >= toGoal.sqrMagnitude(); }
    engine::Vector3 Offset(const engine::Vector3& at, float xMultiplier, const engine::AnimationCurve& xCurve,
                           float yMultiplier, const engine::AnimationCurve& yCurve) const;
};

class Projectile : public engine::Behaviour {
  public:
    virtual void Play(const engine::Vector3& sourceScale, engine::Transform* target, int32_t layer,
                      ProjectileCallback hited, ProjectileCallback complete) = 0;

    // A hit effect from the pool, placed, scaled, layered and played; nothing when the pool
    // gives none. Returns to the pool by its finish.
    static EffectControl* PlayHitEffect(EffectControl* prefab, const engine::Vector3& position,
                                        const engine::Quaternion* rotation, const engine::Vector3& scale,
                                        int32_t layer);
};

class ProjectileSingle : public Projectile {
  public:
    float speed = 5;
    float acceleration = 10;
    engine::AnimationCurve moveXCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    float moveXMultiplier = 0;
    engine::AnimationCurve moveYCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    float moveYMultiplier = 0;
    engine::Ref<EffectControl> hitEffect;
    bool hitEffectWithRotation = true;

    void Play(const engine::Vector3& sourceScale, engine::Transform* target, int32_t layer,
              ProjectileCallback hited, ProjectileCallback complete) override;
    void Awake() override;
    void Update() override;

    float CurrentSpeed() const { return currentSpeed; }
    const engine::Vector3& TargetPosition() const { return targetPosition; }
    bool Flying() const { return hited || complete; }

  private:
    engine::Vector3 sourceScale{1, 1, 1};
    engine::Ref<engine::Transform> target;
    int32_t layer = 0;
    ProjectileCallback hited, complete;
    engine::Vector3 startPosition, normalPosition;
    float currentSpeed = 0;
    engine::Ref<EffectControl> effect;
    engine::Vector3 targetPosition{0, 0, 0};
};

// One part of a volley.
class ProjectileObject {
  public:
    engine::Ref<EffectControl> effectPrefab;
    float delay = 0;
    float speedBase = 5;
    engine::AnimationCurve speedCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    float speedMultiplier = 5;
    engine::AnimationCurve moveXCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    float moveXMultiplier = 1;
    engine::AnimationCurve moveYCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    float moveYMultiplier = 1;
    engine::Vector3 targetOffset{0, 0, 0};
    engine::Ref<EffectControl> hitEffect;

    void Play(const engine::Vector3& sourceScale, const engine::Vector3& position, int32_t layer);
    void Update(const engine::Vector3& targetPosition);
    bool Playing() const { return playing; }
    EffectControl* Effect() const { return effect.get(); }

  private:
    engine::Vector3 sourceScale{1, 1, 1};
    float delayTime = 0;
    int32_t layer = 0;
    engine::Ref<EffectControl> effect;
    engine::Vector3 startPosition, normalPosition;
    bool playing = false;
    bool started = false;
};

class ProjectileMulitiply : public Projectile {
  public:
    std::vector<ProjectileObject> projectileObjects;

    void Play(const engine::Vector3& sourceScale, engine::Transform* target, int32_t layer,
              ProjectileCallback hited, ProjectileCallback complete) override;
    void Update() override;
    bool UnderWay() const { return static_cast<bool>(complete); }

  private:
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetPosition{0, 0, 0};
    ProjectileCallback hited, complete;
};

} // namespace Kalvora
