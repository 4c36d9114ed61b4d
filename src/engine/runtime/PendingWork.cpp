/*
 * Keeps one count of work in flight for each WorkKind behind a shared mutex, and lets a frame
 * driver wait for them to drain. Slot and Ticket both feed the counts through Enter and Leave: a
 * Slot adds at most one however often it is raised, a Ticket holds one until Done.
 */
#include "engine/runtime/PendingWork.h"

#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/support/Console.h"

namespace engine {

namespace {

struct Counters {
    std::mutex mutex;
    std::condition_variable changed;
    int count[2] = {0, 0};
};

Counters& C() {
    static Counters c;
    return c;
}

int Index(WorkKind kind) {
    return kind == WorkKind::Local ? 0 : 1;
}

} // namespace

void PendingWork::Enter(WorkKind kind) {
    Counters& c = C();
    std::lock_guard lock(c.mutex);
    ++c.count[Index(kind)];
}

void PendingWork::Leave(WorkKind kind) {
    Counters& c = C();
    {
        std::lock_guard lock(c.mutex);
        --c.count[Index(kind)];
    }
    // One condition variable serves both kinds, so all waiters wake and check their own count.
    c.changed.notify_all();
}

int PendingWork::Count(WorkKind kind) {
    Counters& c = C();
    std::lock_guard lock(c.mutex);
    return c.count[Index(kind)];
}

void PendingWork::Slot::Raise() {
    uint64_t old = state_.load(std::memory_order_acquire);
    // Raises the number and sets the low bit in one exchange: 0 becomes 3, and a second Raise
    // makes it 5. A failed exchange reloads old.
    while (!state_.compare_exchange_weak(old, ((old >> 1) + 1) << 1 | 1, std::memory_order_acq_rel)) {
    }
    // Only the change from clear to raised is counted.
    if ((old & 1) == 0) Enter(kind_);
}

void PendingWork::Slot::Clear() {
    if (state_.fetch_and(~uint64_t(1), std::memory_order_acq_rel) & 1) Leave(kind_);
}

// With seen 3 and the state still 3, it becomes 2 and the work is left; a Raise in between made it
// 5, so the exchange fails and the slot stays raised.
void PendingWork::Slot::ClearIf(uint64_t seen) {
    if ((seen & 1) == 0) return; // nothing was in flight when the worker began
    // Raise and Clear count outside the exchange, so the counter may dip below 0 for a moment.
    if (state_.compare_exchange_strong(seen, seen & ~uint64_t(1), std::memory_order_acq_rel)) Leave(kind_);
}

PendingWork::Ticket::Ticket(WorkKind kind) : kind_(kind), held_(true) {
    Enter(kind);
}

PendingWork::Ticket& PendingWork::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // Gives back the count held so far, which would otherwise never drop.
        Done();
        kind_ = other.kind_;
        held_ = other.held_;
        other.held_ = false;
    }
    return *this;
}

void PendingWork::Ticket::Done() {
    if (!held_) return;
    held_ = false;
    Leave(kind_);
}

PendingWork::WaitResult PendingWork::WaitBeforeFrame(std::chrono::milliseconds localGuard,
                                                     std::chrono::milliseconds peerBound) {
    Counters& c = C();
    WaitResult result;
    std::unique_lock lock(c.mutex);
    if (c.count[0] > 0)
        result.localDone = c.changed.wait_for(lock, localGuard, [&] { return c.count[0] <= 0; });
    if (c.count[1] > 0 && peerBound.count() > 0)
        result.peerDone = c.changed.wait_for(lock, peerBound, [&] { return c.count[1] <= 0; });
    else
        result.peerDone = c.count[1] <= 0;
    // Read under the lock, which is released before logging so workers are not held up.
    const int left = c.count[0];
    lock.unlock();
    if (!result.localDone)
        Console::LogWarning("Engine work still in flight after " + std::to_string(localGuard.count()) +
                            " ms (" + std::to_string(left) + " left); the frame begins without it.");
    return result;
}

} // namespace engine
