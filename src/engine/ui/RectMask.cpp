/*
 * Enters the mask in the canvas update while it is enabled and takes it out on disable.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Transform.h"
#include "engine/ui/CanvasUpdate.h"

namespace engine {

RectTransform* RectMask::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}
void RectMask::OnEnable() {
    CanvasUpdate::AddMask(this);
}
void RectMask::OnDisable() {
    CanvasUpdate::RemoveMask(this);
}

} // namespace engine
