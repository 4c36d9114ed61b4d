/*
 * Checks how the manager keeps, updates, stops and retires voices, using fake voices in place of
 * sound. Each fake writes its calls to one log shared through the fixture, so a test compares the
 * exact calls and their order. A step runs one manager update: a voice that is playing gets
 * Update, one that is not gets FinshAudio and leaves the list. Stopping and retiring are therefore
 * separate, and the list shrinks only in a later step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/scene/GameObject.h"
#include "support/FrameworkFixture.h"

using Kalvora::AudioManager;

namespace {

// A voice that plays until stopped, then fades out over `fadeFrames` updates.
struct FakeVoice : Kalvora::IAudioController {
    // The log is borrowed, not owned, and must outlive the voice. With fadeFrames at 0 the voice
    // ends inside Stop.
    FakeVoice(std::vector<std::string>* log, std::string name, int fadeFrames = 0)
        : log(log), name(std::move(name)), fadeLeft(fadeFrames) {}
    bool IsPlaying() const override { return playing; }
    void Stop() override {
        log->push_back("stop " + name);
        stopping = true;
        if (fadeLeft == 0) playing = false;
    }
    float LeftTime() const override { return 0; }
    void Update() override {
        // Logged before the throw, so a failing update still shows up in the log.
        log->push_back("update " + name);
        if (throwOnUpdate) throw std::runtime_error("voice update failed");
        // Counts only after Stop. With fadeFrames = 2 the first update leaves 1 and the voice
        // plays on; the second leaves 0 and ends it.
        if (stopping && --fadeLeft <= 0) playing = false;
    }
    void FinshAudio() override { log->push_back("finish " + name); }
    std::shared_ptr<engine::CustomYieldInstruction> WaitFinish() override { return nullptr; }
    void SetPosition(const engine::Vector3&) override {}
    void SetTransform(engine::Transform*) override {}
    void Play() override {}

    std::vector<std::string>* log;
    std::string name;
    int fadeLeft;
    bool playing = true, stopping = false, throwOnUpdate = false;
};

class AudioManagerTest : public kalvora::test::FrameworkFixture {
  protected:
    // Outlives the voices: the manager stops them again when the world goes at tear-down.
    std::vector<std::string> log;
};

TEST_F(AudioManagerTest, StopAllWithoutAnInstanceDoesNothingAndCreatesNone) {
    AudioManager::StopAll();
    // Without a manager the voice is dropped, and adding it must not create a manager either.
    AudioManager::AddVoice(std::make_shared<FakeVoice>(&log, "lost"));
    EXPECT_FALSE(AudioManager::InstanceExisted());
    EXPECT_EQ(engine::GameObject::Find("AudioManager"), nullptr);
    EXPECT_EQ(AudioManager::VoiceCount(), 0u);
}

TEST_F(AudioManagerTest, StopAllStopsEveryVoiceAndTheUpdatesRetireThem) {
    // Creates the manager first; without one the voices added below would be lost.
    ASSERT_NE(AudioManager::Instance(), nullptr);
    AudioManager::AddVoice(std::make_shared<FakeVoice>(&log, "a"));
    AudioManager::AddVoice(std::make_shared<FakeVoice>(&log, "fading", 2));
    AudioManager::AddVoice(std::make_shared<FakeVoice>(&log, "c"));
    // A null voice is ignored: the log and the count show three voices, not four.
    AudioManager::AddVoice(nullptr);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update fading", "update c"}));

    log.clear();
    AudioManager::StopAll();
    EXPECT_EQ(log, (std::vector<std::string>{"stop a", "stop fading", "stop c"}));
    EXPECT_EQ(AudioManager::VoiceCount(), 3u); // retired by the updates, not here

    log.clear();
    Step();
    // "a" and "c" ended inside Stop, so they are finished without another Update, while "fading"
    // uses up the first of its two updates.
    EXPECT_EQ(log, (std::vector<std::string>{"finish a", "update fading", "finish c"}));
    EXPECT_EQ(AudioManager::VoiceCount(), 1u);

    log.clear();
    Step(2);
    // The last Update ends the voice, but the manager sees that only in the next frame. Retiring
    // therefore takes two steps.
    EXPECT_EQ(log, (std::vector<std::string>{"update fading", "finish fading"}));
    EXPECT_EQ(AudioManager::VoiceCount(), 0u);
}

TEST_F(AudioManagerTest, DestroyingTheManagerStopsItsVoicesAndClearsTheInstance) {
    AudioManager* manager = AudioManager::Instance();
    AudioManager::AddVoice(std::make_shared<FakeVoice>(&log, "a"));
    engine::Object::DestroyImmediate(manager->gameObject());
    // Destruction stops the voice but neither updates nor finishes it.
    EXPECT_EQ(log, (std::vector<std::string>{"stop a"}));
    EXPECT_FALSE(AudioManager::InstanceExisted());
}

TEST_F(AudioManagerTest, AVoiceWhoseUpdateFailsStaysAndNoVoiceIsLost) {
    AudioManager::Instance();
    auto bad = std::make_shared<FakeVoice>(&log, "bad");
    bad->throwOnUpdate = true;
    auto done = std::make_shared<FakeVoice>(&log, "done");
    // Already over when added, so the first step retires it before it reaches the failing voice.
    done->playing = false;
    AudioManager::AddVoice(done);
    AudioManager::AddVoice(bad);
    AudioManager::AddVoice(std::make_shared<FakeVoice>(&log, "after"));
    Step(); // the engine logs the error and the frame goes on
    EXPECT_FALSE(ErrorLines().empty());
    // The exception ends this frame's pass, so "after" gets no update, but it must stay in the
    // list.
    EXPECT_EQ(log, (std::vector<std::string>{"finish done", "update bad"}));
    // "bad" and "after" remain. "done" is gone although the pass was cut short, so it is not
    // finished a second time below.
    EXPECT_EQ(AudioManager::VoiceCount(), 2u);

    log.clear();
    bad->throwOnUpdate = false;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"update bad", "update after"}));
}

} // namespace
