/*
 * Gives the audio tests one base fixture that builds sounds and looks behind the players. Clip
 * feeds Sub, Sub feeds Item, and a test hands the item to the manager's Play. From the player that
 * returns, Real tells a true voice from the null one and SourceOf reaches its audio source. RunTo
 * then moves the clock by whole frames.
 */
#pragma once
// Sound items made in code for the audio tests: clips of exact lengths (1000 frames a second),
// sub-items, items and the voices' sources, on the manual clock with a fixed seed.
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "audio/AudioVoices.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/runtime/Time.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {

using Kalvora::AudioGroup;
using Kalvora::AudioItem;
using Kalvora::AudioManager;
using Kalvora::AudioSubItem;
using Kalvora::IAudioPlayer;
using PlayMode = Kalvora::AudioItem::AudioPlayMode;

class AudioFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Reseeded for every test, so random choices do not depend on which tests ran before.
        engine::Random::InitState(7);
    }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
        // Adding 0.5 rounds to the nearest frame where the cast alone would cut off; 0.25 s gives
        // 250 frames.
        return engine::AudioClip::Create(name, int(seconds * 1000 + 0.5f), 1, 1000);
    }
    static AudioSubItem Sub(std::shared_ptr<engine::AudioClip> clip, float fadeIn = 0, float fadeOut = 0,
                            float delay = 0) {
        AudioSubItem s;
        s.audioClip = std::move(clip);
        s.fadeInTime = fadeIn;
        s.fadeOutTime = fadeOut;
        s.delay = delay;
        return s;
    }
    static std::shared_ptr<AudioItem> Item(const std::string& name, std::vector<AudioSubItem> subs,
                                           PlayMode mode = PlayMode::SequencePick) {
        auto item = engine::ScriptableObject::CreateInstance<AudioItem>();
        item->SetName(name);
        item->subItems = std::move(subs);
        item->playMode = mode;
        return item;
    }
    // False for an empty pointer and for the shared null voice.
    static bool Real(const std::shared_ptr<IAudioPlayer>& p) {
        return p && p != std::static_pointer_cast<IAudioPlayer>(Kalvora::NullAudioController::Instance());
    }
    static Kalvora::AudioVoiceBase* Voice(const std::shared_ptr<IAudioPlayer>& p) {
        return dynamic_cast<Kalvora::AudioVoiceBase*>(p.get());
    }
    // Null when the player is empty or is not an AudioVoiceBase, so check with Real before using
    // the result.
    static engine::AudioSource* SourceOf(const std::shared_ptr<IAudioPlayer>& p) {
        auto* v = Voice(p);
        return v ? v->source() : nullptr;
    }
    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
    // Frames of 1/32 s until the real clock has reached `t`.
    void RunTo(double t) {
        // The small margin keeps a rounding error from costing an extra frame. A time already
        // reached runs no frame.
        while (Now() < t - 1e-9)
            Step();
    }
};

} // namespace kalvora::test
