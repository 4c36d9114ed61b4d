#pragma once
// The voices an item turns into: the fade source that drives one pooled audio source, the
// voice of one sub-item, the voice that plays all sub-items of a looping sequence on one
// source, and the shared null voice. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioItem.h"
#include "audio/AudioVoice.h"
#include "engine/scene/Object.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

class AudioSourcePool;

// Delay, fade-in and fade-out of one source, in real time. "None runs" is -1: a fade that
// starts at real time 0 runs like any other.
class AudioFadeSource {
  public:
    AudioFadeSource(engine::AudioSource* source, float delay, float fadeInTime, float fadeOutTime);

    engine::AudioSource* source() const { return source_.get(); }
    float Delay() const { return delay_; }
    float FadeInTime() const { return fadeInTime_; }
    float FadeOutTime() const { return fadeOutTime_; }
    float fadeInStart() const { return fadeInStart_; }
    float fadeOutStart() const { return fadeOutStart_; }
    float targetVolume() const { return targetVolume_; }

    bool IsPlaying() const;
    float Time() const;
    float Length() const;
    bool IsFadingOut() const { return fadeOutStart_ >= 0; }

    void Play();
    void Stop();
    void Update();

    // A sequence voice refills its fade source for each sub-item on the given source.
    void Refill(engine::AudioSource* source, float delay, float fadeInTime, float fadeOutTime);
    // Lets go of the source (retirement).
    void Release() { source_ = nullptr; }

  private:
    void LetGo();
    engine::Ref<engine::AudioSource> source_;
    float delay_ = 0, fadeInTime_ = 0, fadeOutTime_ = 0;
    float fadeInStart_ = -1, fadeOutStart_ = -1;
    float targetVolume_ = 0;
};

// The fields and operations both real voices share.
class AudioVoiceBase : public IAudioController, public std::enable_shared_from_this<AudioVoiceBase> {
  public:
    std::string ToString() const;
    float LeftTime() const override;
    void SetPosition(const engine::Vector3& world) override;
    void SetTransform(engine::Transform* trans) override;
    void FinshAudio() override;
    std::shared_ptr<engine::CustomYieldInstruction> WaitFinish() override;

    const std::shared_ptr<AudioItem>& item() const { return item_; }
    engine::AudioSource* source() const { return source_.get(); }
    const AudioFadeSource& fadeSource() const { return fadeSource_; }
    // The group this voice joined (AudioItem.CreateVoice), left at retirement.
    void JoinedGroup(std::shared_ptr<AudioGroup> group) { group_ = std::move(group); }

  protected:
    AudioVoiceBase(std::shared_ptr<AudioItem> item, AudioSourcePool* pool, engine::AudioSource* source,
                   float delay, float fadeIn, float fadeOut);
    void Follow();

    // The voice keeps its item readable while it lives, even once the asset is unloaded.
    std::shared_ptr<AudioItem> item_;
    AudioSourcePool* pool_;
    engine::Ref<engine::AudioSource> source_;
    AudioFadeSource fadeSource_;
    engine::Ref<engine::Transform> followTarget_;
    std::shared_ptr<AudioGroup> group_;
    bool retired_ = false;
};

class AudioSubItemController final : public AudioVoiceBase {
  public:
    // Takes a source named after the item from the pool and sets it up for the sub-item.
    static std::shared_ptr<AudioSubItemController>
    Create(std::shared_ptr<AudioItem> item, AudioSourcePool* pool, const AudioSubItem& subItem, bool loop);

    void Play() override;
    void Update() override;
    bool IsPlaying() const override;
    void Stop() override;

  private:
    using AudioVoiceBase::AudioVoiceBase;
};

class AudioSequenceController final : public AudioVoiceBase {
  public:
    static std::shared_ptr<AudioSequenceController> Create(std::shared_ptr<AudioItem> item,
                                                           AudioSourcePool* pool);

    void Play() override;
    void Update() override;
    bool IsPlaying() const override;
    void Stop() override;
    float LeftTime() const override;

    int32_t current() const { return current_; }
    bool stopped() const { return stopped_; }

  private:
    using AudioVoiceBase::AudioVoiceBase;
    void StartCurrent();
    bool stopped_ = false;
    int32_t current_ = 0;
};

// The silent voice: one shared instance, never destroyed; it owns nothing.
class NullAudioController final : public IAudioController {
  public:
    static const std::shared_ptr<NullAudioController>& Instance();

    bool IsPlaying() const override { return false; }
    std::shared_ptr<engine::CustomYieldInstruction> WaitFinish() override { return nullptr; }
    void Stop() override {}
    float LeftTime() const override { return 0; }
    void SetPosition(const engine::Vector3&) override {}
    void SetTransform(engine::Transform*) override {}
    void Play() override {}
    void Update() override {}
    void FinshAudio() override {}
};

} // namespace Kalvora
