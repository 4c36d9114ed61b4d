/*
 * Serves spawn requests through an instance source that can be swapped. Current picks the
 * installed source, or else a built-in one that forwards to GameObjectPool and wraps the pool's
 * wait object, so callers poll, read the instance and read the error through one interface. The
 * installed pointer is shared by all callers and isn't owned here, so a source must be uninstalled
 * before it is destroyed.
 */
#include "assets/InstanceSource.h"

#include "assets/GameObjectPool.h"
#include "assets/InstantiateQueue.h"

namespace Kalvora {

namespace {

class PoolSpawn final : public InstanceSpawn {
  public:
    explicit PoolSpawn(std::shared_ptr<WaitSpawnGameObject> wait) : wait_(std::move(wait)) {}
    bool keepWaiting() override { return wait_->keepWaiting(); }
    engine::GameObject* Instance() override { return wait_->Instance(); }
    engine::NString Error() const override { return wait_->Error(); }

  private:
    std::shared_ptr<WaitSpawnGameObject> wait_;
};

class PoolSource final : public InstanceSource {
  public:
    std::shared_ptr<InstanceSpawn> Spawn(const AssetID& id, bool withGlobalQueue) override {
        auto& pool = GameObjectPool::Instance();
        // Without a global queue this stays null, and the spawn takes the unqueued path even
        // though the caller asked for the queue.
        auto queue = withGlobalQueue ? InstantiateQueue::Global() : nullptr;
        auto wait = queue ? pool.SpawnAssetWithQueue(id, queue, 0) : pool.SpawnAsset(id);
        return std::make_shared<PoolSpawn>(std::move(wait));
    }
    void Free(engine::GameObject* instance) override { GameObjectPool::Instance().Free(instance, false); }
    void Free(int32_t instanceId) override { GameObjectPool::Instance().Free(instanceId); }
};

InstanceSource* installed = nullptr;

} // namespace

engine::GameObject* InstanceSource::SpawnPrefab(engine::GameObject* prefab) {
    return GameObjectPool::Instance().Spawn(prefab, nullptr);
}

InstanceSource& InstanceSource::Current() {
    static PoolSource pool;
    return installed ? *installed : pool;
}

void InstanceSource::Install(InstanceSource* source) {
    installed = source;
}

} // namespace Kalvora
