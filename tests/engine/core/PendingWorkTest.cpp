/*
 * Checks the gate that holds a frame back while work is in flight on other threads. Work is
 * counted by kind: tickets and slots raise a count, and WaitBeforeFrame blocks until the counts
 * fall to zero or a time bound passes. Its first bound applies to local work and its second to
 * answers owed by a peer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/runtime/PendingWork.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class PendingWorkTest : public kalvora::test::EngineFixture {};

TEST_F(PendingWorkTest, AFrameWaitsUntilTheWorkersResultIsThere) {
    // Many rounds: the wait must never return before the result was published.
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> result{0};
        // The ticket is made on this thread, before the worker starts. Made inside the worker, it
        // could come after the wait had already found nothing to wait for.
        std::thread worker([&result, work = PendingWork::Ticket(WorkKind::Local)]() mutable {
            result.store(42, std::memory_order_release);
            work.Done();
        });
        auto waited = PendingWork::WaitBeforeFrame(10s, 0ms);
        EXPECT_TRUE(waited.localDone);
        ASSERT_EQ(result.load(std::memory_order_acquire), 42) << "round " << round;
        // The wait can return while the worker is still leaving its function, so the thread must
        // be joined before result goes out of scope.
        worker.join();
    }
    EXPECT_EQ(PendingWork::Count(WorkKind::Local), 0);
}

TEST_F(PendingWorkTest, TheGuardEndsAStuckWaitWithAWarning) {
    PendingWork::Ticket stuck(WorkKind::Local);
    auto waited = PendingWork::WaitBeforeFrame(20ms, 0ms);
    EXPECT_FALSE(waited.localDone);
    EXPECT_TRUE(LogContains("Engine work still in flight after 20 ms (1 left)"));
    stuck.Done();
    stuck.Done(); // once only
    EXPECT_EQ(PendingWork::Count(WorkKind::Local), 0);
    // Removes the first warning, so the check below sees only what the second wait prints.
    ClearLog();
    EXPECT_TRUE(PendingWork::WaitBeforeFrame(20ms, 0ms).localDone);
    EXPECT_FALSE(LogContains("still in flight"));
}

TEST_F(PendingWorkTest, AnOwedAnswerIsWaitedForUpToTheBoundOnly) {
    PendingWork::Slot request(WorkKind::Peer);
    request.Raise();
    request.Raise(); // counts once
    EXPECT_EQ(PendingWork::Count(WorkKind::Peer), 1);
    auto waited = PendingWork::WaitBeforeFrame(10s, 10ms);
    EXPECT_TRUE(waited.localDone);
    EXPECT_FALSE(waited.peerDone);
    EXPECT_FALSE(LogContains("still in flight"));                  // a slow peer is not a warning
    EXPECT_FALSE(PendingWork::WaitBeforeFrame(10s, 0ms).peerDone); // no bound: no wait

    // The guard lives until the lambda returns, and the slot is cleared at that point.
    std::thread answer([&] { auto handedOver = request.ClearOnExit(); });
    EXPECT_TRUE(PendingWork::WaitBeforeFrame(10s, 10s).peerDone);
    answer.join();
    EXPECT_FALSE(request.raised());
    {
        PendingWork::Slot dropped(WorkKind::Peer);
        // The slot goes out of scope while raised; its destructor has to take the count back, or
        // later frames would go on waiting.
        dropped.Raise();
    }
    EXPECT_EQ(PendingWork::Count(WorkKind::Peer), 0);
}

// A worker hands results over and then clears; a request raised after it began (the main
// thread answering those results at once) must stay in flight.
TEST_F(PendingWorkTest, AClearGuardLeavesANewerRaiseInFlight) {
    struct Case {
        bool raisedBefore, raisedDuring, raisedAfter;
    };
    // In the second row the slot is raised before and during the guard: the guard clears only the
    // older raise, so one request stays counted.
    for (const Case& c : std::vector<Case>{
             {true, false, false}, {true, true, true}, {false, true, true}, {false, false, false}}) {
        PendingWork::Slot slot(WorkKind::Peer);
        if (c.raisedBefore) slot.Raise();
        {
            auto guard = slot.ClearOnExit();
            // Raised after the guard was made, so it counts as a new request that the guard must
            // leave alone.
            if (c.raisedDuring) slot.Raise();
        }
        EXPECT_EQ(slot.raised(), c.raisedAfter) << c.raisedBefore << c.raisedDuring;
        // The slot dies at the end of each round, so every row starts again from a count of 0.
        EXPECT_EQ(PendingWork::Count(WorkKind::Peer), c.raisedAfter ? 1 : 0);
    }
}

} // namespace
