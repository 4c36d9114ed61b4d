/*
 * Hands out counted bundle records by name and drives their loading. An acquire finds or creates a
 * record, takes a reference on its dependencies and either opens it at once or queues it. Update
 * then moves records along: finished opens leave the loading list, expired records are unloaded,
 * and queued ones start as slots come free. The table, the loading list and the queue share the
 * same records, so a record dropped from the table can still sit in one of the lists, marked as
 * gone.
 */
#include "assets/AssetBundleManager.h"

#include "engine/runtime/Time.h"
#include "engine/text/Format.h"
#include "tsl/ordered_set.h"

namespace Kalvora {

AssetBundleManager::AssetBundleManager(BundleUpdater* updater)
    : updater_(updater), logger_(LogSystem::GetLogger("AssetBundleManager")) {}

LoadedBundlePtr AssetBundleManager::Find(std::string_view name) const {
    auto it = bundleTable_.find(name);
    return it == bundleTable_.end() ? nullptr : it->second;
}

void AssetBundleManager::AddRecord(const LoadedBundlePtr& record) {
    bundleTable_.insert({record->Name(), record});
}

// Puts the record on the loading list, where it takes up a slot until Update sees its open end.
// The two flags tell which list holds the record, so they change together with the lists.
void AssetBundleManager::StartLoading(const LoadedBundlePtr& record, std::shared_ptr<WaitLoadBundle> wait) {
    record->SetWait(std::move(wait));
    record->queued_ = false;
    record->loading_ = true;
    loadingList_.push_back(record);
}

LoadedBundlePtr AssetBundleManager::AcquireBundle(std::string_view name, bool sync, bool /*unused*/) {
    if (auto it = bundleTable_.find(name); it != bundleTable_.end()) {
        // A hit does not walk the dependencies again: they were acquired once, when the record was
        // created.
        it->second->Retain();
        return it->second;
    }
    if (!manifest_) {
        logger_->LogError("The manifest is null, can not load {0}", std::string(name));
        return nullptr;
    }
    const engine::Hash128 hash = manifest_->GetAssetBundleHash(name);
    if (!hash.IsValid()) {
        logger_->LogError("The bundle {0} is not record in the manifest.", std::string(name));
        return nullptr;
    }
    auto record = std::make_shared<LoadedBundle>(std::string(name));
    // Tried before the sync choice, so even a synchronous acquire may return a record that is
    // still opening.
    if (std::shared_ptr<WaitLoadBundle> inFlight = TakeOpenOfGoneRecord(name, hash)) {
        // Unloaded while opening and asked for again: the new record waits on that open
        // instead of starting a second one the engine would refuse.
        AddRecord(record);
        StartLoading(record, std::move(inFlight));
    } else if (sync) {
        std::shared_ptr<WaitLoadBundle> wait = updater_->LoadBundle(name, hash, true);
        // A wait with a task is judged by the task's error, one without a task by whether it
        // already holds a bundle.
        const bool failed = !wait || (wait->Task() && !engine::IsNullOrEmpty(wait->Task()->Error())) ||
                            (!wait->Task() && !wait->Bundle());
        if (failed) {
            logger_->LogError("Load bundle {0} with hash {1} is failed.", std::string(name), hash.ToString());
            // No record was added yet, so the next acquire tries the open again. A failed
            // asynchronous open, by contrast, keeps its record with the error.
            return nullptr;
        }
        AddRecord(record);
        StartLoading(record, std::move(wait));
    } else {
        AddRecord(record);
        record->queued_ = true;
        pendingQueue_.push_back(record);
    }
    // The record is already in the table here, so a dependency that leads back to this name finds
    // it instead of recursing without end.
    const std::vector<std::string> names = manifest_->GetAllDependencies(name);
    std::vector<LoadedBundlePtr> deps;
    deps.reserve(names.size());
    for (const std::string& dep : names) {
        LoadedBundlePtr r = AcquireBundle(dep, sync);
        if (!r) logger_->LogError("Missing dependency bundle {0}.", dep);
        // A missing dependency is logged and stored as null, and the bundle is still handed out.
        // GetLoadedBundle skips such entries.
        deps.push_back(std::move(r));
    }
    record->SetDependencies(std::move(deps));
    record->Retain();
    return record;
}

// All or nothing, unlike AcquireBundle: one dependency that can't be had makes the whole call
// return null, and the record enters the table only when the full list is held.
LoadedBundlePtr AssetBundleManager::AcquireLocalBundle(std::string_view name, bool logErrors) {
    if (auto it = bundleTable_.find(name); it != bundleTable_.end()) {
        it->second->Retain();
        return it->second;
    }
    if (!manifest_) {
        if (logErrors) logger_->LogError("The manifest is null, can not load {0}", std::string(name));
        return nullptr;
    }
    const engine::Hash128 hash = manifest_->GetAssetBundleHash(name);
    if (!hash.IsValid()) {
        if (logErrors) logger_->LogError("The bundle {0} is not record in the manifest.", std::string(name));
        return nullptr;
    }
    BundlePtr bundle = updater_->OpenLocal(name, hash);
    if (!bundle) return nullptr;
    const std::vector<std::string> names = manifest_->GetAllDependencies(name);
    std::vector<LoadedBundlePtr> deps;
    deps.reserve(names.size());
    for (const std::string& dep : names) {
        LoadedBundlePtr r = AcquireLocalBundle(dep, logErrors);
        if (!r) {
            // Nothing stays open or counted for a bundle the caller never gets.
            bundle->Unload(true);
            // Only the references taken in this call are given back. The dependencies' records
            // stay in the table, for the sweep to unload once nobody else holds them.
            for (const LoadedBundlePtr& taken : deps)
                taken->Release();
            return nullptr;
        }
        deps.push_back(std::move(r));
    }
    auto record = std::make_shared<LoadedBundle>(std::move(bundle), std::string(name));
    AddRecord(record);
    record->SetDependencies(std::move(deps));
    record->Retain();
    return record;
}

std::shared_ptr<WaitLoadBundle> AssetBundleManager::TakeOpenOfGoneRecord(std::string_view name,
                                                                         const engine::Hash128& hash) {
    for (auto it = loadingList_.begin(); it != loadingList_.end(); ++it) {
        LoadedBundle& old = **it;
        if (!old.gone_ || !old.unloadOnOpen_ || !old.wait_ || old.name_ != name) continue;
        // The same name with another hash is different content, so that open is left to finish for
        // its old record. A wait without a task has no hash to compare and is accepted.
        if (const auto& task = old.wait_->Task(); task && task->Hash() != hash) continue;
        // Moved out before the erase, which may destroy the old record if the list held the last
        // pointer to it.
        std::shared_ptr<WaitLoadBundle> wait = std::move(old.wait_);
        old.loading_ = false;
        loadingList_.erase(it);
        return wait;
    }
    return nullptr;
}

// The reference taken here stays with the caller, who gets just the bundle and has to give it back
// by name through ReleaseBundle.
BundlePtr AssetBundleManager::LoadAssetBundleSync(std::string_view assetBundleName) {
    LoadedBundlePtr record = AcquireLocalBundle(assetBundleName, true);
    return record ? record->Bundle() : nullptr;
}

// Takes no reference. The record's own error is tested before its bundle, because a failed record
// would otherwise look like one still opening.
LoadedBundlePtr AssetBundleManager::GetLoadedBundle(std::string_view name) {
    auto it = bundleTable_.find(name);
    if (it == bundleTable_.end()) return nullptr;
    const LoadedBundlePtr& record = it->second;
    if (record->Error()) return record;
    if (!record->Bundle()) return nullptr;
    for (const LoadedBundlePtr& dep : record->Dependencies()) {
        if (!dep) continue;
        if (dep->Error()) {
            // Copied onto the record so that later calls stop at the first check and the caller
            // reads the error from the record it asked for.
            record->SetError(dep->Error());
            return record;
        }
        if (!dep->Bundle()) return nullptr;
    }
    return record;
}

bool AssetBundleManager::ReleaseBundle(std::string_view name) {
    auto it = bundleTable_.find(name);
    if (it == bundleTable_.end()) return false;
    it->second->Release();
    return true;
}

// A name can be unloaded and acquired anew. The generation keeps a late release meant for the old
// record from taking a reference off the new one.
bool AssetBundleManager::ReleaseBundle(std::string_view name, uint64_t generation) {
    auto it = bundleTable_.find(name);
    if (it == bundleTable_.end() || it->second->Generation() != generation) return false;
    it->second->Release();
    return true;
}

// Ignores the reference count. The local pointer keeps the record alive between the erase and the
// unload.
void AssetBundleManager::UnloadBundle(std::string_view name, bool unloadAllObjects) {
    auto it = bundleTable_.find(name);
    if (it == bundleTable_.end()) return;
    LoadedBundlePtr record = it->second;
    bundleTable_.erase(it);
    record->Unload(unloadAllObjects);
}

// Works in two passes, since erasing inside the loop would disturb the iteration. The predicate
// may unload the record, but must not change the table or start another DropWhere, which would
// clear the shared scratch list.
template <class Pred> void AssetBundleManager::DropWhere(Pred&& pred) {
    dropScratch_.clear();
    for (const auto& [name, record] : bundleTable_)
        if (pred(record)) dropScratch_.push_back(name);
    for (const std::string& name : dropScratch_)
        bundleTable_.erase(name);
}

// Unlike the sweep, this neither waits for the unload delay nor stops after two bundles.
void AssetBundleManager::UnloadAllUnusedAssetBundle() {
    DropWhere([](const LoadedBundlePtr& record) {
        if (record->RefCount() > 0) return false;
        record->Unload(true);
        return true;
    });
}

void AssetBundleManager::UnloadAllBundles() {
    for (const auto& [name, record] : bundleTable_) {
        if (BundlePtr open = record->Bundle()) open->Unload(false);
        // Holders outside the table keep their pointers; the mark tells them that the record is no
        // longer managed.
        record->gone_ = true;
    }
    loadingList_.clear();
    pendingQueue_.clear();
    bundleTable_.clear();
}

// Leaves finished records in the list, as removing them is Update's job. Queued records that have
// not started do not count as loading.
bool AssetBundleManager::IsLoading() {
    for (const LoadedBundlePtr& record : loadingList_)
        if (!record->CheckLoaded()) return true;
    return false;
}

// Lists the bundle itself first, then its dependencies in manifest order, without repeats.
std::vector<std::string> AssetBundleManager::CollectUncachedBundles(std::string_view name) {
    if (!manifest_) {
        logger_->LogError("The manifest is null, can not load {0}", std::string(name));
        return {};
    }
    tsl::ordered_set<std::string> set;
    if (!updater_->IsCached(name, manifest_->GetAssetBundleHash(name))) set.insert(std::string(name));
    for (const std::string& dep : manifest_->GetAllDependencies(name)) {
        if (set.count(dep)) continue;
        if (!updater_->IsCached(dep, manifest_->GetAssetBundleHash(dep))) set.insert(dep);
    }
    return std::vector<std::string>(set.begin(), set.end());
}

bool AssetBundleManager::AddManifestRecord(std::string_view name, std::shared_ptr<WaitLoadBundle> wait) {
    auto record = std::make_shared<LoadedBundle>(std::move(wait), std::string(name));
    // The manager's own reference keeps the sweep from unloading the manifest bundle while nobody
    // has acquired it.
    record->SetRefCount(1);
    AddRecord(record);
    record->loading_ = true;
    loadingList_.push_back(record);
    return true;
}

bool AssetBundleManager::OpenLocalManifestBundle(std::string_view name) {
    if (bundleTable_.find(name) != bundleTable_.end()) {
        // Opening it again would fail in the engine, and a second record would replace the
        // one a manifest wait is reading.
        logger_->LogError("The bundle {0} is already loaded.", std::string(name));
        return false;
    }
    std::shared_ptr<WaitLoadBundle> wait = updater_->LoadLocalBundle(name, true);
    if (!wait || !wait->Bundle()) return false;
    return AddManifestRecord(name, std::move(wait));
}

bool AssetBundleManager::DownloadManifestBundle(std::string_view name) {
    if (bundleTable_.find(name) != bundleTable_.end()) {
        logger_->LogError("The bundle {0} is already loaded.", std::string(name));
        return false;
    }
    // The download has not ended here: a wait is enough (a refused name fails the record).
    std::shared_ptr<WaitLoadBundle> wait = updater_->LoadRemoteManifestBundle(name);
    if (!wait) return false;
    return AddManifestRecord(name, std::move(wait));
}

// Predicate of the sweep: true means the record was unloaded and its table entry is to be dropped.
// Only real unloads count towards the limit, so records refused here do not use it up.
bool AssetBundleManager::TryUnloadExpired(const LoadedBundlePtr& record) {
    if (unloadsThisSweep_ >= 2) return false;
    // An open in flight or not yet started must end first, or its bundle would outlive
    // the record.
    if (record->IsLoading() || record->IsQueued()) return false;
    if (!record->TryUnload()) return false;
    ++unloadsThisSweep_;
    return true;
}

// The order matters: finished opens leave the list first, so their slots are free for
// StartPendingLoads in the same frame.
void AssetBundleManager::Update() {
    for (auto it = loadingList_.begin(); it != loadingList_.end();) {
        // Taken before the erase, which invalidates the current iterator.
        auto next = std::next(it);
        if ((*it)->CheckLoaded()) {
            (*it)->loading_ = false;
            loadingList_.erase(it);
        }
        it = next;
    }
    const float now = engine::Time::time();
    if (now - lastSweepTime_ >= 0.2f) {
        lastSweepTime_ = now;
        unloadsThisSweep_ = 0;
        DropWhere([this](const LoadedBundlePtr& record) { return TryUnloadExpired(record); });
    }
    StartPendingLoads();
}

void AssetBundleManager::StartPendingLoads() {
    if (pendingQueue_.empty() || !manifest_) return;
    // With a maximum of 5, 23 queued and 4 in flight, this gives 5 + 2 - 4 = 3 starts. Synchronous
    // opens join the list without a limit, so the result can be negative, hence the signed
    // arithmetic; nothing starts then.
    int64_t n = int64_t(maxLoadingCount_) + int64_t(pendingQueue_.size()) / 10 - int64_t(loadingList_.size());
    while (n > 0 && !pendingQueue_.empty()) {
        LoadedBundlePtr record = std::move(pendingQueue_.front());
        pendingQueue_.pop_front();
        record->queued_ = false;
        if (record->IsGone()) continue; // unloaded before its turn
        // Counted after the gone check, so an unloaded record costs no slot, while a start that
        // fails does.
        --n;
        const engine::Hash128 hash = manifest_->GetAssetBundleHash(record->Name());
        std::shared_ptr<WaitLoadBundle> wait = updater_->LoadBundle(record->Name(), hash, false);
        if (wait && !(wait->Task() && wait->Task()->Error())) {
            StartLoading(record, std::move(wait));
            continue;
        }
        // Failed for good: every wait on it and on its dependents ends with this error.
        std::string text =
            engine::Format("Load bundle {0} with hash {1} is failed.", record->Name(), hash.ToString());
        logger_->LogError(text);
        // The record stays in the table, so later acquires get it with this error until it is
        // unloaded.
        record->SetError(std::move(text));
    }
}

} // namespace Kalvora
