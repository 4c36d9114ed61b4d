/*
 * Recycles prefab instances: a freed object is parked under an inactive root and handed out again
 * before a new one is made. The pool keeps one cache per asset identity and one per template
 * object, and shares with them a table from instance id to cache, by which Free finds the way
 * back. A spawn raises the cache's count and enters the instance in the table; a free removes the
 * entry, lowers the count and parks or destroys the object. Once per frame Sweep drops expired
 * parked instances and the caches that are no longer in use. Asset spawns go through a wait
 * object, which counts as a use of the cache until it is resolved.
 */
#include "assets/GameObjectPool.h"

#include <algorithm>

#include "assets/AssetPools.h"
#include "core/DictionaryExtensions.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"
#include "engine/text/Format.h"

namespace Kalvora {

namespace {

// Needs an object already owned by a shared_ptr; for any other, shared_from_this throws.
std::shared_ptr<engine::GameObject> SharedOf(engine::GameObject* go) {
    return std::static_pointer_cast<engine::GameObject>(go->shared_from_this());
}

void LogDestroyedInstance(const std::string& prefabName) {
    engine::Console::LogError(
        engine::Format("The instance of prefab '{0}'in the pool has been destroy.", prefabName));
}

} // namespace

// ---- GameObjectCache ----

void GameObjectCache::SetPrefab(std::shared_ptr<engine::GameObject> prefab) {
    prefab_ = std::move(prefab);
    // Must come before the two setters below, which read the strategy to choose between its values
    // and the defaults.
    strategy_ = engine::Ref<PoolStrategy>(prefab_ ? prefab_->GetComponent<PoolStrategy>() : nullptr);
    SetDefaultReleaseAfterFree(defaultReleaseAfterFree_);
    SetDefaultInstancePoolCount(defaultInstancePoolCount_);
}

void GameObjectCache::SetDefaultReleaseAfterFree(float value) {
    // The default is stored even while a strategy overrides it, so that SetPrefab can apply it
    // again to a prefab without one.
    defaultReleaseAfterFree_ = value;
    auto* strategy = strategy_.get();
    releaseAfterFree_ = strategy ? strategy->InstanceReleaseAfterFree() : value;
}

void GameObjectCache::SetDefaultInstancePoolCount(int32_t value) {
    defaultInstancePoolCount_ = value;
    auto* strategy = strategy_.get();
    instancePoolCount_ = strategy ? strategy->InstancePoolCount() : value;
}

std::string GameObjectCache::PrefabName() const {
    return HasPrefab() ? prefab_->name() : std::string("undefined");
}

void GameObjectCache::Register(engine::GameObject* instance) {
    // The table holds its caches by shared pointer, so the way back is weak to avoid a cycle. Once
    // the pool and its table are gone, nothing is registered.
    if (auto table = instanceCaches_.lock()) (*table)[instance->GetInstanceID()] = shared_from_this();
}

void GameObjectCache::PlaceLikeTemplate(engine::GameObject* instance) const {
    auto* from = prefab_->transform();
    auto* to = instance->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
}

GameObjectCache::~GameObjectCache() {
    // The hook set in Release captures this cache, so parked instances that are still alive must
    // be unparked before the cache goes away.
    for (auto& item : cacheObjects_)
        if (auto* go = item.CacheObject.get()) Unpark(go);
}

engine::GameObject* GameObjectCache::TakeKept() {
    while (!cacheObjects_.empty()) {
        // The most recently freed instance goes out first. Taking from the back leaves the list
        // ordered by free time, which the expiry scan in TryRelease relies on. Entries whose
        // object has been destroyed meanwhile are logged and skipped.
        auto item = std::move(cacheObjects_.back());
        cacheObjects_.pop_back();
        if (auto* go = item.CacheObject.get()) {
            Unpark(go);
            return go;
        }
        LogDestroyedInstance(PrefabName());
    }
    return nullptr;
}

engine::GameObject* GameObjectCache::Spawn(engine::Transform* parent) {
    ++spawnCount_;
    if (auto* go = TakeKept()) {
        go->SetActive(true);
        go->transform()->SetParent(parent, true);
        // Placed after the new parent is set, so that the template's local values are the ones
        // that stand under that parent.
        PlaceLikeTemplate(go);
        Register(go);
        return go;
    }
    auto* go = PrefabPool::Instance().Instantiate(prefab_.get());
    if (!go) {
        // Nothing was handed out.
        --spawnCount_;
        return nullptr;
    }
    go->transform()->SetParent(parent, true);
    Register(go);
    return go;
}

void GameObjectCache::SpawnQueued(const std::shared_ptr<InstantiateQueue>& queue, int32_t priority,
                                  SpawnCallback complete) {
    // Raised before the request is queued, since a count above zero keeps TryRelease from dropping
    // the cache while the instantiation is pending.
    ++spawnCount_;
    // With a kept instance the callback runs inside this call, so the caller must have its own
    // state ready beforehand.
    if (auto* go = TakeKept()) {
        go->SetActive(true);
        PlaceLikeTemplate(go);
        Register(go);
        complete(go);
        return;
    }
    // The captured self keeps the cache alive until the queue answers. Register runs before the
    // callback, because the callback may free the instance at once and Free must find it in the
    // table. On failure the count is taken back, and the callback still runs, with null.
    queue->Enqueue(prefab_, priority,
                   [self = shared_from_this(), complete = std::move(complete)](engine::GameObject* go) {
                       if (go)
                           self->Register(go);
                       else
                           --self->spawnCount_;
                       complete(go);
                   });
}

void GameObjectCache::LowerSpawnCount() {
    if (--spawnCount_ < 0)
        engine::Console::LogError(
            engine::Format("[GameObjecCahce] spawnCount is error {0} {1}", PrefabName(), spawnCount_));
}

void GameObjectCache::Release(engine::GameObject* instance, bool destroy) {
    LowerSpawnCount();
    // With a pool count of 2, one parked instance leaves room for this one, and with two parked it
    // is destroyed. A pool count of 0 parks nothing.
    if (!destroy && static_cast<int32_t>(cacheObjects_.size()) < instancePoolCount_) {
        // Appended with the current time, which keeps the list sorted from the oldest free to the
        // newest.
        cacheObjects_.push_back(
            CacheItem{engine::Ref<engine::GameObject>(instance), engine::Time::realtimeSinceStartup()});
        // The hook reports a parked instance that someone else destroys. An instance that is
        // already dead can no longer report itself, so the flag is raised directly.
        if (engine::IsAlive(instance))
            instance->SetDestroyedHook([this] { destroyedFree_ = true; }); // a pointer: no allocation
        else
            destroyedFree_ = true;
        return;
    }
    engine::Object::Destroy(instance);
}

void GameObjectCache::DestroyFreeInstances() {
    for (auto& item : cacheObjects_)
        if (auto* go = item.CacheObject.get()) {
            // Unparked first, since this destruction is the cache's own and not one for the hook
            // to report.
            Unpark(go);
            engine::Object::Destroy(go);
        }
    cacheObjects_.clear();
    destroyedFree_ = false;
}

// True tells the pool to remove this cache from its map. A failed cache goes at the next sweep, so
// a later request loads the asset afresh, while waits that hold the cache can still read its
// error.
bool GameObjectCache::TryRelease(float now, bool dropAllFree) {
    if (!engine::IsNullOrEmpty(error_)) return true;
    if (dropAllFree) {
        DestroyFreeInstances();
    } else if (destroyedFree_) {
        // Cleared before the pass, so a destruction reported while it runs is left for the next
        // sweep. A dead entry can sit anywhere in the list, hence the full pass instead of the
        // prefix scan below.
        destroyedFree_ = false;
        auto kept = cacheObjects_.begin();
        for (auto& item : cacheObjects_) {
            auto* go = item.CacheObject.get();
            if (!go) {
                LogDestroyedInstance(PrefabName());
                continue;
            }
            if (now > item.LastFreeTime + releaseAfterFree_) {
                Unpark(go);
                engine::Object::Destroy(go);
                continue;
            }
            // Survivors move forward over the dropped entries in their old order. With A, a dead
            // B, and C, A stays in place, C moves into slot 1, and the erase below cuts the list
            // from slot 2. The address test avoids moving an item onto itself.
            if (&*kept != &item) *kept = std::move(item);
            ++kept;
        }
        cacheObjects_.erase(kept, cacheObjects_.end());
    } else {
        // No free instance was destroyed: the expired ones are the oldest, a prefix.
        size_t expired = 0;
        for (; expired < cacheObjects_.size(); ++expired) {
            auto& item = cacheObjects_[expired];
            // An instance freed at 10 with a release time of 60 is still kept at exactly 70 and
            // goes just after. The release time is the same for the whole cache, so the first
            // entry that is too young ends the scan.
            if (!(now > item.LastFreeTime + releaseAfterFree_)) break;
            if (auto* go = item.CacheObject.get()) {
                Unpark(go);
                engine::Object::Destroy(go);
            } else {
                LogDestroyedInstance(PrefabName());
            }
        }
        if (expired)
            cacheObjects_.erase(cacheObjects_.begin(), cacheObjects_.begin() + std::ptrdiff_t(expired));
    }
    // The cache must outlive a pending load, a parked instance and an instance still handed out,
    // so each of them blocks the removal.
    if (Loading() || !cacheObjects_.empty() || spawnCount_ != 0) return false;
    if (prefab_) {
        // Only a prefab loaded through PrefabPool carries a reference to give back; a template
        // passed to Spawn does not. The flag is cleared below so the reference is not returned
        // twice.
        if (ownsPrefab_) PrefabPool::Instance().Free(prefab_.get(), false);
        prefab_.reset();
        ownsPrefab_ = false;
    }
    return true;
}

// ---- WaitSpawnGameObject ----

WaitSpawnGameObject::WaitSpawnGameObject(std::shared_ptr<GameObjectCache> cache,
                                         std::shared_ptr<InstantiateQueue> instantiateQueue,
                                         int32_t instantiatePriority)
    : cache_(std::move(cache)), instantiateQueue_(std::move(instantiateQueue)),
      instantiatePriority_(instantiatePriority) {
    // Matched by one EndWait, either in Resolve or in the destructor. Until then the cache counts
    // as in use.
    cache_->BeginWait();
}

WaitSpawnGameObject::~WaitSpawnGameObject() {
    if (resolved_) return;
    auto* world = engine::World::TryCurrent();
    // EndWait is called directly only on the main thread. From elsewhere it is posted as a task,
    // and the captured pointer keeps the cache alive until that task has run.
    if (world && world->IsMainThread()) {
        cache_->EndWait();
    } else {
        // An exception leaving a destructor ends the program, so a failed post is swallowed.
        try {
            Scheduler::PostTask([cache = cache_] { cache->EndWait(); });
        } catch (...) {
        }
    }
}

void WaitSpawnGameObject::Resolve() {
    // Both keepWaiting and Instance come here, possibly more than once, and the flag limits them
    // to a single EndWait.
    if (resolved_) return;
    resolved_ = true;
    cache_->EndWait();
}

bool WaitSpawnGameObject::keepWaiting() {
    if (!engine::IsNullOrEmpty(cache_->Error())) {
        Resolve();
        error_ = cache_->Error();
        return false;
    }
    if (!cache_->HasPrefab()) return true;
    // Without a queue the wait is over as soon as the prefab is there; the spawn itself happens in
    // Instance().
    if (!instantiateQueue_) return false;
    if (!queued_) {
        // Set so that repeated polls ask for one instance only.
        queued_ = true;
        // The callback must not keep an abandoned wait alive. With a weak pointer it notices that
        // the taker is gone and returns the instance to the pool.
        std::weak_ptr<WaitSpawnGameObject> weak = weak_from_this();
        cache_->SpawnQueued(instantiateQueue_, instantiatePriority_, [weak](engine::GameObject* go) {
            if (auto self = weak.lock()) {
                self->instance_ = engine::Ref<engine::GameObject>(go);
            } else if (go) {
                // Nobody is left to take it: back into the pool.
                GameObjectPool::Instance().Free(go, false);
            }
        });
    }
    // A kept instance arrives during SpawnQueued itself, so the very first poll can already end
    // the wait.
    return !instance_;
}

engine::GameObject* WaitSpawnGameObject::Instance() {
    if (!cache_->HasPrefab()) return nullptr;
    // The spawn put off by keepWaiting happens here, and instance_ keeps the result so that a
    // later call hands out the same object.
    if (!instantiateQueue_ && instance_.empty())
        instance_ = engine::Ref<engine::GameObject>(cache_->Spawn(nullptr));
    // Ended only after the spawn has raised the cache's count, so the cache is held by the wait or
    // by the instance throughout.
    Resolve();
    return instance_.get();
}

// ---- GameObjectPool ----

GameObjectPool::GameObjectPool()
    : instanceCaches_(std::make_shared<InstanceTable>()), logger_(LogSystem::GetLogger("GameObjectPool")) {
    // The listener captures this, which is why the destructor has to remove it.
    frameListener_ = Scheduler::AddFrameListener([this] { Sweep(); });
    auto* root = engine::GameObject::Create("GameObjectPool");
    // Parked instances hang under this root. Being inactive it keeps them out of play, and
    // DontDestroyOnLoad lets them survive a scene change.
    root->SetActive(false);
    engine::Object::DontDestroyOnLoad(root);
    root_ = engine::Ref<engine::Transform>(root->transform());
}

GameObjectPool::~GameObjectPool() {
    if (frameListener_.linked()) Scheduler::RemoveFrameListener(frameListener_);
}

std::shared_ptr<GameObjectCache> GameObjectPool::NewCache() {
    auto cache = std::make_shared<GameObjectCache>(instanceCaches_);
    cache->SetDefaultReleaseAfterFree(defaultReleaseAfterFree_);
    cache->SetDefaultInstancePoolCount(defaultInstancePoolCount_);
    return cache;
}

void GameObjectPool::SetDefaultReleaseAfterFree(float value) {
    defaultReleaseAfterFree_ = value;
    // Existing caches follow the new default, except where a strategy on the prefab sets its own
    // value; later ones get it in NewCache.
    for (auto& [id, cache] : assetCaches_)
        cache->SetDefaultReleaseAfterFree(value);
    for (auto& [id, cache] : prefabCaches_)
        cache->SetDefaultReleaseAfterFree(value);
}

void GameObjectPool::SetDefaultInstancePoolCount(int32_t value) {
    defaultInstancePoolCount_ = value;
    for (auto& [id, cache] : assetCaches_)
        cache->SetDefaultInstancePoolCount(value);
    for (auto& [id, cache] : prefabCaches_)
        cache->SetDefaultInstancePoolCount(value);
}

engine::GameObject* GameObjectPool::Spawn(engine::GameObject* prefab, engine::Transform* parent) {
    if (!engine::IsAlive(prefab)) {
        engine::Assert(false, "GameObjectPool.Spawn: the template is null.");
        return nullptr;
    }
    // The first use of a template inserts an empty entry, which is filled through this reference
    // right below.
    auto& cache = prefabCaches_[prefab->GetInstanceID()];
    if (!cache) {
        cache = NewCache();
        cache->SetPrefab(SharedOf(prefab));
    }
    return cache->Spawn(parent);
}

std::shared_ptr<WaitSpawnGameObject>
GameObjectPool::SpawnAssetWithQueue(const AssetID& assetId, std::shared_ptr<InstantiateQueue> queue,
                                    int32_t priority) {
    engine::Assert(!assetId.IsEmpty(), "GameObjectPool.SpawnAssetWithQueue: the identity is empty.");
    auto it = assetCaches_.find(assetId);
    std::shared_ptr<GameObjectCache> cache;
    // Only the first request for an asset starts a load. Later ones share its cache and merely add
    // a wait, whether or not the prefab has arrived.
    if (it != assetCaches_.end()) {
        cache = it->second;
        return std::make_shared<WaitSpawnGameObject>(std::move(cache), std::move(queue), priority);
    }
    cache = NewCache();
    // Entered in the map before the load starts, so that requests made in the meantime find it.
    assetCaches_.emplace(assetId, cache);
    // The wait counts itself before the load can resolve anything.
    auto wait = std::make_shared<WaitSpawnGameObject>(cache, std::move(queue), priority);
    // The load must not keep the cache alive by itself, or a cleared cache would linger until the
    // answer came.
    std::weak_ptr<GameObjectCache> weak = cache;
    const std::string idText = assetId.ToString();
    PrefabPool::Instance().Load(
        assetId,
        [weak, idText](const std::shared_ptr<engine::GameObject>& prefab) {
            auto cache = weak.lock();
            if (!cache) {
                // The cache was cleared meanwhile: nobody holds this reference.
                if (prefab) PrefabPool::Instance().Free(prefab.get(), false);
                return;
            }
            if (!prefab) {
                // Waits on this cache pick the error up in keepWaiting, and the next sweep then
                // removes the cache.
                cache->SetError(engine::Format("This asset: {0} is not a GameObject", idText));
                return;
            }
            cache->SetPrefab(prefab);
            // The load's reference to the prefab now belongs to the cache, and TryRelease gives it
            // back.
            cache->SetOwnsPrefab(true);
        },
        false);
    return wait;
}

void GameObjectPool::SetDefaultReleaseAfterFree(const AssetID& assetId, int32_t seconds) {
    // Touches an existing cache only; for an identity that is not in the map the value is not
    // remembered.
    auto it = assetCaches_.find(assetId);
    if (it != assetCaches_.end()) it->second->SetDefaultReleaseAfterFree(static_cast<float>(seconds));
}

void GameObjectPool::Free(engine::GameObject* instance, bool destroy) {
    if (!engine::IsAlive(instance)) {
        logger_->LogError("Try to free a null GameObject.");
        return;
    }
    auto* root = root_.get();
    if (root) {
        auto it = instanceCaches_->find(instance->GetInstanceID());
        if (it != instanceCaches_->end()) {
            // A copy, because the erase may drop the last other reference to the cache while it is
            // still needed below.
            auto cache = it->second;
            // Removed before the release, so a second Free of the same object cannot lower the
            // count again. It ends in the warning below and destroys the object, even if that is
            // parked.
            instanceCaches_->erase(it);
            instance->SetActive(false);
            instance->transform()->SetParent(root, true);
            cache->Release(instance, destroy);
            return;
        }
        logger_->LogWarning("Try to free an instance {0} not allocated by this pool.", instance->name());
    }
    // Reached for an object the table does not know, and for any object once the pool's root is
    // gone.
    engine::Object::Destroy(instance);
}

// Bookkeeping alone: the entry goes and the count drops, but no object is parked or destroyed.
void GameObjectPool::Free(int32_t instanceId) {
    auto it = instanceCaches_->find(instanceId);
    if (it == instanceCaches_->end()) {
        logger_->LogWarning("Try to free an instanceId {0} not allocated by this pool.", instanceId);
        return;
    }
    auto cache = it->second;
    instanceCaches_->erase(it);
    cache->LowerSpawnCount();
}

void GameObjectPool::Clear() {
    for (auto& [id, cache] : assetCaches_)
        cache->DestroyFreeInstances();
    for (auto& [id, cache] : prefabCaches_)
        cache->DestroyFreeInstances();
    assetCaches_.clear();
    prefabCaches_.clear();
    // Instances still handed out are not destroyed here. With their entries gone, a later Free
    // logs a warning and destroys them.
    instanceCaches_->clear();
}

void GameObjectPool::Sweep() {
    // Read once, so that every cache in this sweep judges age by the same moment.
    const float now = engine::Time::realtimeSinceStartup();
    auto filter = [now](const auto&, const std::shared_ptr<GameObjectCache>& cache) {
        return cache->TryRelease(now, false);
    };
    DictionaryExtensions::RemoveAll(assetCaches_, filter);
    DictionaryExtensions::RemoveAll(prefabCaches_, filter);
}

void GameObjectPool::ClearAllUnused() {
    auto filter = [](const auto&, const std::shared_ptr<GameObjectCache>& cache) {
        // The time is irrelevant when all free instances are dropped. Caches with a pending load
        // or instances still out stay in the map.
        return cache->TryRelease(0, true);
    };
    DictionaryExtensions::RemoveAll(assetCaches_, filter);
    DictionaryExtensions::RemoveAll(prefabCaches_, filter);
}

std::shared_ptr<GameObjectCache> GameObjectPool::FindAssetCache(const AssetID& id) const {
    auto it = assetCaches_.find(id);
    return it == assetCaches_.end() ? nullptr : it->second;
}

std::shared_ptr<GameObjectCache> GameObjectPool::FindPrefabCache(const engine::GameObject* prefab) const {
    if (!prefab) return nullptr;
    // Uses find where Spawn uses the index operator, so a mere lookup leaves no empty entry
    // behind.
    auto it = prefabCaches_.find(prefab->GetInstanceID());
    return it == prefabCaches_.end() ? nullptr : it->second;
}

void GameObjectPool::LogMissingComponent(const std::string& typeName) {
    logger_->LogError("Can not load prefab with componet: {0}", typeName);
}

// ---- GameObjectPoolExtensions ----

namespace {

// Both parameters are taken by value, since the coroutine goes on after its caller has returned
// and needs copies of its own.
engine::Routine SpawnTask(std::shared_ptr<WaitSpawnGameObject> wait,
                          GameObjectPoolExtensions::Complete complete) {
    co_await wait;
    // A missing callback shows up only here, after the wait has ended, and not at the call that
    // omitted it.
    if (!complete)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    // Without a queue, this call to Instance() is what creates the object. After an error it is
    // skipped and the callback receives null.
    complete(wait->Error() ? nullptr : wait->Instance());
}

} // namespace

void GameObjectPoolExtensions::SpawnAsset(GameObjectPool& pool, const std::string& bundleName,
                                          const std::string& assetName, Complete complete) {
    // With a null queue the priority has no effect, as the instance is spawned directly when the
    // wait is over.
    SpawnAssetWithQueue(pool, AssetID(bundleName, assetName), nullptr, 0, std::move(complete));
}

void GameObjectPoolExtensions::SpawnAsset(GameObjectPool& pool, const AssetID& assetId, Complete complete) {
    SpawnAssetWithQueue(pool, assetId, nullptr, 0, std::move(complete));
}

void GameObjectPoolExtensions::SpawnAssetWithQueue(GameObjectPool& pool, const std::string& bundleName,
                                                   const std::string& assetName,
                                                   std::shared_ptr<InstantiateQueue> instantiateQueue,
                                                   int32_t instantiatePriority, Complete complete) {
    SpawnAssetWithQueue(pool, AssetID(bundleName, assetName), std::move(instantiateQueue),
                        instantiatePriority, std::move(complete));
}

void GameObjectPoolExtensions::SpawnAssetWithQueue(GameObjectPool& pool, const AssetID& assetId,
                                                   std::shared_ptr<InstantiateQueue> instantiateQueue,
                                                   int32_t instantiatePriority, Complete complete) {
    // The pool is called while the arguments are evaluated, so the request is registered before
    // the coroutine takes its first step.
    Scheduler::RunCoroutine(
        SpawnTask(pool.SpawnAssetWithQueue(assetId, std::move(instantiateQueue), instantiatePriority),
                  std::move(complete)));
}

} // namespace Kalvora
