#pragma once
// The one entry point through which the system plays sounds: a persistent component
// singleton that owns the pool of audio sources, keeps every voice it started, updates them
// once per frame and retires those that stopped. Its operations are static.
//
// Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetID.h"
#include "audio/AudioSourcePool.h"
#include "audio/AudioVoice.h"
#include "core/ComponentSingleton.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace Kalvora {

class AudioItem;

class AudioManager final : public ComponentSingleton<AudioManager> {
  public:
    // A voice of the item at the world origin, at a position, or following a transform.
    // Never missing: without an instance or an item (after a failed assertion), or when the
    // item's rules refuse, the null voice.
    static std::shared_ptr<IAudioPlayer> Play(AudioItem* item);
    static std::shared_ptr<IAudioPlayer> Play(AudioItem* item, const engine::Vector3& position);
    static std::shared_ptr<IAudioPlayer> Play(AudioItem* item, engine::Transform* trans);

    static void PlayAndForget(AudioItem* item);
    static void PlayAndForget(AudioItem* item, const engine::Vector3& position);
    static void PlayAndForget(AudioItem* item, engine::Transform* trans);
    // By address: loads the item through the scriptable pool in a task on the manager,
    // plays it once and gives it back; a failed load logs "PlayAndForget {0} failed: {1}".
    static void PlayAndForget(const AssetID& assetID);
    static void PlayAndForget(const AssetID& assetID, const engine::Vector3& position);
    static void PlayAndForget(const AssetID& assetID, engine::Transform* trans);
    static void PlayAndForget(const std::string& bundle, const std::string& asset);
    static void PlayAndForget(const std::string& bundle, const std::string& asset,
                              const engine::Vector3& position);
    static void PlayAndForget(const std::string& bundle, const std::string& asset, engine::Transform* trans);

    // With an instance: Stop on every voice, in start order. Voices leave the list at the
    // following updates once they no longer play (at once for voices without a fade-out,
    // after their fade otherwise). Without an instance: nothing, and none is created.
    static void StopAll();

    // Appends a started voice to the instance's list (the play operations' last step).
    // Without an instance: nothing.
    static void AddVoice(std::shared_ptr<IAudioController> voice);
    // The voices of the instance (0 without one).
    static std::size_t VoiceCount();
    // The instance's source pool (null without an instance; none is created).
    static AudioSourcePool* SourcePool();

  protected:
    void Awake() override;
    // Walks the voices in order: a playing voice is updated, any other is retired
    // (FinshAudio) and dropped. Voices added during the walk wait for the next frame.
    void Update() override;
    // Stops every voice (without retiring them), then clears the singleton.
    void OnDestroy() override;

  private:
    struct Target;
    static std::shared_ptr<IAudioPlayer> PlayAt(AudioItem* item, const Target& target);
    static void LoadAndPlayLater(const AssetID& assetID, const Target& target);
    void StopVoices();
    std::unique_ptr<AudioSourcePool> sourcePool_;
    std::vector<std::shared_ptr<IAudioController>> voices_;
};

} // namespace Kalvora
