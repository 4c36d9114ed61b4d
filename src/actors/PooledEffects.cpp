/*
 * Takes effect instances from the current instance source and hooks the finish event so that
 * playing one once also hands it back.
 */
#include "actors/PooledEffects.h"

#include "assets/InstanceSource.h"

namespace Kalvora::PooledEffects {

void Free(engine::GameObject* instance) {
    if (instance) InstanceSource::Current().Free(instance);
}

void PlayOnce(EffectControl* effect) {
    effect->Reset();
    engine::Ref<engine::GameObject> go(effect->gameObject());
    // Added after the reset, which would clear it, and before Play, so the hook is in place
    // however soon the effect ends.
    effect->FinishEvent().Add(EffectCallback([go] { Free(go.get()); }));
    effect->Play();
}

EffectControl* EffectOf(engine::GameObject* instance) {
    auto* effect = instance->GetComponent<EffectControl>();
    if (!effect) Free(instance);
    return effect;
}

EffectControl* Spawn(EffectControl* prefab) {
    if (!prefab) return nullptr;
    auto* go = InstanceSource::Current().SpawnPrefab(prefab->gameObject());
    return go ? EffectOf(go) : nullptr;
}

} // namespace Kalvora::PooledEffects
