#pragma once
// A button: a left click while it is interactable raises onClick. The submit kind reaches it
// and does nothing else, as this target has no keyboard navigation (docs/input.md).
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData&) override {}
};

} // namespace engine
