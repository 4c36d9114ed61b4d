/*
 * Turns skill actions into projectiles, effects and hit reports. The Play calls that take an
 * action look it up in the template lists, report at once when no entry fits, and otherwise start
 * coroutines with copies of the entry's data. Those coroutines hold engine::Ref handles and test
 * them after a spawn has been waited for, because the controller and the transforms may be
 * destroyed meanwhile. Instances come from InstanceSource, and ones that can no longer be shown
 * are given back. The switches only forward to the ActorTriggers host found in Awake.
 */
#include "actors/ActorController.h"

#include <utility>

#include "actors/ActorTriggers.h"
#include "actors/EffectControl.h"
#include "actors/PooledEffects.h"
#include "actors/Projectile.h"
#include "assets/InstanceSource.h"
#include "core/ComponentExtensions.h"
#include "core/Scheduler.h"
#include "engine/data/Type.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"
#include "render/GameLayers.h"

KALVORA_TYPE(ActorController, "", engine::Behaviour);

using Kalvora::EffectControl;
using Kalvora::InstanceSource;

namespace {

// Shared by all controllers. While it is empty, DrawWeight uses the engine's random.
std::function<int()> weightSource;

using TransformRef = engine::Ref<engine::Transform>;
using ControllerRef = engine::Ref<ActorController>;

using Kalvora::PooledEffects::EffectOf;
using Kalvora::PooledEffects::Free;
using Kalvora::PooledEffects::PlayOnce;

engine::Transform* Chosen(HurtPositionEnum position, engine::Transform* root, engine::Transform* hurtPoint) {
    return position == HurtPositionEnum::HurtPoint ? hurtPoint : root;
}

// Target copies the chosen transform's rotation. HitDirection looks from `from` towards the chosen
// point with the height removed, so the effect stays level: from (0,0,0) to (3,2,4) it faces along
// (3,0,4).
void Place(EffectControl* effect, engine::Transform* chosen, HurtRotationEnum rotation,
           const engine::Vector3& from) {
    const auto at = chosen->position();
    engine::Quaternion turn;
    if (rotation == HurtRotationEnum::Target) {
        turn = chosen->rotation();
    } else {
        auto v = at - from;
        v.y = 0;
        turn = engine::Quaternion::LookRotation(v);
    }
    effect->transform()->SetPositionAndRotation(at, turn);
}

void Call(const ActorController::Callback& fn) {
    if (fn) fn();
}

// Takes the place of a projectile's flight while effects are switched off. A controller destroyed
// during the wait means no report.
engine::Routine AfterHalfASecond(ControllerRef self, ActorController::Callback hited) {
    co_await engine::WaitForSeconds{0.5f};
    if (self) Call(hited);
}

// `start` is fixed when the call is made, while scale, layer and hurt point are read after the
// spawn, so they are those of the moment of launch. A failed spawn or an instance without a
// Projectile still reports `hited`, so the caller isn't left waiting; only a destroyed controller
// ends without a report.
engine::Routine LaunchProjectile(ControllerRef self, Kalvora::AssetID asset, engine::Vector3 start,
                                 TransformRef hurtPoint, ActorController::Callback hited) {
    auto spawn = InstanceSource::Current().Spawn(asset, false);
    co_await spawn;
    auto* me = self.get();
    if (!me) {
        // Nothing is called; the instance (if any) goes back rather than idle in the scene.
        Free(spawn->Instance());
        co_return;
    }
    if (auto error = spawn->Error(); !engine::IsNullOrEmpty(error)) {
        engine::Console::LogError(*error);
        Call(hited);
        co_return;
    }
    auto* instance = spawn->Instance();
    auto* projectile = instance ? instance->GetComponent<Kalvora::Projectile>() : nullptr;
    if (!projectile) {
        engine::Console::LogError("The projectile " + asset.ToString() + " has no Projectile component.");
        Free(instance);
        Call(hited);
        co_return;
    }
    const auto scale = me->transform()->lossyScale();
    const int layer = me->gameObject()->layer();
    instance->transform()->SetPosition(start);
    instance->transform()->SetLocalScale(scale);
    Kalvora::GameObjectExtensions::SetLayerRecursively(instance, layer);
    // The release callback holds a handle, not the raw pointer, because the instance may be
    // destroyed before the projectile is done with it.
    engine::Ref<engine::GameObject> go(instance);
    projectile->Play(
        scale, hurtPoint.get(), layer, [hited] { Call(hited); }, [go] { Free(go.get()); });
}

// The spawned instance's effect, ready to place; null, with the instance given back, when the
// controller or a needed transform is gone or the instance has no effect.
EffectControl* TakeEffect(Kalvora::InstanceSpawn& spawn, bool alive, bool placeable) {
    auto* instance = spawn.Instance();
    if (!instance) return nullptr;
    if (!alive || !placeable) {
        Free(instance);
        return nullptr;
    }
    return EffectOf(instance);
}

void Show(EffectControl* effect, engine::Transform* chosen, HurtRotationEnum rotation,
          const engine::Vector3& from) {
    Place(effect, chosen, rotation, from);
    PlayOnce(effect);
}

// `data` is taken by value: the coroutine frame keeps its own copy, which stays valid if `hurts`
// changes during the wait. Making it a reference would break that.
engine::Routine HurtEffect(ControllerRef self, ActorController::HurtData data, TransformRef root,
                           TransformRef hurtPoint) {
    auto spawn = InstanceSource::Current().Spawn(data.HurtEffect, false);
    co_await spawn;
    auto* chosen = Chosen(data.HurtPosition, root.get(), hurtPoint.get());
    auto* effect = TakeEffect(*spawn, static_cast<bool>(self), chosen != nullptr);
    if (effect) Show(effect, chosen, data.HurtRotation, self->transform()->position());
}

// Hits run one after another: three hits at an interval of 0.2 without a hit effect report about
// 0, 0.2 and 0.4 s after the start. With a hit effect each report also waits for its spawn, which
// lengthens the spacing.
engine::Routine HitSequence(ControllerRef self, ActorController::HurtData data, TransformRef root,
                            TransformRef hurtPoint, ActorController::Callback perHit) {
    for (int32_t i = 0; i < data.HitCount; ++i) {
        if (!data.HitEffect.IsEmpty()) {
            auto spawn = InstanceSource::Current().Spawn(data.HitEffect, false);
            co_await spawn;
            // Both transforms must still exist here, even though HitPosition selects just one of
            // them.
            auto* effect = TakeEffect(*spawn, static_cast<bool>(self), root && hurtPoint);
            if (!effect) co_return;
            Show(effect, Chosen(data.HitPosition, root.get(), hurtPoint.get()), data.HitRotation,
                 self->transform()->position());
        }
        perHit();
        co_await engine::WaitForSeconds{data.HitInterval};
    }
}

engine::Routine HitShares(ControllerRef self, int32_t count, float interval,
                          ActorController::ShareCallback perHit) {
    // All weights are drawn before the first report because each part is a weight divided by the
    // total of them all.
    std::vector<int> weights(static_cast<size_t>(count));
    int total = 0;
    for (auto& w : weights)
        total += (w = ActorController::DrawWeight());
    const float p = 0.5f / static_cast<float>(count);
    for (int w : weights) {
        // All weights 0: equal weights, so each share still lies between p and 2p.
        const float part =
            total == 0 ? 1.0f / static_cast<float>(count) : static_cast<float>(w) / static_cast<float>(total);
        perHit(p + p * part);
        co_await engine::WaitForSeconds{interval};
        // Checked after the wait, so the first share is reported in any case and a destroyed
        // controller stops the ones after it.
        if (!self) co_return;
    }
}

engine::Routine BeHurt(ControllerRef self, Kalvora::AssetID asset, TransformRef point, bool attach) {
    auto spawn = InstanceSource::Current().Spawn(asset, false);
    co_await spawn;
    auto* instance = spawn->Instance();
    if (!instance) co_return;
    auto* effect = EffectOf(instance);
    if (!effect) co_return;
    auto* at = point.get();
    if (!at || !self) {
        Free(instance);
        co_return;
    }
    // Attached, the effect becomes a child and follows the point; otherwise it takes the point's
    // world pose once and stays there.
    if (attach)
        effect->transform()->SetParent(at, false);
    else
        effect->transform()->SetPositionAndRotation(at->position(), at->rotation());
    PlayOnce(effect);
}

// Hands its argument back so that a caller can warn and return in one statement.
bool NullWarned(bool missing, const char* call) {
    if (missing) engine::Console::LogWarning(std::string(call) + ": perHit is null.");
    return missing;
}

} // namespace

void ActorController::Awake() {
    actorTriggers = GetComponent<ActorTriggers>();
}

// The result points into `projectiles` and is stale once that list changes, so copy what a
// coroutine needs, as PlayProjectile does.
const ActorController::ProjectileData* ActorController::FindProjectile(const engine::NString& action) const {
    for (const auto& p : projectiles)
        if (p.Action == action && !p.Projectile.IsEmpty()) return &p;
    return nullptr;
}

const ActorController::HurtData* ActorController::FindHurt(const engine::NString& action) const {
    for (const auto& h : hurts)
        if (h.Action == action) return &h;
    return nullptr;
}

// The second parameter is unused. Without a usable entry `hited` is called before this returns, so
// callers must be ready for a callback from inside the call.
void ActorController::PlayProjectile(const engine::NString& action, engine::Transform*,
                                     engine::Transform* hurtPoint, Callback hited) {
    const auto* entry = FindProjectile(action);
    if (!entry) {
        Call(hited);
        return;
    }
    // Without a trigger host effects count as enabled.
    if (auto* host = actorTriggers.get(); host && !host->EnableEffect()) {
        Kalvora::Scheduler::RunCoroutine(AfterHalfASecond(this, std::move(hited)));
        return;
    }
    auto* from = entry->FromPosition.get();
    const auto start = (from ? from : transform())->position();
    Kalvora::Scheduler::RunCoroutine(
        LaunchProjectile(this, entry->Projectile, start, hurtPoint, std::move(hited)));
}

// The hurt effect runs in its own coroutine and doesn't delay the hits. No entry, or a HitCount
// below 1, gives exactly one report, made before this returns; in the second case the hurt effect
// still plays.
void ActorController::PlayHurtShow(const engine::NString& skillAction, engine::Transform* root,
                                   engine::Transform* hurtPoint, Callback perHit) {
    if (NullWarned(!perHit, "PlayHurtShow")) return;
    const auto* entry = FindHurt(skillAction);
    if (!entry) {
        perHit();
        return;
    }
    if (!entry->HurtEffect.IsEmpty())
        Kalvora::Scheduler::RunCoroutine(HurtEffect(this, *entry, root, hurtPoint));
    if (entry->HitCount < 1) {
        perHit();
        return;
    }
    Kalvora::Scheduler::RunCoroutine(HitSequence(this, *entry, root, hurtPoint, std::move(perHit)));
}

// Without timed hits the whole outcome is one share of 1, reported before this returns.
void ActorController::PlayHurt(const engine::NString& skillAction, ShareCallback perHit) {
    if (NullWarned(!perHit, "PlayHurt")) return;
    const auto* entry = FindHurt(skillAction);
    if (!entry || entry->HitCount < 1) {
        perHit(1.0f);
        return;
    }
    Kalvora::Scheduler::RunCoroutine(HitShares(this, entry->HitCount, entry->HitInterval, std::move(perHit)));
}

void ActorController::PlayBeHurt() {
    if (beHurtEffecct.IsEmpty()) return;
    auto* point = beHurtPosition.get();
    StartCoroutine(BeHurt(this, beHurtEffecct, point ? point : transform(), beHurtAttach));
}

// Each use defines one forwarding method: EnableHalt(true) calls SetEnableHalt(true) on the host.
// Without a host the call does nothing, and the value isn't remembered for later.
#define KALVORA_HOST_SWITCH(Name)                                                                            \
    void ActorController::Name(bool enable) {                                                                \
        if (auto* host = actorTriggers.get()) host->Set##Name(enable);                                       \
    }
KALVORA_HOST_SWITCH(EnableEffect)
KALVORA_HOST_SWITCH(EnableHalt)
KALVORA_HOST_SWITCH(EnableCameraShake)
KALVORA_HOST_SWITCH(EnableCameraFOV)
KALVORA_HOST_SWITCH(EnableSceneFade)
KALVORA_HOST_SWITCH(EnableFootsteps)
#undef KALVORA_HOST_SWITCH

void ActorController::StopEffects() {
    if (auto* host = actorTriggers.get()) host->StopEffects();
}

// Looks the host up afresh instead of using the cached handle, so it also works before Awake has
// run.
void ActorController::SetTarget(engine::Transform* value) {
    target = value;
    if (auto* host = GetComponent<ActorTriggers>()) host->SetTarget(value);
}

// Only a change of the flag touches the collider's layer. The flag starts as true, so the first
// call that has an effect is one with false, which moves the collider to layer 0.
void ActorController::SetIsMainRole(bool value) {
    if (value == isMainRole) return;
    isMainRole = value;
    if (auto* collider = areaCollider.get())
        collider->gameObject()->SetLayer(value ? GameLayers::MainRole() : 0);
}

void ActorController::SetWeightSource(std::function<int()> source) {
    weightSource = std::move(source);
}

int ActorController::DrawWeight() {
    return weightSource ? weightSource() : engine::Random::Range(0, 100);
}
