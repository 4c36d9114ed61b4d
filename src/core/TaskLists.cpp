/*
 * Collects waiting work into one list for a pass. Posted tasks cross threads through a locked
 * vector and an atomic flag, while the other lists are touched without a lock. Gathering moves
 * tasks out of their queues, so each is handed over once.
 */
#include "core/TaskLists.h"

#include "engine/runtime/Time.h"

namespace Kalvora {

void TaskLists::Post(Action task) {
    std::lock_guard lock(postLock_);
    postTasks_.push_back(std::move(task));
    posted_.store(true, std::memory_order_release);
}

void TaskLists::Gather() {
    // The flag spares the lock when nothing was posted: a task posted after the check waits
    // for the next pass, as one posted after this step would.
    if (posted_.load(std::memory_order_acquire)) {
        std::lock_guard lock(postLock_);
        for (auto& task : postTasks_)
            executing.push_back(std::move(task));
        // Emptying the list and lowering the flag share one lock, so a concurrent Post cannot have
        // its flag erased while its task remains.
        postTasks_.clear();
        posted_.store(false, std::memory_order_relaxed);
    }
    if (!nextFrameTasks.empty()) {
        for (auto& task : nextFrameTasks)
            executing.push_back(std::move(task));
        nextFrameTasks.clear();
    }
    if (!delayTasks.empty()) {
        const float now = engine::Time::realtimeSinceStartup();
        std::size_t kept = 0;
        // Compacts in place, keeping order: with due times 1, 9, 2 at time 5, the record due at 9
        // moves to index 0 and the size becomes 1.
        for (std::size_t i = 0; i < delayTasks.size(); ++i) {
            auto& record = delayTasks[i];
            if (record.Time <= now) {
                executing.push_back(std::move(record.Task));
            } else {
                // Skips moving a record onto itself, which could lose its task.
                if (kept != i) delayTasks[kept] = std::move(record);
                ++kept;
            }
        }
        delayTasks.resize(kept);
    }
}

void TaskLists::Clear() {
    frameTasks.Clear();
    executing.clear();
    {
        std::lock_guard lock(postLock_);
        postTasks_.clear();
        posted_.store(false, std::memory_order_relaxed);
    }
    nextFrameTasks.clear();
    delayTasks.clear();
}

std::size_t TaskLists::PendingCount() {
    std::size_t posted;
    {
        std::lock_guard lock(postLock_);
        posted = postTasks_.size();
    }
    return posted + nextFrameTasks.size() + delayTasks.size();
}

} // namespace Kalvora
