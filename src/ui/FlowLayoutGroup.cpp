/*
 * Breaks a group's children into rows, and in a second group spreads children over an arc. In the
 * flow group LayoutRows serves both measuring and placing: the input passes use it for the total
 * height and widest row, the set passes to hand finished rows to LayoutRow for one axis. Rows are
 * not kept between passes, so each pass wraps afresh from the preferred sizes. Middle alignment
 * reads the height stored by the latest input pass, so measuring must come before vertical
 * placing.
 */
#include "ui/FlowLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutUtility.h"

KALVORA_TYPE(Kalvora::FlowLayoutGroup, "Kalvora", engine::LayoutGroup);
KALVORA_TYPE(Kalvora::RadialLayoutGroup, "Kalvora", engine::LayoutGroup);

namespace Kalvora {

using engine::RectTransform;

void FlowLayoutGroup::DeclareFields(engine::FieldList<FlowLayoutGroup>& f) {
    f.Add("spacing", &FlowLayoutGroup::spacing)
        .Add("rowAlignment", &FlowLayoutGroup::rowAlignment)
        .Add("workingRowWidth", &FlowLayoutGroup::workingRowWidth)
        .Add("minRowWidth", &FlowLayoutGroup::minRowWidth)
        .Add("rowPadding", &FlowLayoutGroup::rowPadding);
}

// Lower: lower-left, lower-centre, lower-right; middle: the middle row of anchors.
bool FlowLayoutGroup::Lower() const {
    // Anchors are numbered in rows of three: 7 / 3 = 2 is the lower row, 7 % 3 = 1 the centre
    // column.
    return int(childAlignment()) / 3 == 2;
}
bool FlowLayoutGroup::Middle() const {
    return int(childAlignment()) / 3 == 1;
}

bool FlowLayoutGroup::FitterActive() {
    if (!fitter_) fitter_ = GetComponent<engine::ContentSizeFitter>();
    auto* fitter = fitter_.get();
    return fitter && fitter->horizontalFit() != engine::ContentSizeFitter::FitMode::Unconstrained;
}

void FlowLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const bool fitted = FitterActive();
    // Has to run before the width is worked out, because it refreshes widestRow_. A largest
    // minimum of 50 plus padding of 20 gives 70, but a minRowWidth of 120 lifts that to 120 unless
    // a row is wider.
    if (fitted) measuredHeight_ = LayoutRows(1, true);
    float width = 0;
    for (size_t i = 0; i < rectChildren().size(); ++i)
        width = std::max(width, ChildSizes(i, 0).min);
    width += float(padding().horizontal());
    if (fitted) width = std::max({width, minRowWidth, widestRow_});
    SetLayoutInputForAxis(width, -1, -1, 0);
}

void FlowLayoutGroup::CalculateLayoutInputVertical() {
    measuredHeight_ = LayoutRows(1, true);
}
void FlowLayoutGroup::SetLayoutHorizontal() {
    LayoutRows(0, false);
}
void FlowLayoutGroup::SetLayoutVertical() {
    LayoutRows(1, false);
}

void FlowLayoutGroup::UpdateLayoutHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal(); // the children as they are now
    // Axis 0 publishes no layout input; the results are lastRowWidth_ and widestRow_, while
    // measuredHeight_ keeps its earlier value.
    LayoutRows(0, true);
}

void FlowLayoutGroup::UpdateLayoutVertical() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    LayoutRows(1, true);
}

float FlowLayoutGroup::LayoutRows(int axis, bool measureOnly) {
    const auto rect = layoutRect();
    const float groupHeight = rect.height;
    // A fitter derives the group's width from this layout, so wrapping at the rect's own width
    // would be circular; the configured width breaks the loop.
    const float W = FitterActive() ? workingRowWidth : rect.width - float(padding().horizontal());
    const bool lower = Lower();
    float y = float(lower ? padding().bottom : padding().top);
    lastRowWidth_ = 0;
    widestRow_ = 0;
    float rowWidth = 0, rowHeight = 0;
    int rowNumber = 0;
    rowItems_.clear();
    const auto& children = rectChildren();
    const size_t n = children.size();
    for (size_t k = 0; k < n; ++k) {
        // Lower alignment builds the rows from the last child up.
        const size_t i = lower ? n - 1 - k : k;
        // Capping the width at W lets the first child of a row fit, so a wrap never hands over an
        // empty row.
        const Item item{children[i], std::min(ChildSizes(i, 0).preferred, W), ChildSizes(i, 1).preferred};
        // rowWidth already holds the gap after the previous child. With W 100, spacing 10 and
        // three children of 40, it reaches 50, then 100; the third would make 140, so it wraps and
        // the closed row is passed on as 90.
        if (rowWidth + item.width > W) {
            if (!measureOnly) {
                LayoutRow(rowWidth - spacing.x, rowHeight, W, float(padding().left),
                          RowY(groupHeight, y, rowHeight), axis, rowNumber);
                ++rowNumber;
            }
            rowItems_.clear();
            y += rowHeight + spacing.y;
            rowWidth = 0;
            rowHeight = 0;
        }
        rowItems_.push_back(item);
        rowWidth += item.width;
        if (k + 1 < n) rowWidth += spacing.x;
        rowHeight = std::max(rowHeight, item.height);
        widestRow_ = std::max(widestRow_, rowWidth);
    }
    if (!measureOnly) {
        rowWidth -= spacing.x;
        LayoutRow(rowWidth, rowHeight, rowItems_.size() >= 2 ? W - spacing.x : W, float(padding().left),
                  RowY(groupHeight, y, rowHeight), axis, rowNumber);
    }
    rowItems_.clear();
    lastRowWidth_ = std::max(rowWidth, 0.0f);
    const float total = rowHeight + y + float(lower ? padding().top : padding().bottom);
    if (axis == 1 && measureOnly) SetLayoutInputForAxis(total, total, -1, 1);
    return total;
}

float FlowLayoutGroup::RowY(float groupHeight, float y, float rowHeight) const {
    // Here y counts up from the bottom edge and is turned into an offset from the top: height 200,
    // y 10 and a row of 30 give 160.
    if (Lower()) return groupHeight - y - rowHeight;
    if (Middle()) return groupHeight * 0.5f - measuredHeight_ * 0.5f + y;
    return y;
}

void FlowLayoutGroup::LayoutRow(float rowWidth, float rowHeight, float maxWidth, float x, float y, int axis,
                                int rowNumber) {
    // Row numbers follow building order, so under lower alignment entry 0 shifts the bottom row.
    // Rows beyond the list get no extra offset.
    if (rowNumber >= 0 && size_t(rowNumber) < rowPadding.size()) x += rowPadding[size_t(rowNumber)];
    const int column = int(childAlignment()) % 3;
    const engine::RectTransform* group = rectTransform();
    const float groupWidth = group ? group->sizeDelta().x : 0.0f;
    if (column == 1) x += (groupWidth - rowWidth) * 0.5f;
    if (column == 2) x += groupWidth - rowWidth;
    const bool middle = Middle() || rowAlignment == RowAnchor::Middle;
    const bool lowerRow = Lower() || rowAlignment == RowAnchor::Lower;
    const size_t n = rowItems_.size();
    for (size_t k = 0; k < n; ++k) {
        // A lower row was built last child first: read it backwards to keep the order.
        const Item& item = rowItems_[Lower() ? n - 1 - k : k];
        const float w = std::min(item.width, maxWidth), h = item.height;
        // Middle wins when both flags hold. In a row of height 40 at y 10, an item of height 20
        // lands at 20 for middle, 30 for lower and 10 otherwise.
        const float itemY = middle ? (rowHeight - h) * 0.5f + y : lowerRow ? rowHeight - h + y : y;
        if (axis == 0)
            SetChildAlongAxis(item.rect, 0, x, w);
        else
            SetChildAlongAxis(item.rect, 1, itemY, h);
        if (k + 1 < n) x += w + spacing.x;
    }
}

void RadialLayoutGroup::DeclareFields(engine::FieldList<RadialLayoutGroup>& f) {
    f.Add("distance", &RadialLayoutGroup::distance)
        .Add("minAngle", &RadialLayoutGroup::minAngle)
        .Add("maxAngle", &RadialLayoutGroup::maxAngle)
        .Add("startAngle", &RadialLayoutGroup::startAngle);
}

void RadialLayoutGroup::CalculateRadial() {
    // Cleared before the empty check, so a group that has lost its last child also drops its old
    // tracking records.
    tracker_.Clear();
    auto* t = transform();
    const int n = t->childCount();
    if (n == 0) return;
    using P = engine::DrivenTransformProperties;
    for (int i = 0; i < n; ++i) {
        auto* child = dynamic_cast<RectTransform*>(t->GetChild(i));
        if (!child) continue;
        // Dividing by n rather than n - 1 keeps the first and last child apart on a full circle:
        // four children over 360 degrees from 0 get 0, 90, 180 and 270. A child skipped above
        // still counts, leaving a gap at its angle.
        const float angle =
            ((maxAngle - minAngle) / float(n) * float(i) + startAngle) * engine::Mathf::Deg2Rad;
        tracker_.Add(this, child, P::AnchoredPosition | P::Anchors | P::Pivot);
        child->SetAnchorMin({0.5f, 0.5f});
        child->SetAnchorMax({0.5f, 0.5f});
        child->SetPivot({0.5f, 0.5f});
        child->SetLocalPosition(engine::Vector3(std::cos(angle), std::sin(angle), 0) * distance);
    }
}

} // namespace Kalvora
