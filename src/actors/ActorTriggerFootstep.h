#pragma once
// The footstep trigger: on its animation event plays the step sound at the foot, spawns a dust
// effect there and lays a footprint on the walkable ground below it, turned the way the actor
// faces. Step sounds are never counted against the other-role cap.
#include <memory>
#include <string>

#include "actors/ActorTriggers.h"
#include "actors/EffectControl.h"
#include "assets/AssetID.h"
#include "render/Footprint.h"

namespace Kalvora {

class ActorTriggerFootstep : public ActorTriggerBase {
  public:
    engine::Ref<engine::Transform> footNode;
    std::shared_ptr<Footprint> footprint;
    engine::Ref<EffectControl> footsetpDust;
    AssetID audioAsset;

    void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                          const engine::AnimatorStateInfo& stateInfo) override;

    const AssetID& AudioAsset() const { return audioAsset; }
    void SetAudioAsset(AssetID id) { audioAsset = std::move(id); }
    // The foot node's name (empty without one).
    std::string FootNode() const;
    const std::shared_ptr<Footprint>& FootPrint() const { return footprint; }
    EffectControl* FootStepDust() const { return footsetpDust.get(); }
};

} // namespace Kalvora
