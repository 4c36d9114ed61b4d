/*
 * Flies effects towards a target that may move, either one projectile on its own transform or a
 * volley of pooled parts, and plays a hit effect on arrival. Each Update measures the flight
 * afresh with FlightStep, advances a straight-line position and puts the curve sway on the
 * transform alone, so the sway does not build up. Play must come first: it records the start
 * point, the scale and layer for the hit effect, and the callbacks. The volley drives its parts
 * from its own Update and completes once none is playing.
 */
#include "actors/Projectile.h"

#include "actors/PooledEffects.h"
#include "core/ComponentExtensions.h"
#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(Kalvora::Projectile, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ProjectileSingle, "Kalvora", Kalvora::Projectile);
KALVORA_TYPE(Kalvora::ProjectileMulitiply, "Kalvora", Kalvora::Projectile);

namespace Kalvora {
namespace {

constexpr float kLengthEpsilon = 1e-6f;

bool IsZero(float v) {
    return engine::Mathf::Approximately(v, 0.0f);
}

} // namespace

// The goal may move, so progress is worked out again from the distances on every call and can
// fall, even below zero. With start (0,0,0), goal (10,0,0) and now (4,0,0), 6 of 10 remain, so
// progress is 0.4 and side is (0,0,1).
FlightStep FlightStep::Measure(const engine::Vector3& goal, const engine::Vector3& start,
                               const engine::Vector3& now) {
    FlightStep s;
    s.toGoal = goal - now;
    const float remaining = s.toGoal.magnitude();
    const float totalLength = (goal - start).magnitude();
    s.dir = s.toGoal.normalized();
    // With start and goal together the division has no meaning: progress is 0 while still on the
    // goal and 1 when away from it.
    s.progress = totalLength < kLengthEpsilon ? (remaining < kLengthEpsilon ? 0.0f : 1.0f)
                                              : 1.0f - remaining / totalLength;
    // dir turned a quarter turn about the vertical, with no height; for a flight straight up or
    // down it is zero, so there is no sideways sway.
    s.side = engine::Vector3(-s.dir.z, 0, s.dir.x);
    return s;
}

engine::Vector3 FlightStep::Offset(const engine::Vector3& at, float xMultiplier,
                                   const engine::AnimationCurve& xCurve, float yMultiplier,
                                   const engine::AnimationCurve& yCurve) const {
    engine::Vector3 p = at;
    if (!IsZero(xMultiplier)) p += side * (xMultiplier * xCurve.Evaluate(progress));
    if (!IsZero(yMultiplier)) p += engine::Vector3::up * (yMultiplier * yCurve.Evaluate(progress));
    return p;
}

EffectControl* Projectile::PlayHitEffect(EffectControl* prefab, const engine::Vector3& position,
                                         const engine::Quaternion* rotation, const engine::Vector3& scale,
                                         int32_t layer) {
    auto* hit = PooledEffects::Spawn(prefab);
    if (!hit) return nullptr;
    auto* t = hit->transform();
    // Without a rotation the instance keeps the one it came with.
    if (rotation)
        t->SetPositionAndRotation(position, *rotation);
    else
        t->SetPosition(position);
    t->SetLocalScale(scale);
    GameObjectExtensions::SetLayerRecursively(hit->gameObject(), layer);
    // Last, so the effect starts already placed, scaled and on its layer.
    PooledEffects::PlayOnce(hit);
    return hit;
}

void ProjectileSingle::Awake() {
    effect = GetComponent<EffectControl>();
}

void ProjectileSingle::Play(const engine::Vector3& scale, engine::Transform* to, int32_t layerIndex,
                            ProjectileCallback onHit, ProjectileCallback onComplete) {
    sourceScale = scale;
    target = to;
    layer = layerIndex;
    hited = std::move(onHit);
    complete = std::move(onComplete);
    // The flight starts wherever the transform stands, so the caller places the projectile before
    // Play.
    startPosition = normalPosition = transform()->position();
    currentSpeed = speed;
    if (auto* own = effect.get()) {
        own->Reset();
        own->Play();
    }
}

void ProjectileSingle::Update() {
    if (!Flying()) return;
    // A target that is gone leaves the last position seen, and the flight goes on to that point.
    if (auto* t = target.get()) targetPosition = t->position();
    const float dt = engine::Time::deltaTime();
    // Speed changes before the step: 10 with acceleration 20 over 0.1 s gives 12, a step of 1.2.
    currentSpeed += acceleration * dt;
    const auto s = FlightStep::Measure(targetPosition, startPosition, normalPosition);
    const auto step = s.dir * (currentSpeed * dt);
    auto* self = transform();
    if (!s.Arrives(step)) {
        normalPosition += step;
        self->SetPosition(s.Offset(normalPosition, moveXMultiplier, moveXCurve, moveYMultiplier, moveYCurve));
        self->LookAt(targetPosition);
        return;
    }
    self->SetPosition(targetPosition);
    const auto rotation = self->rotation();
    PlayHitEffect(hitEffect.get(), targetPosition, hitEffectWithRotation ? &rotation : nullptr, sourceScale,
                  layer);
    // Either callback may free, replay or destroy this projectile: take them out first and
    // check that the same use is still alive before the second.
    engine::Ref<ProjectileSingle> alive(this);
    auto onHit = std::move(hited);
    auto onComplete = std::move(complete);
    // A moved-from std::function is in an unspecified state, so both are emptied explicitly, and
    // before the calls, so that callbacks set by a replay inside onHit survive.
    hited = nullptr;
    complete = nullptr;
    if (onHit) onHit();
    if (onComplete && alive) onComplete();
}

void ProjectileObject::Play(const engine::Vector3& scale, const engine::Vector3& position,
                            int32_t layerIndex) {
    sourceScale = scale;
    layer = layerIndex;
    startPosition = normalPosition = position;
    delayTime = delay;
    playing = true;
    started = false;
    // Drops only the handle from an earlier use; the new effect is spawned once the delay has run
    // out.
    effect = nullptr;
}

void ProjectileObject::Update(const engine::Vector3& targetPosition) {
    if (!playing) return;
    const float dt = engine::Time::deltaTime();
    if (!started) {
        // A delay of 0.25 at 0.1 s a frame goes 0.15, 0.05, -0.05 and ends on the third Update,
        // which also flies the first step.
        delayTime -= dt;
        if (delayTime > 0) return;
        started = true;
        effect = PooledEffects::Spawn(effectPrefab.get());
        if (auto* e = effect.get()) PooledEffects::PlayOnce(e);
    }
    auto* e = effect.get();
    if (!e) {
        // Nothing to fly (unset template, pool failure, or the effect destroyed): arrived, so
        // the volley still completes.
        playing = false;
        return;
    }
    const auto goal = targetPosition + targetOffset;
    const auto s = FlightStep::Measure(goal, startPosition, normalPosition);
    // Speed follows progress and is not accumulated: base 10, multiplier 5 and a curve value of
    // 0.4 give 12.
    const float speed = speedBase + speedMultiplier * speedCurve.Evaluate(s.progress);
    const auto step = s.dir * (speed * dt);
    auto* t = e->transform();
    if (s.Arrives(step)) {
        t->SetPosition(goal);
        e->Stop();
        const auto rotation = t->rotation();
        Projectile::PlayHitEffect(hitEffect.get(), t->position(), &rotation, sourceScale, layer);
        playing = false;
        return;
    }
    normalPosition += step;
    t->SetPosition(s.Offset(normalPosition, moveXMultiplier, moveXCurve, moveYMultiplier, moveYCurve));
    t->LookAt(goal);
}

void ProjectileMulitiply::Play(const engine::Vector3& sourceScale, engine::Transform* to, int32_t layer,
                               ProjectileCallback onHit, ProjectileCallback onComplete) {
    // A volley still under way is left as it is: the new call's onComplete runs at once and its
    // onHit is dropped.
    if (complete) {
        if (onComplete) onComplete();
        return;
    }
    target = to;
    hited = std::move(onHit);
    // An empty callback still marks the volley under way.
    complete = onComplete ? std::move(onComplete) : ProjectileCallback([] {});
    const auto from = transform()->position();
    for (auto& part : projectileObjects)
        part.Play(sourceScale, from, layer);
}

void ProjectileMulitiply::Update() {
    if (!complete) return;
    if (auto* t = target.get()) targetPosition = t->position();
    bool anyPlaying = false;
    // onHit fires once, for the first part found finished; an empty list skips it and completes on
    // the first Update.
    for (size_t i = 0; i < projectileObjects.size(); ++i) {
        auto& part = projectileObjects[i];
        part.Update(targetPosition);
        if (part.Playing()) {
            anyPlaying = true;
        } else if (hited) {
            // The callback may free or destroy this volley.
            engine::Ref<ProjectileMulitiply> alive(this);
            auto onHit = std::move(hited);
            hited = nullptr;
            onHit();
            if (!alive || !complete) return;
        }
    }
    if (anyPlaying) return;
    // Emptied before the call so that onComplete can start the next volley; no member is touched
    // afterwards, as the callback may destroy this object.
    auto onComplete = std::move(complete);
    complete = nullptr;
    onComplete();
}

} // namespace Kalvora
