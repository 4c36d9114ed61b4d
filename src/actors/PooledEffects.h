#pragma once
// Effects taken from the instance source by their owners (hit effects, volley parts, hurt
// effects, footstep dust): each instance goes back to the source when its effect finishes.
#include "actors/EffectControl.h"
#include "engine/scene/GameObject.h"

namespace Kalvora::PooledEffects {

// Gives the instance back (nothing for a null one).
void Free(engine::GameObject* instance);
// Plays the placed effect from its start once; its instance goes back when it finishes (the
// reset clears the finish callbacks of an earlier use, so a reused instance carries only this).
void PlayOnce(EffectControl* effect);
// The instance's effect; null, with the instance given back, when it has none.
EffectControl* EffectOf(engine::GameObject* instance);
// An instance of a loaded template with no parent; null when the template is unset or the
// source gives no instance.
EffectControl* Spawn(EffectControl* prefab);

} // namespace Kalvora::PooledEffects
