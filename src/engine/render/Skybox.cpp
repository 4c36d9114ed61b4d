/*
 * Registers the two camera-side components and exposes the skybox's material as a serialized
 * field.
 */
#include "engine/render/Skybox.h"

#include "engine/data/Type.h"

KALVORA_TYPE(engine::Skybox, "engine", engine::Behaviour);
KALVORA_TYPE(engine::FlareLayer, "engine", engine::Behaviour);

namespace engine {

void Skybox::DeclareFields(FieldList<Skybox>& f) {
    f.Add("material", &Skybox::material);
}

} // namespace engine
