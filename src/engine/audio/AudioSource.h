#pragma once
// The scene's sound emitter as a recording stand-in: nothing is mixed or heard, everything
// that would sound is recorded (starts, stops, clip ends and the volume of each frame).
//
// The playback position (clip seconds) advances once per frame in the input phase by the
// real-time frame delta times the pitch, also at time scale 0 (docs/frame-order.md). A delay
// given to PlayDelayed is real time that passes before the position moves; the source counts
// as playing through it. At the clip's length a looping source wraps; any other ends.
// Stopped, clipless, inactive, disabled or destroyed: not playing. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

// What the recorder keeps per source: events, and the volume of each frame while playing.
// Both are bounded rings (the oldest entries go first).
struct AudioSourceEvent {
    enum class Kind { Start, Stop, ClipEnd };
    Kind kind = Kind::Start;
    int frame = 0;
    double realTime = 0;
    std::string clip;
    std::string mixerGroup;
    float volume = 0, pitch = 0, position = 0, delay = 0;
    bool loop = false;
    Vector3 worldPosition;
};

class AudioSourceRecorder {
  public:
    static constexpr size_t kEventCapacity = 64;
    static constexpr size_t kVolumeCapacity = 512;

    // Oldest first.
    std::vector<AudioSourceEvent> Events() const;
    std::vector<float> Volumes() const;
    // Every event and volume ever recorded, dropped ones included.
    size_t eventCount() const { return eventCount_; }
    size_t volumeCount() const { return volumeCount_; }
    // Starts recorded (a fast count for tests and reports).
    int starts() const { return starts_; }
    void Clear();
    // One line per event, for reports.
    std::string Dump() const;

    void AddEvent(AudioSourceEvent event);
    void AddVolume(float volume);

  private:
    std::vector<AudioSourceEvent> events_;
    std::vector<float> volumes_;
    size_t eventCount_ = 0, volumeCount_ = 0;
    int starts_ = 0;
};

class AudioSource : public Behaviour {
  public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return mixerGroup_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { mixerGroup_ = std::move(group); }
    float volume() const { return volume_; }
    void SetVolume(float v); // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = p; }
    // Playback position in clip seconds, clamped to the clip (0 without one).
    float time() const { return time_; }
    void SetTime(float seconds);
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b); // clamped to 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    void Play() { PlayDelayed(0); }
    void PlayDelayed(float delay);
    void Stop();
    bool isPlaying() const;

    AudioSourceRecorder& recorder() { return recorder_; }
    const AudioSourceRecorder& recorder() const { return recorder_; }

    // The per-frame advance of every playing source (the input-phase service runs it; tests
    // may call it to advance by an exact delta).
    static void StepAll(float realDelta);
    // Sources enabled in a scene, in the order they were enabled.
    static const std::vector<AudioSource*>& active();

    static void DeclareFields(FieldList<AudioSource>& f);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Advance(float realDelta);
    void Record(AudioSourceEvent::Kind kind);
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> mixerGroup_;
    float volume_ = 1, pitch_ = 1, time_ = 0, spatialBlend_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    float delayLeft_ = 0;
    AudioSourceRecorder recorder_;
};

} // namespace engine
