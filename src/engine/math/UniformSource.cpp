/*
 * Adapts the shared Random to IUniformSource through one instance, built on first use.
 */
#include "engine/math/UniformSource.h"

#include "engine/math/Random.h"

namespace engine {

float EngineRandomSource::Next() {
    return Random::value();
}

EngineRandomSource& EngineRandomSource::Instance() {
    static EngineRandomSource source;
    return source;
}

} // namespace engine
