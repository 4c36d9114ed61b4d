#pragma once
// The actor's presentation of skill outcomes, driven by the scripts: the projectile of an
// action, the hurt and timed hit effects on the struck actor with a report per hit, the
// be-hurt effect, the trigger-kind switches and the main-role flag. What an action shows is
// template data keyed by action name; everything runs in tasks started by the calls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/AssetID.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/text/NString.h"

class ActorTriggers;

enum class HurtPositionEnum : int32_t { Root = 0, HurtPoint = 1 };
enum class HurtRotationEnum : int32_t { Target = 0, HitDirection = 1 };

class ActorController : public engine::Behaviour {
  public:
    struct ProjectileData {
        engine::NString Action;
        HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
        Kalvora::AssetID Projectile;
        engine::Ref<engine::Transform> FromPosition;
    };
    struct HurtData {
        engine::NString Action;
        Kalvora::AssetID HurtEffect;
        HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
        HurtRotationEnum HurtRotation = HurtRotationEnum::Target;
        int32_t HitCount = 0;
        float HitInterval = 0;
        Kalvora::AssetID HitEffect;
        HurtPositionEnum HitPosition = HurtPositionEnum::Root;
        HurtRotationEnum HitRotation = HurtRotationEnum::Target;
    };
    using Callback = std::function<void()>;
    using ShareCallback = std::function<void(float)>;

    // Template settings.
    std::vector<ProjectileData> projectiles;
    std::vector<HurtData> hurts;
    engine::Ref<engine::Collider> areaCollider;
    Kalvora::AssetID beHurtEffecct;
    engine::Ref<engine::Transform> beHurtPosition;
    bool beHurtAttach = false;

    void Awake() override;

    void PlayProjectile(const engine::NString& action, engine::Transform* root, engine::Transform* hurtPoint,
                        Callback hited);
    void PlayHurtShow(const engine::NString& skillAction, engine::Transform* root,
                      engine::Transform* hurtPoint, Callback perHit);
    void PlayHurt(const engine::NString& skillAction, ShareCallback perHit);
    void PlayBeHurt();

    void EnableEffect(bool enable);
    void EnableHalt(bool enable);
    void EnableCameraShake(bool enable);
    void EnableCameraFOV(bool enable);
    void EnableSceneFade(bool enable);
    void EnableFootsteps(bool enable);
    void StopEffects();
    void Blink() {}

    const std::vector<ProjectileData>& Projectiles() const { return projectiles; }
    const std::vector<HurtData>& Hurts() const { return hurts; }
    engine::Transform* Target() const { return target.get(); }
    void SetTarget(engine::Transform* value);
    bool IsMainRole() const { return isMainRole; }
    void SetIsMainRole(bool value);

    // The lookup rules: the first projectile entry of the action with a template; the first
    // hurt entry of the action whatever its assets.
    const ProjectileData* FindProjectile(const engine::NString& action) const;
    const HurtData* FindHurt(const engine::NString& action) const;

    // The hit weights' draw: a uniform integer in [0, 100); the engine's random by default,
    // null puts it back.
    static void SetWeightSource(std::function<int()> source);
    static int DrawWeight();

  private:
    engine::Ref<ActorTriggers> actorTriggers;
    bool isMainRole = true;
    engine::Ref<engine::Transform> target;
};
