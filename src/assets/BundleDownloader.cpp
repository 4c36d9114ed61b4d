/*
 * Moves download tasks between two waiting queues and the list of running ones, and tells
 * listeners as each starts and finishes. The size of the running list is the count of used slots.
 * A started task must end in FinishTask, as BundleTask does, because only that frees its slot and
 * pulls in waiting tasks.
 */
#include "assets/BundleDownloader.h"

#include <algorithm>

#include "assets/BundleTask.h"

namespace Kalvora {

namespace {

// Both lists draw on one counter, so an id is never shared by a started and a finished listener.
int Add(std::vector<std::pair<int, DownloadListener>>& list, int& next, DownloadListener listener) {
    const int id = next++;
    list.emplace_back(id, std::move(listener));
    return id;
}

void Remove(std::vector<std::pair<int, DownloadListener>>& list, int id) {
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; }),
               list.end());
}

} // namespace

int BundleDownloader::AddDownloadStarted(DownloadListener listener) {
    return Add(started_, nextListenerId_, std::move(listener));
}
void BundleDownloader::RemoveDownloadStarted(int id) {
    Remove(started_, id);
}
int BundleDownloader::AddDownloadFinished(DownloadListener listener) {
    return Add(finished_, nextListenerId_, std::move(listener));
}
void BundleDownloader::RemoveDownloadFinished(int id) {
    Remove(finished_, id);
}

void BundleDownloader::Raise(const std::vector<std::pair<int, DownloadListener>>& listeners,
                             const std::string& url) {
    if (listeners.empty()) return;
    // A copy: a listener may add or remove listeners.
    const auto copy = listeners;
    for (const auto& [id, listener] : copy)
        if (listener) listener(url);
}

// Urgent tasks go to the front one by one: if A and then B are queued with priority, B starts
// first.
void BundleDownloader::Enqueue(const BundleTaskPtr& task, bool priority) {
    if (HasFreeSlot())
        StartTask(task);
    else if (priority)
        normal_.push_front(task);
    else
        normal_.push_back(task);
}

// Starts at once only when nothing runs at all; with one of four slots busy the task still waits.
void BundleDownloader::EnqueueSteal(const BundleTaskPtr& task, bool /*priority*/) {
    if (working_.empty())
        StartTask(task);
    else
        background_.push_back(task);
}

// Does not test for a free slot. The task is in working_ before listeners hear of it.
void BundleDownloader::StartTask(const BundleTaskPtr& task) {
    task->StartDownload();
    working_.push_back(task);
    Raise(started_, task->Url());
}

void BundleDownloader::FinishTask(const BundleTaskPtr& task, bool retry) {
    auto it = std::find(working_.begin(), working_.end(), task);
    if (it != working_.end()) working_.erase(it);
    Raise(finished_, task->Url());
    if (retry) {
        // A retry takes a slot ahead of the waiting tasks, and listeners get a finish and then a
        // new start for the same URL.
        StartTask(task);
        return;
    }
    // A loop, since the limit may have been raised: with one task left running and a limit of 4,
    // three more start.
    while (HasFreeSlot()) {
        BundleTaskPtr next = DequeueNext();
        if (!next) return;
        Enqueue(next, false);
    }
}

BundleTaskPtr BundleDownloader::DequeueNext() {
    std::list<BundleTaskPtr>* queue = !normal_.empty()       ? &normal_
                                      : !background_.empty() ? &background_
                                                             : nullptr;
    if (!queue) return nullptr;
    BundleTaskPtr task = std::move(queue->front());
    queue->pop_front();
    return task;
}

} // namespace Kalvora
