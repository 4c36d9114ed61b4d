#pragma once
// The task lists of a main-thread dispatcher and the gathering of one pass, shared by the
// framework scheduler and the device bridge's twin (each has lists of its own): frame
// listeners; tasks posted from any thread under one lock; next-pass tasks; delayed tasks.
// Gather moves the posted tasks in posting order, then the next-pass tasks, then the due
// delayed tasks in the order they were added, to the end of `executing`. A pass with nothing
// delayed allocates nothing. Everything but Post is main-thread only.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "core/ListenerList.h"

namespace Kalvora {

using Action = std::function<void()>;

struct DelayTime {
    float Time = 0; // due, in real time since start-up
    Action Task;
};

class TaskLists {
  public:
    ListenerList<Action> frameTasks;
    std::vector<Action> executing;
    std::vector<Action> nextFrameTasks;
    std::vector<DelayTime> delayTasks;

    void Post(Action task);
    void Gather();
    // Empties every list (posted tasks under their lock).
    void Clear();
    std::size_t PendingCount(); // posted + next-pass + delayed

  private:
    std::mutex postLock_;
    std::vector<Action> postTasks_;
    std::atomic<bool> posted_{false}; // postTasks_ is not empty; written under postLock_
};

} // namespace Kalvora
