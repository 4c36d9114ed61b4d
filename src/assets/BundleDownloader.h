#pragma once
// Runs bundle downloads in a fixed number of slots, with a normal queue (first come first
// served, a front place for urgent requests) and a background queue used only when a slot
// frees and nothing normal waits. Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Kalvora {

class BundleTask;
using BundleTaskPtr = std::shared_ptr<BundleTask>;
using DownloadListener = std::function<void(const std::string& url)>;

class BundleDownloader {
  public:
    BundleDownloader() = default;

    int32_t MaxWorkers() const { return maxWorkers_; }
    // Takes effect at the next Enqueue or FinishTask; running downloads go on.
    void SetMaxWorkers(int32_t n) { maxWorkers_ = n; }

    // Listeners run in the order they were added; the id removes one.
    int AddDownloadStarted(DownloadListener listener);
    void RemoveDownloadStarted(int id);
    int AddDownloadFinished(DownloadListener listener);
    void RemoveDownloadFinished(int id);

    void Enqueue(const BundleTaskPtr& task, bool priority);
    void EnqueueSteal(const BundleTaskPtr& task, bool priority);
    void StartTask(const BundleTaskPtr& task);
    void FinishTask(const BundleTaskPtr& task, bool retry);
    BundleTaskPtr DequeueNext();

    size_t WorkingCount() const { return working_.size(); }
    const std::list<BundleTaskPtr>& NormalQueue() const { return normal_; }
    const std::list<BundleTaskPtr>& BackgroundQueue() const { return background_; }
    const std::list<BundleTaskPtr>& Working() const { return working_; }

  private:
    bool HasFreeSlot() const { return static_cast<int64_t>(working_.size()) < maxWorkers_; }
    static void Raise(const std::vector<std::pair<int, DownloadListener>>& listeners, const std::string& url);

    int32_t maxWorkers_ = 4;
    std::list<BundleTaskPtr> normal_;
    std::list<BundleTaskPtr> background_;
    std::list<BundleTaskPtr> working_;
    std::vector<std::pair<int, DownloadListener>> started_;
    std::vector<std::pair<int, DownloadListener>> finished_;
    int nextListenerId_ = 1;
};

} // namespace Kalvora
