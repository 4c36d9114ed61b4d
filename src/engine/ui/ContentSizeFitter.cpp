/*
 * Resizes a rectangle one axis at a time. The horizontal pass must run first, because it alone
 * clears what the tracker recorded earlier.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::SetLayoutHorizontal() {
    tracker_.Clear();
    FitAlongAxis(0);
}
void ContentSizeFitter::SetLayoutVertical() {
    FitAlongAxis(1);
}

void ContentSizeFitter::FitAlongAxis(int axis) {
    RectTransform* rect = rectTransform();
    FitMode fit = fit_[axis];
    if (!rect || fit == FitMode::Unconstrained) return;
    using P = DrivenTransformProperties;
    P driven = axis == 0 ? P::SizeDeltaX : P::SizeDeltaY;
    // The vertical pass also hands over the flags this fitter already drives, so with both axes
    // fitted the set is SizeDeltaX and SizeDeltaY together.
    if (rect->drivenByObject() == this) driven = driven | rect->drivenProperties();
    tracker_.Add(this, rect, driven);
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                         : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace engine
