/*
 * Places equal cells by index and turns scroll positions back into a range of cell indices.
 * ListView's frame step calls the overrides here: sizing comes first, then snapping or a jump,
 * then the visible range and the placement of new cells, so the later steps can rely on
 * ContentSize(). The row and column helpers share LineStart and LineEnd, which count whole lines
 * but return cell indices.
 */
#include "ui/GridView.h"

#include <cmath>

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(Kalvora::GridView, "Kalvora", Kalvora::ListView);

namespace Kalvora {

using engine::Mathf;
using engine::Vector2;

void GridView::DeclareFields(engine::FieldList<GridView>& f) {
    f.Add("scrollDirection", &GridView::scrollDirection)
        .Add("fillDirection", &GridView::fillDirection)
        .Add("spacing", &GridView::spacing)
        .Add("cellSize", &GridView::cellSize)
        .Add("arrangeCount", &GridView::arrangeCount)
        .Add("snapping", &GridView::snapping)
        .Add("snapSpeed", &GridView::snapSpeed);
}

// A partly filled line counts in full, and gaps lie only between cells. A vertical grid of 10
// cells, 3 per line, with 100 x 50 cells and 10 x 5 spacing has 4 lines: 3 * 100 + 2 * 10 = 320
// wide, 4 * 50 + 3 * 5 = 215 high.
Vector2 GridView::CalculateContentSize(int32_t count) {
    const int32_t across = perLine();
    const float lines = float(Mathf::CeilToInt(float(count) / float(across)));
    const float acrossF = float(across);
    if (vertical())
        return {acrossF * cellSize.x + spacing.x * (acrossF - 1),
                lines * cellSize.y + spacing.y * (lines - 1)};
    return {lines * cellSize.x + spacing.x * (lines - 1), acrossF * cellSize.y + spacing.y * (acrossF - 1)};
}

int32_t GridView::LineStart(float d, float gap, float size) const {
    return SaturatedProduct(FloorQuotient(d + gap, gap + size), perLine());
}

// Exclusive end. A line is counted once d is half a gap past its start: with size 100 and gap 10,
// d = 114 gives one line and d = 115 gives two.
int32_t GridView::LineEnd(float d, float gap, float size) const {
    // FloorQuotient turns a zero pitch into 0, which the + 1 below would make a whole line.
    if (gap + size == 0) return 0;
    const int32_t line = FloorQuotient(d - 0.5f * gap, gap + size);
    // A saturated floor is kept as it is, since adding 1 to INT32_MAX would overflow.
    return SaturatedProduct(line == INT32_MAX ? line : line + 1, perLine());
}

int32_t GridView::ColumnStartIndex(float d) const {
    return LineStart(d, spacing.x, cellSize.x);
}
int32_t GridView::ColumnEndIndex(float d) const {
    return LineEnd(d, spacing.x, cellSize.x);
}
int32_t GridView::RowStartIndex(float d) const {
    return LineStart(d, spacing.y, cellSize.y);
}
int32_t GridView::RowEndIndex(float d) const {
    return LineEnd(d, spacing.y, cellSize.y);
}

void GridView::CalculateCurrentActiveCellRange(const Vector2& pos, int32_t& start, int32_t& end) {
    const Vector2 content = ContentSize(), view = ViewSize();
    if (vertical()) {
        // Rows are counted from the top.
        const float range = content.y - view.y, p = pos.y * range;
        // Normalized y is 1 at the top, so range - p is the view's top edge measured from the
        // content's top. With content 1000, view 300 and pos.y 1, p is 700 and the rows cover 0 to
        // 300.
        start = RowStartIndex(range - p);
        end = RowEndIndex(content.y - p);
    } else {
        const float p = pos.x * (content.x - view.x);
        start = ColumnStartIndex(p);
        end = ColumnEndIndex(p + view.x);
    }
}

void GridView::LayoutCell(engine::GameObject* cell, int32_t i) {
    auto* rect = dynamic_cast<engine::RectTransform*>(cell->transform());
    if (!rect) return;
    const int32_t n = perLine();
    const float line = float(i / n);
    float slot = float(i % n);
    // Mirrors within the line only: with 3 per line, slots 0, 1, 2 become 2, 1, 0.
    if (fillDirection == FillDirectionEnum::Reverse) slot = float(n - 1) - slot;
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta(cellSize);
    if (vertical()) {
        // The anchor is the bottom left corner but the pivot is the cell's top left, so y is the
        // cell's top edge, counted down from the content height.
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition(
            {slot * (cellSize.x + spacing.x), ContentSize().y - line * (cellSize.y + spacing.y)});
    } else {
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({line * (cellSize.x + spacing.x), slot * (cellSize.y + spacing.y)});
    }
}

Vector2 GridView::GetCellPositionAtIndex(int32_t i) {
    const int32_t n = perLine();
    const float line = float(i / n), slot = float(i % n);
    if (vertical()) return {slot * (cellSize.x + spacing.x), line * (cellSize.y + spacing.y)};
    return {line * (cellSize.x + spacing.x), slot * (cellSize.y + spacing.y)};
}

// Relies on the centred anchors and pivot set by ListView::UpdateContentSize: the content's
// position is then half the range minus the scrolled distance from the left or bottom edge.
void GridView::UpdateSnapping() {
    if (!snapping) return;
    auto* scroll = ScrollRect();
    auto* content = ScrollContent();
    if (!scroll || !content) return;
    const Vector2 contentSize = ContentSize(), view = ViewSize();
    const int axis = vertical() ? 1 : 0;
    const float range = axis ? contentSize.y - view.y : contentSize.x - view.x;
    Vector2 cur = content->anchoredPosition();
    float target;
    if (axis) {
        const int32_t index = RowStartIndex(scroll->normalizedPosition().y * range + 0.5f * cellSize.y);
        target = 0.5f * range - GetCellPositionAtIndex(index).y;
    } else {
        const int32_t index = ColumnStartIndex(scroll->normalizedPosition().x * range + 0.5f * cellSize.x);
        target = 0.5f * range - GetCellPositionAtIndex(index).x;
    }
    const float now = axis ? cur.y : cur.x;
    float next = target;
    // Eases while far away and lands exactly once close; at snapSpeed 5 the limit is 0.15 units.
    if (std::fabs(target - now) > snapSpeed * 0.03f)
        next = Mathf::Lerp(now, target, engine::Time::deltaTime() * snapSpeed);
    (axis ? cur.y : cur.x) = next;
    content->SetAnchoredPosition(cur);
}

} // namespace Kalvora
