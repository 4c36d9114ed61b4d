/*
 * Queues work in process-wide lists from static calls and runs it from the Update of a live
 * component. Posting and delaying only append; the frame step calls the listeners, gathers the due
 * tasks and runs them, so queued callbacks run inside Update. Coroutines are different: they need
 * a component to run on, so RunCoroutine asks Instance for one, which may create it.
 */
#include "device/SdkScheduler.h"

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
    TaskLists lists;
    // The engine frame already stepped, so a second live component skips it. Forgotten when
    // the last component goes (a new world counts its frames from the start again).
    const engine::World* steppedWorld = nullptr;
    int steppedFrame = -1;
    int components = 0;
};

// Never destroyed: host threads may post while the process ends.
SdkState& S() {
    // The first call may come from a host thread; C++ runs the initialiser of a local static once
    // even when threads race here.
    static SdkState* state = new SdkState();
    return *state;
}

} // namespace

SdkScheduler::SdkScheduler() {
    ClearLists();
    ++S().components;
}
SdkScheduler::~SdkScheduler() {
    auto& s = S();
    if (--s.components == 0) {
        s.steppedWorld = nullptr;
        s.steppedFrame = -1;
    }
}

void SdkScheduler::ClearLists() {
    S().lists.Clear();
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
    // World and frame are compared together because another world can reach the same frame number.
    // With two components in frame 120, the first stores 120 and steps, and the second returns
    // here.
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
        // Constructing the component empties the lists, so whatever was queued before the first
        // successful call is dropped.
        auto* component = object->AddComponent<SdkScheduler>();
        engine::Object::DontDestroyOnLoad(object);
        s.instance = engine::Ref<SdkScheduler>(component);
    }
    return s.instance.get();
}

FrameListenerHandle SdkScheduler::AddFrameListener(Action action) {
    return FrameListenerHandle(S().lists.frameTasks.AddLast(std::move(action)));
}

void SdkScheduler::RemoveFrameListener(const FrameListenerHandle& handle) {
    if (!handle.node_) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: node");
    S().lists.frameTasks.Remove(handle.node_);
}

std::shared_ptr<engine::Coroutine> SdkScheduler::RunCoroutine(engine::Routine routine) {
    SdkScheduler* scheduler = Instance();
    if (!scheduler)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    return scheduler->StartCoroutine(std::move(routine));
}

void SdkScheduler::PostTask(Action task) {
    S().lists.Post(std::move(task));
}

void SdkScheduler::Delay(Action task) {
    S().lists.nextFrameTasks.push_back(std::move(task));
}

void SdkScheduler::Delay(Action task, float time) {
    // Stores the due moment, not the wait: a delay of 2 queued at 10.5 is due at 12.5.
    S().lists.delayTasks.push_back(DelayTime{engine::Time::realtimeSinceStartup() + time, std::move(task)});
}

std::size_t SdkScheduler::FrameListenerCount() {
    return S().lists.frameTasks.Count();
}

std::size_t SdkScheduler::PendingTaskCount() {
    return S().lists.PendingCount();
}

void SdkScheduler::Step() {
    TaskLists& lists = S().lists;
    // The second callback receives a listener that threw; it is empty, so the removal leaves no
    // trace.
    lists.frameTasks.Walk([](const Action& callback) { callback(); }, [](const Action&) {});
    lists.Gather();
    // By index: a task may post or delay (it waits a step) or empty the lists.
    for (std::size_t i = 0; i < lists.executing.size(); ++i) {
        // Moved out first: a task that empties the lists would otherwise destroy the callable
        // while it is running. The loop then ends, as the size it tests has become 0.
        Action task = std::move(lists.executing[i]);
        try {
            if (task) task();
        } catch (...) {
        }
    }
    lists.executing.clear();
}

} // namespace Kalvora
