/*
 * Checks the order and failure rules of the scheduler's pass, which one Step drives: frame
 * listeners, posted tasks, next-update tasks, delayed tasks, then the end-of-pass hook. Callbacks
 * write names into the fixture's trace, and a test takes the trace after a Step to compare it with
 * the expected order. Listeners stay until removed or failing, while tasks run once. The scheduler
 * lives on a game object named "Scheduler", so the last tests destroy that object, stop the
 * application or load scenes to see what becomes of its listeners, tasks and coroutines.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Scheduler.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;

namespace {

// TraceHook is a plain function without captures, so it reaches the running test's trace through
// this pointer, which is valid from SetUp to TearDown.
std::vector<std::string>* g_trace = nullptr;
void TraceHook() {
    g_trace->push_back("hook");
}

// The members are public because the case lambdas reach them through a SchedulerTest pointer, and
// C++ refuses protected access from a derived test class through a base pointer.
class SchedulerTest : public kalvora::test::FrameworkFixture {
  public:
    void SetUp() override {
        FrameworkFixture::SetUp();
        g_trace = &trace;
    }
    void TearDown() override {
        // The pointer is cleared after the framework is down, so a hook that still runs during the
        // shutdown finds a trace.
        FrameworkFixture::TearDown();
        g_trace = nullptr;
    }
    // The action owns a copy of the name but points back to the fixture, so it must not run after
    // the test has ended.
    Action Record(std::string name) {
        return [this, name] { trace.push_back(name); };
    }
    // Hands the names over and leaves the trace empty, so the next check sees just what ran since.
    std::vector<std::string> TakeTrace() { return std::exchange(trace, {}); }

    std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST_F(SchedulerTest, OnePassRunsListenersThenPostedNextUpdateDelayedTasksThenTheHook) {
    Scheduler::SetEndOfPassHook(&TraceHook);
    // Added in reverse of the order they must run in.
    Scheduler::Delay(Record("delayed"), 0.0f);
    // Without a time argument the task joins the next-update step, which comes before tasks given
    // a time, even a time of 0.
    Scheduler::Delay(Record("next"));
    Scheduler::PostTask(Record("posted"));
    Scheduler::AddFrameListener(Record("listener"));
    Step();
    EXPECT_EQ(TakeTrace(), (Trace{"listener", "posted", "next", "delayed", "hook"}));
    Step();
    // The three tasks are spent after one pass; the listener and the hook come back.
    EXPECT_EQ(TakeTrace(), (Trace{"listener", "hook"}));
}

// Listeners A, B, C (when present) and what changes the list during the first pass.
struct ListCase {
    const char* name;
    int listeners; // how many of A, B, C are added up front
    // Called by listener number `who` right after it has noted its own name; the flag tells the
    // first pass from the second.
    std::function<void(SchedulerTest*, std::vector<FrameListenerHandle>&, int, bool)> during;
    Trace first, second;
};

// The walk reads a node's successor before it calls the node. Whether a change shows in the
// running pass therefore depends on where the walk stands when the change is made.
TEST_F(SchedulerTest, ListChangesDuringAPassFollowTheSuccessorReadFirst) {
    const std::vector<ListCase> cases = {
        {"self-removal",
         2,
         [](SchedulerTest*, std::vector<FrameListenerHandle>& h, int who, bool firstPass) {
             // B was read as the successor before A unlinked itself, so the walk goes on normally.
             if (who == 0 && firstPass) Scheduler::RemoveFrameListener(h[0]);
         },
         {"A", "B"},
         {"B"}},
        {"adding from a middle node runs in the same pass",
         2,
         [](SchedulerTest* t, std::vector<FrameListenerHandle>& h, int who, bool firstPass) {
             // C is linked behind B while A runs. B's successor is read later, so the walk finds C
             // in the same pass.
             if (who == 0 && firstPass) h.push_back(Scheduler::AddFrameListener(t->Record("C")));
         },
         {"A", "B", "C"},
         {"A", "B", "C"}},
        {"adding from the last node waits for the next pass",
         2,
         [](SchedulerTest* t, std::vector<FrameListenerHandle>& h, int who, bool firstPass) {
             // B's successor was read as none before B ran, so C is linked too late for this pass.
             if (who == 1 && firstPass) h.push_back(Scheduler::AddFrameListener(t->Record("C")));
         },
         {"A", "B"},
         {"A", "B", "C"}},
        {"removing the next node runs it once and ends the step",
         3,
         [](SchedulerTest*, std::vector<FrameListenerHandle>& h, int who, bool firstPass) {
             // B is already the chosen successor and runs although it is unlinked. Its own link
             // onward is gone, so the walk ends there and C is skipped until the next pass.
             if (who == 0 && firstPass) Scheduler::RemoveFrameListener(h[1]);
         },
         {"A", "B", "posted"},
         {"A", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FrameListenerHandle> handles;
        bool firstPass = true;
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < c.listeners; ++i) {
            // The listener refers to locals of this loop round, so it must be gone before the next
            // case begins.
            handles.push_back(Scheduler::AddFrameListener([&, i] {
                trace.push_back(names[i]);
                c.during(this, handles, i, firstPass);
            }));
        }
        if (c.listeners == 3) Scheduler::PostTask(Record("posted")); // later steps still run
        Step();
        firstPass = false;
        EXPECT_EQ(TakeTrace(), c.first);
        Step();
        EXPECT_EQ(TakeTrace(), c.second);
        for (auto& h : handles)
            if (h.linked()) Scheduler::RemoveFrameListener(h);
        EXPECT_EQ(Scheduler::FrameListenerCount(), 0u);
    }
}

// Each queue is filled by a listener, which runs before the task steps, and then by one of its own
// tasks while that step is under way. The second kind must wait, or a task that requeues itself
// would keep the pass from ending.
TEST_F(SchedulerTest, TasksQueuedFromAListenerRunInTheSamePassAndFromATaskInTheNext) {
    struct Queue {
        const char* name;
        std::function<void(Action)> add;
    };
    const std::vector<Queue> queues = {
        {"PostTask", [](Action a) { Scheduler::PostTask(std::move(a)); }},
        {"Delay", [](Action a) { Scheduler::Delay(std::move(a)); }},
        {"Delay 0 s", [](Action a) { Scheduler::Delay(std::move(a), 0.0f); }},
    };
    for (const auto& q : queues) {
        SCOPED_TRACE(q.name);
        bool added = false;
        auto handle = Scheduler::AddFrameListener([&] {
            // The listener runs in both passes but may queue its tasks once.
            if (added) return;
            added = true;
            q.add(Record("from listener"));
            // In the first pass this task just queues another one and leaves no trace, which is
            // why "from listener" stands alone there.
            q.add([&] { q.add(Record("from task")); });
        });
        Step();
        EXPECT_EQ(TakeTrace(), (Trace{"from listener"}));
        Step();
        EXPECT_EQ(TakeTrace(), (Trace{"from task"}));
        Scheduler::RemoveFrameListener(handle);
    }
}

TEST_F(SchedulerTest, TasksPostedFromManyThreadsAllRunInEachThreadsOrder) {
    constexpr int kThreads = 4, kPerThread = 2000;
    // Sized before the threads start; each task appends to the list of the thread that posted it.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Holding the threads until all are created makes their posts overlap.
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i)
                Scheduler::PostTask([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    go = true;
    for (auto& th : threads)
        th.join();
    // All 8000 posts are complete after the joins, and a single pass must run them all.
    Step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread));
        // Order is checked within each thread; nothing is promised about how the threads
        // interleave.
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
    EXPECT_EQ(Scheduler::PendingTaskCount(), 0u);
}

TEST_F(SchedulerTest, DelayedTasksRunOnRealTimeInTheOrderTheyWereAdded) {
    Scheduler::Delay(Record("late 0.5"), 0.5f);
    Scheduler::Delay(Record("early 0.25"), 0.25f);
    Scheduler::Delay(Record("far 3"), 3.0f);
    // A negative delay is already due and runs in the first pass.
    Scheduler::Delay(Record("now"), -1.0f);
    Step();
    EXPECT_EQ(TakeTrace(), (Trace{"now"}));
    engine::Time::SetTimeScale(0); // real time goes on
    clock().Advance(1.0);
    Step();
    // After one real second both tasks are due. They run in the order they were added, not by due
    // time, so 0.5 comes before 0.25.
    EXPECT_EQ(TakeTrace(), (Trace{"late 0.5", "early 0.25"}));
    EXPECT_EQ(Scheduler::PendingTaskCount(), 1u);
    // Together with the first advance this makes 3.0 seconds, enough for the last task.
    clock().Advance(2.0);
    Step();
    EXPECT_EQ(TakeTrace(), (Trace{"far 3"}));
}

TEST_F(SchedulerTest, AFailingListenerIsLoggedAndRemovedAndItsHandleGoesStale) {
    auto failing = Scheduler::AddFrameListener([] { throw engine::InvalidOperationException("boom"); });
    // An empty action is accepted when added and fails with a null reference when the pass calls
    // it.
    auto empty = Scheduler::AddFrameListener(Action());
    auto fine = Scheduler::AddFrameListener(Record("fine"));
    Scheduler::PostTask(Action());
    Scheduler::PostTask([] { throw std::runtime_error("task failed"); });
    Scheduler::PostTask(Record("task after"));
    Step();
    // Neither the failing callbacks nor the empty ones stop the pass; what stands behind them
    // still runs.
    EXPECT_EQ(TakeTrace(), (Trace{"fine", "task after"}));
    auto errors = ErrorLines();
    // The lines come in running order: the throwing listener, the empty listener, the empty task,
    // the throwing task.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("System.InvalidOperationException"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(errors[1].find("System.NullReferenceException"), std::string::npos);
    EXPECT_NE(errors[2].find("System.NullReferenceException"), std::string::npos);
    EXPECT_NE(errors[3].find("task failed"), std::string::npos);
    EXPECT_FALSE(failing.linked());
    EXPECT_FALSE(empty.linked());
    EXPECT_EQ(Scheduler::FrameListenerCount(), 1u);

    ClearLog();
    Step();
    EXPECT_EQ(TakeTrace(), (Trace{"fine"}));
    EXPECT_TRUE(ErrorLines().empty());
    // A handle whose listener is gone counts as an invalid operation, while a handle that never
    // had one is a bad argument.
    EXPECT_THROW(Scheduler::RemoveFrameListener(failing), engine::InvalidOperationException);
    EXPECT_THROW(Scheduler::RemoveFrameListener(FrameListenerHandle()), engine::ArgumentException);
    Scheduler::RemoveFrameListener(fine);
    EXPECT_THROW(Scheduler::RemoveFrameListener(fine), engine::InvalidOperationException);
}

TEST_F(SchedulerTest, AListenerThatRemovesItselfAndThenFailsIsLoggedOnce) {
    // Declared ahead of the listener, which captures it by reference and reads it when the pass
    // runs, after the assignment.
    FrameListenerHandle self;
    self = Scheduler::AddFrameListener([&] {
        Scheduler::RemoveFrameListener(self);
        throw std::runtime_error("after removal");
    });
    Scheduler::AddFrameListener(Record("next"));
    Step();
    EXPECT_EQ(TakeTrace(), (Trace{"next"}));
    // The failure path also removes listeners. It must notice that this one is already unlinked,
    // or a second error would be logged.
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(SchedulerTest, DestroyingTheObjectDropsEverythingAndALaterCoroutineMakesANewOne) {
    auto handle = Scheduler::AddFrameListener(Record("listener"));
    Scheduler::PostTask(Record("posted"));
    Scheduler::Delay(Record("delayed"), 0.0f);
    auto* object = engine::GameObject::Find("Scheduler");
    ASSERT_NE(object, nullptr);
    engine::Object::DestroyImmediate(object);
    EXPECT_FALSE(handle.linked());
    EXPECT_EQ(Scheduler::PendingTaskCount(), 0u);
    // Without the object no pass runs, and the hooks and tasks added before are not kept for
    // later.
    Step();
    EXPECT_TRUE(trace.empty());

    // Added while no object exists: dropped when the object is created.
    Scheduler::AddFrameListener(Record("dropped"));
    auto task = Scheduler::RunCoroutine([](SchedulerTest* t) -> engine::Routine {
        t->trace.push_back("task");
        co_return;
    }(this));
    ASSERT_NE(engine::GameObject::Find("Scheduler"), nullptr);
    // There was no Step in between: the coroutine body runs inside RunCoroutine up to its first
    // wait or its end.
    EXPECT_EQ(TakeTrace(), (Trace{"task"}));
    EXPECT_EQ(Scheduler::FrameListenerCount(), 0u);
    Scheduler::AddFrameListener(Record("kept"));
    Step();
    EXPECT_EQ(TakeTrace(), (Trace{"kept"}));
}

TEST_F(SchedulerTest, CoroutinesNeedAPlayingApplication) {
    engine::Object::DestroyImmediate(engine::GameObject::Find("Scheduler"));
    engine::Application::SetPlaying(false);
    auto routine = []() -> engine::Routine { co_return; };
    // With the application not playing, no scheduler object is created to carry the coroutine, so
    // both calls raise.
    EXPECT_THROW(Scheduler::RunCoroutine(routine()), engine::NullReferenceException);
    EXPECT_THROW(Scheduler::StopShcCoroutine(nullptr), engine::NullReferenceException);
    EXPECT_EQ(engine::GameObject::Find("Scheduler"), nullptr);
}

TEST_F(SchedulerTest, TheObjectAndItsTasksSurviveASceneLoad) {
    engine::SceneManager::SetBuildScene(0, "First",
                                        [](engine::Scene&) { engine::GameObject::Create("Thing"); });
    engine::SceneManager::SetBuildScene(1, "Second", [](engine::Scene&) {});
    engine::SceneManager::LoadScene(0);
    Step();
    int ticks = 0;
    // The counter is passed as a parameter because parameters are copied into the coroutine frame.
    // A capture would live in the lambda, which is gone at the end of this statement while the
    // loop keeps running.
    auto task = Scheduler::RunCoroutine([](int* n) -> engine::Routine {
        for (;;) {
            ++*n;
            co_await engine::NextFrame{};
        }
    }(&ticks));
    auto listener = Scheduler::AddFrameListener(Record("listener"));
    Step();
    engine::SceneManager::LoadScene(1);
    Step();
    Step();
    // Shows that the first scene was really unloaded, so the scheduler's survival means something.
    EXPECT_EQ(engine::GameObject::Find("Thing"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Scheduler"), nullptr);
    // One tick inside RunCoroutine and one for each of the three Steps; the listener has just the
    // three.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(TakeTrace(), (Trace{"listener", "listener", "listener"}));
    Scheduler::StopShcCoroutine(task);
    Step();
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(task->isDone());
}

} // namespace
