/*
 * Plays a footstep's sound, dust and footprint when the animation event fires. The sound needs no
 * foot node, while dust and print do; dust comes from a pool and is played once, and prints go to
 * the shared FootprintManager.
 */
#include "actors/ActorTriggerFootstep.h"

#include "actors/PooledEffects.h"
#include "audio/AudioManager.h"
#include "core/ComponentExtensions.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "render/GameLayers.h"

namespace Kalvora {
namespace {

void PlayDust(EffectControl* prefab, engine::Transform* foot, int32_t layer) {
    // A pool that gives no instance: no dust this step.
    auto* dust = PooledEffects::Spawn(prefab);
    if (!dust) return;
    GameObjectExtensions::SetLayerRecursively(dust->gameObject(), layer);
    auto* t = dust->transform();
    t->SetPositionAndRotation(foot->position(), foot->rotation());
    // Uses the foot's world scale, so that scaling anywhere up the actor's hierarchy counts too.
    t->SetLocalScale(foot->lossyScale());
    PooledEffects::PlayOnce(dust);
}

} // namespace

std::string ActorTriggerFootstep::FootNode() const {
    auto* foot = footNode.get();
    return foot ? foot->gameObject()->name() : std::string();
}

void ActorTriggerFootstep::OnEventTriggered(engine::Transform* source, engine::Transform*,
                                            const engine::AnimatorStateInfo&) {
    auto* foot = footNode.get();
    // Comes before the null check, so a trigger without a foot node is still heard, at the actor.
    if (!audioAsset.IsEmpty()) AudioManager::PlayAndForget(audioAsset, foot ? foot : source);
    if (!foot || !source) return;
    if (auto* prefab = footsetpDust.get()) PlayDust(prefab, foot, source->gameObject()->layer());
    if (!footprint) return;
    engine::RaycastHit hit;
    // Only walkable layers can take a print, at any distance below the foot. The print is aligned
    // to the actor's axes, since the foot itself may be tilted by the animation.
    if (engine::Physics::Raycast(engine::Ray(foot->position(), engine::Vector3::down), hit,
                                 engine::Physics::kInfinity, engine::LayerBit(GameLayers::Walkable())))
        FootprintManager::Instance().AddFootprint(hit.point, source->forward(), source->right(),
                                                  footprint.get());
}

} // namespace Kalvora
