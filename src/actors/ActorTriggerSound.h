#pragma once
// The sound trigger: plays a sound item at the actor on its animation event. The main role's
// sounds always play; those of every other actor share one class-wide cap (0 at start, which
// silences them) so that a crowd cannot flood the audio.
#include <cstdint>

#include "actors/ActorTriggers.h"
#include "assets/AssetID.h"

namespace Kalvora {

class ActorTriggerSound : public ActorTriggerBase {
  public:
    AssetID audioAsset;

    void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                          const engine::AnimatorStateInfo& stateInfo) override;
    const AssetID& AudioAsset() const { return audioAsset; }
    void SetAudioAsset(AssetID id) { audioAsset = std::move(id); }

    static void SetOtherRoleMaxCount(int32_t maxCount) { maxSoundCount = maxCount; }
    static int32_t OtherRoleMaxCount() { return maxSoundCount; }
    // Other-role trigger sounds playing now.
    static int32_t CurrentSoundCount() { return curSoundCount; }

  private:
    static inline int32_t curSoundCount = 0;
    static inline int32_t maxSoundCount = 0;
};

} // namespace Kalvora
