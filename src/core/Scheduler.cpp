/*
 * Queues callbacks in one process-wide state and runs them from the component's Update through
 * RunPass. The static entry points write to that state directly; only EnsureInstance and the
 * coroutine calls go through Instance, which may create the object. In a pass the listeners are
 * walked first, Gather then fills `executing`, and Executing drains it before the hook runs.
 * Errors from callbacks are sent to ReportFailure, while an error from the hook leaves Update.
 */
#include "core/Scheduler.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "core/LogSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace {

struct SchedulerState {
    engine::Ref<Scheduler> instance;
    LoggerPtr logger = LogSystem::GetLogger("Scheduler");
    TaskLists lists;
    // Not part of the lists, so ClearLists leaves the hook set when a component is created or
    // destroyed.
    void (*endOfPass)() = nullptr;
};

// Never destroyed: owners of handles and timers may outlive static destruction.
SchedulerState& S() {
    // A function-local static is initialised once even when threads race, which matters because
    // PostTask may make the first call from any thread.
    static SchedulerState* state = new SchedulerState();
    return *state;
}

const char* const kNullCallback = "Object reference not set to an instance of an object.";

void Call(const Action& action) {
    if (!action) throw engine::NullReferenceException(kNullCallback);
    action();
}

// Logs a callback's error with its full text; errors of the logging itself propagate.
void ReportFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        S().logger->LogError(e);
    } catch (...) {
        S().logger->LogError("System.Exception: unknown error");
    }
}

} // namespace

Scheduler::Scheduler() {
    ClearLists();
}
Scheduler::~Scheduler() = default;

void Scheduler::ClearLists() {
    S().lists.Clear();
}

void Scheduler::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
}
void Scheduler::OnDestroy() {
    ClearLists();
}
void Scheduler::Update() {
    RunPass();
}

FrameListenerHandle Scheduler::AddFrameListener(Action action) {
    return FrameListenerHandle(S().lists.frameTasks.AddLast(std::move(action)));
}

void Scheduler::RemoveFrameListener(const FrameListenerHandle& handle) {
    if (!handle.node_) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: node");
    S().lists.frameTasks.Remove(handle.node_);
}

void Scheduler::PostTask(Action task) {
    S().lists.Post(std::move(task));
}

void Scheduler::Delay(Action task) {
    S().lists.nextFrameTasks.push_back(std::move(task));
}

void Scheduler::Delay(Action task, float time) {
    // The due time is fixed at the call: at 10 seconds since start-up, a time of 2.5 gives 12.5.
    S().lists.delayTasks.push_back(DelayTime{engine::Time::realtimeSinceStartup() + time, std::move(task)});
}

Scheduler* Scheduler::Instance() {
    CheckInstance();
    return S().instance.get();
}

void Scheduler::CheckInstance() {
    auto& s = S();
    // The instance stays empty when not playing or without a current world, which is why the
    // coroutine calls test for null.
    if (s.instance || !engine::Application::isPlaying() || !engine::World::TryCurrent()) return;
    auto* object = engine::GameObject::Create("Scheduler");
    // The component's constructor empties the lists during this call, so a listener or task added
    // earlier is dropped.
    auto* component = object->AddComponent<Scheduler>();
    engine::Object::DontDestroyOnLoad(object);
    s.instance = engine::Ref<Scheduler>(component);
}

Scheduler* Scheduler::EnsureInstance() {
    return Instance();
}

std::shared_ptr<engine::Coroutine> Scheduler::RunCoroutine(engine::Routine routine) {
    Scheduler* scheduler = Instance();
    if (!scheduler) throw engine::NullReferenceException(kNullCallback);
    return scheduler->StartCoroutine(std::move(routine));
}

void Scheduler::StopShcCoroutine(const std::shared_ptr<engine::Coroutine>& coroutine) {
    Scheduler* scheduler = Instance();
    if (!scheduler) throw engine::NullReferenceException(kNullCallback);
    scheduler->StopCoroutine(coroutine);
}

void Scheduler::SetEndOfPassHook(void (*hook)()) {
    S().endOfPass = hook;
}

std::size_t Scheduler::FrameListenerCount() {
    return S().lists.frameTasks.Count();
}

std::size_t Scheduler::PendingTaskCount() {
    return S().lists.PendingCount();
}

void Scheduler::RunPass() {
    // A task that a listener queues with Delay is still gathered in this pass, since Gather comes
    // after the walk; one queued by an executing task waits for the next pass. The failure lambda
    // reads std::current_exception, so Walk has to call it while the exception is being handled.
    auto& s = S();

    // 1. Frame listeners; one that fails is logged and removed.
    s.lists.frameTasks.Walk(
        [](const Action& callback) { callback(); },
        [](const Action& callback) {
            // An empty callback throws; it is reported as the null-object error.
            ReportFailure(callback ? std::current_exception()
                                   : std::make_exception_ptr(engine::NullReferenceException(kNullCallback)));
        });

    // 2. to 4.
    s.lists.Gather();

    // 5.
    if (!s.lists.executing.empty()) Executing();

    // 6.
    if (s.endOfPass) s.endOfPass();
}

void Scheduler::Executing() {
    auto& executing = S().lists.executing;
    // The size is read again each round, so a task that empties the list also ends the loop.
    for (std::size_t i = 0; i < executing.size(); ++i) {
        // Moved out before the call: a task may empty the lists (destroying the scheduler).
        Action task = std::move(executing[i]);
        std::exception_ptr failure;
        try {
            Call(task);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) continue;
        try {
            ReportFailure(failure);
        } catch (...) {
            // Logging itself failed: the pass ends here; tasks not yet run wait for the next.
            executing.erase(executing.begin(), executing.begin() + std::ptrdiff_t(i + 1));
            // If logging fails at i = 2 of five tasks, three are erased and two stay; the rethrow
            // also skips the end-of-pass hook.
            throw;
        }
    }
    executing.clear();
}

} // namespace Kalvora
