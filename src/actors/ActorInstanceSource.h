#pragma once
// Where actor presentation takes its instances from and gives them back: the instance pool in
// the game; tests put their own source in (frame latency, failures, balance counts).
#include <memory>
#include <string>

#include "assets/AssetID.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/GameObject.h"

namespace Kalvora {

// A spawn by asset identity in flight: wait on it, then read the instance or the error.
class ActorSpawnWait : public engine::CustomYieldInstruction {
  public:
    virtual engine::GameObject* Instance() = 0;
    // Empty when the spawn did not fail.
    virtual std::string Error() const = 0;
};

class ActorInstanceSource {
  public:
    virtual ~ActorInstanceSource() = default;
    virtual std::shared_ptr<ActorSpawnWait> SpawnAsset(const AssetID& id) = 0;
    // An instance of a loaded template with no parent; null when the pool gives none.
    virtual engine::GameObject* Spawn(engine::GameObject* prefab) = 0;
    virtual void Free(engine::GameObject* instance) = 0;

    // The instance pool unless a source was put in; null puts the pool back.
    static ActorInstanceSource& Current();
    static void SetCurrent(ActorInstanceSource* source);
};

} // namespace Kalvora
