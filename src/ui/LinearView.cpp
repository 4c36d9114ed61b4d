/*
 * Lays out cells of differing lengths by storing each start offset during sizing and looking
 * positions up in those offsets afterwards. CalculateContentSize fills the arrays that the range,
 * placement and jump methods read, so it has to run before them. In a vertical list cell 0 lies at
 * the content's bottom and offsets grow upwards.
 */
#include "ui/LinearView.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(Kalvora::LinearView, "Kalvora", Kalvora::ListView);

namespace Kalvora {

using engine::Vector2;

void LinearView::DeclareFields(engine::FieldList<LinearView>& f) {
    f.Add("scrollDirection", &LinearView::scrollDirection)
        .Add("spacing", &LinearView::spacing)
        .Add("snapping", &LinearView::snapping);
}

// Spacing is added after every cell, the last included: lengths 100 and 50 with spacing 10 give
// offsets 0 and 110 and a total of 170.
Vector2 LinearView::CalculateContentSize(int32_t count) {
    if (count <= 0) return {0, 0};
    const size_t n = size_t(count);
    // Grown to the count, never shrunk: a reload of the same list reuses them.
    if (cellSizes_.size() < n) cellSizes_.resize(n);
    if (cellOffsets_.size() < n) cellOffsets_.resize(n);
    const auto& sizeOf = GetCellSizeDel();
    // Without the delegate the loop still runs and gives every cell a zero size.
    if (!sizeOf) logger()->LogError(this, "LinearView {0} has no GetCellSizeDel", name());
    float offset = 0, across = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Vector2 s = sizeOf ? sizeOf(i) : Vector2{0, 0};
        const float length = vertical() ? s.y : s.x;
        cellSizes_[size_t(i)] = length;
        cellOffsets_[size_t(i)] = offset;
        offset += length + spacing;
        across = std::max(across, vertical() ? s.x : s.y);
    }
    return vertical() ? Vector2{across, offset} : Vector2{offset, across};
}

void LinearView::CalculateCurrentActiveCellRange(const Vector2& pos, int32_t& start, int32_t& end) {
    const Vector2 content = ContentSize(), view = ViewSize();
    const float p = vertical() ? pos.y * (content.y - view.y) : pos.x * (content.x - view.x);
    const float length = vertical() ? view.y : view.x;
    // After the list shrinks the arrays still hold old entries past CellCount(); the search must
    // not reach them.
    const int32_t count = std::min<int32_t>(CellCount(), int32_t(cellOffsets_.size()));
    start = FindIndexAtOffset(p, 0, count);
    end = FindIndexAtOffset(p + length, 0, count);
    // The search finds the first cell starting at or after p, but the one before it may still
    // reach into the view. With offsets 0, 110, 220, 330, p = 150 and a view of 100, the searches
    // give 2 and 3, and stepping back makes the range 1 to 3, end excluded.
    if (start > 0) --start;
}

// Returns high when every offset is smaller. The offsets must not decrease, so no length plus
// spacing may be negative.
int32_t LinearView::FindIndexAtOffset(float offset, int32_t low, int32_t high) const {
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (cellOffsets_[size_t(mid)] >= offset)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

void LinearView::LayoutCell(engine::GameObject* cell, int32_t i) {
    auto* rect = dynamic_cast<engine::RectTransform*>(cell->transform());
    if (!rect || size_t(i) >= cellOffsets_.size()) return;
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    // Read after the anchors are set, because the size across the scroll axis is written back
    // unchanged below.
    const auto r = rect->rect();
    const float offset = cellOffsets_[size_t(i)], length = cellSizes_[size_t(i)];
    if (vertical()) {
        rect->SetAnchoredPosition({0, offset});
        rect->SetSizeDelta({r.width, length});
    } else {
        rect->SetAnchoredPosition({offset, 0});
        rect->SetSizeDelta({length, r.height});
    }
}

Vector2 LinearView::GetCellPositionAtIndex(int32_t i) {
    if (i < 0 || size_t(i) >= cellOffsets_.size()) return {0, 0};
    const float offset = cellOffsets_[size_t(i)];
    if (!vertical()) return {offset, 0};
    // With content height 300, offset 110 and length 50, the cell's top is 140 below the content's
    // top.
    return {0, ContentSize().y - offset - cellSizes_[size_t(i)]};
}

} // namespace Kalvora
