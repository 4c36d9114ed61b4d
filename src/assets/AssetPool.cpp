/*
 * Hands out assets by identity, sharing one counted entry among its callers, and gives bundles
 * back once entries have gone unused for their delay. A queued request is answered from a loaded
 * entry, from a local bundle when synchronous, through the waiting queue when its bundle is
 * cached, or by a coroutine started at once; plain requests go straight to the coroutine. Entries
 * are found by identity when loading and by the asset's instance ID when retaining or freeing, so
 * a dropped entry has to leave both tables. UpdatePool, run as a frame listener, starts waiting
 * loads and sweeps out failed and expired entries.
 */
#include "assets/AssetPool.h"

#include "assets/AssetManager.h"
#include "assets/ReferenceDict.h"
#include "core/DictionaryExtensions.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/runtime/Time.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"
#include "engine/text/Ascii.h"
#include "engine/text/Format.h"

// Registered here, in an object file every user of the pools links, so that template data
// naming them always finds them.
KALVORA_TYPE(Kalvora::PoolStrategy, "Kalvora", engine::Component);
KALVORA_TYPE(Kalvora::NestedPrefab, "Kalvora", engine::Component);

namespace Kalvora {

// Release stamps an entry and UpdatePool measures its age with this same clock, so the two times
// can be compared.
float PoolClock(const PoolSettings& settings) {
    return settings.realClock ? engine::Time::realtimeSinceStartup() : engine::Time::time();
}

void ReleasePoolBundle(const std::string& bundleName, uint64_t generation) {
    AssetManager::BundleManager().ReleaseBundle(bundleName, generation);
}

namespace {

// The generation of the record a load just took its reference on.
bool HeldGeneration(const std::string& bundleName, uint64_t& generation) {
    auto record = AssetManager::BundleManager().Find(bundleName);
    // Without a record the entry notes no bundle, so ReleaseAll has none to give back.
    if (!record) return false;
    generation = record->Generation();
    return true;
}

// The coroutine owns the entry and the wait through its by-value parameters, so both stay valid if
// the pool drops the entry mid-load.
template <class T>
engine::Routine EntryLoadTask(std::shared_ptr<PoolCache<T>> entry, std::shared_ptr<WaitLoadObject> w) {
    while (w->keepWaiting())
        co_await engine::NextFrame{};
    if (!engine::IsNullOrEmpty(w->Error())) {
        entry->SetError(*w->Error());
    } else {
        entry->OnLoadComplete(w->template GetObject<T>());
    }
}

} // namespace

// The entry must already be owned by a shared_ptr, or shared_from_this throws. The bundle
// generation is noted before the task starts, since the task's first step runs straight away and
// may complete the entry.
template <class T> void PoolCache<T>::StartLoad() {
    const auto* type = settings_->requestType();
    auto w =
        isSync_ ? AssetManager::LoadObjectSync(assetID_, type) : AssetManager::LoadObject(assetID_, type);
    uint64_t generation = 0;
    // A wait that has failed already took no bundle reference.
    if (engine::IsNullOrEmpty(w->Error()) && HeldGeneration(*assetID_.bundleName, generation))
        HoldBundle(generation);
    Scheduler::RunCoroutine(EntryLoadTask<T>(this->shared_from_this(), std::move(w)));
}

// The settings are kept by reference and must outlive the pool and its running requests. Those
// requests watch life_ through a weak_ptr, which expires with the pool.
template <class T>
AssetPool<T>::AssetPool(const PoolSettings& settings)
    : settings_(settings), logger_(LogSystem::GetLogger(settings.poolName)),
      entriesByObject_(std::make_shared<typename Cache::ObjectTable>()),
      defaultReleaseAfterFree_(settings.defaultDelay), maxLoadingCount_(settings.maxLoadingCount),
      life_(std::make_shared<AssetPool*>(this)) {
    ReferenceDict::Install();
    frameListener_ = Scheduler::AddFrameListener([this] { UpdatePool(); });
}

template <class T> AssetPool<T>::~AssetPool() {
    // The listener captured a raw this, so it must be unlinked before the pool goes away.
    if (frameListener_.linked()) Scheduler::RemoveFrameListener(frameListener_);
    // Entries and the object table refer to each other.
    entriesByObject_->clear();
}

// Makes differently written names share one key: with ".prefab", "UI/Hero" becomes
// "ui/hero.prefab". Where jpgKeepsName is set, "Wall.jpg" becomes "wall.jpg" with nothing
// appended. A pool without a suffix returns the identity unchanged, case included.
template <class T> AssetID AssetPool<T>::Normalise(const AssetID& id) const {
    if (!settings_.suffix || !id.assetName) return id;
    std::string name = *id.assetName;
    const bool keeps = name.ends_with(settings_.suffix) || (settings_.jpgKeepsName && name.ends_with(".jpg"));
    if (!keeps) name += settings_.suffix;
    AssetID out = id;
    out.assetName = engine::AsciiLower(std::move(name));
    return out;
}

template <class T> void AssetPool<T>::Deliver(const Complete& complete, const std::shared_ptr<T>& asset) {
    if (!complete)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    complete(asset);
}

template <class T> void AssetPool<T>::LoadQueued(const AssetID& assetID, Complete complete, bool isSync) {
    AssetID id = Normalise(assetID);
    auto it = entriesById_.find(id);
    if (it != entriesById_.end() && it->second->IsLoaded()) {
        // Counted before the callback runs, so a callback that frees the asset at once brings the
        // count back to where it was.
        it->second->Retain();
        Deliver(complete, it->second->Asset());
        return;
    }
    if (isSync) {
        if (TryLoadDirect(id, complete)) return;
        StartRequest(std::move(id), std::move(complete), true, false);
        return;
    }
    // Only loads from cached bundles wait for a slot in UpdatePool; the others start now and take
    // no slot.
    if (AssetManager::IsVersionCached(*id.bundleName)) {
        loadQueue_.push_back(LoadItem{std::move(id), std::move(complete)});
        return;
    }
    StartRequest(std::move(id), std::move(complete), false, false);
}

template <class T> void AssetPool<T>::LoadPlain(const AssetID& id, Complete complete) {
    StartRequest(id, std::move(complete), false, false);
}

template <class T>
void AssetPool<T>::StartRequest(AssetID id, Complete complete, bool sync, bool queuedTask) {
    Scheduler::RunCoroutine(RequestTask(life_, logger_, &settings_, std::move(id), std::move(complete),
                                        sync && settings_.syncTaskOpensSync, queuedTask));
}

template <class T>
engine::Routine AssetPool<T>::RequestTask(std::weak_ptr<AssetPool*> life, LoggerPtr logger,
                                          const PoolSettings* settings, AssetID id, Complete complete,
                                          bool sync, bool queuedTask) {
    std::shared_ptr<Wait> w;
    {
        // The strong pointer lives only inside this block. Held across the waits below, it would
        // keep the token alive after the pool was destroyed, and a later lock would yield a
        // dangling pool pointer.
        auto self = life.lock();
        if (!self) co_return;
        w = (*self)->AcquireEntry(id, sync);
    }
    while (w->keepWaiting())
        co_await engine::NextFrame{};
    if (queuedTask) {
        // The slot taken in UpdatePool is returned on success and failure alike, and before the
        // callback, so a throwing callback cannot keep it. If the pool is gone there is no count
        // to adjust, but the callback is still called.
        if (auto self = life.lock()) {
            auto* pool = *self;
            if (--pool->loadingCount_ < 0)
                engine::Console::LogError(std::string(settings->slotErrorText) +
                                          std::to_string(pool->loadingCount_));
        }
    }
    if (engine::IsNullOrEmpty(w->Error())) {
        Deliver(complete, w->LoadedObject());
    } else {
        logger->LogError(*w->Error());
        Deliver(complete, nullptr);
    }
}

template <class T> bool AssetPool<T>::TryLoadDirect(const AssetID& id, const Complete& complete) {
    // Even an entry that is still loading ends the direct attempt; the caller then joins it
    // through AcquireEntry instead of making a second one for the same identity.
    if (entriesById_.count(id)) return false;
    auto& manager = AssetManager::BundleManager();
    auto record = manager.AcquireLocalBundleQuiet(*id.bundleName);
    if (!record) return false;
    auto bundle = record->Bundle();
    if (!bundle) {
        record->Release();
        return false;
    }
    auto asset = std::dynamic_pointer_cast<T>(bundle->LoadAsset(*id.assetName, engine::Type::Of<T>()));
    if (!asset) {
        record->Release();
        return false;
    }
    auto entry = std::make_shared<Cache>(&settings_, id, entriesByObject_);
    entry->SetDefaultReleaseAfterFree(defaultReleaseAfterFree_);
    // From here the entry owns the bundle reference, so this path does not release the record as
    // the failing exits above do; ReleaseAll gives it back later.
    entry->HoldBundle(record->Generation());
    entry->OnLoadComplete(asset);
    entry->Retain();
    // Stored and counted before delivery, so the callback can already free the asset or request it
    // again.
    entriesById_[id] = entry;
    Deliver(complete, asset);
    return true;
}

template <class T>
std::shared_ptr<typename AssetPool<T>::Wait> AssetPool<T>::AcquireEntry(const AssetID& id, bool isSync) {
    auto it = entriesById_.find(id);
    std::shared_ptr<Cache> entry;
    if (it != entriesById_.end()) {
        // The entry may be loading, loaded or failed. A failed one is not retried here; a new load
        // needs the entry dropped first.
        entry = it->second;
        entry->Retain();
    } else {
        entry = std::make_shared<Cache>(&settings_, id, entriesByObject_);
        // With the flag off, a new entry starts from the delay in its settings, even if the pool's
        // default has since been changed.
        if (settings_.requestEntryTakesPoolDefault)
            entry->SetDefaultReleaseAfterFree(defaultReleaseAfterFree_);
        if (settings_.queued) entry->SetIsSync(isSync);
        entry->StartLoad();
        entry->Retain();
        entriesById_[id] = entry;
    }
    return std::make_shared<Wait>(std::move(entry));
}

template <class T> bool AssetPool<T>::RetainAsset(const T* asset) {
    if (!engine::IsAlive(asset)) {
        logger_->LogError(settings_.nullRetainText);
        return false;
    }
    auto it = entriesByObject_->find(asset->GetInstanceID());
    if (it == entriesByObject_->end()) return false;
    it->second->Retain();
    return true;
}

template <class T> void AssetPool<T>::Free(const T* asset, bool destroy) {
    if (!engine::IsAlive(asset)) {
        logger_->LogError(settings_.nullFreeText);
        return;
    }
    auto it = entriesByObject_->find(asset->GetInstanceID());
    if (it == entriesByObject_->end()) {
        logger_->LogWarning("Try to free an instance {0} not allocated by this pool.", asset->name());
        return;
    }
    // This copy keeps the entry alive while ReleaseAll and the erase below remove the tables' own
    // pointers to it.
    auto entry = it->second;
    entry->Release();
    // Immediate destruction applies only to the last reference: with a count of 2 the entry drops
    // to 1 and stays.
    if (destroy && entry->ReferenceCount() == 0) {
        entry->ReleaseAll();
        auto byId = entriesById_.find(entry->AssetID());
        if (byId != entriesById_.end() && byId->second == entry) entriesById_.erase(byId);
    }
}

// Also reaches entries already waiting for release: one freed at 100 with a delay of 30 can go
// just after 110 once the value is 10. Entries with a PoolStrategy keep the strategy's delay.
template <class T> void AssetPool<T>::SetDefaultReleaseAfterFree(float value) {
    defaultReleaseAfterFree_ = value;
    for (auto& [id, entry] : entriesById_)
        entry->SetDefaultReleaseAfterFree(value);
}

// Forgets the entries without calling ReleaseAll, so no bundle reference is given back.
template <class T> void AssetPool<T>::Clear() {
    entriesById_.clear();
    entriesByObject_->clear();
}

// Ignores both the release delay and the sweep cap. Failed entries go whatever their count.
template <class T> void AssetPool<T>::ClearAllUnused() {
    DictionaryExtensions::RemoveAll(entriesById_, [](const AssetID&, const std::shared_ptr<Cache>& entry) {
        if (entry->HasError()) {
            entry->ReleaseAll();
            return true;
        }
        if (entry->ReferenceCount() != 0) return false;
        entry->ReleaseAll();
        return true;
    });
}

template <class T> bool AssetPool<T>::TryReleaseExpired(Cache& entry) {
    if (entry.HasError()) {
        // A failed entry may still hold the bundle reference its load took.
        entry.ReleaseAll();
        return true;
    }
    if (entry.ReferenceCount() != 0) return false;
    // The cap counts only expired entries; failed ones have already returned above without using
    // it up.
    if (settings_.queued && releasedThisSweep_ >= settings_.sweepCap) return false;
    // The comparison is strict: freed at 100 with a delay of 30, an entry survives a sweep at
    // exactly 130.
    if (!(sweepNow_ > entry.LastFreeTime() + entry.ReleaseAfterFree())) return false;
    if (settings_.queued) ++releasedThisSweep_;
    entry.ReleaseAll();
    return true;
}

template <class T> void AssetPool<T>::UpdatePool() {
    if (settings_.queued) {
        // One extra slot opens per five waiting loads: a base of 1 with 12 queued gives 1 + 12 / 5
        // = 3. The limit is fixed before the loop, so it does not shrink as items leave.
        const int32_t limit = maxLoadingCount_ + static_cast<int32_t>(loadQueue_.size()) / 5;
        while (!loadQueue_.empty() && loadingCount_ < limit) {
            // The slot is counted and the item removed before the request starts, because a
            // request that completes in its first step gives the slot back and runs a callback
            // that may queue more loads.
            ++loadingCount_;
            LoadItem item = std::move(loadQueue_.front());
            loadQueue_.pop_front();
            StartRequest(std::move(item.assetId), std::move(item.complete), false, true);
        }
    }
    sweepNow_ = PoolClock(settings_);
    if (settings_.queued) {
        // Loads above are started every frame; only the sweep is held to once a second.
        if (sweepNow_ - lastSweepTime_ < 1.0f) return;
        releasedThisSweep_ = 0;
        lastSweepTime_ = sweepNow_;
    }
    DictionaryExtensions::RemoveAll(
        entriesById_,
        [this](const AssetID&, const std::shared_ptr<Cache>& entry) { return TryReleaseExpired(*entry); });
}

// Looks up without counting a reference; the identity has to be in the form Normalise returns.
template <class T>
std::shared_ptr<typename AssetPool<T>::Cache> AssetPool<T>::FindEntry(const AssetID& id) const {
    auto it = entriesById_.find(id);
    return it == entriesById_.end() ? nullptr : it->second;
}

// The member templates are defined in this source file, so a pool of another asset type needs its
// own pair of instantiations here to link.
template class PoolCache<engine::GameObject>;
template class PoolCache<engine::Sprite>;
template class PoolCache<engine::Texture>;
template class PoolCache<engine::Material>;
template class PoolCache<engine::Font>;
template class PoolCache<engine::ScriptableObject>;
template class AssetPool<engine::GameObject>;
template class AssetPool<engine::Sprite>;
template class AssetPool<engine::Texture>;
template class AssetPool<engine::Material>;
template class AssetPool<engine::Font>;
template class AssetPool<engine::ScriptableObject>;

} // namespace Kalvora
