/*
 * Writes the clip and cull state given by rectangular masks to the graphic's canvas renderer, and
 * keeps the graphic registered with CanvasUpdate as clippable while it is enabled. Disabling
 * undoes a delivered clip.
 */
#include "engine/ui/MaskableGraphic.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void MaskableGraphic::SetClipRect(const Rect& clipRect, bool validRect) {
    if (validRect)
        canvasRenderer().EnableRectClipping(clipRect);
    else
        canvasRenderer().DisableRectClipping();
}

void MaskableGraphic::Cull(const Rect& clipRect, bool validRect) {
    canvasRenderer().cull = !validRect || !clipRect.Overlaps(canvasRect(), true);
}

Rect MaskableGraphic::canvasRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Rect::zero;
    Canvas* c = canvas();
    Canvas* root = c ? c->rootCanvas() : nullptr;
    if (!root) return rt->rect();
    return RectTransformUtility::RectInSpace(rt, root->transform());
}

void MaskableGraphic::OnEnable() {
    Graphic::OnEnable();
    CanvasUpdate::AddClippable(this);
}

void MaskableGraphic::OnDisable() {
    CanvasUpdate::RemoveClippable(this);
    // Resets the delivery record together with the renderer, so that a graphic enabled again
    // starts unclipped and counts as new to its mask.
    if (clipDelivered_) {
        clipDelivered_ = false;
        deliveredValid_ = false;
        deliveredClip_ = Rect::zero;
        canvasRenderer().DisableRectClipping();
        canvasRenderer().cull = false;
    }
    Graphic::OnDisable();
}

} // namespace engine
