/*
 * Raises onClick for a left click on an active, interactable button.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine
