/*
 * Gives a rectangle a fixed width-to-height ratio over the two layout passes. The horizontal pass
 * clears the drives of the previous layout and handles the modes that set the width or both sides.
 * The vertical pass only adds the height drive, so it has to run second, when the width it reads
 * has been set.
 */
#include "engine/ui/RatioFitter.h"

#include <cmath>

namespace engine {

void AspectRatioFitter::SetLayoutHorizontal() {
    tracker_.Clear();
    RectTransform* rect = rectTransform();
    if (!rect || !(ratio_ > 0) || !std::isfinite(ratio_)) return;
    using P = DrivenTransformProperties;
    switch (mode_) {
    case AspectMode::None:
    case AspectMode::WidthControlsHeight: // the height follows in the vertical pass
        return;
    case AspectMode::HeightControlsWidth:
        tracker_.Add(this, rect, P::SizeDeltaX);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->rect().height * ratio_);
        return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        auto* parent = dynamic_cast<RectTransform*>(rect->parent());
        if (!parent) return;
        tracker_.Add(this, rect, P::Anchors | P::AnchoredPosition | P::SizeDelta);
        Rect pr = parent->rect();
        float width = pr.width, height = pr.width / ratio_;
        bool tooTall = height > pr.height;
        // The first try takes the parent's full width. With a 200 x 100 parent and ratio 1 that is
        // 200 x 200, too tall: fitting changes to 100 x 100, enveloping keeps 200 x 200.
        if (tooTall == (mode_ == AspectMode::FitInParent)) {
            height = pr.height;
            width = pr.height * ratio_;
        }
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({width - pr.width, height - pr.height});
        return;
    }
    }
}

void AspectRatioFitter::SetLayoutVertical() {
    RectTransform* rect = rectTransform();
    if (!rect || mode_ != AspectMode::WidthControlsHeight || !(ratio_ > 0) || !std::isfinite(ratio_)) return;
    tracker_.Add(this, rect, DrivenTransformProperties::SizeDeltaY);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().width / ratio_);
}

} // namespace engine
