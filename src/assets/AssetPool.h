#pragma once
// The shared design of the six typed asset pools. A pool keeps one entry per requested asset
// identity, counts the references callers hold on it and gives the entry's bundle reference
// back some time after the last one is gone. Queued pools (templates, sprites, textures)
// throttle loads out of cached bundles and sweep once a second with a cap; plain pools
// (materials, fonts, scriptable data) load at once and sweep every frame.
//
// Every bundle reference an entry holds is tied to the bundle record it was taken on, so a
// release after the records were wiped (a restart) touches nothing. An entry whose asset was
// destroyed under it counts as failed: its waits end and the sweep drops it.
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "assets/AssetID.h"
#include "assets/PoolStrategy.h"
#include "assets/WaitObjects.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"
#include "engine/text/Format.h"
#include "engine/text/NString.h"

namespace Kalvora {

// The constants and texts of one pool of the family.
struct PoolSettings {
    const char* poolName;
    const char* cacheName;
    const char* nullFreeText;
    const char* nullRetainText; // pools without Retain: null
    const char* notTypeFormat;  // {0}: the identity's text form
    const char* loadedTwiceFormat;
    const char* countErrorFormat; // queued pools: {0} identity, {1} count
    const char* slotErrorText;    // queued pools; the count is appended
    const char* suffix;           // name normalisation; null: none
    bool jpgKeepsName;            // textures: ".jpg" also counts as the suffix
    bool queued;
    float defaultDelay; // the pool's and a new entry's
    bool requestEntryTakesPoolDefault;
    int32_t maxLoadingCount;
    int32_t sweepCap;
    bool realClock;
    bool syncTaskOpensSync; // the synchronous request task opens the bundle synchronously
    bool templates;         // reads PoolStrategy off the arrived asset
    const engine::Type* (*requestType)();
};

float PoolClock(const PoolSettings& settings);
void ReleasePoolBundle(const std::string& bundleName, uint64_t generation);

template <class T> class PoolCache : public std::enable_shared_from_this<PoolCache<T>> {
  public:
    using ObjectTable = std::unordered_map<int, std::shared_ptr<PoolCache>>;

    PoolCache(const PoolSettings* settings, Kalvora::AssetID id, std::shared_ptr<ObjectTable> objectTable)
        : settings_(settings), assetID_(std::move(id)), objectTable_(std::move(objectTable)),
          defaultReleaseAfterFree_(settings->defaultDelay) {}

    const Kalvora::AssetID& AssetID() const { return assetID_; }
    int32_t ReferenceCount() const { return referenceCount_; }
    float LastFreeTime() const { return lastFreeTime_; }
    float ReleaseAfterFree() const { return releaseAfterFree_; }
    bool IsSync() const { return isSync_; }
    void SetIsSync(bool value) { isSync_ = value; }
    PoolStrategy* Strategy() const { return poolStrategy_.get(); }

    // The failure text; an asset destroyed under the entry turns it into a failed one.
    const engine::NString& Error() {
        if (!error_ && asset_ && asset_->IsDestroyed())
            error_ = engine::Format("The asset {0} has been destroyed.", assetID_.ToString());
        return error_;
    }
    bool HasError() { return !engine::IsNullOrEmpty(Error()); }
    bool IsLoaded() const { return asset_ && !asset_->IsDestroyed(); }
    const std::shared_ptr<T>& Asset() const { return asset_; }

    float DefaultReleaseAfterFree() const { return defaultReleaseAfterFree_; }
    void SetDefaultReleaseAfterFree(float value) {
        defaultReleaseAfterFree_ = value;
        auto* strategy = poolStrategy_.get();
        releaseAfterFree_ = strategy ? strategy->PrefabReleaseAfterFree() : value;
    }

    void Retain() { ++referenceCount_; }
    void Release() {
        --referenceCount_;
        lastFreeTime_ = PoolClock(*settings_);
        if (settings_->queued && referenceCount_ < 0)
            engine::Console::LogError(
                engine::Format(settings_->countErrorFormat, assetID_.ToString(), referenceCount_));
    }

    // Starts the entry's load through the asset manager (a task whose first step runs now).
    void StartLoad();

    // The arrival of the loaded object (null: of another type, or none).
    void OnLoadComplete(std::shared_ptr<T> asset) {
        asset_ = std::move(asset);
        if (!asset_ || asset_->IsDestroyed()) {
            asset_.reset();
            error_ = engine::Format(settings_->notTypeFormat, assetID_.ToString());
            return;
        }
        if constexpr (std::is_base_of_v<engine::GameObject, T>) {
            if (settings_->templates)
                poolStrategy_ = engine::Ref<PoolStrategy>(asset_->template GetComponent<PoolStrategy>());
        }
        auto* strategy = poolStrategy_.get();
        releaseAfterFree_ = strategy ? strategy->PrefabReleaseAfterFree() : defaultReleaseAfterFree_;
        const int key = asset_->GetInstanceID();
        auto it = objectTable_->find(key);
        if (it != objectTable_->end()) {
            LogSystem::GetLogger(settings_->cacheName)
                ->LogWarning(settings_->loadedTwiceFormat, assetID_.ToString());
            it->second = this->shared_from_this();
        } else {
            objectTable_->emplace(key, this->shared_from_this());
        }
    }
    void SetError(std::string error) { error_ = std::move(error); }

    // The bundle reference this entry holds, on the record it was taken on.
    void HoldBundle(uint64_t generation) {
        holdsBundle_ = true;
        bundleGeneration_ = generation;
    }
    bool HoldsBundle() const { return holdsBundle_; }
    // Gives the bundle reference back (once) and takes the asset out of the object table.
    void ReleaseAll() {
        if (asset_) {
            auto it = objectTable_->find(asset_->GetInstanceID());
            if (it != objectTable_->end() && it->second.get() == this) objectTable_->erase(it);
        }
        if (holdsBundle_) {
            holdsBundle_ = false;
            ReleasePoolBundle(*assetID_.bundleName, bundleGeneration_);
        }
    }

  private:
    const PoolSettings* settings_;
    std::shared_ptr<T> asset_;
    int32_t referenceCount_ = 0;
    Kalvora::AssetID assetID_;
    std::shared_ptr<ObjectTable> objectTable_;
    engine::Ref<PoolStrategy> poolStrategy_;
    float lastFreeTime_ = -1.0f;
    float defaultReleaseAfterFree_;
    float releaseAfterFree_ = 0;
    bool isSync_ = false;
    engine::NString error_;
    bool holdsBundle_ = false;
    uint64_t bundleGeneration_ = 0;
};

template <class T> class AssetPool {
  public:
    using Cache = PoolCache<T>;
    using Wait = PoolEntryWait<Cache, T>;
    using Complete = std::function<void(const std::shared_ptr<T>&)>;

    AssetPool(const AssetPool&) = delete;
    AssetPool& operator=(const AssetPool&) = delete;

    float DefaultReleaseAfterFree() const { return defaultReleaseAfterFree_; }
    void SetDefaultReleaseAfterFree(float value);
    void Free(const T* asset, bool destroy = false);
    void Free(const std::shared_ptr<T>& asset, bool destroy = false) { Free(asset.get(), destroy); }
    void Clear();
    void ClearAllUnused();

    // Inspection.
    std::shared_ptr<Cache> FindEntry(const AssetID& normalisedId) const;
    size_t EntryCount() const { return entriesById_.size(); }
    size_t ObjectCount() const { return entriesByObject_->size(); }
    int32_t LoadingCount() const { return loadingCount_; }
    size_t QueuedCount() const { return loadQueue_.size(); }
    // The identity the pool keys on (queued pools normalise the asset name).
    AssetID Normalise(const AssetID& id) const;
    void UpdatePool();

  protected:
    explicit AssetPool(const PoolSettings& settings);
    ~AssetPool();

    void LoadQueued(const AssetID& id, Complete complete, bool isSync);
    void LoadPlain(const AssetID& id, Complete complete);
    std::shared_ptr<Wait> AcquireEntry(const AssetID& id, bool isSync);
    bool RetainAsset(const T* asset);
    void SetMaxLoadingCountImpl(int32_t value) { maxLoadingCount_ = value; }
    const LoggerPtr& logger() const { return logger_; }

  private:
    struct LoadItem {
        AssetID assetId;
        Complete complete;
    };
    using Table = std::unordered_map<AssetID, std::shared_ptr<Cache>>;

    bool TryLoadDirect(const AssetID& id, const Complete& complete);
    bool TryReleaseExpired(Cache& entry);
    void StartRequest(AssetID id, Complete complete, bool sync, bool queuedTask);
    static engine::Routine RequestTask(std::weak_ptr<AssetPool*> life, LoggerPtr logger,
                                       const PoolSettings* settings, AssetID id, Complete complete, bool sync,
                                       bool queuedTask);
    static void Deliver(const Complete& complete, const std::shared_ptr<T>& asset);

    const PoolSettings& settings_;
    LoggerPtr logger_;
    Table entriesById_;
    std::shared_ptr<typename Cache::ObjectTable> entriesByObject_;
    float defaultReleaseAfterFree_;
    int32_t releasedThisSweep_ = 0;
    float lastSweepTime_ = 0;
    std::deque<LoadItem> loadQueue_;
    int32_t maxLoadingCount_;
    int32_t loadingCount_ = 0;
    float sweepNow_ = 0;
    FrameListenerHandle frameListener_;
    std::shared_ptr<AssetPool*> life_;
};

} // namespace Kalvora
