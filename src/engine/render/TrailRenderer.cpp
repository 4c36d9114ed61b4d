/*
 * Registers the trail component, exposes its two settings as fields and reads its position from
 * the transform at each call.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/data/Type.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(engine::TrailRenderer, "engine", engine::Behaviour);

namespace engine {

void TrailRenderer::DeclareFields(FieldList<TrailRenderer>& f) {
    f.Add("time", &TrailRenderer::time).Add("emitting", &TrailRenderer::emitting);
}

Vector3 TrailRenderer::position() const {
    return transform()->position();
}

} // namespace engine
