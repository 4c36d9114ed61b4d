#pragma once
// The device bridge's main-thread dispatcher: the framework scheduler's twin with lists of
// its own. Host callbacks arrive on host threads and are handed to PostTask; the frame step
// runs them on the main thread. The step's order:
//   1. frame listeners (one that throws is removed silently)
//   2. posted tasks in posting order, 3. next-frame tasks, 4. due delayed tasks in the order
//      they were queued, all gathered first
//   5. the gathered tasks; one that throws is dropped silently and the next runs
// Nothing is logged. All state is process-wide and shared by every component; constructing
// or destroying a component empties every list. The start-up scene carries the one
// component; without it posted callbacks wait and never run. After a restart reloads that
// scene two components are alive: the step still runs once per engine frame.
//
// Main thread only, except PostTask.
#include <cstddef>
#include <memory>

#include "core/Scheduler.h"

namespace Kalvora {

class SdkScheduler final : public engine::Behaviour {
  public:
    SdkScheduler();
    ~SdkScheduler() override;

    // The component made on demand on an object "Scheduler" (null when not playing); a
    // component placed in a scene is not returned here.
    static SdkScheduler* Instance();
    static FrameListenerHandle AddFrameListener(Action action);
    // As the framework scheduler: an empty handle raises ArgumentNullException, a removed or
    // foreign one InvalidOperationException; the list is left as it was.
    static void RemoveFrameListener(const FrameListenerHandle& handle);
    // Raises NullReferenceException when there is no instance (not playing).
    static std::shared_ptr<engine::Coroutine> RunCoroutine(engine::Routine routine);
    // Any thread; holds only the posted-list lock.
    static void PostTask(Action task);
    static void Delay(Action task);
    static void Delay(Action task, float time);

    static std::size_t FrameListenerCount();
    static std::size_t PendingTaskCount(); // posted + next-frame + delayed

    // The frame step, as a live component runs it (tests and benchmarks).
    static void StepForTest();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static void ClearLists();
    static void Step();
};

} // namespace Kalvora
