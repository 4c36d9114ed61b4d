#pragma once
// Scene components that attach a sound without scripts: each names one sound item by
// address; enabled, it loads the item through the scriptable pool, plays it through the audio
// manager, waits for the end and gives the item back; disabled, it stops the sound and gives
// the item back.
// - AmbianceAudio plays at the world origin.
// - AreaAudio plays on its child "Audio Source", moved every frame to the point of its own
//   colliders' world boxes nearest to the scene's listener.
// A component disabled while its item loads gives that load's reference back when the load
// completes. Main thread only.
#include <memory>
#include <vector>

#include "assets/AssetID.h"
#include "audio/AudioVoice.h"
#include "core/LogSystem.h"
#include "engine/data/Field.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"

#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

class AudioItem;

// What both components share: the fields and the enable, load and disable steps.
class SceneAudioBase : public engine::Behaviour {
  public:
    AssetID audioAsset;

    const std::shared_ptr<AudioItem>& item() const { return item_; }
    const std::shared_ptr<IAudioPlayer>& player() const { return player_; }
    bool loading() const { return loading_; }

  protected:
    explicit SceneAudioBase(const LoggerPtr& logger) : logger_(logger) {}
    void OnEnable() override;
    void OnDisable() override;
    // Called once the item has loaded, before it plays; gives the voice.
    virtual std::shared_ptr<IAudioPlayer> PlayLoaded(AudioItem* item) = 0;

    template <class T> static void DeclareSceneFields(engine::FieldList<T>& f);

  private:
    engine::Routine LoadAndPlay();
    const LoggerPtr& logger_;
    std::shared_ptr<AudioItem> item_;
    std::shared_ptr<IAudioPlayer> player_;
    bool loading_ = false;
};

class AmbianceAudio final : public SceneAudioBase {
  public:
    AmbianceAudio();
    static void DeclareFields(engine::FieldList<AmbianceAudio>& f);

  protected:
    std::shared_ptr<IAudioPlayer> PlayLoaded(AudioItem* item) override;
};

class AreaAudio final : public SceneAudioBase {
  public:
    AreaAudio();
    engine::Transform* sourceAnchor() const { return sourceAnchor_.get(); }
    static void DeclareFields(engine::FieldList<AreaAudio>& f);

  protected:
    std::shared_ptr<IAudioPlayer> PlayLoaded(AudioItem* item) override;
    void Update() override;

  private:
    engine::Ref<engine::Transform> sourceAnchor_;
    engine::Ref<engine::AudioListener> listener_;
    std::vector<engine::Ref<engine::Collider>> colliders_;
};

} // namespace Kalvora
