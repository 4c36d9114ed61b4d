#pragma once
// Reference-counted bundle loading: one record per bundle anyone asked for, holding the
// records of its complete dependency list. Asynchronous acquires are queued and started a
// few per frame (MaxLoadingCount plus one per ten queued, minus those in flight);
// synchronous ones open at once. A sweep every 0.2 s of game time unloads at most two
// bundles whose count has been 0 for UnloadDelay. Main thread only; stepped once per frame
// by the asset manager.
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/BundleUpdater.h"
#include "assets/LoadedBundle.h"
#include "core/LogSystem.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/support/OrderedMap.h"

namespace Kalvora {

// Ordinal text keys with lookups by string_view (no allocation on the acquire path).
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
struct TextKeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

class AssetBundleManager {
  public:
    using ManifestPtr = std::shared_ptr<engine::AssetBundleManifest>;
    using Table = engine::OrderedMap<std::string, LoadedBundlePtr, TextKeyHash, TextKeyEqual>;

    explicit AssetBundleManager(BundleUpdater* updater);

    const ManifestPtr& Manifest() const { return manifest_; }
    void SetManifest(ManifestPtr manifest) { manifest_ = std::move(manifest); }
    const std::vector<std::string>& ActiveVariants() const { return activeVariants_; }
    void SetActiveVariants(std::vector<std::string> variants) { activeVariants_ = std::move(variants); }
    void SetMaxLoadingCount(int32_t n) { maxLoadingCount_ = n; }
    int32_t MaxLoadingCount() const { return maxLoadingCount_; }

    // One reference on success (also on a record that is queued, loading or failed).
    LoadedBundlePtr AcquireBundle(std::string_view name, bool sync, bool unused = false);
    bool TryAcquireBundle(std::string_view name, bool sync) { return AcquireBundle(name, sync) != nullptr; }
    // Synchronous, local files only; one reference on success (also on a record still loading).
    LoadedBundlePtr AcquireLocalBundle(std::string_view name, bool logErrors = true);
    LoadedBundlePtr AcquireLocalBundleQuiet(std::string_view name) { return AcquireLocalBundle(name, false); }
    BundlePtr LoadAssetBundleSync(std::string_view assetBundleName);
    // Null while the bundle or a dependency is opening; the record once it or a dependency failed.
    LoadedBundlePtr GetLoadedBundle(std::string_view name);
    // False when there is no record; otherwise one reference less when the count is above 0.
    bool ReleaseBundle(std::string_view name);
    // As above, but only on the record the reference was taken on (its generation).
    bool ReleaseBundle(std::string_view name, uint64_t generation);
    void UnloadBundle(std::string_view name, bool unloadAllObjects = false);
    void UnloadAllUnusedAssetBundle();
    void UnloadAllBundles();
    bool IsLoading();
    std::vector<std::string> CollectUncachedBundles(std::string_view name);
    bool OpenLocalManifestBundle(std::string_view name);
    bool DownloadManifestBundle(std::string_view name);
    void Update();

    // Inspection.
    const Table& Bundles() const { return bundleTable_; }
    size_t LoadingCount() const { return loadingList_.size(); }
    size_t QueuedCount() const { return pendingQueue_.size(); }
    LoadedBundlePtr Find(std::string_view name) const;

  private:
    bool TryUnloadExpired(const LoadedBundlePtr& record);
    void StartPendingLoads();
    void AddRecord(const LoadedBundlePtr& record);
    void StartLoading(const LoadedBundlePtr& record, std::shared_ptr<WaitLoadBundle> wait);
    // The open of a record that was unloaded while it opened (same name and hash), taken
    // out of the loading list; null when there is none.
    std::shared_ptr<WaitLoadBundle> TakeOpenOfGoneRecord(std::string_view name, const engine::Hash128& hash);
    bool AddManifestRecord(std::string_view name, std::shared_ptr<WaitLoadBundle> wait);
    // Drops every record the predicate accepts, in table order.
    template <class Pred> void DropWhere(Pred&& pred);

    BundleUpdater* updater_;
    ManifestPtr manifest_;
    float lastSweepTime_ = 0;
    int32_t unloadsThisSweep_ = 0;
    std::vector<std::string> activeVariants_;
    std::list<LoadedBundlePtr> loadingList_;
    Table bundleTable_;
    std::deque<LoadedBundlePtr> pendingQueue_;
    int32_t maxLoadingCount_ = 5;
    std::vector<std::string> dropScratch_;
    LoggerPtr logger_;
};

} // namespace Kalvora
