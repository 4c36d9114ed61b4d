/*
 * Decides whether a sound item may play now and which of its clips it uses. CreateVoice checks the
 * item's own interval and count, then asks the group through TryAdmit, and Create picks a sub-item
 * by play mode. A refusal yields the null voice, not a null pointer. A real voice raises the
 * playing counts of the item and its group, and needs one matching ReleaseVoice, or the count
 * limits stay used up.
 */
#include "audio/AudioItem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/AudioSourcePool.h"
#include "audio/AudioVoices.h"
#include "core/CollectionExtensions.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Type.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(Kalvora::AudioGroup, "Kalvora", engine::ScriptableObject);
KALVORA_TYPE(Kalvora::AudioItem, "Kalvora", engine::ScriptableObject);

namespace Kalvora {

namespace {
float Spread() {
    return engine::Random::Range(-1.0f, 1.0f);
}
} // namespace

float AudioNow() {
    return engine::Time::realtimeSinceStartup();
}

// ---- sub-item ----

float AudioSubItem::GetVolume() const {
    // A volume of 0.8 with randomVolume 0.1 gives 0.7 to 0.9. Two calls give different values, so
    // a caller that needs the same one twice must keep it.
    return volume + randomVolume * Spread();
}
float AudioSubItem::GetPitch() const {
    return pitch + randomPitch * Spread();
}
float AudioSubItem::GetDelay() const {
    return delay + randomDelay * Spread();
}
float AudioSubItem::GetStartAt() const {
    return startAt + randomStartAt * Spread();
}

void AudioSubItem::DeclareFields(engine::FieldList<AudioSubItem>& f) {
    f.Add("audioClip", &AudioSubItem::audioClip)
        .Add("outputAudioMixerGroup", &AudioSubItem::outputAudioMixerGroup)
        .Add("weight", &AudioSubItem::weight)
        .Add("volume", &AudioSubItem::volume)
        .Add("randomVolume", &AudioSubItem::randomVolume)
        .Add("pitch", &AudioSubItem::pitch)
        .Add("randomPitch", &AudioSubItem::randomPitch)
        .Add("delay", &AudioSubItem::delay)
        .Add("randomDelay", &AudioSubItem::randomDelay)
        .Add("startAt", &AudioSubItem::startAt)
        .Add("randomStartAt", &AudioSubItem::randomStartAt)
        .Add("fadeInTime", &AudioSubItem::fadeInTime)
        .Add("fadeOutTime", &AudioSubItem::fadeOutTime);
}

// ---- group ----

std::vector<std::pair<const char*, int32_t>> KalvoraEnumNames(AudioEliminationMode) {
    return {{"SkipCurrentAudio", 0}, {"StopByLeftTime", 1}};
}

bool AudioGroup::CanPlay() const {
    // With an interval of 0.5 and a last play at 10.0, the next is admitted from 10.5 on. A
    // maxCount below 1 means no limit on the count.
    return AudioNow() >= lastPlayTime_ + interval && (maxCount < 1 || playingCount_ < maxCount);
}

// When CanPlay refuses, for the interval or the count, a group that keeps voices can still admit
// the play by stopping the playing voice with the least time left.
bool AudioGroup::TryAdmit() {
    if (CanPlay()) return true;
    if (!KeepsVoices() || voices_.empty()) return false;
    float best = std::numeric_limits<float>::max();
    std::shared_ptr<IAudioController> victim;
    for (const auto& [key, weak] : voices_) {
        auto voice = weak.lock();
        if (!voice || !voice->IsPlaying()) continue;
        const float left = voice->LeftTime();
        // Written as a negated test so that NaN is skipped along with negative times.
        if (!(left >= 0)) continue;
        // Strictly less, so the voice that joined first loses a tie: times left of 4, 1.5 and 1.5
        // stop the second voice.
        if (left < best) {
            best = left;
            victim = std::move(voice);
        }
    }
    if (!victim) return false;
    victim->Stop();
    return true;
}

void AudioGroup::AddVoice(const std::shared_ptr<IAudioController>& voice) {
    ++playingCount_;
    lastPlayTime_ = AudioNow();
    // The raw pointer is only a key: RemoveVoice compares it without locking the weak pointer, so
    // it finds the entry even when that has expired.
    if (KeepsVoices()) voices_.emplace_back(voice.get(), voice);
}

void AudioGroup::RemoveVoice(const IAudioController* voice) {
    --playingCount_;
    if (!KeepsVoices()) return;
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [voice](const auto& e) { return e.first == voice; });
    // Erasing in place keeps the joining order, which settles ties in TryAdmit.
    if (it != voices_.end()) voices_.erase(it);
}

void AudioGroup::DeclareFields(engine::FieldList<AudioGroup>& f) {
    f.Add("eliminationMode", &AudioGroup::eliminationMode)
        .Add("interval", &AudioGroup::interval)
        .Add("maxCount", &AudioGroup::maxCount);
}

// ---- item ----

std::vector<std::pair<const char*, int32_t>> KalvoraEnumNames(AudioItem::AudioPlayMode) {
    return {
        {"SequencePick", 0}, {"ShufflePick", 1}, {"RandomPick", 2}, {"SequenceLoop", 3}, {"ShuffleLoop", 4}};
}

std::shared_ptr<IAudioController> AudioItem::CreateVoice(AudioSourcePool* pool) {
    if (subItems.empty()) return NullAudioController::Instance();
    if (AudioNow() < lastPlayTime_ + interval) return NullAudioController::Instance();
    if (maxCount >= 1 && playingCount_ >= maxCount) return NullAudioController::Instance();
    // Asked last because TryAdmit may stop another voice, which must not happen for a play that
    // the item's own limits refuse.
    if (audioGroup && !audioGroup->TryAdmit()) return NullAudioController::Instance();
    // Stamped before Create, so the interval starts even when Create returns the null voice.
    lastPlayTime_ = AudioNow();
    auto voice = Create(pool);
    if (voice != NullAudioController::Instance()) {
        ++playingCount_;
        if (audioGroup) {
            audioGroup->AddVoice(voice);
            // The cast holds only while each voice Create returns, other than the null voice,
            // derives from AudioVoiceBase.
            static_cast<AudioVoiceBase*>(voice.get())->JoinedGroup(audioGroup);
        }
    }
    return voice;
}

std::shared_ptr<IAudioController> AudioItem::CreateSubItemVoice(AudioSourcePool* pool,
                                                                const AudioSubItem& subItem, bool loop) {
    // The item must already be owned by a shared_ptr for shared_from_this to work.
    auto self = std::static_pointer_cast<AudioItem>(shared_from_this());
    return AudioSubItemController::Create(std::move(self), pool, subItem, loop);
}

std::shared_ptr<IAudioController> AudioItem::Create(AudioSourcePool* pool) {
    const int32_t count = int32_t(subItems.size());
    switch (playMode) {
    case AudioPlayMode::SequencePick: {
        int32_t i = pickIndex_;
        // pickIndex_ holds the next pick and is checked here rather than when it is raised, so a
        // list that has become shorter is covered too. Three clips play as 0, 1, 2, then 3 wraps
        // to 0.
        if (i >= count || i < 0) i = 0;
        pickIndex_ = i + 1;
        return CreateSubItemVoice(pool, subItems[size_t(i)], false);
    }
    case AudioPlayMode::ShufflePick: {
        if (sequence.size() != subItems.size()) {
            sequence = subItems;
            pickIndex_ = 0;
            ArrayExtensions::Shuffle(sequence);
        }
        // The round is used up: shuffle again and start over, so a clip comes up once per round.
        if (pickIndex_ >= count || pickIndex_ < 0) {
            pickIndex_ = 0;
            ArrayExtensions::Shuffle(sequence);
        }
        const AudioSubItem picked = sequence[size_t(pickIndex_)];
        ++pickIndex_;
        return CreateSubItemVoice(pool, picked, false);
    }
    case AudioPlayMode::RandomPick: {
        float sum = 0;
        for (const auto& s : subItems)
            sum += s.weight;
        // Weights default to 0, so a sum of practically zero means that none were set, and each
        // clip gets the same chance.
        if (std::fabs(sum) < 8 * std::numeric_limits<float>::min()) {
            const int i = engine::Random::Range(0, count);
            return CreateSubItemVoice(pool, subItems[size_t(std::clamp(i, 0, count - 1))], false);
        }
        // Weights 1 and 3 give a sum of 4. A draw of 2.5 is 1.5 after the first clip and -1.5
        // after the second, so the second plays, as it does for three draws in four.
        float x = engine::Random::Range(0.0f, sum);
        for (const auto& s : subItems) {
            x -= s.weight;
            if (x <= 0) return CreateSubItemVoice(pool, s, false);
        }
        // Reached when rounding in the subtractions leaves x just above zero after the last clip.
        return NullAudioController::Instance();
    }
    case AudioPlayMode::SequenceLoop:
        // A single clip can loop on its own; several need a controller that moves from one to the
        // next.
        if (count == 1) return CreateSubItemVoice(pool, subItems[0], true);
        return AudioSequenceController::Create(std::static_pointer_cast<AudioItem>(shared_from_this()), pool);
    case AudioPlayMode::ShuffleLoop:
    default:
        return NullAudioController::Instance();
    }
}

void AudioItem::ReleaseVoice(const IAudioController* voice) {
    --playingCount_;
    if (audioGroup) audioGroup->RemoveVoice(voice);
}

void AudioItem::SetupSource(engine::AudioSource* source, const AudioSubItem& s) const {
    auto* t = source->transform();
    // A pooled source may still carry the placement of its last use.
    t->SetPositionAndRotation(engine::Vector3(0, 0, 0), engine::Quaternion::identity);
    t->SetLocalScale(engine::Vector3(1, 1, 1));
    source->SetClip(s.audioClip);
    source->SetOutputAudioMixerGroup(s.outputAudioMixerGroup ? s.outputAudioMixerGroup
                                                             : outputAudioMixerGroup);
    // The two volumes multiply: 0.5 on the item and 0.8 on the sub-item give 0.4.
    source->SetVolume(volume * s.GetVolume());
    source->SetPitch(s.GetPitch());
    source->SetTime(s.GetStartAt());
    source->SetSpatialBlend(spatialBlend);
}

// Voices still playing and the group's own counts are not touched.
void AudioItem::Reset() {
    pickIndex_ = 0;
    lastPlayTime_ = 0;
    playingCount_ = 0;
}

void AudioItem::DeclareFields(engine::FieldList<AudioItem>& f) {
    f.Add("playMode", &AudioItem::playMode)
        .Add("subItems", &AudioItem::subItems)
        .Add("outputAudioMixerGroup", &AudioItem::outputAudioMixerGroup)
        .Add("volume", &AudioItem::volume)
        .Add("delay", &AudioItem::delay)
        .Add("spatialBlend", &AudioItem::spatialBlend)
        .Add("interval", &AudioItem::interval)
        .Add("maxCount", &AudioItem::maxCount)
        .Add("audioGroup", &AudioItem::audioGroup)
        .Add("sequence", &AudioItem::sequence);
}

} // namespace Kalvora
