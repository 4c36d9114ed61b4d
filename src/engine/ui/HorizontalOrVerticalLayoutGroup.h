#pragma once
// Groups that stack their layout children in sibling order along one axis, `spacing` apart,
// and size them across it. Along the axis each child gets its minimum, moved towards its
// preferred as the group grows from its total minimum to its total preferred size, plus its
// share of any surplus by flexible size; force-expand makes every child's flexible at least 1.
// A child whose size the group does not control keeps its size and is aligned in its cell.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    void SetSpacing(float v) { SetProperty(spacing_, v); }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v) { SetProperty(forceExpand_[0], v); }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v) { SetProperty(forceExpand_[1], v); }
    bool childControlWidth() const { return controlSize_[0]; }
    void SetChildControlWidth(bool v) { SetProperty(controlSize_[0], v); }
    bool childControlHeight() const { return controlSize_[1]; }
    void SetChildControlHeight(bool v) { SetProperty(controlSize_[1], v); }

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    void GetChildSizes(size_t index, int axis, float& min, float& preferred, float& flexible) const;
    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool controlSize_[2] = {true, true};
};

// The four passes of a group stacking along y (vertical) or x.
template <bool Vertical> class StackingLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        CalcAlongAxis(0, Vertical);
    }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, Vertical); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, Vertical); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, Vertical); }
};

class HorizontalLayoutGroup final : public StackingLayoutGroup<false> {};
class VerticalLayoutGroup final : public StackingLayoutGroup<true> {};

} // namespace engine
