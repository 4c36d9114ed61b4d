// The recording audio source: position by real time × pitch, delays, loops, and the states
// that silence it; the first active listener.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace kalvora::test {
namespace {

using engine::AudioSource;
using engine::AudioSourceEvent;
using Kind = engine::AudioSourceEvent::Kind;

// Adds a maker of sources to the engine fixture, whose Step moves real time forward by a fixed
// 1/32 s a frame.
class AudioSourceTest : public EngineFixture {
  protected:
    AudioSource* Make(float seconds, float pitch = 1, bool loop = false) {
        auto* go = engine::GameObject::Create("s");
        auto* s = go->AddComponent<AudioSource>();
        // One channel at 1000 samples a second, so 2 seconds make 2000 samples. A length of 0
        // leaves the source without a clip, which the "no clip" case needs.
        if (seconds > 0) s->SetClip(engine::AudioClip::Create("clip", int(seconds * 1000), 1, 1000));
        s->SetPitch(pitch);
        s->SetLoop(loop);
        return s;
    }
};

TEST_F(AudioSourceTest, PositionAdvancesByRealTimeAndPitchAndEndsOrWraps) {
    struct Case {
        const char* name;
        float length, pitch, delay;
        bool loop;
        int frames; // of 1/32 s
        bool playing;
        float time;
    };
    const Case cases[] = {
        {"plain", 1, 1, 0, false, 16, true, 0.5f},
        {"pitch 2", 1, 2, 0, false, 8, true, 0.5f},
        {"pitch 0.5", 1, 0.5f, 0, false, 32, true, 0.5f},
        {"through the delay", 1, 1, 0.5f, false, 16, true, 0.0f},
        {"after the delay", 1, 1, 0.5f, false, 24, true, 0.25f},
        {"ends", 1, 1, 0, false, 33, false, 0.0f},
        {"wraps", 1, 1, 0, true, 40, true, 0.25f},
        {"no clip", 0, 1, 0, false, 1, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Make(c.length, c.pitch, c.loop);
        s->PlayDelayed(c.delay);
        Step(c.frames);
        // A source still waiting out its delay counts as playing, with its time at 0.
        EXPECT_EQ(s->isPlaying(), c.playing);
        EXPECT_NEAR(s->time(), c.time, 1e-4);
        // Removes the source so that the next case starts without it.
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioSourceTest, TimeScaleZeroStillAdvancesAndSilencingStatesStopIt) {
    engine::Time::SetTimeScale(0);
    auto* s = Make(2);
    // Set before Play, which must start from here: 8 frames add 0.25 s and give 0.5, and the
    // recorder has to show 0.25 as the start.
    s->SetTime(0.25f);
    s->SetVolume(0.5f);
    s->Play();
    Step(8);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4);
    s->Stop();
    engine::Time::SetTimeScale(1);
    const std::function<void(AudioSource*)> silencers[] = {
        [](AudioSource* a) { a->Stop(); },
        [](AudioSource* a) { a->gameObject()->SetActive(false); },
        [](AudioSource* a) { a->SetEnabled(false); },
        [](AudioSource* a) { engine::Object::DestroyImmediate(a->gameObject()); },
    };
    for (const auto& silence : silencers) {
        auto* a = Make(2);
        a->Play();
        Step();
        silence(a);
        engine::Ref<AudioSource> ref(a);
        EXPECT_TRUE(!ref || !a->isPlaying());
    }
    // The recorder: the start with its settings, the volume of each frame, the stop.
    const auto events = s->recorder().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Start);
    EXPECT_EQ(events[0].clip, "clip");
    EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(events[0].position, 0.25f);
    EXPECT_EQ(events[1].kind, Kind::Stop);
    // One volume for each of the 8 frames between Play and Stop; the frames stepped later for the
    // silencers add none, as this source was stopped by then.
    EXPECT_EQ(s->recorder().Volumes().size(), 8u);
    EXPECT_NE(s->recorder().Dump().find("start clip=clip volume=0.5"), std::string::npos);
}

// Going inactive gives up the place in the order: when a comes back it queues behind b, although
// it was created first, and leads again only once b is destroyed.
TEST_F(AudioSourceTest, TheFirstActiveListenerIsTheEarliestEnabled) {
    EXPECT_EQ(engine::AudioListener::FirstActive(), nullptr);
    auto* a = engine::GameObject::Create("a")->AddComponent<engine::AudioListener>();
    auto* b = engine::GameObject::Create("b")->AddComponent<engine::AudioListener>();
    EXPECT_EQ(engine::AudioListener::FirstActive(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(engine::AudioListener::FirstActive(), b);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(engine::AudioListener::FirstActive(), b) << "enable order";
    engine::Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(engine::AudioListener::FirstActive(), a);
}

} // namespace
} // namespace kalvora::test
