/*
 * Binds the three pool settings to their serialized names; data stored under a name depends on
 * that exact string.
 */
#include "assets/PoolStrategy.h"

#include "engine/data/Type.h"

namespace Kalvora {

void PoolStrategy::DeclareFields(engine::FieldList<PoolStrategy>& f) {
    f.Add("prefabReleaseAfterFree", &PoolStrategy::prefabReleaseAfterFree)
        .Add("instanceReleaseAfterFree", &PoolStrategy::instanceReleaseAfterFree)
        .Add("instancePoolCount", &PoolStrategy::instancePoolCount);
}

} // namespace Kalvora
