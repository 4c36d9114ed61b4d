/*
 * Collects a group's layout children, answers for their sizes and writes their final positions.
 * The horizontal input step fills the child list and a flat element list that ChildSizes reads, so
 * it must run before sizes are asked for or children placed. Derived groups store their totals
 * through SetLayoutInputForAxis and place through SetChildAlongAxis, which ends in Place.
 */
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

#include "engine/data/Field.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElementComponent.h"

namespace engine {

void RectOffset::DeclareFields(FieldList<RectOffset>& f) {
    f.Add("left", &RectOffset::left)
        .Add("right", &RectOffset::right)
        .Add("top", &RectOffset::top)
        .Add("bottom", &RectOffset::bottom);
}

namespace {
bool IgnoresLayout(const Transform* t) {
    // One active element that ignores layout is enough; a disabled one has no say.
    for (auto& c : LayoutComponents(t))
        if (auto* e = dynamic_cast<LayoutElement*>(c.get()); e && e->IsActive() && e->ignoreLayout())
            return true;
    return false;
}
} // namespace

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    childElements_.clear();
    elements_.clear();
    Transform* t = transform();
    for (int i = 0, n = t->childCount(); i < n; ++i) {
        auto* child = dynamic_cast<RectTransform*>(t->GetChild(i));
        if (!child || !child->gameObject()->activeInHierarchy() || IgnoresLayout(child)) continue;
        rectChildren_.push_back(child);
        // Each child owns a run of the shared element list. Children with 2, 0 and 1 elements get
        // the spans {0,2}, {2,0} and {2,1}, in the same order as rectChildren_.
        auto first = uint32_t(elements_.size());
        LayoutUtility::AppendActiveElements(child, elements_);
        childElements_.push_back({first, uint32_t(elements_.size()) - first});
    }
    // Drops the record of driven children from the previous layout; the placing passes add the
    // current ones again.
    tracker_.Clear();
}

LayoutUtility::Sizes LayoutGroup::ChildSizes(size_t index, int axis) const {
    // Derived groups can reach rectChildren_ and may add to it; a child without a gathered span is
    // measured directly.
    if (index >= childElements_.size()) return LayoutUtility::GetSizes(rectChildren_[index], axis);
    ElementSpan span = childElements_[index];
    return LayoutUtility::FoldSizes(elements_.data() + span.first, span.count, axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The anchor value counts through a 3 by 3 grid row by row: 5 gives column 2 and row 1, so 1.0
    // across and 0.5 down.
    int a = int(childAlignment_);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + float(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const Rect rect = layoutRect();
    float available = axis == 0 ? rect.width : rect.height;
    // With width 200, padding 10 and 20 and content of 100, the surplus is 70, so centred content
    // starts at 10 + 35 = 45. A negative surplus moves the start back, and centred content then
    // overflows on both sides.
    float surplus = available - required;
    return float(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    Place(child, axis, pos, nullptr);
}
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Place(child, axis, pos, &size);
}

void LayoutGroup::Place(RectTransform* child, int axis, float pos, const float* size) {
    if (!child) return;
    using P = DrivenTransformProperties;
    P driven = P::Anchors | (axis == 0 ? P::AnchoredPositionX : P::AnchoredPositionY);
    if (size) driven = driven | (axis == 0 ? P::SizeDeltaX : P::SizeDeltaY);
    // Keep what the other axis' pass drove.
    if (child->drivenByObject() == this) driven = driven | child->drivenProperties();
    tracker_.Add(this, child, driven);

    // With both anchors on the parent's top-left corner, sizeDelta is the child's full size and
    // anchoredPosition is its pivot's offset from that corner. The steps below rely on both.
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    Vector2 sizeDelta = child->sizeDelta();
    if (size) {
        (axis == 0 ? sizeDelta.x : sizeDelta.y) = *size;
        child->SetSizeDelta(sizeDelta);
    }
    // Without a given size this is the child's existing length, still needed to get from its edge
    // to its pivot.
    float length = axis == 0 ? sizeDelta.x : sizeDelta.y;
    Vector2 position = child->anchoredPosition();
    // `pos` is the near edge, but the position belongs to the pivot, and y grows upwards while
    // `pos` counts down. For pos 10, length 40 and a centred pivot, x becomes 30 and y becomes
    // -30.
    if (axis == 0)
        position.x = pos + length * child->pivot().x;
    else
        position.y = -pos - length * (1 - child->pivot().y);
    child->SetAnchoredPosition(position);
}

} // namespace engine
