#pragma once
// The instance pool: hands out instances of templates and takes them back, keeping freed
// instances inactive under one hidden root for reuse until their keep time has passed. One
// cache per template (passed by the caller) or per identity (loaded through PrefabPool); a
// frame listener sweeps every cache once per frame. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/AssetID.h"
#include "assets/InstantiateQueue.h"
#include "assets/PoolStrategy.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "core/Singleton.h"
#include "engine/data/Type.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/NString.h"

namespace Kalvora {

class GameObjectCache;
using InstanceTable = std::unordered_map<int32_t, std::shared_ptr<GameObjectCache>>;

class GameObjectCache : public std::enable_shared_from_this<GameObjectCache> {
  public:
    struct CacheItem {
        engine::Ref<engine::GameObject> CacheObject;
        float LastFreeTime = 0;
    };
    using SpawnCallback = std::function<void(engine::GameObject*)>;

    explicit GameObjectCache(std::weak_ptr<InstanceTable> instanceCaches)
        : instanceCaches_(std::move(instanceCaches)) {}
    ~GameObjectCache();
    GameObjectCache(const GameObjectCache&) = delete;
    GameObjectCache& operator=(const GameObjectCache&) = delete;

    const std::shared_ptr<engine::GameObject>& Prefab() const { return prefab_; }
    bool HasPrefab() const { return engine::IsAlive(prefab_.get()); }
    void SetPrefab(std::shared_ptr<engine::GameObject> prefab);
    bool OwnsPrefab() const { return ownsPrefab_; }
    void SetOwnsPrefab(bool value) { ownsPrefab_ = value; }
    int32_t SpawnCount() const { return spawnCount_; }
    int32_t CacheCount() const { return static_cast<int32_t>(cacheObjects_.size()); }
    const std::vector<CacheItem>& CacheObjects() const { return cacheObjects_; }
    float ReleaseAfterFree() const { return releaseAfterFree_; }
    int32_t InstancePoolCount() const { return instancePoolCount_; }
    PoolStrategy* Strategy() const { return strategy_.get(); }
    void SetDefaultReleaseAfterFree(float value);
    void SetDefaultInstancePoolCount(int32_t value);

    const engine::NString& Error() const { return error_; }
    void SetError(std::string error) { error_ = std::move(error); }
    // True while a wait on this cache has not resolved (read its instance, failed or gone).
    bool Loading() const { return pendingWaits_ > 0; }
    int32_t PendingWaits() const { return pendingWaits_; }
    void BeginWait() { ++pendingWaits_; }
    void EndWait() { --pendingWaits_; }

    // An instance under `parent` (null: the scene's top level): a kept one or a new one.
    engine::GameObject* Spawn(engine::Transform* parent);
    // A kept instance now (left under the hidden root), or a new one through the queue.
    void SpawnQueued(const std::shared_ptr<InstantiateQueue>& queue, int32_t priority,
                     SpawnCallback complete);
    void Release(engine::GameObject* instance, bool destroy);
    void LowerSpawnCount();

    // The sweep's test; `dropAllFree` empties the free list instead of expiring it.
    bool TryRelease(float now, bool dropAllFree);
    void DestroyFreeInstances();

  private:
    engine::GameObject* TakeKept();
    // A free instance leaving the list alive: it no longer reports its destruction here.
    static void Unpark(engine::GameObject* instance) { instance->SetDestroyedHook(nullptr); }
    void Register(engine::GameObject* instance);
    void PlaceLikeTemplate(engine::GameObject* instance) const;
    std::string PrefabName() const;

    std::shared_ptr<engine::GameObject> prefab_;
    std::weak_ptr<InstanceTable> instanceCaches_;
    engine::Ref<PoolStrategy> strategy_;
    std::vector<CacheItem> cacheObjects_;
    int32_t spawnCount_ = 0;
    float defaultReleaseAfterFree_ = 30.0f;
    int32_t defaultInstancePoolCount_ = 16;
    float releaseAfterFree_ = 30.0f;
    int32_t instancePoolCount_ = 16;
    bool ownsPrefab_ = false;
    engine::NString error_;
    int32_t pendingWaits_ = 0;
    // Set when a free instance was destroyed by someone else (its destroyed hook): only then
    // does the sweep walk the whole free list; otherwise it stops at the first unexpired item
    // (items are in free-time order).
    bool destroyedFree_ = false;
};

class WaitSpawnGameObject : public engine::CustomYieldInstruction,
                            public std::enable_shared_from_this<WaitSpawnGameObject> {
  public:
    WaitSpawnGameObject(std::shared_ptr<GameObjectCache> cache,
                        std::shared_ptr<InstantiateQueue> instantiateQueue, int32_t instantiatePriority);
    ~WaitSpawnGameObject() override;

    bool keepWaiting() override;
    // Without a queue the first read after the template has loaded spawns this wait's instance.
    engine::GameObject* Instance();
    const engine::NString& Error() const { return error_; }
    const std::shared_ptr<GameObjectCache>& Cache() const { return cache_; }

  private:
    void Resolve();

    std::shared_ptr<GameObjectCache> cache_;
    engine::Ref<engine::GameObject> instance_;
    std::shared_ptr<InstantiateQueue> instantiateQueue_;
    int32_t instantiatePriority_;
    bool queued_ = false;
    bool resolved_ = false;
    engine::NString error_;
};

class GameObjectPool : public Singleton<GameObjectPool> {
  public:
    GameObjectPool();
    ~GameObjectPool();
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    float DefaultReleaseAfterFree() const { return defaultReleaseAfterFree_; }
    void SetDefaultReleaseAfterFree(float value);
    int32_t DefaultInstancePoolCount() const { return defaultInstancePoolCount_; }
    void SetDefaultInstancePoolCount(int32_t value);

    engine::GameObject* Spawn(engine::GameObject* prefab, engine::Transform* parent);
    // The instance's component of the template component's type; null (logged, the instance
    // given back) when the instance lacks it.
    template <class T> T* Spawn(T* prefab, engine::Transform* parent);

    std::shared_ptr<WaitSpawnGameObject>
    SpawnAssetWithQueue(const AssetID& assetId, std::shared_ptr<InstantiateQueue> instantiateQueue,
                        int32_t instantiatePriority);
    std::shared_ptr<WaitSpawnGameObject>
    SpawnAssetWithQueue(const std::string& bundleName, const std::string& assetName,
                        std::shared_ptr<InstantiateQueue> instantiateQueue, int32_t instantiatePriority) {
        return SpawnAssetWithQueue(AssetID(bundleName, assetName), std::move(instantiateQueue),
                                   instantiatePriority);
    }
    std::shared_ptr<WaitSpawnGameObject> SpawnAsset(const AssetID& assetId) {
        return SpawnAssetWithQueue(assetId, nullptr, 0);
    }
    std::shared_ptr<WaitSpawnGameObject> SpawnAsset(const std::string& bundleName,
                                                    const std::string& assetName) {
        return SpawnAssetWithQueue(AssetID(bundleName, assetName), nullptr, 0);
    }
    void SetDefaultReleaseAfterFree(const AssetID& assetId, int32_t seconds);

    void Free(engine::GameObject* instance, bool destroy = false);
    void Free(int32_t instanceId);
    void Clear();
    void ClearAllUnused();

    // Inspection.
    std::shared_ptr<GameObjectCache> FindAssetCache(const AssetID& id) const;
    std::shared_ptr<GameObjectCache> FindPrefabCache(const engine::GameObject* prefab) const;
    size_t AssetCacheCount() const { return assetCaches_.size(); }
    size_t PrefabCacheCount() const { return prefabCaches_.size(); }
    size_t InstanceCount() const { return instanceCaches_->size(); }
    engine::Transform* Root() const { return root_.get(); }
    void Sweep();

  private:
    std::shared_ptr<GameObjectCache> NewCache();
    void LogMissingComponent(const std::string& typeName);

    std::unordered_map<AssetID, std::shared_ptr<GameObjectCache>> assetCaches_;
    std::unordered_map<int32_t, std::shared_ptr<GameObjectCache>> prefabCaches_;
    std::shared_ptr<InstanceTable> instanceCaches_;
    engine::Ref<engine::Transform> root_;
    float defaultReleaseAfterFree_ = 30.0f;
    int32_t defaultInstancePoolCount_ = 16;
    FrameListenerHandle frameListener_;
    LoggerPtr logger_;
};

template <class T> T* GameObjectPool::Spawn(T* prefab, engine::Transform* parent) {
    auto* go = Spawn(prefab ? prefab->gameObject() : nullptr, parent);
    if (!go) return nullptr;
    if (auto* component = go->template GetComponent<T>()) return component;
    const auto* type = engine::Type::Of<T>();
    LogMissingComponent(type ? type->Name() : std::string(typeid(T).name()));
    Free(go, false);
    return nullptr;
}

class GameObjectPoolExtensions {
  public:
    using Complete = std::function<void(engine::GameObject*)>;
    static void SpawnAsset(GameObjectPool& pool, const std::string& bundleName, const std::string& assetName,
                           Complete complete);
    static void SpawnAsset(GameObjectPool& pool, const AssetID& assetId, Complete complete);
    static void SpawnAssetWithQueue(GameObjectPool& pool, const std::string& bundleName,
                                    const std::string& assetName,
                                    std::shared_ptr<InstantiateQueue> instantiateQueue,
                                    int32_t instantiatePriority, Complete complete);
    static void SpawnAssetWithQueue(GameObjectPool& pool, const AssetID& assetId,
                                    std::shared_ptr<InstantiateQueue> instantiateQueue,
                                    int32_t instantiatePriority, Complete complete);
};

} // namespace Kalvora
