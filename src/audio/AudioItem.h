#pragma once
// Sound items and groups: data assets that describe a sound (alternative clips, a play mode,
// limits) and a limit shared by several items. CreateVoice turns an item into a voice
// (AudioVoices.h) that the audio manager keeps. All times are real time in seconds since
// start-up. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioVoice.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/data/Field.h"

namespace engine {
class AudioSource;
}

namespace Kalvora {

class AudioSourcePool;
class AudioGroup;

// One alternative clip of an item, copied by value wherever it goes.
struct AudioSubItem {
    std::shared_ptr<engine::AudioClip> audioClip;
    std::shared_ptr<engine::AudioMixerGroup> outputAudioMixerGroup;
    float weight = 0;
    float volume = 1;
    float randomVolume = 0;
    float pitch = 1;
    float randomPitch = 0;
    float delay = 0;
    float randomDelay = 0;
    float startAt = 0;
    float randomStartAt = 0;
    float fadeInTime = 0;
    float fadeOutTime = 0;

    const std::shared_ptr<engine::AudioClip>& Clip() const { return audioClip; }
    const std::shared_ptr<engine::AudioMixerGroup>& MixerGroup() const { return outputAudioMixerGroup; }
    float Weight() const { return weight; }
    // base + spread × r, r drawn afresh from -1 to 1 at each call.
    float GetVolume() const;
    float GetPitch() const;
    float GetDelay() const;
    float GetStartAt() const;
    float GetFadeInTime() const { return fadeInTime; }
    float GetFadeOutTime() const { return fadeOutTime; }
    void Reset() { *this = AudioSubItem(); }

    static void DeclareFields(engine::FieldList<AudioSubItem>& f);
};

enum class AudioEliminationMode : int32_t { SkipCurrentAudio = 0, StopByLeftTime = 1 };
std::vector<std::pair<const char*, int32_t>> KalvoraEnumNames(AudioEliminationMode);

// A limit shared by several items: an interval between admitted plays and a count of live
// voices, with an optional rule that stops the voice with the least time left.
class AudioGroup : public engine::ScriptableObject {
  public:
    AudioEliminationMode eliminationMode = AudioEliminationMode::SkipCurrentAudio;
    float interval = 0;
    int32_t maxCount = 0;

    bool CanPlay() const;
    bool TryAdmit();
    void AddVoice(const std::shared_ptr<IAudioController>& voice);
    void RemoveVoice(const IAudioController* voice);

    float lastPlayTime() const { return lastPlayTime_; }
    int32_t playingCount() const { return playingCount_; }
    // The live voices kept for elimination, in the order they joined.
    size_t voiceCount() const { return voices_.size(); }

    static void DeclareFields(engine::FieldList<AudioGroup>& f);

  private:
    bool KeepsVoices() const { return eliminationMode != AudioEliminationMode::SkipCurrentAudio; }
    // Insertion order, so the victim search is reproducible; weak, so a voice dropped without
    // retirement leaves no dangling entry.
    std::vector<std::pair<const IAudioController*, std::weak_ptr<IAudioController>>> voices_;
    float lastPlayTime_ = 0;
    int32_t playingCount_ = 0;
};

class AudioItem final : public engine::ScriptableObject {
  public:
    enum class AudioPlayMode : int32_t {
        SequencePick = 0,
        ShufflePick = 1,
        RandomPick = 2,
        SequenceLoop = 3,
        ShuffleLoop = 4
    };

    AudioPlayMode playMode = AudioPlayMode::SequencePick;
    std::vector<AudioSubItem> subItems;
    std::shared_ptr<engine::AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1;
    float delay = 0;
    float spatialBlend = 0;
    float interval = 0;
    int32_t maxCount = 0;
    std::shared_ptr<AudioGroup> audioGroup;
    // The shuffled copy ShufflePick walks; rebuilt when missing or of the wrong length.
    std::vector<AudioSubItem> sequence;

    float Delay() const { return delay; }

    // Admission, then the play mode: a new voice not yet started, or the null voice.
    std::shared_ptr<IAudioController> CreateVoice(AudioSourcePool* pool);
    // A real voice's retirement: the count back and the group's RemoveVoice.
    void ReleaseVoice(const IAudioController* voice);
    // Prepares a pooled source for one sub-item (placement, clip, mixer group, volume,
    // pitch, start position, spatial blend).
    void SetupSource(engine::AudioSource* source, const AudioSubItem& subItem) const;
    // The editor's reset: the run-time state to zero.
    void Reset();

    int32_t pickIndex() const { return pickIndex_; }
    float lastPlayTime() const { return lastPlayTime_; }
    int32_t playingCount() const { return playingCount_; }

    std::string ToString() const override { return name(); }
    static void DeclareFields(engine::FieldList<AudioItem>& f);

  private:
    std::shared_ptr<IAudioController> CreateSubItemVoice(AudioSourcePool* pool, const AudioSubItem& subItem,
                                                         bool loop);
    std::shared_ptr<IAudioController> Create(AudioSourcePool* pool);
    int32_t pickIndex_ = 0;
    float lastPlayTime_ = 0;
    int32_t playingCount_ = 0;
};

std::vector<std::pair<const char*, int32_t>> KalvoraEnumNames(AudioItem::AudioPlayMode);

// Real time since start-up, the clock of every sound timing.
float AudioNow();

} // namespace Kalvora
