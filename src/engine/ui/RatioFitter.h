#pragma once
// Keeps its own rectangle at `aspectRatio` (width / height): one side follows the other, or
// the rectangle fits inside or envelops its parent (centred, anchors stretched). A ratio
// that is not above 0 (or not finite) drives nothing.
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class AspectRatioFitter final : public LayoutController {
  public:
    enum class AspectMode : int {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };
    AspectMode aspectMode() const { return mode_; }
    void SetAspectMode(AspectMode m) { SetProperty(mode_, m); }
    float aspectRatio() const { return ratio_; }
    void SetAspectRatio(float r) { SetProperty(ratio_, r); }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool isSelfController() const override { return true; }

  private:
    AspectMode mode_ = AspectMode::None;
    float ratio_ = 1;
};

} // namespace engine
