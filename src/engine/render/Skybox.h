#pragma once
// Camera-side rendering components: a skybox that replaces the scene's for its camera, and
// the lens-flare layer (data only: nothing is drawn).
#include <memory>

#include "engine/assets/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Skybox : public Behaviour {
  public:
    std::shared_ptr<Material> material;
    static void DeclareFields(FieldList<Skybox>& f);
};

class FlareLayer : public Behaviour {
  public:
    static void DeclareFields(FieldList<FlareLayer>&) {}
};

} // namespace engine
