#pragma once
// The framework's main-thread dispatcher. All state is process-wide; the component on the
// persistent object "Scheduler" runs one update pass per frame:
//   1. frame listeners (successor read before each call; a listener that throws is logged
//      and removed)
//   2. posted tasks (moved under their lock), 3. next-update tasks, 4. due delayed tasks
//      (in the order they were added), all into `executing`
//   5. `executing` in order (a task that throws is logged; the next one runs), then emptied
//   6. the end-of-pass hook (the asset system's deferred release), not guarded
// A pass allocates nothing when no delayed task is waiting.
//
// Everything is main-thread only except PostTask. The program (and the framework's test
// fixture) creates the scheduler's object with EnsureInstance before the first scene loads:
// creating it empties every list.
#include <cstddef>
#include <functional>
#include <memory>

#include "core/ListenerList.h"
#include "core/TaskLists.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"

namespace Kalvora {

// The removal handle of one frame listener: its list node. Empty when default-made.
class FrameListenerHandle {
  public:
    FrameListenerHandle() = default;
    bool empty() const { return !node_; }
    explicit operator bool() const { return bool(node_); }
    // Still in the scheduler's list (not removed, not dropped after an error or emptying).
    bool linked() const { return node_ && node_->linked(); }
    friend bool operator==(const FrameListenerHandle& a, const FrameListenerHandle& b) {
        return a.node_ == b.node_;
    }

  private:
    friend class Scheduler;
    friend class SdkScheduler; // the device bridge's twin hands out the same handles
    explicit FrameListenerHandle(std::shared_ptr<ListenerNode<Action>> node) : node_(std::move(node)) {}
    std::shared_ptr<ListenerNode<Action>> node_;
};

class Scheduler final : public engine::Behaviour {
  public:
    Scheduler();
    ~Scheduler() override;

    // Appended at the end of the frame listeners; runs once every pass until removed.
    static FrameListenerHandle AddFrameListener(Action action);
    // An empty handle raises ArgumentException; a handle no longer in the list raises
    // InvalidOperationException.
    static void RemoveFrameListener(const FrameListenerHandle& handle);
    // The only operation callable from any thread; the task runs in the next pass's step 2.
    static void PostTask(Action task);
    // Runs the task in the next pass.
    static void Delay(Action task);
    // Runs the task in the first pass at which real time since start-up has reached now +
    // time (no check of time: zero or negative is due at the next pass).
    static void Delay(Action task, float time);
    // Starts the task on the scheduler's persistent object, so it survives scene loads.
    // Raises NullReferenceException when the application is not playing.
    static std::shared_ptr<engine::Coroutine> RunCoroutine(engine::Routine routine);
    static void StopShcCoroutine(const std::shared_ptr<engine::Coroutine>& coroutine);

    // Creates the scheduler's object when it is missing and the application is playing;
    // returns the live component or nullptr. Used by the program's start-up.
    static Scheduler* EnsureInstance();

    // Called once at the end of every pass; empty for none. Its errors are not caught.
    static void SetEndOfPassHook(void (*hook)());

    // Inspection for tests and diagnostics.
    static std::size_t FrameListenerCount();
    static std::size_t PendingTaskCount(); // posted + next-update + delayed

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static Scheduler* Instance();
    static void CheckInstance();
    static void Executing();
    static void ClearLists();
    static void RunPass();
};

} // namespace Kalvora
