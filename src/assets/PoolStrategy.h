#pragma once
// Pool settings carried by a template: how long the template pool keeps the template after
// its last release, and how long and how many freed instances the instance pool keeps.
#include <cstdint>

#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class PoolStrategy : public engine::Component {
  public:
    float PrefabReleaseAfterFree() const { return prefabReleaseAfterFree; }
    float InstanceReleaseAfterFree() const { return instanceReleaseAfterFree; }
    int32_t InstancePoolCount() const { return instancePoolCount; }

    static void DeclareFields(engine::FieldList<PoolStrategy>& f);

    float prefabReleaseAfterFree = 30.0f;
    float instanceReleaseAfterFree = 60.0f;
    int32_t instancePoolCount = 5;
};

// A marker that template data may carry; nothing reads it.
class NestedPrefab : public engine::Component {};

} // namespace Kalvora
