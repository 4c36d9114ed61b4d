/*
 * Turns each co_await in a Routine body into a PendingWait stored on the promise, or lets the body
 * run straight on when there is nothing to wait for. The awaiters do nothing on suspension, so
 * promise.wait is the record of what the task waits for. A nested Routine is first started through
 * the current World on the owner's host, then awaited like any other started task.
 */
#include "engine/runtime/Coroutine.h"

#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/support/Errors.h"

namespace engine {

using Awaiter = Routine::Awaiter;

namespace {
Awaiter Suspend(Routine::promise_type* p, PendingWait wait) {
    p->wait = std::move(wait);
    return Awaiter{p, false};
}
} // namespace

Awaiter Routine::promise_type::await_transform(NextFrame) {
    return Suspend(this, PendingWait(WaitKind::NextFrame));
}
Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    PendingWait wait{WaitKind::Seconds};
    // An absolute deadline in scaled game time, fixed at the yield: 0.5 seconds awaited at 10.0
    // gives 10.5.
    wait.until = Time::timeAsDouble() + double(w.seconds);
    return Suspend(this, std::move(wait));
}
Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    PendingWait wait{WaitKind::Realtime};
    wait.until = Time::realtimeSinceStartupAsDouble() + double(w.seconds);
    return Suspend(this, std::move(wait));
}
Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return Suspend(this, PendingWait(WaitKind::EndOfFrame));
}
Awaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    return Suspend(this, PendingWait(WaitKind::FixedUpdate));
}

Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    // No predicate counts as fulfilled; calling an empty std::function would throw.
    if (!w.predicate || w.predicate()) return Awaiter{this, true};
    PendingWait wait{WaitKind::Predicate};
    // PendingWait::predicate is true while waiting, so the condition is stored negated; WaitWhile
    // already has that sense.
    wait.predicate = [p = std::move(w.predicate)] { return !p(); };
    return Suspend(this, std::move(wait));
}
Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    if (!w.predicate || !w.predicate()) return Awaiter{this, true};
    PendingWait wait{WaitKind::Predicate};
    wait.predicate = std::move(w.predicate);
    return Suspend(this, std::move(wait));
}
Awaiter Routine::promise_type::await_transform(std::shared_ptr<CustomYieldInstruction> object) {
    // Polled at the yield itself: a wait that is already done does not suspend.
    if (!object || !object->keepWaiting()) return Awaiter{this, true};
    PendingWait wait{WaitKind::Object};
    wait.object = std::move(object);
    return Suspend(this, std::move(wait));
}
Awaiter Routine::promise_type::await_transform(std::shared_ptr<Coroutine> task) {
    if (!task || task->isDone()) return Awaiter{this, true};
    PendingWait wait{WaitKind::Task};
    wait.task = std::move(task);
    return Suspend(this, std::move(wait));
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine inner) {
    return NestedAwaiter{inner.release(), this};
}

bool Routine::NestedAwaiter::await_ready() {
    // Takes back the frame that release() gave up, so the early return below destroys it.
    Routine routine(std::exchange(inner, {}));
    Coroutine* owner = promise->owner;
    if (!owner || !owner->host_) return true;
    auto started = World::Current().StartCoroutine(owner->host_, std::move(routine));
    // The first step has already run inside StartCoroutine, so a routine without waits can be done
    // here and the outer one goes on unsuspended.
    if (!started || started->isDone()) return true;
    PendingWait wait{WaitKind::Task};
    wait.task = std::move(started);
    promise->wait = std::move(wait);
    return false;
}

Coroutine::~Coroutine() {
    // final_suspend always suspends, so even a finished frame stays allocated until it is
    // destroyed here.
    if (handle_) handle_.destroy();
}

void Coroutine::Reset() {
    throw NotSupportedException("Resetting a resumable task is not supported");
}

} // namespace engine
