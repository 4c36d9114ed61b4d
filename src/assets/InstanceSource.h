#pragma once
// Where components that keep pooled instances (attached objects, attached effects) take them
// from and give them back: the instance pool, unless a test installed another source (one
// with its own latency, say). Main thread only.
#include <cstdint>
#include <memory>

#include "assets/AssetID.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/NString.h"

namespace Kalvora {

// One spawn in flight: a task waits on it, then reads the error (null on success) and the
// instance.
class InstanceSpawn : public engine::CustomYieldInstruction {
  public:
    virtual engine::GameObject* Instance() = 0;
    virtual engine::NString Error() const = 0;
};

class InstanceSource {
  public:
    virtual ~InstanceSource() = default;
    // withGlobalQueue: through InstantiateQueue::Global (priority 0) when it exists.
    virtual std::shared_ptr<InstanceSpawn> Spawn(const AssetID& id, bool withGlobalQueue) = 0;
    virtual void Free(engine::GameObject* instance) = 0;
    virtual void Free(int32_t instanceId) = 0;
    // An instance of a loaded template with no parent (GameObjectPool.Spawn); null when the
    // pool gives none.
    virtual engine::GameObject* SpawnPrefab(engine::GameObject* prefab);

    static InstanceSource& Current();
    // Null puts the instance pool back.
    static void Install(InstanceSource* source);
};

} // namespace Kalvora
