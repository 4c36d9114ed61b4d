#pragma once
// A rectangular mask: the maskable graphics on its object and below it are clipped to its
// rectangle, intersected with the rectangular masks above it (see MaskableGraphic).
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

class RectMask : public UIBehaviour {
  public:
    RectTransform* rectTransform() const;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
