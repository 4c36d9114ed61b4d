/*
 * Limits how many templates are instantiated per frame step. Enqueue serves a request at once
 * while the budget lasts and otherwise queues it; FrameStep spends what is left of the budget on
 * the queue, then resets the count. Both go through Serve, which does the counting.
 */
#include "assets/InstantiateQueue.h"

#include <exception>

#include "assets/AssetPools.h"

namespace Kalvora {

namespace {
std::shared_ptr<InstantiateQueue>& GlobalSlot() {
    static std::shared_ptr<InstantiateQueue> global;
    return global;
}
} // namespace

InstantiateQueue::InstantiateQueue()
    : queue_(PriorityQueue<QueueItem>::Comparer(&ItemComparer::Compare)),
      logger_(LogSystem::GetLogger("InstantiateQueue")) {
    frameListener_ = Scheduler::AddFrameListener([this] { FrameStep(); });
}

InstantiateQueue::~InstantiateQueue() {
    // The listener captures this, so it must be gone before the queue is.
    if (frameListener_.linked()) Scheduler::RemoveFrameListener(frameListener_);
    frameListener_ = FrameListenerHandle();
}

const std::shared_ptr<InstantiateQueue>& InstantiateQueue::Global() {
    return GlobalSlot();
}
void InstantiateQueue::SetGlobal(std::shared_ptr<InstantiateQueue> queue) {
    GlobalSlot() = std::move(queue);
}

void InstantiateQueue::Serve(QueueItem& item) {
    engine::GameObject* go = nullptr;
    try {
        go = PrefabPool::Instance().Instantiate(item.prefab.get());
    } catch (const std::exception& e) {
        logger_->LogError(e);
        go = nullptr;
    }
    // Counted before the callback runs, so a request made inside the callback sees this slot as
    // used. A failed instantiation counts too.
    ++instantiatedThisFrame_;
    // The callback also runs after a failure, with null. An exception escaping here would make
    // FrameStep skip its reset.
    try {
        if (item.complete) item.complete(go);
    } catch (const std::exception& e) {
        logger_->LogError(e);
    }
}

void InstantiateQueue::Enqueue(std::shared_ptr<engine::GameObject> prefab, int32_t priority,
                               Complete complete) {
    QueueItem item{std::move(prefab), std::move(complete), priority};
    if (instantiatedThisFrame_ < InstantiateCountPerFrame) {
        Serve(item);
        return;
    }
    queue_.Push(std::move(item));
}

void InstantiateQueue::FrameStep() {
    // With a limit of 3 and two requests already served directly since the last step, one queued
    // item is served here.
    while (queue_.Count() > 0 && instantiatedThisFrame_ < InstantiateCountPerFrame) {
        QueueItem item = queue_.Pop();
        Serve(item);
    }
    instantiatedThisFrame_ = 0;
}

} // namespace Kalvora
