/*
 * Lays out equally sized pages along one axis, with margins that let the first and last page stand
 * in the middle of the view. The list asks for the content size, the range of pages in view and
 * each page's place, and all of these rest on the same margin, (ViewLength - PageLength) / 2, so
 * they must change together. Scaling shrinks pages away from the centre, and snapping pulls the
 * content to the nearest page.
 */
#include "ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(Kalvora::PageView, "Kalvora", Kalvora::ListView);

namespace Kalvora {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

void PageView::DeclareFields(engine::FieldList<PageView>& f) {
    f.Add("pageDirection", &PageView::pageDirection)
        .Add("pageSize", &PageView::pageSize)
        .Add("spacing", &PageView::spacing)
        .Add("pageScale", &PageView::pageScale)
        .Add("scaleRange", &PageView::scaleRange)
        .Add("snapping", &PageView::snapping)
        .Add("snapSpeed", &PageView::snapSpeed);
}

float PageView::ViewLength() {
    const Vector2 view = ViewSize();
    return vertical() ? view.y : view.x;
}

// The length the content can travel, which turns a normalized position of 0..1 into a distance.
float PageView::Range() {
    const Vector2 content = ContentSize();
    return (vertical() ? content.y : content.x) - ViewLength();
}

float PageView::ScrollDistance(const Vector2& pos) {
    return (vertical() ? pos.y : pos.x) * Range() + (ViewLength() - PageLength()) * 0.5f;
}

// Each page owns a slot reaching half a spacing beyond both its edges. With view 500, page 300,
// spacing 20 and pitch 320, the start position gives d = 100, and (100 - 190) / 320 rounds down to
// -1: the view's edge lies before page 0.
int32_t PageView::StartPage(float d) {
    return FloorQuotient(d - (ViewLength() - PageLength() - 0.5f * spacing), Pitch());
}

int32_t PageView::EndPage(float d) {
    if (Pitch() == 0) return 0;
    const int32_t page = FloorQuotient(d - (ViewLength() - PageLength() + 0.5f * spacing), Pitch());
    // The largest value is returned as it is, since adding 1 would overflow.
    return page == INT32_MAX ? page : page + 1;
}

// Three pages of 300 with spacing 20 in a view of 500 need 900 + 40 + 200 = 1140. The max keeps an
// empty list from subtracting a spacing.
Vector2 PageView::CalculateContentSize(int32_t count) {
    const float along =
        float(count) * PageLength() + spacing * float(std::max(count - 1, 0)) + (ViewLength() - PageLength());
    return vertical() ? Vector2{pageSize.x, along} : Vector2{along, pageSize.y};
}

// The results are not clamped here and can lie outside the existing pages, such as -1 at the
// start.
void PageView::CalculateCurrentActiveCellRange(const Vector2& pos, int32_t& start, int32_t& end) {
    const float p = ScrollDistance(pos);
    start = StartPage(p);
    end = EndPage(p + ViewLength());
}

int32_t PageView::ActiveCellsMiddleIndex() {
    auto* scroll = ScrollRect();
    if (!scroll || !ScrollContent()) return 0;
    // Half a view further on is the view's centre: 100 + 250 - 190 = 160, and 160 / 320 rounds
    // down to page 0.
    return StartPage(ScrollDistance(scroll->normalizedPosition()) + 0.5f * ViewLength());
}

void PageView::LayoutCell(engine::GameObject* cell, int32_t i) {
    auto* rect = dynamic_cast<engine::RectTransform*>(cell->transform());
    if (!rect) return;
    // Both anchors sit in the lower left corner and the pivot in the page's centre, so the
    // position below is the centre's distance from that corner. Vertical pages therefore run
    // upwards from the bottom.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta(pageSize);
    rect->SetPivot({0.5f, 0.5f});
    const float along = (ViewLength() - PageLength()) * 0.5f + PageLength() * 0.5f + float(i) * Pitch();
    if (vertical())
        rect->SetAnchoredPosition({pageSize.x * 0.5f, along});
    else
        rect->SetAnchoredPosition({along, pageSize.y * 0.5f});
}

Vector2 PageView::GetCellPositionAtIndex(int32_t i) {
    // Measured from the top, against the layout's direction: of 3 pages, page 2 gives 0 and page 0
    // gives two pitches.
    if (vertical()) return {0, float(CellCount() - 1 - i) * Pitch()};
    return {float(i) * Pitch(), 0};
}

namespace {
Vector3 WorldCentre(engine::RectTransform* rect) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal, so their midpoint is the centre.
    return (corners[0] + corners[2]) * 0.5f;
}
} // namespace

void PageView::UpdateCell(engine::GameObject* page, int32_t) {
    if (scaleRange <= 0) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(page->transform());
    auto* view = ScrollView();
    if (!rect || !view) return;
    const Vector3 a = WorldCentre(rect), b = WorldCentre(view);
    const float d = std::fabs(vertical() ? a.y - b.y : a.x - b.x);
    // Gives 1 at the centre and 0.5 at a distance of scaleRange, and never less than pageScale.
    const float scale = std::max(pageScale, 1 / (d / scaleRange + 1));
    page->transform()->SetLocalScale({scale, scale, scale});
}

void PageView::UpdateSnapping() {
    if (!snapping) return;
    auto* scroll = ScrollRect();
    auto* content = ScrollContent();
    if (!scroll || !content) return;
    const float range = Range(), pitch = Pitch();
    const Vector2 n = scroll->normalizedPosition();
    // Half to even; with no pitch every position snaps to page 0.
    const int32_t k = pitch == 0 ? 0 : Mathf::RoundToInt((vertical() ? n.y : n.x) * range / pitch);
    // Page 0 lies at half the range and each page one pitch lower: with range 640 and pitch 320
    // the targets are 320, 0 and -320.
    const float target = 0.5f * range - float(k) * pitch;
    Vector2 cur = content->anchoredPosition();
    float& axis = vertical() ? cur.y : cur.x;
    // Lerp alone would only creep towards the target, so the last stretch, 0.3 for a snapSpeed of
    // 10, is closed in one step.
    if (std::fabs(target - axis) > snapSpeed * 0.03f)
        axis = Mathf::Lerp(axis, target, engine::Time::deltaTime() * snapSpeed);
    else
        axis = target;
    content->SetAnchoredPosition(cur);
}

} // namespace Kalvora
