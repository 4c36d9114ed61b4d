#pragma once
// Hands its graphic a copy of the graphic's material with "ENABLE_UI_CLIP" on. The component
// keeps one copy: refreshed from the base material (shader, properties, keywords) at every
// material rebuild, replaced when the base material is another one, and destroyed with the
// component, so rebuilds make no new materials.
#include <memory>

#include "engine/assets/Material.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIInterfaces.h"

namespace Kalvora {

class UIClipModifier : public engine::UIBehaviour, public engine::IMaterialModifier {
  public:
    // Null stays null: there is nothing to copy.
    engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;
    void OnDestroy() override;

  private:
    std::shared_ptr<engine::Material> copy_;
    engine::Ref<engine::Material> copiedFrom_;
};

} // namespace Kalvora
