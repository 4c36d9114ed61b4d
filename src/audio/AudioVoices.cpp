/*
 * Drives pooled audio sources: fades their volume by real time, keeps them on a moving target and
 * steps through the sub-items of a sequence. Create takes a source from the pool, Play starts it,
 * Update moves the fades and must run every frame, and FinshAudio returns the source. The voice
 * and its fade source refer to the same source. The fade source drops its reference when a stop
 * completes, which ends IsPlaying, while the voice keeps its own until retirement so that the pool
 * gets the source back.
 */
#include "audio/AudioVoices.h"

#include "audio/AudioSourcePool.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

// ---- fade source ----

AudioFadeSource::AudioFadeSource(engine::AudioSource* source, float delay, float fadeInTime,
                                 float fadeOutTime)
    : source_(source), delay_(delay), fadeInTime_(fadeInTime), fadeOutTime_(fadeOutTime) {}

void AudioFadeSource::Refill(engine::AudioSource* source, float delay, float fadeInTime, float fadeOutTime) {
    source_ = source;
    delay_ = delay;
    fadeInTime_ = fadeInTime;
    fadeOutTime_ = fadeOutTime;
}

bool AudioFadeSource::IsPlaying() const {
    auto* s = source_.get();
    return s && s->isPlaying();
}
float AudioFadeSource::Time() const {
    auto* s = source_.get();
    return s ? s->time() : 0.0f;
}
float AudioFadeSource::Length() const {
    auto* s = source_.get();
    return s && s->clip() ? s->clip()->length() : 0.0f;
}

void AudioFadeSource::LetGo() {
    if (auto* s = source_.get()) s->Stop();
    source_ = nullptr;
}

void AudioFadeSource::Play() {
    auto* s = source_.get();
    if (!s) return;
    fadeInStart_ = AudioNow();
    // Sequence voices reuse one fade source; a start time left from the previous sub-item would
    // make the next Update fade or let go of the new one.
    fadeOutStart_ = -1;
    // The source's volume at this moment is the level both fades scale, so it must be set up
    // before Play.
    targetVolume_ = s->volume();
    if (delay_ > 0)
        s->PlayDelayed(delay_);
    else
        s->Play();
}

void AudioFadeSource::Stop() {
    if (!source_.get()) return;
    if (fadeOutTime_ > 0)
        fadeOutStart_ = AudioNow();
    else
        LetGo();
}

void AudioFadeSource::Update() {
    auto* s = source_.get();
    if (!s) return;
    const float now = AudioNow();
    if (fadeOutStart_ >= 0) {
        // With a fade-out of 2 s begun at 10, time 11.5 leaves 0.5 s, so the volume is a quarter
        // of the target.
        const float remaining = fadeOutTime_ - (now - fadeOutStart_);
        if (remaining > 0) {
            s->SetVolume(remaining / fadeOutTime_ * targetVolume_);
        } else {
            LetGo();
            return;
        }
    }
    if (fadeInStart_ >= 0) {
        // With a fade-in of 2 s, half a second after Play gives 1 - 1.5 / 2 = 0.25 of the target.
        // A fade-in time of 0 leaves nothing remaining, so the division is skipped and the first
        // update sets the full target.
        const float remaining = fadeInTime_ - (now - fadeInStart_);
        if (remaining > 0) {
            s->SetVolume((1 - remaining / fadeInTime_) * targetVolume_);
        } else {
            s->SetVolume(targetVolume_);
            fadeInStart_ = -1;
        }
    }
}

// ---- shared voice parts ----

AudioVoiceBase::AudioVoiceBase(std::shared_ptr<AudioItem> item, AudioSourcePool* pool,
                               engine::AudioSource* source, float delay, float fadeIn, float fadeOut)
    : item_(std::move(item)), pool_(pool), source_(source), fadeSource_(source, delay, fadeIn, fadeOut) {}

std::string AudioVoiceBase::ToString() const {
    return item_ ? item_->name() : std::string();
}

float AudioVoiceBase::LeftTime() const {
    if (!fadeSource_.source()) return 0;
    return fadeSource_.Length() - fadeSource_.Time();
}

void AudioVoiceBase::SetPosition(const engine::Vector3& world) {
    if (auto* s = source_.get()) s->transform()->SetPosition(world);
}

void AudioVoiceBase::SetTransform(engine::Transform* trans) {
    followTarget_ = trans;
    // Placed at once: a voice that starts this frame starts where its target is.
    Follow();
}

// Position and rotation are copied in world space, the scale as the local one. Once the target is
// gone the source stays where it last was.
void AudioVoiceBase::Follow() {
    auto* target = followTarget_.get();
    auto* s = source_.get();
    if (!target || !s) return;
    s->transform()->SetPositionAndRotation(target->position(), target->rotation());
    s->transform()->SetLocalScale(target->localScale());
}

void AudioVoiceBase::FinshAudio() {
    // A second call must not push the same source onto the pool's free stack again, where two
    // voices could then receive it.
    if (retired_) return;
    retired_ = true;
    if (item_ && !item_->IsDestroyed())
        item_->ReleaseVoice(this);
    else if (group_ && !group_->IsDestroyed())
        group_->RemoveVoice(this); // the item is gone; the group it joined is not
    if (pool_) pool_->Release(source_.get());
    source_ = nullptr;
    fadeSource_.Release();
}

std::shared_ptr<engine::CustomYieldInstruction> AudioVoiceBase::WaitFinish() {
    // The wait holds the voice weakly, so waiting does not keep it alive; a voice that no longer
    // exists counts as finished.
    std::weak_ptr<AudioVoiceBase> self = weak_from_this();
    return std::make_shared<WaitUntilDone>([self] {
        auto voice = self.lock();
        return !voice || !voice->IsPlaying();
    });
}

// ---- sub-item voice ----

std::shared_ptr<AudioSubItemController> AudioSubItemController::Create(std::shared_ptr<AudioItem> item,
                                                                       AudioSourcePool* pool,
                                                                       const AudioSubItem& subItem,
                                                                       bool loop) {
    engine::AudioSource* source = pool->Get(item->name());
    item->SetupSource(source, subItem);
    source->SetLoop(loop);
    const float delay = item->delay + subItem.GetDelay();
    std::shared_ptr<AudioSubItemController> voice(
        new AudioSubItemController(item, pool, source, delay, subItem.fadeInTime, subItem.fadeOutTime));
    return voice;
}

void AudioSubItemController::Play() {
    fadeSource_.Play();
}
void AudioSubItemController::Stop() {
    fadeSource_.Stop();
}
bool AudioSubItemController::IsPlaying() const {
    return fadeSource_.IsPlaying();
}
void AudioSubItemController::Update() {
    Follow();
    fadeSource_.Update();
}

// ---- sequence voice ----

std::shared_ptr<AudioSequenceController> AudioSequenceController::Create(std::shared_ptr<AudioItem> item,
                                                                         AudioSourcePool* pool) {
    engine::AudioSource* source = pool->Get(item->name());
    // A pooled source may still loop from its last use, and a looping clip would not end to let
    // the sequence advance.
    source->SetLoop(false);
    // The zero delay and fades are placeholders; StartCurrent refills them from each sub-item.
    return std::shared_ptr<AudioSequenceController>(new AudioSequenceController(item, pool, source, 0, 0, 0));
}

void AudioSequenceController::StartCurrent() {
    auto* s = source_.get();
    const auto& subItems = item_->subItems;
    if (!s || subItems.empty()) return;
    const AudioSubItem& sub = subItems[size_t(current_) % subItems.size()];
    // The setup comes before the fade source's Play, which reads the volume as its target.
    item_->SetupSource(s, sub);
    // A fade source that let go of the source takes it back for the next sub-item.
    fadeSource_.Refill(s, item_->delay + sub.GetDelay(), sub.fadeInTime, sub.fadeOutTime);
    fadeSource_.Play();
}

void AudioSequenceController::Play() {
    stopped_ = false;
    current_ = 0;
    StartCurrent();
}

void AudioSequenceController::Update() {
    if (stopped_ && !fadeSource_.IsPlaying()) return;
    Follow();
    // Read before the fade update, which may let go of the source: this tells a release in this
    // frame from one in an earlier frame.
    const bool hadSource = fadeSource_.source() != nullptr;
    fadeSource_.Update();
    if (!fadeSource_.source()) {
        // Let go this update: the next sub-item waits for the next one. Let go before (and
        // not stopped): the next sub-item starts on the voice's own source, below.
        if (hadSource || stopped_) return;
    } else {
        const float left = fadeSource_.Length() - fadeSource_.Time();
        // The fade-out starts early enough to end with the clip: 10 s long with a 2 s fade, it
        // begins once 8 s have played. The fading check matters, as stopping again every frame
        // would restart the fade clock and it would not run out.
        if (left <= fadeSource_.FadeOutTime() && !fadeSource_.IsFadingOut()) fadeSource_.Stop();
        if (stopped_ || fadeSource_.IsPlaying()) return;
    }
    const int32_t count = int32_t(item_->subItems.size());
    if (count == 0) return;
    // Wraps to the start: three sub-items play as 0, 1, 2, 0.
    current_ = (current_ + 1) % count;
    StartCurrent();
}

bool AudioSequenceController::IsPlaying() const {
    // Stays true in the gap between two sub-items, since the manager retires a voice that is not
    // playing.
    if (!stopped_) return !retired_;
    return fadeSource_.IsPlaying();
}

void AudioSequenceController::Stop() {
    stopped_ = true;
    fadeSource_.Stop();
}

float AudioSequenceController::LeftTime() const {
    // Zero from the stop on, even while the fade-out still sounds; before that, only the current
    // sub-item counts, not the rest of the sequence.
    if (stopped_) return 0;
    return AudioVoiceBase::LeftTime();
}

// ---- null voice ----

const std::shared_ptr<NullAudioController>& NullAudioController::Instance() {
    // The heap pointer is not deleted, so the voice stays usable even while other statics are
    // destroyed at exit.
    static const auto* instance =
        new std::shared_ptr<NullAudioController>(std::make_shared<NullAudioController>());
    return *instance;
}

} // namespace Kalvora
