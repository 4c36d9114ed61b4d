/*
 * Records what a sound emitter would play instead of playing it. Enabling a source puts it in a
 * shared list and, if the world has no stepping service yet, registers one in the input phase that
 * calls StepAll. StepAll advances the listed sources; a playing one moves its position, wraps or
 * ends its clip and logs the frame's volume. Starts, stops and clip ends go through Record, which
 * copies the source's state into the bounded rings of its recorder.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(engine::AudioMixerGroup, "engine", engine::Object);
KALVORA_TYPE(engine::AudioSource, "engine", engine::Behaviour);

namespace engine {

namespace {

std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}

// The per-world service: registered by the first source enabled in a world.
struct Service {};
std::weak_ptr<Service>& Current() {
    static std::weak_ptr<Service> current;
    return current;
}
// The service's lambda keeps the lasting strong reference, so the weak pointer expires when the
// service is destroyed, and the next source enabled registers a new one. With no current world
// nothing is registered.
void EnsureService() {
    if (!Current().expired()) return;
    World* world = World::TryCurrent();
    if (!world) return;
    auto state = std::make_shared<Service>();
    Current() = state;
    world->AddService(FramePhase::Input, [state] { AudioSource::StepAll(Time::unscaledDeltaTime()); });
}

// `count` is the total ever pushed, not the number held. With a capacity of 64, the 65th value
// arrives at count 64 and overwrites slot 0, the oldest.
template <class T> void PushRing(std::vector<T>& ring, size_t& count, size_t capacity, T value) {
    if (ring.size() < capacity)
        ring.push_back(std::move(value));
    else
        ring[count % capacity] = std::move(value);
    ++count;
}
// Once the ring has wrapped, the oldest entry sits where the next write would go: after 65 pushes
// into 64 slots, reading starts at slot 1 and finishes with slot 0.
template <class T> std::vector<T> Unroll(const std::vector<T>& ring, size_t count, size_t capacity) {
    if (count <= capacity) return ring;
    std::vector<T> out;
    out.reserve(capacity);
    for (size_t i = 0; i < capacity; ++i)
        out.push_back(ring[(count + i) % capacity]);
    return out;
}

const char* KindName(AudioSourceEvent::Kind kind) {
    switch (kind) {
    case AudioSourceEvent::Kind::Start:
        return "start";
    case AudioSourceEvent::Kind::Stop:
        return "stop";
    case AudioSourceEvent::Kind::ClipEnd:
        return "clip end";
    }
    return "?";
}

} // namespace

// ---- recorder ----

std::vector<AudioSourceEvent> AudioSourceRecorder::Events() const {
    return Unroll(events_, eventCount_, kEventCapacity);
}
std::vector<float> AudioSourceRecorder::Volumes() const {
    return Unroll(volumes_, volumeCount_, kVolumeCapacity);
}
void AudioSourceRecorder::Clear() {
    events_.clear();
    volumes_.clear();
    eventCount_ = volumeCount_ = 0;
    starts_ = 0;
}
void AudioSourceRecorder::AddEvent(AudioSourceEvent event) {
    if (event.kind == AudioSourceEvent::Kind::Start) ++starts_;
    PushRing(events_, eventCount_, kEventCapacity, std::move(event));
}
void AudioSourceRecorder::AddVolume(float volume) {
    // The full ring is reserved at the first volume, so later frames do not allocate.
    if (volumes_.capacity() < kVolumeCapacity) volumes_.reserve(kVolumeCapacity);
    PushRing(volumes_, volumeCount_, kVolumeCapacity, volume);
}
std::string AudioSourceRecorder::Dump() const {
    std::ostringstream out;
    for (const auto& e : Events()) {
        out << "frame " << e.frame << " " << KindName(e.kind) << " clip=" << (e.clip.empty() ? "-" : e.clip);
        if (e.kind == AudioSourceEvent::Kind::Start)
            out << " volume=" << e.volume << " pitch=" << e.pitch << " position=" << e.position
                << " delay=" << e.delay << " loop=" << (e.loop ? 1 : 0)
                << " mixer=" << (e.mixerGroup.empty() ? "-" : e.mixerGroup) << " at=(" << e.worldPosition.x
                << ", " << e.worldPosition.y << ", " << e.worldPosition.z << ")";
        out << "\n";
    }
    return out.str();
}

// ---- source ----

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    time_ = 0;
}
void AudioSource::SetVolume(float v) {
    // NaN would pass through std::clamp unchanged, since its comparisons are false, so it is
    // turned into 0 first.
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::SetSpatialBlend(float b) {
    spatialBlend_ = std::isnan(b) ? 0.0f : std::clamp(b, 0.0f, 1.0f);
}
void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.0f;
    time_ = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, length);
}

// Starts from the current position, which is not rewound, so an earlier SetTime counts. Calling it
// on a source that is already playing records another start without a stop.
void AudioSource::PlayDelayed(float delay) {
    if (!clip_ || IsDestroyed() || !isActiveAndEnabled()) return;
    delayLeft_ = std::isnan(delay) ? 0.0f : std::max(delay, 0.0f);
    playing_ = true;
    Record(AudioSourceEvent::Kind::Start);
    if (clip_->length() <= 0) {
        // Nothing to play: the clip ends as it starts.
        playing_ = false;
        Record(AudioSourceEvent::Kind::ClipEnd);
    }
}

void AudioSource::Stop() {
    // Recorded before the fields are cleared, so the event keeps the position and the remaining
    // delay. The raw flag is tested, not isPlaying(), so a source that already counts as inactive
    // still logs its stop.
    if (playing_) Record(AudioSourceEvent::Kind::Stop);
    playing_ = false;
    delayLeft_ = 0;
    time_ = 0;
}

bool AudioSource::isPlaying() const {
    return playing_ && clip_ && !IsDestroyed() && isActiveAndEnabled();
}

void AudioSource::Advance(float dt) {
    if (!isPlaying()) return;
    // Only the part of the frame left after the delay moves the position: a delay of 0.3 s in a
    // frame of 0.5 s leaves 0.2 s.
    if (delayLeft_ > 0) {
        const float used = std::min(delayLeft_, dt);
        delayLeft_ -= used;
        dt -= used;
    }
    if (delayLeft_ <= 0) {
        const float length = clip_->length();
        time_ += dt * pitch_;
        // A negative pitch can take the position below 0, which counts as reaching the end too. In
        // a looping clip of 2 s, 2.25 becomes 0.25 and -0.25 becomes 1.75.
        if (time_ >= length || time_ < 0) {
            if (loop_ && length > 0) {
                time_ = std::fmod(time_, length);
                if (time_ < 0) time_ += length;
            } else {
                // The position is reset before recording, so this event reports position 0, and
                // the return keeps the frame out of the volumes.
                playing_ = false;
                time_ = 0;
                Record(AudioSourceEvent::Kind::ClipEnd);
                return;
            }
        }
    }
    recorder_.AddVolume(volume_);
}

void AudioSource::StepAll(float realDelta) {
    // By index over a snapshot length: sources do not enable or disable others here.
    auto& r = Registry();
    for (size_t i = 0; i < r.size(); ++i)
        r[i]->Advance(realDelta);
}

const std::vector<AudioSource*>& AudioSource::active() {
    return Registry();
}

void AudioSource::Record(AudioSourceEvent::Kind kind) {
    AudioSourceEvent e;
    e.kind = kind;
    e.frame = Time::frameCount();
    e.realTime = Time::realtimeSinceStartupAsDouble();
    if (clip_) e.clip = clip_->name();
    if (mixerGroup_) e.mixerGroup = mixerGroup_->name();
    e.volume = volume_;
    e.pitch = pitch_;
    e.position = time_;
    e.delay = delayLeft_;
    e.loop = loop_;
    e.worldPosition = transform()->position();
    recorder_.AddEvent(std::move(e));
}

void AudioSource::OnEnable() {
    EnsureService();
    Registry().push_back(this);
}

void AudioSource::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // A source that goes inactive falls silent.
    if (playing_) Stop();
}

void AudioSource::DeclareFields(FieldList<AudioSource>& f) {
    f.Property("clip", &AudioSource::clip, &AudioSource::SetClip)
        .Property("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup,
                  &AudioSource::SetOutputAudioMixerGroup)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
        .Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
}

} // namespace engine
