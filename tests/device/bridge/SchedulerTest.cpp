#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BridgeFixture.h"
#include "core/Scheduler.h"

using Kalvora::SdkScheduler;

namespace {

class SdkSchedulerTest : public kalvora::test::BridgeFixture {
  protected:
    std::vector<std::string> order;
    Kalvora::Action Note(std::string what) {
        return [this, what] { order.push_back(what); };
    }
};

TEST_F(SdkSchedulerTest, OneStepRunsListenersThenPostedThenNextFrameThenDueDelayed) {
    SdkScheduler::AddFrameListener(Note("listener"));
    SdkScheduler::Delay(Note("delayed 0"), 0);
    SdkScheduler::Delay(Note("next frame"));
    SdkScheduler::Delay(Note("delayed 1"), 1);
    SdkScheduler::PostTask(Note("posted A"));
    SdkScheduler::PostTask([this] {
        order.push_back("posted B");
        SdkScheduler::PostTask(Note("posted by B"));
        SdkScheduler::Delay(Note("delay 0 by B"), 0);
        SdkScheduler::Delay(Note("next frame by B"));
    });
    SdkScheduler::PostTask(Note("posted C"));
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "posted A", "posted B", "posted C", "next frame",
                                               "delayed 0"}));
    order.clear();
    Step();
    EXPECT_EQ(order,
              (std::vector<std::string>{"listener", "posted by B", "next frame by B", "delay 0 by B"}));
}

TEST_F(SdkSchedulerTest, DueDelayedTasksRunInQueueOrderAfterAStall) {
    SdkScheduler::Delay(Note("A"), 2);
    SdkScheduler::Delay(Note("B"), 1);
    clock().Advance(3); // the frame steps stalled for three seconds
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(SdkScheduler::PendingTaskCount(), 0u);
}

TEST_F(SdkSchedulerTest, FailuresAreSwallowedSilently) {
    int calls = 0;
    SdkScheduler::AddFrameListener([&] {
        ++calls;
        throw std::runtime_error("listener");
    });
    SdkScheduler::AddFrameListener(Note("second listener"));
    SdkScheduler::PostTask([] { throw std::runtime_error("task"); });
    SdkScheduler::PostTask(Note("after the failing task"));
    SdkScheduler::PostTask(Kalvora::Action()); // no handler: nothing happens
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SdkScheduler::FrameListenerCount(), 1u);
    EXPECT_EQ(order,
              (std::vector<std::string>{"second listener", "after the failing task", "second listener"}));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(SdkSchedulerTest, BadHandlesLeaveTheListAsItWas) {
    auto a = SdkScheduler::AddFrameListener(Note("a"));
    Kalvora::FrameListenerHandle b;
    b = SdkScheduler::AddFrameListener([&] { SdkScheduler::RemoveFrameListener(b); }); // removes itself
    auto c = SdkScheduler::AddFrameListener(Note("c"));
    auto foreign = Kalvora::Scheduler::AddFrameListener([] {});
    EXPECT_THROW(SdkScheduler::RemoveFrameListener(Kalvora::FrameListenerHandle()),
                 engine::ArgumentNullException);
    EXPECT_THROW(SdkScheduler::RemoveFrameListener(foreign), engine::InvalidOperationException);
    Step();
    EXPECT_THROW(SdkScheduler::RemoveFrameListener(b), engine::InvalidOperationException);
    SdkScheduler::AddFrameListener([&, done = false]() mutable { // removes an earlier one, once
        if (!std::exchange(done, true)) SdkScheduler::RemoveFrameListener(c);
    });
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "a", "c"}));
    Step();
    EXPECT_EQ(order.size(), 5u);
    EXPECT_EQ(SdkScheduler::FrameListenerCount(), 2u);
    Kalvora::Scheduler::RemoveFrameListener(foreign);
    (void)a;
}

TEST_F(SdkSchedulerTest, ConstructingAComponentDropsEverythingPending) {
    SdkScheduler::AddFrameListener(Note("listener"));
    SdkScheduler::PostTask(Note("posted"));
    SdkScheduler::Delay(Note("next"));
    SdkScheduler::Delay(Note("later"), 0.5f);
    engine::GameObject::Create("second")->AddComponent<SdkScheduler>();
    EXPECT_EQ(SdkScheduler::PendingTaskCount(), 0u);
    EXPECT_EQ(SdkScheduler::FrameListenerCount(), 0u);
    Step(40);
    EXPECT_TRUE(order.empty());
}

TEST_F(SdkSchedulerTest, TwoLiveComponentsStepOncePerFrame) {
    // As after a restart: the start-up scene's component is made once more.
    engine::GameObject::Create("after restart")->AddComponent<SdkScheduler>();
    SdkScheduler::AddFrameListener(Note("listener"));
    Step(3);
    EXPECT_EQ(order.size(), 3u);
    engine::Object::Destroy(scheduler->gameObject());
    Step(); // the destruction empties the lists, as a restart's does
    Step();
    SdkScheduler::AddFrameListener(Note("listener"));
    order.clear();
    Step(2);
    EXPECT_EQ(order.size(), 2u) << "the remaining component steps alone";
}

TEST_F(SdkSchedulerTest, PostsFromFourHostThreadsAllRunInPostingOrderPerThread) {
    constexpr int kThreads = 4, kPerThread = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                SdkScheduler::PostTask([&, t, i] { seen[t].push_back(i); });
            done.fetch_add(1);
        });
    while (done.load() < kThreads)
        Step();
    for (auto& th : threads)
        th.join();
    Step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(SdkSchedulerTest, InstanceAndRunCoroutine) {
    SdkScheduler* made = SdkScheduler::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "Scheduler");
    EXPECT_EQ(SdkScheduler::Instance(), made);
    EXPECT_NE(made, scheduler) << "a component placed in a scene is not the instance";
    engine::Application::SetPlaying(false);
    engine::Object::DestroyImmediate(made->gameObject());
    EXPECT_EQ(SdkScheduler::Instance(), nullptr);
    EXPECT_THROW(SdkScheduler::RunCoroutine({}), engine::NullReferenceException);
}

} // namespace
