/*
 * Drives effects through their states and checks when visuals start, when the fade begins and when
 * they finish. The fixture builds one effect over a particle system, an animator and two
 * animations, then steps whole frames and notes the frame number of each event. A frame lasts 1/32
 * s, and the playback speed scales how far it moves the effect's timer, so each expected frame
 * follows from delay, duration and fadeout. Both events drop their callbacks once raised, and
 * Reset drops them too, so a test that replays the effect has to add its callbacks again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/EffectControl.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/FrameworkFixture.h"

using Kalvora::EffectControl;
using Kalvora::EffectState;

namespace {

// An effect root with a particle system, an animator and two legacy animations (one with a
// default clip), all below it.
class EffectControlTest : public kalvora::test::FrameworkFixture {
  protected:
    // The effect is added after the components it is to control, because one that joins the
    // hierarchy later is left alone.
    void SetUp() override {
        FrameworkFixture::SetUp();
        root = engine::GameObject::Create("fx");
        auto* child = engine::GameObject::Create("sparks");
        child->transform()->SetParent(root->transform());
        particles = child->AddComponent<engine::ParticleSystem>();
        animator = child->AddComponent<engine::Animator>();
        animation = child->AddComponent<engine::Animation>();
        animation->SetClip(std::make_shared<engine::AnimationClip>("spin", 1.f));
        clipless = root->AddComponent<engine::Animation>();
        clipless->AddClip(std::make_shared<engine::AnimationClip>("other", 1.f), "other");
        effect = root->AddComponent<EffectControl>();
        // The callbacks read the frame counter at the moment they are raised, so each list holds
        // the frame numbers in which its event came.
        effect->FadeoutEvent().Add([this] { fadeouts.push_back(frame); });
        effect->FinishEvent().Add([this] { finishes.push_back(frame); });
    }
    // Steps frame by frame, noting the first frame in which the visuals have started.
    void Run(int frames) {
        // The counter goes up before the step, so callbacks raised inside Step see the number of
        // the running frame, counting from 1. Comparing the state before and after also catches an
        // effect that goes from Waiting right through to Stopped in a single frame.
        for (int i = 0; i < frames; ++i) {
            ++frame;
            const auto before = effect->State();
            Step();
            if (before == EffectState::Waiting && effect->State() != EffectState::Waiting)
                starts.push_back(frame);
        }
    }
    engine::GameObject* root = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::Animator* animator = nullptr;
    engine::Animation* animation = nullptr;
    engine::Animation* clipless = nullptr;
    EffectControl* effect = nullptr;
    int frame = 0;
    std::vector<int> starts, fadeouts, finishes;
};

TEST_F(EffectControlTest, OperationsFollowTheStateTable) {
    enum Op { Play, Stop, Pause, Resume, Reset };
    struct Case {
        EffectState from;
        Op op;
        EffectState to;
        int fadeoutsRaised;
    };
    using S = EffectState;
    // Play during Playing ends the current run with a FadeoutEvent, while Play from Paused or
    // FadingOut raises none. Pause and Resume outside their own source state change nothing.
    const Case cases[] = {
        {S::Stopped, Play, S::Waiting, 0},      {S::Stopped, Stop, S::Stopped, 0},
        {S::Stopped, Pause, S::Stopped, 0},     {S::Stopped, Resume, S::Stopped, 0},
        {S::Waiting, Play, S::Waiting, 0},      {S::Waiting, Stop, S::FadingOut, 1},
        {S::Waiting, Pause, S::Waiting, 0},     {S::Waiting, Resume, S::Waiting, 0},
        {S::Waiting, Reset, S::Stopped, 0},     {S::Playing, Play, S::Waiting, 1},
        {S::Playing, Stop, S::FadingOut, 1},    {S::Playing, Pause, S::Paused, 0},
        {S::Playing, Resume, S::Playing, 0},    {S::Playing, Reset, S::Stopped, 0},
        {S::Paused, Play, S::Waiting, 0},       {S::Paused, Stop, S::FadingOut, 1},
        {S::Paused, Pause, S::Paused, 0},       {S::Paused, Resume, S::Playing, 0},
        {S::FadingOut, Play, S::Waiting, 0},    {S::FadingOut, Stop, S::FadingOut, 1}, // stopped again
        {S::FadingOut, Pause, S::FadingOut, 0}, {S::FadingOut, Resume, S::FadingOut, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << int(c.from) << " op " << int(c.op));
        auto* fx = engine::GameObject::Create("case")->AddComponent<EffectControl>();
        // Looping keeps the setup independent of the default duration, as the effect does not run
        // out by itself.
        fx->looping = true;
        if (c.from != S::Stopped) fx->Play();
        // A tick of zero length is enough to leave Waiting here and adds nothing to the timer.
        if (c.from == S::Playing || c.from == S::Paused || c.from == S::FadingOut) fx->Tick(0);
        if (c.from == S::Paused) fx->Pause();
        if (c.from == S::FadingOut) fx->Stop();
        // The operation under test means nothing unless the setup really reached the source state,
        // so a mismatch ends the test.
        ASSERT_EQ(fx->State(), c.from);
        int raised = 0;
        // Added after the setup, since reaching FadingOut calls Stop, which raises the event
        // itself. The counter therefore sees just the raises of the operation under test.
        fx->FadeoutEvent().Add([&] { ++raised; });
        const float timer = fx->Timer();
        switch (c.op) {
        case Play:
            fx->Play();
            break;
        case Stop:
            fx->Stop();
            break;
        case Pause:
            fx->Pause();
            break;
        case Resume:
            fx->Resume();
            break;
        case Reset:
            fx->Reset();
            break;
        }
        EXPECT_EQ(fx->State(), c.to);
        EXPECT_EQ(raised, c.fadeoutsRaised);
        // Reset puts the timer back to zero; the other operations, Play among them, leave it where
        // it was.
        EXPECT_EQ(fx->Timer(), c.op == Reset ? 0.f : timer);
        EXPECT_EQ(fx->IsStopped(), c.to == S::Stopped);
        EXPECT_EQ(fx->IsPaused(), c.to == S::Paused);
    }
}

TEST_F(EffectControlTest, StartStopAndFinishFramesAtEachTiming) {
    struct Case {
        float speed, delay, duration, fadeout;
        int start, stop, finish;
    };
    // An event falls in the first frame whose timer reaches its mark. At speed 1 a delay of 0.2
    // needs 7 frames, as 6/32 is 0.1875 and 7/32 is 0.219; the stop at 1 is frame 32 and the
    // finish at 1 + 0.5 is frame 48. At speed 2 a frame adds 1/16, which gives 4, 16 and 24. In
    // the third row the finish is still counted from the duration: 0.25 + 0.5 = 0.75, frame 24.
    const Case cases[] = {
        {1, 0.2f, 1, 0.5f, 7, 32, 48},
        {2, 0.2f, 1, 0.5f, 4, 16, 24},
        {1, 0.5f, 0.25f, 0.5f, 16, 16, 24}, // duration below the delay: start and stop together
        {1, 0.25f, 0, 0, 8, 8, 8},          // start, stop and finish in one frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " delay " << c.delay);
        // Without Reset the timer of the previous row would still be past its end and the next run
        // would finish at once. Reset also empties both events, including the callbacks from
        // SetUp, so adding them again here records each event once rather than twice.
        effect->Reset();
        starts.clear(), fadeouts.clear(), finishes.clear(), frame = 0;
        effect->FadeoutEvent().Add([this] { fadeouts.push_back(frame); });
        effect->FinishEvent().Add([this] { finishes.push_back(frame); });
        effect->delay = c.delay, effect->duration = c.duration, effect->fadeout = c.fadeout;
        effect->SetPlaybackSpeed(c.speed);
        effect->Play();
        Run(60);
        EXPECT_EQ(starts, std::vector<int>{c.start});
        EXPECT_EQ(fadeouts, std::vector<int>{c.stop});
        EXPECT_EQ(finishes, std::vector<int>{c.finish});
        EXPECT_TRUE(effect->IsStopped());
    }
}

// The marks are 0.25 s and 0.5 s, so visuals start in frame 8 and stop in frame 16; the finish in
// frame 24 is not reached. How an animation is stopped depends on its playAutomatically flag: one
// without it is told to stop, one with it is disabled.
TEST_F(EffectControlTest, VisualsStartStopAndKeepTheirOwnPlayMode) {
    effect->delay = 0.25f, effect->duration = 0.5f, effect->fadeout = 0.25f;
    animation->playAutomatically = false;
    // Stopped by hand, so that the particles playing later can be put down to the effect.
    particles->Stop();
    effect->Play();
    Run(7);
    EXPECT_FALSE(particles->isPlaying());
    // The count is taken just before the start, so plays made earlier do not matter.
    const int plays = animation->playCount();
    Run(1); // frame 8: the visuals start
    EXPECT_TRUE(particles->isEmitting());
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animation->playCount(), plays + 1); // stopped, then played
    EXPECT_FALSE(clipless->isPlaying());          // plays automatically, but has no default clip
    Run(8);                                       // frame 16: stopped
    EXPECT_EQ(effect->State(), EffectState::FadingOut);
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_TRUE(particles->isPlaying()); // existing particles live on
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->enabled()); // told to stop
    EXPECT_FALSE(clipless->enabled()); // plays automatically: disabled
}

// Play keeps the timer of the finished run. After frame 16 it stands at 0.5, already at duration
// plus fadeout, so the next Play passes start, stop and finish in its first frame.
TEST_F(EffectControlTest, PlayingAFinishedEffectAgainWithoutResetFinishesAtOnce) {
    effect->delay = 0.f, effect->duration = 0.25f, effect->fadeout = 0.25f;
    effect->Play();
    Run(20);
    ASSERT_EQ(finishes, std::vector<int>{16});
    int later = 0;
    // The callbacks from SetUp went when their event was raised, so the second finish needs a
    // callback of its own.
    effect->FinishEvent().Add([&] { ++later; });
    effect->Play();
    Run(1);
    EXPECT_TRUE(effect->IsStopped());
    EXPECT_EQ(later, 1);
    EXPECT_EQ(fadeouts.size(), 1u); // those raised before are not raised again
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(EffectControlTest, PauseResumeAndSpeedWhilePaused) {
    effect->looping = true;
    effect->Play();
    Run(1);
    effect->SetPlaybackSpeed(2);
    ASSERT_EQ(animator->speed(), 2);
    // Pausing works through the speeds: animator and clip speeds go to zero, while the particle
    // system is really paused. That is why a speed set during the pause shows on the animator but
    // does not wake the particles.
    effect->Pause();
    EXPECT_TRUE(particles->isPaused());
    EXPECT_EQ(animator->speed(), 0);
    EXPECT_EQ((*animation)["spin"]->speed, 0);
    EXPECT_EQ((*clipless)["other"]->speed, 1); // no default clip: every speed change skips it
    const float timer = effect->Timer();
    Run(4);
    EXPECT_EQ(effect->Timer(), timer);
    effect->SetPlaybackSpeed(3); // speeds come back, the particles stay paused
    EXPECT_EQ(effect->State(), EffectState::Paused);
    EXPECT_EQ(animator->speed(), 3);
    EXPECT_EQ((*animation)["spin"]->speed, 3);
    EXPECT_EQ(particles->simulationSpeed(), 3);
    EXPECT_TRUE(particles->isPaused());
    effect->Pause(); // Playing only
    effect->Resume();
    EXPECT_FALSE(particles->isPaused());
    EXPECT_EQ(effect->State(), EffectState::Playing);
    effect->Pause();
    effect->Play(); // Paused -> Waiting; the zero speeds stay until the speed is set again
    EXPECT_EQ(effect->State(), EffectState::Waiting);
    // Resume acts from Paused alone. The state is now Waiting, so the animator keeps the zero it
    // got from Pause.
    effect->Resume();
    EXPECT_EQ(animator->speed(), 0);
}

TEST_F(EffectControlTest, SpeedZeroFreezesTheTimerAndLaterVisualsAreNotControlled) {
    effect->delay = 0.1f;
    // The timer grows by frame time times speed, so at zero it stands still and the delay of 0.1
    // is not reached in any number of frames.
    effect->SetPlaybackSpeed(0);
    effect->Play();
    Run(10);
    EXPECT_EQ(effect->Timer(), 0);
    EXPECT_EQ(effect->State(), EffectState::Waiting);
    auto* late = engine::GameObject::Create("late");
    late->transform()->SetParent(root->transform());
    auto* lateParticles = late->AddComponent<engine::ParticleSystem>();
    auto* lateAnimator = late->AddComponent<engine::Animator>();
    // The new speed reaches the particles known from the start, while the late components keep
    // their default of 1 although they sit under the same root.
    effect->SetPlaybackSpeed(0.5f);
    EXPECT_EQ(lateParticles->simulationSpeed(), 1);
    EXPECT_EQ(lateAnimator->speed(), 1);
    EXPECT_EQ(particles->simulationSpeed(), 0.5f);
}

// Kept as the component has always worked: the event is cleared after its callbacks return.
TEST_F(EffectControlTest, CallbacksAddedWhileRaisedAreDroppedAndAThrowKeepsTheEvent) {
    effect->delay = 0.f, effect->duration = 0.25f, effect->fadeout = 0.f;
    int newOwner = 0;
    // Runs after the callback from SetUp, within the same raise. The event is emptied when the
    // raise ends, which also takes the callback added here.
    effect->FinishEvent().Add([&] {
        // The instance handed straight out again from inside its own FinishEvent.
        effect->Reset();
        effect->FinishEvent().Add([&] { ++newOwner; });
        effect->Play();
    });
    effect->Play();
    Run(20);
    EXPECT_EQ(finishes, std::vector<int>{8});
    EXPECT_EQ(newOwner, 0); // the new owner's callback was cleared with the event
    EXPECT_EQ(effect->FinishEvent().size(), 0u);

    effect->Reset();
    int calls = 0;
    effect->FinishEvent().Add([&] {
        ++calls;
        throw std::runtime_error("owner failed");
    });
    effect->Play();
    // One tick of 0.5 s passes the delay, the duration of 0.25 and the empty fadeout together, so
    // the finish callback throws out of Tick. The clearing comes after the callbacks and is
    // skipped by the exception.
    EXPECT_THROW(effect->Tick(0.5f), std::runtime_error);
    EXPECT_EQ(effect->FinishEvent().size(), 1u); // not cleared
    const int id = effect->FadeoutEvent().Add([] {});
    effect->FadeoutEvent().Remove(id);
    effect->FadeoutEvent().Remove(id); // removing one not held does nothing
    EXPECT_EQ(effect->FadeoutEvent().size(), 0u);
}

} // namespace
