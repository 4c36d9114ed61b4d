/*
 * Counts time down once per frame and runs a task when it reaches zero. The factories create a
 * timer and register a frame listener that calls its Tick; the repeating kind then reloads its
 * countdown, while the one-shot kind disposes itself. Exceptions from tasks end in a log, so the
 * countdown logic after them still runs.
 */
#include "core/Timers.h"

#include "core/LogSystem.h"
#include "engine/runtime/Time.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace {

const LoggerPtr& RepeatedLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("RepeatedTimer");
    return logger;
}
const LoggerPtr& DelayLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("DelayTimer");
    return logger;
}

void RunLogged(const Action& task, const LoggerPtr& logger) {
    try {
        // An empty task is raised inside the try, so it is logged like any other failure.
        if (!task)
            throw engine::NullReferenceException("Object reference not set to an instance of an object.");
        task();
    } catch (const std::exception& e) {
        logger->LogError(e);
    } catch (...) {
        logger->LogError("System.Exception: unknown error");
    }
}

// The listener owns the timer; the timer's handle owns the listener's node. Removing the
// node releases the listener and with it the timer.
void RemoveListener(FrameListenerHandle& handle) {
    // After the first removal the handle is no longer linked, which makes a second Dispose
    // harmless.
    if (handle.linked()) Scheduler::RemoveFrameListener(handle);
    handle = FrameListenerHandle();
}

} // namespace

RepeatedTimer::RepeatedTimer(float delay, float interval, Action task)
    : leftTime_(delay), repeatTime_(interval), task_(std::move(task)) {}

std::shared_ptr<RepeatedTimer> RepeatedTimer::Repeat(float interval, Action task) {
    return Repeat(interval, interval, std::move(task));
}

std::shared_ptr<RepeatedTimer> RepeatedTimer::Repeat(float delay, float interval, Action task) {
    auto timer = std::make_shared<RepeatedTimer>(delay, interval, std::move(task));
    // The lambda's shared pointer is what keeps the timer alive when the caller drops the result.
    timer->handle_ = Scheduler::AddFrameListener([timer] { timer->Tick(); });
    return timer;
}

void RepeatedTimer::Tick() {
    // Speed scales the elapsed time, so a change affects the countdown already under way, and 0
    // holds it.
    leftTime_ -= engine::Time::deltaTime() * speed_;
    if (leftTime_ <= 0) {
        RunLogged(task_, RepeatedLogger());
        // The overshoot is dropped: never twice in one frame, no catching up.
        leftTime_ = repeatTime_;
    }
}

void RepeatedTimer::Dispose() {
    RemoveListener(handle_);
}

DelayTimer::DelayTimer(float delay, Action task) : delay_(delay), leftTime_(delay), task_(std::move(task)) {}

std::shared_ptr<DelayTimer> DelayTimer::Delay(float delay, Action task) {
    auto timer = std::make_shared<DelayTimer>(delay, std::move(task));
    timer->handle_ = Scheduler::AddFrameListener([timer] { timer->Tick(); });
    return timer;
}

void DelayTimer::Tick() {
    leftTime_ -= engine::Time::deltaTime();
    if (leftTime_ <= 0) {
        RunLogged(task_, DelayLogger());
        // Reached even when the task threw, so a failing task is not retried next frame.
        Dispose();
    }
}

void DelayTimer::Dispose() {
    RemoveListener(handle_);
}

} // namespace Kalvora
