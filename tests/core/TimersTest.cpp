/*
 * Drives repeating and one-shot timers through a fixture that advances the engine in whole frames,
 * then compares how often their callbacks ran. A timer is served by the scheduler's frame pass, so
 * nothing fires between creation and the first Step. Callbacks capture test locals by reference,
 * so a repeating timer has to be disposed, or dropped by the scheduler, before those locals go out
 * of scope. The listener count and weak pointers show who still holds a timer once it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Timers.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;

namespace {

using TimersTest = kalvora::test::FrameworkFixture;

TEST_F(TimersTest, RepeatedTimerRunsOnScaledFrameTimeAtMostOncePerFrame) {
    struct Case {
        const char* name;
        float delay, interval, speed, dt;
        int frames, runs;
    };
    // Steps of 1/32 s are exact in binary, so the sums hit their limits without drift. In the
    // first row 32 frames make 1 s, doubled by the speed to 2 s, which gives 2 / 0.5 = 4 runs. In
    // the last row the delay ends at frame 8 and the interval at frame 8 + 32 = 40, the final
    // frame stepped.
    const Case cases[] = {
        {"interval 0.5 at speed 2 runs every 0.25 s", 0.5f, 0.5f, 2, 1.0f / 32, 32, 4},
        {"speed 0 never runs", 0.5f, 0.5f, 0, 1.0f / 32, 64, 0},
        {"interval 0.1 at 5 frames a second runs once a frame", 0.1f, 0.1f, 1, 0.2f, 5, 5},
        {"zero interval runs every pass", 0, 0, 1, 1.0f / 32, 6, 6},
        {"negative interval runs every pass", -1, -1, 1, 1.0f / 32, 6, 6},
        {"first run after the delay, then every interval", 0.25f, 1, 1, 1.0f / 32, 40, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        auto timer = RepeatedTimer::Repeat(c.delay, c.interval, [&] { ++runs; });
        timer->SetSpeed(c.speed);
        Step(c.frames, c.dt);
        EXPECT_EQ(runs, c.runs);
        // The interval is reported as it was given: neither the speed nor a negative value changes
        // it.
        EXPECT_EQ(timer->RepeatTime(), c.interval);
        timer->Dispose();
        Step(2, c.dt);
        EXPECT_EQ(runs, c.runs);
    }
    EXPECT_EQ(Scheduler::FrameListenerCount(), 0u);
}

TEST_F(TimersTest, TimersStopWhileTheTimeScaleIsZero) {
    int repeated = 0, delayed = 0;
    auto r = RepeatedTimer::Repeat(0.125f, [&] { ++repeated; });
    auto d = DelayTimer::Delay(0.125f, [&] { ++delayed; });
    engine::Time::SetTimeScale(0);
    Step(40);
    EXPECT_EQ(repeated + delayed, 0);
    engine::Time::SetTimeScale(1);
    // The counts fit a default step of 1/32 s: 4 frames make 0.125 s. Time spent at scale 0 must
    // not be credited here, or the repeating timer's next run would come too early.
    Step(4);
    EXPECT_EQ(repeated, 1);
    EXPECT_EQ(delayed, 1);
    r->Dispose();
}

TEST_F(TimersTest, AFailingTaskIsLoggedAndTheTimerGoesOn) {
    int runs = 0;
    auto timer = RepeatedTimer::Repeat(1.0f / 16, [&] {
        ++runs;
        throw engine::InvalidOperationException("tick failed");
    });
    auto empty = DelayTimer::Delay(0, Action());
    Step(4);
    // With an interval of two default steps the task runs at frames 2 and 4. The empty task fails
    // at frame 1, so its error comes first and the log holds 1 + 2 = 3 lines.
    EXPECT_EQ(runs, 2);
    auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("System.NullReferenceException"), std::string::npos);
    EXPECT_NE(errors[1].find("tick failed"), std::string::npos);
    EXPECT_TRUE(timer->running());
    // A one-shot timer counts as ended even when its task failed.
    EXPECT_FALSE(empty->running());
    timer->Dispose();
}

TEST_F(TimersTest, DelayTimerRunsOnceAndDisposeIsHarmlessOnceEnded) {
    struct Case {
        const char* name;
        float delay;
        int runAtFrame; // frame of the run (1 = first pass after creation)
    };
    const Case cases[] = {{"zero delay runs in the first pass", 0, 1},
                          {"0.25 s at 1/32 s frames", 0.25f, 8},
                          {"negative delay runs in the first pass", -3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int ranAt = 0;
        auto timer = DelayTimer::Delay(c.delay, [&] { ranAt = engine::Time::frameCount(); });
        // Read before stepping, so the first pass gives a difference of 1. A timer that did not
        // run would leave ranAt at 0 and miss the expected frame.
        const int start = engine::Time::frameCount();
        Step(12);
        EXPECT_EQ(ranAt - start, c.runAtFrame);
        EXPECT_FALSE(timer->running());
        timer->Dispose(); // already ended
        timer->Dispose();
    }
    EXPECT_EQ(Scheduler::FrameListenerCount(), 0u);
}

TEST_F(TimersTest, DisposeFromTheOwnTaskOrAfterTheSchedulerDroppedTheTimer) {
    // Disposing during its own delivery: the pass goes on with the next listener.
    int runs = 0, after = 0;
    // Declared before the timer exists because the task needs the handle. Capturing it by
    // reference also avoids a timer that owns itself through its own callback.
    std::shared_ptr<RepeatedTimer> self;
    self = RepeatedTimer::Repeat(0, [&] {
        ++runs;
        self->Dispose();
    });
    auto next = Scheduler::AddFrameListener([&] { ++after; });
    Step(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(after, 3);
    EXPECT_TRUE(ErrorLines().empty());
    // A second Dispose, now from outside the task, must be accepted as well.
    self->Dispose();
    self.reset();

    // Dropped by the scheduler (its object destroyed): Dispose does nothing.
    auto repeated = RepeatedTimer::Repeat(1, [] {});
    auto delayed = DelayTimer::Delay(1, [] {});
    std::weak_ptr<RepeatedTimer> watch = repeated;
    engine::Object::DestroyImmediate(engine::GameObject::Find("Scheduler"));
    EXPECT_FALSE(repeated->running());
    EXPECT_NO_THROW(repeated->Dispose());
    EXPECT_NO_THROW(delayed->Dispose());
    repeated.reset();
    EXPECT_TRUE(watch.expired()); // the dropped listener let go of the timer
}

TEST_F(TimersTest, ATimerKeepsRunningWhenTheCallerDropsIt) {
    int runs = 0;
    // The returned shared pointer dies at the end of this statement, so from here on the timer
    // lives through the scheduler's reference.
    std::weak_ptr<RepeatedTimer> watch = RepeatedTimer::Repeat(0, [&] { ++runs; });
    Step(3);
    EXPECT_EQ(runs, 3);
    ASSERT_FALSE(watch.expired());
    // The pointer from lock() lasts until the end of this statement. Dispose must therefore
    // release the scheduler's reference for the next check to see the timer gone.
    watch.lock()->Dispose();
    EXPECT_TRUE(watch.expired());
}

} // namespace
