#pragma once
// Spreads template instantiations over frames: at most InstantiateCountPerFrame instances
// between two runs of the queue's frame step; further requests wait, highest priority
// first. A failing instantiation or callback is logged and ends only its own request (the
// step stays registered). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/LogSystem.h"
#include "core/PriorityQueue.h"
#include "core/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace Kalvora {

class InstantiateQueue {
  public:
    using Complete = std::function<void(engine::GameObject*)>;

    struct QueueItem {
        std::shared_ptr<engine::GameObject> prefab;
        Complete complete;
        int32_t priority = 0;
        friend bool operator<(const QueueItem& a, const QueueItem& b) { return a.priority < b.priority; }
    };
    struct ItemComparer {
        static int Compare(const QueueItem& a, const QueueItem& b) {
            return a.priority < b.priority ? -1 : (a.priority == b.priority ? 0 : 1);
        }
    };

    InstantiateQueue();
    ~InstantiateQueue();
    InstantiateQueue(const InstantiateQueue&) = delete;
    InstantiateQueue& operator=(const InstantiateQueue&) = delete;

    static const std::shared_ptr<InstantiateQueue>& Global();
    static void SetGlobal(std::shared_ptr<InstantiateQueue> queue);

    int32_t InstantiateCountPerFrame = 1;

    // Instantiates now when the budget allows (the callback runs before returning), else waits.
    void Enqueue(std::shared_ptr<engine::GameObject> prefab, int32_t priority, Complete complete);

    // Inspection.
    int Count() const { return queue_.Count(); }
    int32_t InstantiatedThisFrame() const { return instantiatedThisFrame_; }
    bool StepRegistered() const { return frameListener_.linked(); }

  private:
    void FrameStep();
    void Serve(QueueItem& item);

    FrameListenerHandle frameListener_;
    int32_t instantiatedThisFrame_ = 0;
    PriorityQueue<QueueItem> queue_;
    LoggerPtr logger_;
};

} // namespace Kalvora
