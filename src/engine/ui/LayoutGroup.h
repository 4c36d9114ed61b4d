#pragma once
// The base of the layout groups. A group places its layout children (the active child
// rectangles whose layout elements do not ignore layout, in sibling order) inside its
// rectangle less the padding, aligned by the child alignment, and tells its own parent its
// minimum, preferred and flexible sizes. The four passes (horizontal input, vertical input,
// horizontal placing, vertical placing) are overridable; the base horizontal input step
// collects the layout children. Positions are measured from the group's top-left corner.
#include <cstdint>
#include <vector>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

template <class M> class FieldList;

class LayoutGroup : public LayoutController, public ILayoutElement {
  public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& padding) { SetProperty(padding_, padding); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) { SetProperty(childAlignment_, alignment); }

    // Base horizontal input step: collects the layout children and resets the sizes.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    int layoutPriority() const override { return 0; }

    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  protected:
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0, 0.5 or 1 along the axis from the child alignment (0: left or top).
    float GetAlignmentOnAxis(int axis) const;
    // Where content of the given size (padding excluded) starts along the axis.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child to the group's top-left and places it `pos` from there along the
    // axis; the second form sets its size too. The child is tracked as driven.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    // The sizes the layout child at `index` of rectChildren() asks for, from the layout
    // elements the horizontal input step gathered.
    LayoutUtility::Sizes ChildSizes(size_t index, int axis) const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;

  private:
    struct ElementSpan {
        uint32_t first, count;
    };
    std::vector<ElementSpan> childElements_;
    std::vector<ILayoutElement*> elements_;
    void Place(RectTransform* child, int axis, float pos, const float* size);
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

} // namespace engine
