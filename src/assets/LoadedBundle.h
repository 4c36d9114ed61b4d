#pragma once
// The bundle manager's record of one bundle that someone asked for: its reference count,
// the pending open, the open bundle or the error, and the records of its dependencies.
// States: queued (no wait yet), loading (wait set), open (bundle set), failed (error set),
// gone (dropped from the manager's table; a gone record ignores Retain and Release).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/BundleCache.h"
#include "assets/BundleTask.h"
#include "engine/text/NString.h"

namespace Kalvora {

class LoadedBundle;
using LoadedBundlePtr = std::shared_ptr<LoadedBundle>;

class LoadedBundle {
  public:
    static constexpr float UnloadDelay = 1.0f;

    LoadedBundle(BundlePtr bundle, std::string name);
    LoadedBundle(std::shared_ptr<WaitLoadBundle> wait, std::string name);
    explicit LoadedBundle(std::string name);

    int32_t RefCount() const { return refCount_; }
    void SetRefCount(int32_t value) { refCount_ = value; }
    const std::shared_ptr<WaitLoadBundle>& Wait() const { return wait_; }
    void SetWait(std::shared_ptr<WaitLoadBundle> wait) { wait_ = std::move(wait); }
    float ReleaseTime() const { return releaseTime_; }
    void SetReleaseTime(float value) { releaseTime_ = value; }
    const std::string& Name() const { return name_; }
    const engine::NString& Error() const { return error_; }
    void SetError(engine::NString error) { error_ = std::move(error); }
    // The open bundle; null until open and once the engine bundle is unloaded.
    BundlePtr Bundle() const;
    void SetBundle(BundlePtr bundle) { bundle_ = std::move(bundle); }
    const std::vector<LoadedBundlePtr>& Dependencies() const { return dependencies_; }
    void SetDependencies(std::vector<LoadedBundlePtr> deps) { dependencies_ = std::move(deps); }

    // Unique per record made: a reference remembered with it is released only on the
    // record it was taken on.
    uint64_t Generation() const { return generation_; }
    bool IsGone() const { return gone_; }
    // Queued for an asynchronous open that has not started.
    bool IsQueued() const { return queued_; }
    // In the manager's loading list (its open has not been checked as finished).
    bool IsLoading() const { return loading_; }

    // True once the wait has ended: the bundle or the task's error is then taken over.
    bool CheckLoaded();
    void Retain();
    void Release();
    // Unloads the open bundle with the flag and releases every dependency; the record is
    // gone afterwards. A record still opening unloads its bundle once the open ends.
    void Unload(bool unloadAllObjects);
    // Count at 0 or below and the delay passed since it got there: Unload(true).
    bool TryUnload();

  private:
    friend class AssetBundleManager;

    int32_t refCount_ = 0;
    std::shared_ptr<WaitLoadBundle> wait_;
    float releaseTime_ = 0;
    std::string name_;
    engine::NString error_;
    BundlePtr bundle_;
    std::vector<LoadedBundlePtr> dependencies_;
    uint64_t generation_;
    bool gone_ = false;
    bool queued_ = false;
    bool loading_ = false;
    // Unloaded while its open was in flight: the bundle is closed when it arrives.
    bool unloadOnOpen_ = false;
};

} // namespace Kalvora
