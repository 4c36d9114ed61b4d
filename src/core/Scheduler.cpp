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
    ListenerList<Action> frameTasks;
    std::vector<Action> executing;
    std::mutex postLock;
    std::vector<Action> postTasks;
    std::atomic<bool> posted{false}; // postTasks is not empty; written under postLock
    std::vector<Action> nextFrameTasks;
    std::vector<DelayTime> delayTasks;
    void (*endOfPass)() = nullptr;
};

// Never destroyed: owners of handles and timers may outlive static destruction.
SchedulerState& S() {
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
    auto& s = S();
    s.frameTasks.Clear();
    s.executing.clear();
    {
        std::lock_guard lock(s.postLock);
        s.postTasks.clear();
        s.posted.store(false, std::memory_order_relaxed);
    }
    s.nextFrameTasks.clear();
    s.delayTasks.clear();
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
    return FrameListenerHandle(S().frameTasks.AddLast(std::move(action)));
}

void Scheduler::RemoveFrameListener(const FrameListenerHandle& handle) {
    if (!handle.node_) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: node");
    S().frameTasks.Remove(handle.node_);
}

void Scheduler::PostTask(Action task) {
    auto& s = S();
    std::lock_guard lock(s.postLock);
    s.postTasks.push_back(std::move(task));
    s.posted.store(true, std::memory_order_release);
}

void Scheduler::Delay(Action task) {
    S().nextFrameTasks.push_back(std::move(task));
}

void Scheduler::Delay(Action task, float time) {
    S().delayTasks.push_back(DelayTime{engine::Time::realtimeSinceStartup() + time, std::move(task)});
}

Scheduler* Scheduler::Instance() {
    CheckInstance();
    return S().instance.get();
}

void Scheduler::CheckInstance() {
    auto& s = S();
    if (s.instance || !engine::Application::isPlaying() || !engine::World::TryCurrent()) return;
    auto* object = engine::GameObject::Create("Scheduler");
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
    return S().frameTasks.Count();
}

std::size_t Scheduler::PendingTaskCount() {
    auto& s = S();
    std::size_t posted;
    {
        std::lock_guard lock(s.postLock);
        posted = s.postTasks.size();
    }
    return posted + s.nextFrameTasks.size() + s.delayTasks.size();
}

void Scheduler::RunPass() {
    auto& s = S();

    // 1. Frame listeners; one that fails is logged and removed.
    s.frameTasks.Walk(
        [](const Action& callback) { callback(); },
        [](const Action& callback) {
            // An empty callback throws; it is reported as the null-object error.
            ReportFailure(callback ? std::current_exception()
                                   : std::make_exception_ptr(engine::NullReferenceException(kNullCallback)));
        });

    // 2. Posted tasks. The flag spares the lock when nothing was posted: a task posted after
    // the check runs in the next pass, as one posted after this step would.
    if (s.posted.load(std::memory_order_acquire)) {
        std::lock_guard lock(s.postLock);
        for (auto& task : s.postTasks)
            s.executing.push_back(std::move(task));
        s.postTasks.clear();
        s.posted.store(false, std::memory_order_relaxed);
    }

    // 3. Next-update tasks.
    if (!s.nextFrameTasks.empty()) {
        for (auto& task : s.nextFrameTasks)
            s.executing.push_back(std::move(task));
        s.nextFrameTasks.clear();
    }

    // 4. Delayed tasks: due ones in the order they were added; the rest keep their order.
    if (!s.delayTasks.empty()) {
        const float now = engine::Time::realtimeSinceStartup();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < s.delayTasks.size(); ++i) {
            auto& record = s.delayTasks[i];
            if (record.Time <= now) {
                s.executing.push_back(std::move(record.Task));
            } else {
                if (kept != i) s.delayTasks[kept] = std::move(record);
                ++kept;
            }
        }
        s.delayTasks.resize(kept);
    }

    // 5.
    if (!s.executing.empty()) Executing();

    // 6.
    if (s.endOfPass) s.endOfPass();
}

void Scheduler::Executing() {
    auto& s = S();
    for (std::size_t i = 0; i < s.executing.size(); ++i) {
        // Moved out before the call: a task may empty the lists (destroying the scheduler).
        Action task = std::move(s.executing[i]);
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
            s.executing.erase(s.executing.begin(), s.executing.begin() + std::ptrdiff_t(i + 1));
            throw;
        }
    }
    s.executing.clear();
}

} // namespace Kalvora
