/*
 * Pins down when coroutine tasks started on a component run, wait, fail and end. Tasks append text
 * with the current frame number to a log, the tests advance the engine with Step, and the log then
 * shows which frame resumed which task. A frame lasts 1/32 s here, so waits of 1/4 s and fixed
 * steps of 1/64 s come out as whole counts. The host's life bounds its tasks: stopping,
 * deactivating or destroying it ends them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Errors.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class Host : public Behaviour {};

// A wait object under the test's control that also counts how often the scheduler asks it.
struct Flag : CustomYieldInstruction {
    bool waiting = true;
    int polls = 0;
    bool keepWaiting() override {
        ++polls;
        return waiting;
    }
};

class Tasks : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        go = GameObject::Create("host");
        host = go->AddComponent<Host>();
    }
    // Plain pointers into the scene, valid only until the object is destroyed.
    GameObject* go = nullptr;
    Host* host = nullptr;
    std::vector<std::string> log;
};

// The name is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first co_await. The log is a reference and must outlive the
// task.
Routine Steps(std::vector<std::string>& log, std::string name) {
    log.push_back(name + "0@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back(name + "1@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back(name + "2@" + std::to_string(Time::frameCount()));
}
} // namespace

TEST_F(Tasks, FirstStepRunsInsideStartThenOncePerFrameInStartOrder) {
    host->StartCoroutine(Steps(log, "a"));
    host->StartCoroutine(Steps(log, "b"));
    // Both entries exist before any Step because StartCoroutine runs the body up to its first
    // wait.
    EXPECT_EQ(log, (std::vector<std::string>{"a0@0", "b0@0"}));
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a0@0", "b0@0", "a1@1", "b1@1", "a2@2", "b2@2"}));
}

TEST_F(Tasks, WaitObjectDoneAtTheYieldGoesOnInTheSameFrame) {
    auto done = std::make_shared<Flag>();
    done->waiting = false;
    auto pending = std::make_shared<Flag>();
    // The object and name are parameters, so each task keeps its own copies across the wait. The
    // captures stay in the lambda object, which must therefore outlive the tasks.
    auto task = [&](std::shared_ptr<Flag> f, std::string n) -> Routine {
        co_await f;
        log.push_back(n + "@" + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(task(done, "done"));
    host->StartCoroutine(task(pending, "pending"));
    EXPECT_EQ(log, (std::vector<std::string>{"done@0"}));
    Step(2);
    EXPECT_EQ(pending->polls, 3); // at the yield, then once per frame
    pending->waiting = false;
    // The fourth poll happens in frame 3 and finds the flag cleared, so the task goes on in that
    // same frame.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"done@0", "pending@3"}));
}

TEST_F(Tasks, TimedWaitsFollowGameAndRealTime) {
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds{0.25f};
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
    };
    auto real = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.25f};
        log.push_back("real@" + std::to_string(Time::frameCount()));
    };
    // With time scale 0 game time stands still while real time runs on, which separates the two
    // kinds of wait.
    Time::SetTimeScale(0);
    host->StartCoroutine(scaled());
    host->StartCoroutine(real());
    Step(20); // 20/32 s of real time, no game time
    // 0.25 s is 8 frames of 1/32 s, so the real-time wait ends in frame 8.
    EXPECT_EQ(log, (std::vector<std::string>{"real@8"}));
    Time::SetTimeScale(1);
    Step(8);
    // The scaled wait gathered nothing during the first 20 frames and needs 8 running ones: 20 + 8
    // = 28.
    EXPECT_EQ(log, (std::vector<std::string>{"real@8", "scaled@28"}));
}

TEST_F(Tasks, EndOfFrameAndNestedTasks) {
    auto inner = [&]() -> Routine {
        log.push_back("inner0");
        co_await NextFrame{};
        log.push_back("inner1");
    };
    auto outer = [&]() -> Routine {
        co_await WaitForEndOfFrame{};
        log.push_back("eof@" + std::to_string(Time::frameCount()));
        // Awaiting a routine starts it at once, so inner0 is logged in the same end-of-frame phase
        // as eof@1.
        co_await inner();
        log.push_back("outer@" + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(outer());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"eof@1", "inner0"}));
    Step();
    Step();
    // The inner task finishes in frame 2, but the outer one notices this only in frame 3.
    EXPECT_EQ(log, (std::vector<std::string>{"eof@1", "inner0", "inner1", "outer@3"}));
}

TEST_F(Tasks, StopEndsWithoutResumingAndHostEndRunsDestructors) {
    // Lives as a local in the coroutine frame, so its count rises exactly when that frame is
    // destroyed, even though the endless loop cannot finish by itself.
    struct Tracker {
        int* count;
        ~Tracker() { ++*count; }
    };
    int destroyed = 0;
    auto forever = [&]() -> Routine {
        Tracker t{&destroyed};
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    };
    auto a = host->StartCoroutine(forever());
    host->StartCoroutine(forever());
    Step();
    // Two ticks came from the two starts and two from the frame.
    EXPECT_EQ(log.size(), 4u);
    host->StopCoroutine(a);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(destroyed, 1);
    Step();
    // Only the second task ticks now; the stopped one is not resumed, not even a last time.
    EXPECT_EQ(log.size(), 5u);
    go->SetActive(false); // deactivation ends the host's tasks
    EXPECT_EQ(destroyed, 2);
    go->SetActive(true);
    Step();
    // Activating the object again does not revive tasks that its deactivation ended.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_THROW(a->Reset(), NotSupportedException);
}

TEST_F(Tasks, ExceptionEndsOnlyThatTask) {
    auto bad = [&]() -> Routine {
        co_await NextFrame{};
        throw InvalidOperationException("step failed");
    };
    auto good = [&]() -> Routine {
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("good");
    };
    // Started first, so its exception in frame 1 comes before the good task's turn in that frame.
    auto b = host->StartCoroutine(bad());
    host->StartCoroutine(good());
    Step(2);
    EXPECT_TRUE(b->isDone());
    EXPECT_EQ(log, (std::vector<std::string>{"good"}));
    // The exception is logged once, under its System-style type name, and does not escape from
    // Step.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("System.InvalidOperationException: step failed"), std::string::npos);
}

TEST_F(Tasks, DestroyingTheHostEndsTasksAndInactiveHostsStartNone) {
    auto forever = [&]() -> Routine {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    };
    auto t = host->StartCoroutine(forever());
    Object::Destroy(go);
    Step();
    EXPECT_TRUE(t->isDone());
    // Destroy waits for the end of the frame, so the task still ticks once more after the tick
    // made at its start.
    EXPECT_EQ(log.size(), 2u);
    auto* off = GameObject::Create("off");
    auto* h = off->AddComponent<Host>();
    off->SetActive(false);
    // An inactive host gives a null handle and one error line, and the body does not run at all,
    // not even its first part.
    EXPECT_EQ(h->StartCoroutine(forever()), nullptr);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(Tasks, WaitUntilAndFixedUpdate) {
    int value = 0;
    auto until = [&]() -> Routine {
        co_await WaitUntil{[&] { return value >= 2; }};
        log.push_back("until@" + std::to_string(Time::frameCount()));
    };
    int fixed = 0;
    auto fixedTask = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForFixedUpdate{};
            ++fixed;
        }
    };
    host->StartCoroutine(until());
    // Both 1/64 and 1/32 are exact in binary, so two fixed steps fit into a frame with no rounding
    // doubt.
    Time::SetFixedDeltaTime(1.0f / 64.0f);
    host->StartCoroutine(fixedTask());
    // Changed after the start, so the condition was false at the yield and is first met in frame
    // 1.
    value = 2;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"until@1"}));
    EXPECT_EQ(fixed, 2); // two fixed steps of 1/64 s in a 1/32 s frame
}
