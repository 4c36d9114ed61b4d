/*
 * Works out how much room a stack of children asks for, then divides the group's rectangle among
 * them. CalcAlongAxis folds the child sizes into the group's totals for one axis, and
 * SetChildrenAlongAxis later reads those totals to set cell sizes and positions. The input pass of
 * an axis therefore has to run before its placing pass, on the same child list. Both take their
 * sizes from GetChildSizes, so what is measured matches what is placed.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

namespace {
float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

void HorizontalOrVerticalLayoutGroup::GetChildSizes(size_t index, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    const RectTransform* child = rectChildren_[index];
    if (controlSize_[axis]) {
        LayoutUtility::Sizes s = ChildSizes(index, axis);
        min = s.min;
        preferred = s.preferred;
        flexible = s.flexible;
    } else {
        // With both anchors on one point, as Place leaves them, sizeDelta is the child's whole
        // size. Using it as minimum and preferred gives the cell nothing to interpolate.
        min = preferred = Along(child->sizeDelta(), axis);
        flexible = 0;
    }
    // Applies to uncontrolled children too: their cell grows while they keep their own size.
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding = float(axis == 0 ? padding_.horizontal() : padding_.vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the stack: x (0) for a vertical group, y (1) for a horizontal
    // one.
    bool across = isVertical != (axis == 1);
    for (size_t i = 0; i < rectChildren_.size(); ++i) {
        float min, preferred, flexible;
        GetChildSizes(i, axis, min, preferred, flexible);
        if (across) {
            // Across the stack the largest child decides, so padding is added to each candidate.
            // Starting from the padding alone also gives an empty group a valid size.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after every child, the last included. Padding 10, spacing 5 and two
    // minimums of 20 give 10 + 25 + 25 = 60, less 5 is 55.
    if (!across && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Preferred is kept at or above the minimum, so the interpolation range in
    // SetChildrenAlongAxis can't be negative.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Rect r = layoutRect();
    float size = axis == 0 ? r.width : r.height;
    float alignment = GetAlignmentOnAxis(axis);
    bool across = isVertical != (axis == 1);
    if (across) {
        float inner = size - float(axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (size_t i = 0; i < rectChildren_.size(); ++i) {
            RectTransform* child = rectChildren_[i];
            float min, preferred, flexible;
            GetChildSizes(i, axis, min, preferred, flexible);
            // The inner max keeps the upper bound from falling below min, which std::clamp
            // requires. With size 100, inner 80, min 20 and preferred 50, a rigid child gets 50
            // and a flexible one 80; a min of 90 wins over both and overflows.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (controlSize_[axis])
                SetChildAlongAxis(child, axis, start, required);
            else
                SetChildAlongAxis(child, axis,
                                  start + (required - Along(child->sizeDelta(), axis)) * alignment);
        }
        return;
    }
    float pos = float(axis == 0 ? padding_.left : padding_.top);
    float flexMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Without flexible children the whole block is aligned in the surplus. The total already
        // contains the padding and GetStartOffset adds it again, hence the subtraction.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           float(axis == 0 ? padding_.horizontal() : padding_.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            flexMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Stays 0 when minimum and preferred totals are equal, which avoids a division by zero. Totals
    // of 100 and 200 in a size of 150 give 0.5; below 100 the children keep their minimums and
    // overflow.
    float lerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        lerp =
            std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                       0.0f, 1.0f);
    for (size_t i = 0; i < rectChildren_.size(); ++i) {
        RectTransform* child = rectChildren_[i];
        float min, preferred, flexible;
        GetChildSizes(i, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * lerp + flexible * flexMultiplier;
        if (controlSize_[axis])
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxis(child, axis, pos + (childSize - Along(child->sizeDelta(), axis)) * alignment);
        // Advances by the cell, not by the child's own size, so an uncontrolled child can't shift
        // the ones after it.
        pos += childSize + spacing_;
    }
}

} // namespace engine
