/*
 * Adapts GameObjectPool to the ActorInstanceSource interface and picks the source in use: the one
 * set by SetCurrent, or else the pool adapter.
 */
#include "actors/ActorInstanceSource.h"

#include "assets/GameObjectPool.h"

namespace Kalvora {
namespace {

class PoolWait final : public ActorSpawnWait {
  public:
    explicit PoolWait(std::shared_ptr<WaitSpawnGameObject> wait) : wait_(std::move(wait)) {}
    bool keepWaiting() override { return wait_->keepWaiting(); }
    engine::GameObject* Instance() override { return wait_->Instance(); }
    // The pool's optional error becomes a plain string, where empty means no failure.
    std::string Error() const override { return wait_->Error().value_or(std::string()); }

  private:
    std::shared_ptr<WaitSpawnGameObject> wait_;
};

class PoolSource final : public ActorInstanceSource {
  public:
    std::shared_ptr<ActorSpawnWait> SpawnAsset(const AssetID& id) override {
        return std::make_shared<PoolWait>(GameObjectPool::Instance().SpawnAsset(id));
    }
    engine::GameObject* Spawn(engine::GameObject* prefab) override {
        return GameObjectPool::Instance().Spawn(prefab, nullptr);
    }
    void Free(engine::GameObject* instance) override { GameObjectPool::Instance().Free(instance, false); }
};

// Not owned: whoever sets a source must keep it alive until another one or null replaces it.
ActorInstanceSource* current = nullptr;

} // namespace

ActorInstanceSource& ActorInstanceSource::Current() {
    // Built on the first call and kept, so returned references to it stay valid.
    static PoolSource pool;
    return current ? *current : pool;
}

void ActorInstanceSource::SetCurrent(ActorInstanceSource* source) {
    current = source;
}

} // namespace Kalvora
