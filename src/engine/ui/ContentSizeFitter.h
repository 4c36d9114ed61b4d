#pragma once
// Sizes its own rectangle (current anchors kept) to the rectangle's minimum or preferred size
// along each axis it fits; an unconstrained axis is left alone.
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class ContentSizeFitter final : public LayoutController {
  public:
    enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) { SetProperty(fit_[0], m); }
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) { SetProperty(fit_[1], m); }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool isSelfController() const override { return true; }

  private:
    void FitAlongAxis(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

} // namespace engine
