#include "device/SdkScheduler.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(Kalvora::SdkScheduler, "Kalvora", engine::Behaviour);

namespace Kalvora {

namespace {

struct SdkState {
    engine::Ref<SdkScheduler> instance;
    ListenerList<Action> frameTasks;
    std::vector<Action> executing;
    std::mutex postLock;
    std::vector<Action> postTasks;
    std::atomic<bool> posted{false}; // postTasks is not empty; written under postLock
    std::vector<Action> nextFrameTasks;
    std::vector<DelayTime> delayTasks;
    // The engine frame already stepped, so a second live component skips it.
    const engine::World* steppedWorld = nullptr;
    int steppedFrame = -1;
};

// Never destroyed: host threads may post while the process ends.
SdkState& S() {
    static SdkState* state = new SdkState();
    return *state;
}

} // namespace

SdkScheduler::SdkScheduler() {
    ClearLists();
}
SdkScheduler::~SdkScheduler() = default;

void SdkScheduler::ClearLists() {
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

void SdkScheduler::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
}
void SdkScheduler::OnDestroy() {
    ClearLists();
}

void SdkScheduler::Update() {
    auto& s = S();
    const engine::World* world = engine::World::TryCurrent();
    const int frame = engine::Time::frameCount();
    if (world == s.steppedWorld && frame == s.steppedFrame) return;
    s.steppedWorld = world;
    s.steppedFrame = frame;
    Step();
}

void SdkScheduler::StepForTest() {
    Step();
}

SdkScheduler* SdkScheduler::Instance() {
    auto& s = S();
    if (!s.instance && engine::Application::isPlaying() && engine::World::TryCurrent()) {
        auto* object = engine::GameObject::Create("Scheduler");
        auto* component = object->AddComponent<SdkScheduler>();
        engine::Object::DontDestroyOnLoad(object);
        s.instance = engine::Ref<SdkScheduler>(component);
    }
    return s.instance.get();
}

FrameListenerHandle SdkScheduler::AddFrameListener(Action action) {
    return FrameListenerHandle(S().frameTasks.AddLast(std::move(action)));
}

void SdkScheduler::RemoveFrameListener(const FrameListenerHandle& handle) {
    if (!handle.node_) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: node");
    S().frameTasks.Remove(handle.node_);
}

std::shared_ptr<engine::Coroutine> SdkScheduler::RunCoroutine(engine::Routine routine) {
    SdkScheduler* scheduler = Instance();
    if (!scheduler)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    return scheduler->StartCoroutine(std::move(routine));
}

void SdkScheduler::PostTask(Action task) {
    auto& s = S();
    std::lock_guard lock(s.postLock);
    s.postTasks.push_back(std::move(task));
    s.posted.store(true, std::memory_order_release);
}

void SdkScheduler::Delay(Action task) {
    S().nextFrameTasks.push_back(std::move(task));
}

void SdkScheduler::Delay(Action task, float time) {
    S().delayTasks.push_back(DelayTime{engine::Time::realtimeSinceStartup() + time, std::move(task)});
}

std::size_t SdkScheduler::FrameListenerCount() {
    return S().frameTasks.Count();
}

std::size_t SdkScheduler::PendingTaskCount() {
    auto& s = S();
    std::size_t posted;
    {
        std::lock_guard lock(s.postLock);
        posted = s.postTasks.size();
    }
    return posted + s.nextFrameTasks.size() + s.delayTasks.size();
}

void SdkScheduler::Step() {
    auto& s = S();
    s.frameTasks.Walk([](const Action& callback) { callback(); }, [](const Action&) {});

    if (s.posted.load(std::memory_order_acquire)) {
        std::lock_guard lock(s.postLock);
        for (auto& task : s.postTasks)
            s.executing.push_back(std::move(task));
        s.postTasks.clear();
        s.posted.store(false, std::memory_order_relaxed);
    }
    if (!s.nextFrameTasks.empty()) {
        for (auto& task : s.nextFrameTasks)
            s.executing.push_back(std::move(task));
        s.nextFrameTasks.clear();
    }
    if (!s.delayTasks.empty()) {
        const float now = engine::Time::realtimeSinceStartup();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < s.delayTasks.size(); ++i) {
            auto& record = s.delayTasks[i];
            if (record.Time <= now)
                s.executing.push_back(std::move(record.Task));
            else if (kept++ != i)
                s.delayTasks[kept - 1] = std::move(record);
        }
        s.delayTasks.resize(kept);
    }

    // By index: a task may post or delay (it waits a step) or empty the lists.
    for (std::size_t i = 0; i < s.executing.size(); ++i) {
        Action task = std::move(s.executing[i]);
        try {
            if (task) task();
        } catch (...) {
        }
    }
    s.executing.clear();
}

} // namespace Kalvora
