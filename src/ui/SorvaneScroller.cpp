/*
 * Scrolls a long list with cell views only for the cells that meet the view, while two padders
 * take up the length before and after them. A resize asks the delegate for cell lengths, sums them
 * into offsets, sizes the container and finds the visible range by binary search; scrolling
 * repeats the search and swaps views only when the range changes. Views that leave the range are
 * parked and reused by identifier. A looping list lays its cells out in three equal groups and
 * jumps between positions near the middle one. Cell indices count through the copies, and data
 * indices are their remainder by the cell count.
 */
#include "ui/SorvaneScroller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/LogSystem.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIObject.h"

KALVORA_TYPE(SorvaneUI::SorvaneScroller::SorvaneScrollerCellView, "SorvaneUI.SorvaneScroller",
             engine::UIBehaviour);
KALVORA_TYPE(SorvaneUI::SorvaneScroller::SorvaneScroller, "SorvaneUI.SorvaneScroller", engine::UIBehaviour);

namespace SorvaneUI::SorvaneScroller {

using engine::GameObject;
using engine::LayoutElement;
using engine::RectTransform;
using engine::Vector2;

void SorvaneScrollerCellView::DeclareFields(engine::FieldList<SorvaneScrollerCellView>& f) {
    f.Add("cellIdentifier", &SorvaneScrollerCellView::cellIdentifier)
        .Add("cellIndex", &SorvaneScrollerCellView::cellIndex)
        .Add("dataIndex", &SorvaneScrollerCellView::dataIndex)
        .Add("active", &SorvaneScrollerCellView::active);
}

// Takes a dying view out of its scroller's lists, which would otherwise keep an entry for a
// destroyed object. The scroller is looked for two levels up, so a view that hangs elsewhere
// reports to nobody.
void SorvaneScrollerCellView::OnDestroy() {
    // Active views sit under the container, parked ones under the recycled object; both are
    // children of the scroller's own rectangle.
    engine::Transform* holder = transform() ? transform()->parent() : nullptr;
    engine::Transform* owner = holder ? holder->parent() : nullptr;
    if (!owner) return;
    if (auto* scroller = owner->GetComponent<SorvaneScroller>()) scroller->ForgetCellView(this);
}

void SorvaneScroller::DeclareFields(engine::FieldList<SorvaneScroller>& f) {
    using S = SorvaneScroller;
    f.Add("scrollDirection", &S::scrollDirection)
        .Add("spacing", &S::spacing)
        .Add("padding", &S::padding)
        .Add("loop", &S::loop)
        .Add("scrollbarVisibility", &S::scrollbarVisibility)
        .Add("snapping", &S::snapping)
        .Add("snapVelocityThreshold", &S::snapVelocityThreshold)
        .Add("snapWatchOffset", &S::snapWatchOffset)
        .Add("snapJumpToOffset", &S::snapJumpToOffset)
        .Add("snapCellCenterOffset", &S::snapCellCenterOffset)
        .Add("snapUseCellSpacing", &S::snapUseCellSpacing)
        .Add("snapTweenType", &S::snapTweenType)
        .Add("snapTweenTime", &S::snapTweenTime);
}

SorvaneScroller::SorvaneScroller() = default;
SorvaneScroller::~SorvaneScroller() = default;

// ---- delegate ----

ISorvaneScrollerDelegate* SorvaneScroller::Delegate() const {
    // A shared delegate is kept alive by this pointer, so it needs no check; the watch on
    // destruction below applies to delegates handed over as plain pointers.
    if (delegateShared_) return delegateShared_.get();
    if (delegate_ == nullptr) return nullptr;
    // A component delegate destroyed meanwhile counts as none.
    auto object = delegateObject_.lock();
    if (!object || object->IsDestroyed()) return nullptr;
    return delegate_;
}

void SorvaneScroller::SetDelegate(std::shared_ptr<ISorvaneScrollerDelegate> value) {
    delegate_ = value.get();
    delegateObject_.reset();
    if (auto* object = dynamic_cast<engine::Object*>(value.get())) delegateObject_ = object->weak_from_this();
    delegateShared_ = std::move(value);
    // The reload waits for the next Update, so the caller can finish its setup before the delegate
    // is asked for anything.
    reloadData_ = true;
}

// Takes a delegate without owning it. It is accepted only when it is an engine object, whose life
// can be watched through a weak reference. The shared pointer is dropped first because Delegate
// prefers it.
void SorvaneScroller::SetDelegate(ISorvaneScrollerDelegate* value) {
    delegateShared_.reset();
    delegate_ = value;
    delegateObject_.reset();
    if (auto* object = dynamic_cast<engine::Object*>(value))
        delegateObject_ = object->weak_from_this();
    else if (value)
        delegate_ = nullptr; // a plain object must be handed over as shared
    reloadData_ = true;
}

int32_t SorvaneScroller::NumberOfCells() const {
    auto* d = Delegate();
    return d ? d->GetNumberOfCells(const_cast<SorvaneScroller*>(this)) : 0;
}

// ---- geometry ----

float SorvaneScroller::ViewLength() const {
    if (!scrollRectTransform_) return 0;
    auto r = scrollRectTransform_->rect();
    return Horizontal() ? r.width : r.height;
}

float SorvaneScroller::ContentLength() const {
    if (!container_) return 0;
    auto r = container_->rect();
    return Horizontal() ? r.width : r.height;
}

float SorvaneScroller::LayoutSpacing() const {
    // Until Awake has made the layout group, the field stands in for its spacing.
    return layoutGroup_ ? layoutGroup_->spacing() : spacing;
}

float SorvaneScroller::StartPadding() const {
    return static_cast<float>(Horizontal() ? padding.left : padding.top);
}

float SorvaneScroller::ScrollRectSize() const {
    return ViewLength();
}

float SorvaneScroller::ScrollSize() const {
    // Negative when the content is shorter than the view, so callers test the sign before they
    // divide by it or scale with it.
    return ContentLength() - ViewLength();
}

float SorvaneScroller::NormalizedScrollPosition() const {
    float size = ScrollSize();
    return size > 0 ? scrollPosition_ / size : 0.0f;
}

engine::ScrollRect* SorvaneScroller::ScrollRect() const {
    return scrollRect_;
}

engine::Vector2 SorvaneScroller::Velocity() const {
    return scrollRect_ ? scrollRect_->velocity() : Vector2{0, 0};
}

void SorvaneScroller::SetVelocity(engine::Vector2 value) {
    if (scrollRect_) scrollRect_->SetVelocity(value);
}

float SorvaneScroller::LinearVelocity() const {
    Vector2 v = Velocity();
    return Horizontal() ? v.x : v.y;
}

void SorvaneScroller::SetLinearVelocity(float value) {
    SetVelocity(Horizontal() ? Vector2{value, 0} : Vector2{0, value});
}

int32_t SorvaneScroller::StartDataIndex() const {
    int32_t n = NumberOfCells();
    // A looping list has cell indices beyond the cell count: with 5 cells, cell index 12 shows
    // data index 2.
    return n > 0 ? activeStart_ % n : 0;
}

int32_t SorvaneScroller::EndDataIndex() const {
    int32_t n = NumberOfCells();
    return n > 0 ? activeEnd_ % n : 0;
}

// Writes the scroll rect's position along the axis from a 0..1 factor from the start edge.
void SorvaneScroller::SetNormalizedAlongAxis(float factor) {
    if (!scrollRect_) return;
    if (Horizontal())
        scrollRect_->SetHorizontalNormalizedPosition(factor);
    else
        scrollRect_->SetVerticalNormalizedPosition(1.0f - factor);
}

void SorvaneScroller::SetScrollPosition(float value) {
    int32_t last = cellViewSizeArray_.Count - 1;
    // The upper limit is the start of the last cell view. The inner max keeps it from falling
    // below 0, because std::clamp needs its bounds in order.
    value = std::clamp(value, 0.0f,
                       std::max(0.0f, GetScrollPositionForCellViewIndex(last, CellViewPositionEnum::Before)));
    float size = ScrollSize();
    // Content not longer than the view: nothing to scroll, the position stays at the start.
    if (size <= 0) value = 0;
    if (value == scrollPosition_) return;
    scrollPosition_ = value;
    if (size > 0) SetNormalizedAlongAxis(value / size);
    // The views are not changed here; LateUpdate sees the flag and does it once, however often the
    // position was set in the frame.
    refreshActive_ = true;
}

void SorvaneScroller::SetLoop(bool value) {
    if (value == loop) return;
    // Saved first because Resize(false) moves the position to the start. Resize computes
    // loopFirstScrollPosition_ only for a looping list, so switching on adds the new value and
    // switching off subtracts the one from the last looping layout: with 500, position 120 becomes
    // 620 and later 120 again.
    float remembered = scrollPosition_;
    loop = value;
    Resize(false);
    SetScrollPosition(loop ? remembered + loopFirstScrollPosition_ : remembered - loopFirstScrollPosition_);
    SetScrollbarVisibility(scrollbarVisibility);
}

void SorvaneScroller::SetScrollbarVisibility(ScrollbarVisibilityEnum value) {
    scrollbarVisibility = value;
    // Without offsets there is no length to judge by; Resize calls this again once they are
    // computed.
    if (!scrollbar_ || cellViewOffsetArray_.Count == 0) return;
    bool show;
    // When the cells do not fill the view, or the list loops, only Always shows the bar. Otherwise
    // everything but Never does.
    if (cellViewOffsetArray_.Last() < ViewLength() || loop)
        show = value == ScrollbarVisibilityEnum::Always;
    else
        show = value != ScrollbarVisibilityEnum::Never;
    scrollbar_->gameObject()->SetActive(show);
}

// ---- creation and frames ----

void SorvaneScroller::Awake() {
    scrollRect_ = GetComponent<engine::ScrollRect>();
    scrollRectTransform_ = scrollRect_ ? dynamic_cast<RectTransform*>(scrollRect_->transform()) : nullptr;
    if (!scrollRect_ || !scrollRectTransform_) {
        static const auto logger = Kalvora::LogSystem::GetLogger("SorvaneScroller");
        logger->LogError(this, "SorvaneScroller on {0} needs a ScrollRect on a rectangle; it shows nothing",
                         gameObject()->name());
        return;
    }
    // The content placed in the scene is destroyed at once, since the container built below takes
    // its place.
    if (auto* old = scrollRect_->content.get()) engine::Object::DestroyImmediate(old->gameObject());

    GameObject* containerObject = engine::CreateUIObject("Container");
    containerObject->transform()->SetParent(scrollRectTransform_, true);
    if (Horizontal())
        layoutGroup_ = containerObject->AddComponent<engine::HorizontalLayoutGroup>();
    else
        layoutGroup_ = containerObject->AddComponent<engine::VerticalLayoutGroup>();
    container_ = dynamic_cast<RectTransform*>(containerObject->transform());
    // Anchors and pivot sit on the start edge, left or top, so a change of length in Resize moves
    // only the far end and the first cell stays put.
    if (Horizontal()) {
        container_->SetAnchorMin({0, 0});
        container_->SetAnchorMax({0, 1});
        container_->SetPivot({0, 0.5f});
    } else {
        container_->SetAnchorMin({0, 1});
        container_->SetAnchorMax({1, 1});
        container_->SetPivot({0.5f, 1});
    }
    container_->SetOffsetMin({0, 0});
    container_->SetOffsetMax({0, 0});
    container_->SetLocalPosition({0, 0, 0});
    container_->SetLocalRotation(engine::Quaternion::identity);
    container_->SetLocalScale({1, 1, 1});

    scrollRect_->content = container_;
    scrollbar_ = (Horizontal() ? scrollRect_->horizontalScrollbar() : scrollRect_->verticalScrollbar()).get();

    layoutGroup_->SetSpacing(spacing);
    layoutGroup_->SetPadding(padding);
    layoutGroup_->SetChildAlignment(engine::TextAnchor::UpperLeft);
    layoutGroup_->SetChildForceExpandWidth(true);
    layoutGroup_->SetChildForceExpandHeight(true);

    scrollRect_->horizontal = Horizontal();
    scrollRect_->vertical = !Horizontal();

    auto makePadder = [this](const char* name) {
        GameObject* go = engine::CreateUIObject(name);
        go->transform()->SetParent(container_, false);
        return go->AddComponent<LayoutElement>();
    };
    // Both padders are made before any cell view, which puts them first and last among the
    // children. AddCellView relies on this when it computes sibling indices.
    firstPadder_ = makePadder("First Padder");
    lastPadder_ = makePadder("Last Padder");

    GameObject* recycled = engine::CreateUIObject("Recycled Cells");
    recycled->transform()->SetParent(scrollRectTransform_, false);
    recycledCellViewContainer_ = dynamic_cast<RectTransform*>(recycled->transform());
    // The inactive parent hides all parked views, so they need not be switched off one by one.
    recycled->SetActive(false);

    // Recording the starting values keeps the first Update from taking them for changes.
    lastScrollRectSize_ = ViewLength();
    lastLoop_ = loop;
    lastScrollbarVisibility_ = scrollbarVisibility;
}

void SorvaneScroller::OnEnable() {
    if (scrollRect_)
        valueChangedListener_ =
            scrollRect_->onValueChanged.AddListener([this](Vector2 val) { ScrollRectOnValueChanged(val); });
}

void SorvaneScroller::OnDisable() {
    // Zero stands for no listener, so a second disable removes nothing.
    if (scrollRect_ && valueChangedListener_ != 0)
        scrollRect_->onValueChanged.RemoveListener(valueChangedListener_);
    valueChangedListener_ = 0;
}

void SorvaneScroller::Update() {
    if (reloadData_) ReloadData(0);
    float view = ViewLength();
    // The view length matters here only when looping, because the number of copies and the jump
    // triggers depend on it. The comparison with lastLoop_ also catches a loop field that was set
    // without SetLoop.
    if ((loop && view != lastScrollRectSize_) || loop != lastLoop_) {
        Resize(true);
        lastScrollRectSize_ = view;
        lastLoop_ = loop;
    }
    if (scrollbarVisibility != lastScrollbarVisibility_) {
        SetScrollbarVisibility(scrollbarVisibility);
        lastScrollbarVisibility_ = scrollbarVisibility;
    }
    float v = LinearVelocity();
    // isScrolling_ remembers the last state reported, so listeners are called once when movement
    // starts and once when it stops, not in each frame.
    if (v != 0 && !isScrolling_) {
        isScrolling_ = true;
        scrollerScrollingChanged(this, true);
    } else if (v == 0 && isScrolling_) {
        isScrolling_ = false;
        scrollerScrollingChanged(this, false);
    }
}

void SorvaneScroller::LateUpdate() {
    if (refreshActive_) RefreshActive();
}

void SorvaneScroller::ScrollRectOnValueChanged(Vector2 val) {
    float size = ScrollSize();
    // Turns the normalized position back into a distance from the start edge. For a vertical list
    // with 800 units to scroll, y = 0.75 gives 200.
    scrollPosition_ = size > 0 ? (Horizontal() ? val.x : 1.0f - val.y) * size : 0.0f;
    refreshActive_ = true;
    // Listeners run before the views are refreshed, so they get the new position but still see the
    // previous active range.
    scrollerScrolled(this, val, scrollPosition_);
    float v = LinearVelocity();
    // A snap starts only while the list is still moving, but slowly; at zero speed, a change of
    // position does not start one. snapJumping_ keeps a running snap from starting another.
    if (snapping && !snapJumping_ && std::fabs(v) <= snapVelocityThreshold && v != 0) Snap();
    RefreshActive();
}

// ---- reload and sizes ----

void SorvaneScroller::ReloadData(float scrollPositionFactor) {
    // Cleared before the delegate is called, so a reload requested from inside its callbacks is
    // kept for the next Update.
    reloadData_ = false;
    // Resize keeps views whose index is still in range. Parking them all first makes the delegate
    // supply each visible cell again from the new data.
    RecycleAllCells();
    if (Delegate()) Resize(false);
    if (!scrollRect_ || !scrollRectTransform_ || !container_) {
        scrollPosition_ = 0;
        return;
    }
    float size = ScrollSize();
    if (size <= 0) {
        scrollPosition_ = 0;
        return;
    }
    // Replaces the position that Resize chose. With 1400 of content and a view of 400, a factor of
    // 0.5 gives 500.
    scrollPosition_ = size * scrollPositionFactor;
    SetNormalizedAlongAxis(scrollPositionFactor);
}

void SorvaneScroller::Resize(bool keepPosition) {
    float remembered = scrollPosition_;
    cellViewSizeArray_.Clear();
    float total = AddCellViewSizes();
    float view = ViewLength();
    // Cells that do not fill the view are first repeated until they do. For 3 cells of total
    // length 300 in a view of 500, ceil(500 / 300) = 2 copies are added, which makes a group of 9
    // entries.
    if (loop) {
        // No length to repeat: duplicating would need ceil(view / 0) rounds.
        if (total > 0 && total < view)
            DuplicateCellViewSizes(static_cast<int32_t>(std::ceil(view / total)), cellViewSizeArray_.Count);
        // Read before the last two copies are added, so the indices mark the middle group: with 9
        // entries per group it runs from 9 to 17 out of 27.
        loopFirstCellIndex_ = cellViewSizeArray_.Count;
        loopLastCellIndex_ = loopFirstCellIndex_ + cellViewSizeArray_.Count - 1;
        DuplicateCellViewSizes(2, cellViewSizeArray_.Count);
    }
    CalculateCellViewOffsets();
    if (container_) {
        float length = cellViewOffsetArray_.Last() + StartPadding() +
                       static_cast<float>(Horizontal() ? padding.right : padding.bottom);
        container_->SetSizeWithCurrentAnchors(
            Horizontal() ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, length);
    }
    if (loop) {
        loopFirstScrollPosition_ =
            GetScrollPositionForCellViewIndex(loopFirstCellIndex_, CellViewPositionEnum::Before) +
            spacing * 0.5f;
        loopLastScrollPosition_ =
            GetScrollPositionForCellViewIndex(loopLastCellIndex_, CellViewPositionEnum::After) - view +
            spacing * 0.5f;
        // The triggers lie one view length outside the middle group's positions: for 1000 and 1600
        // with a view of 400, they are 600 and 2000.
        loopFirstJumpTrigger_ = loopFirstScrollPosition_ - view;
        loopLastJumpTrigger_ = loopLastScrollPosition_ + view;
    }
    // This uses the position from before the resize. If the next call moves it, the refresh flag
    // makes LateUpdate correct the range.
    ResetVisibleCellViews();
    SetScrollPosition(keepPosition ? remembered : (loop ? loopFirstScrollPosition_ : 0.0f));
    SetScrollbarVisibility(scrollbarVisibility);
}

float SorvaneScroller::AddCellViewSizes() {
    auto* d = Delegate();
    if (!d) return 0;
    float gap = LayoutSpacing();
    float total = 0;
    int32_t n = d->GetNumberOfCells(this);
    for (int32_t i = 0; i < n; ++i) {
        // Every entry but the first includes the gap before its cell, so the offsets can be a
        // plain running sum. Lengths 100 and 80 with a gap of 10 are stored as 100 and 90.
        float entry = d->GetCellViewSize(this, i) + (i > 0 ? gap : 0.0f);
        cellViewSizeArray_.Add(entry);
        total += entry;
    }
    return total;
}

// Appends the first count entries again, times over. The very first entry has no gap, so its
// copies get one: 100, 90 with a gap of 10 becomes 100, 90, 110, 90.
void SorvaneScroller::DuplicateCellViewSizes(int32_t times, int32_t count) {
    float gap = LayoutSpacing();
    for (int32_t t = 0; t < times; ++t)
        for (int32_t i = 0; i < count; ++i)
            cellViewSizeArray_.Add(cellViewSizeArray_[i] + (i == 0 ? gap : 0.0f));
}

void SorvaneScroller::CalculateCellViewOffsets() {
    cellViewOffsetArray_.Clear();
    float sum = 0;
    for (int32_t i = 0; i < cellViewSizeArray_.Count; ++i) {
        // Each offset is the far end of its cell, without the start padding: entries 100, 90, 110
        // give 100, 190, 300.
        sum += cellViewSizeArray_[i];
        cellViewOffsetArray_.Add(sum);
    }
}

float SorvaneScroller::GetScrollPositionForCellViewIndex(int32_t index, CellViewPositionEnum position) const {
    int32_t count = cellViewOffsetArray_.Count;
    if (count == 0) return 0;
    // The first cell's start is reported as 0, so that a jump to it also shows the start padding.
    if (index <= 0 && position == CellViewPositionEnum::Before) return 0;
    if (index < 0) return 0; // After of a negative index: there is no such cell
    if (index < count) {
        // With offsets 100 and 190, spacing 10 and start padding 20, Before of index 1 is 100 + 10
        // + 20 = 130 and After is 190 + 20 = 210.
        if (position == CellViewPositionEnum::Before)
            return cellViewOffsetArray_[index - 1] + spacing + StartPadding();
        return cellViewOffsetArray_[index] + StartPadding();
    }
    // Past the end: the end of the next-to-last cell view, when there is one.
    return count >= 2 ? cellViewOffsetArray_[count - 2] : 0.0f;
}

float SorvaneScroller::GetScrollPositionForDataIndex(int32_t dataIndex, CellViewPositionEnum position) const {
    // In a looping list the data index is moved on by one cell count, into the second copy of the
    // data: with 5 cells, data index 2 is cell index 7.
    return GetScrollPositionForCellViewIndex(loop ? NumberOfCells() + dataIndex : dataIndex, position);
}

int32_t SorvaneScroller::GetCellViewIndexAtPosition(float position) const {
    return GetCellIndexAtPosition(position, 0, cellViewOffsetArray_.Count - 1);
}

// Binary search for the first cell whose far end is at or beyond the position. With offsets 100,
// 190, 300 and no padding, 150 gives 1, and exactly 100 still gives 0. A position past the end
// gives the last index, and an empty list gives 0.
int32_t SorvaneScroller::GetCellIndexAtPosition(float position, int32_t start, int32_t end) const {
    float p = StartPadding();
    while (start < end) {
        int32_t mid = start + (end - start) / 2;
        if (cellViewOffsetArray_[mid] + p >= position)
            end = mid;
        else
            start = mid + 1;
    }
    return start;
}

void SorvaneScroller::CalculateCurrentActiveCellRange(int32_t& start, int32_t& end) const {
    start = GetCellViewIndexAtPosition(scrollPosition_);
    end = GetCellViewIndexAtPosition(scrollPosition_ + ViewLength());
}

// ---- the active range ----

void SorvaneScroller::ResetVisibleCellViews() {
    int32_t start = 0, end = 0;
    CalculateCurrentActiveCellRange(start, end);
    // Views kept are contiguous and in order, so their first and last indices say it all.
    int32_t firstKept = 0, lastKept = 0;
    bool kept = false;
    for (int32_t i = 0; i < activeCellViews_.Count;) {
        SorvaneScrollerCellView* view = activeCellViews_[i];
        if (view->cellIndex < start || view->cellIndex > end) {
            // RecycleCell removes the entry, so the next view slides into slot i; the index
            // advances only past views that are kept.
            RecycleCell(view);
            continue;
        }
        if (!kept) firstKept = view->cellIndex;
        lastKept = view->cellIndex;
        kept = true;
        ++i;
    }
    if (!kept) {
        for (int32_t i = start; i <= end; ++i)
            AddCellView(i, ListPositionEnum::Last);
    } else {
        // Runs backwards because each view is put in front of the others. If 5 to 8 are kept and
        // the range is now 3 to 9, cells 4 and 3 are added here and 9 by the loop below.
        for (int32_t i = end; i >= start; --i)
            if (i < firstKept) AddCellView(i, ListPositionEnum::First);
        for (int32_t i = start; i <= end; ++i)
            if (i > lastKept) AddCellView(i, ListPositionEnum::Last);
    }
    // Stored before SetPadders, which computes its lengths from these two indices.
    activeStart_ = start;
    activeEnd_ = end;
    SetPadders();
}

void SorvaneScroller::AddCellView(int32_t cellIndex, ListPositionEnum listPosition) {
    int32_t n = NumberOfCells();
    // For an empty list the range search still answers 0 to 0; this test is what keeps cell 0 from
    // being requested.
    if (n <= 0 || !container_ || cellIndex < 0 || cellIndex >= cellViewSizeArray_.Count) return;
    int32_t dataIndex = cellIndex % n;
    // The delegate exists at this point, because NumberOfCells gives 0 without one.
    SorvaneScrollerCellView* view = Delegate()->GetCellView(this, dataIndex, cellIndex);
    if (!view) return; // the delegate must give a view; nothing to place without one
    view->cellIndex = cellIndex;
    view->dataIndex = dataIndex;
    view->active = true;
    view->transform()->SetParent(container_, false);
    view->transform()->SetLocalScale({1, 1, 1});
    auto* element = view->GetComponent<LayoutElement>();
    if (!element) element = view->gameObject()->AddComponent<LayoutElement>();
    // The layout group puts in the spacing itself, so the gap is taken off the stored entry again:
    // 90 with a gap of 10 gives a cell of 80.
    float length = cellViewSizeArray_[cellIndex] - (cellIndex > 0 ? LayoutSpacing() : 0.0f);
    if (Horizontal())
        element->SetMinWidth(length);
    else
        element->SetMinHeight(length);
    if (listPosition == ListPositionEnum::Last) {
        activeCellViews_.Add(view);
        // The child count already includes this view and the last padder. With two padders and
        // three views there are 5 children, so index 3 puts the view just before the last padder
        // at 4.
        view->transform()->SetSiblingIndex(container_->childCount() - 2);
    } else {
        activeCellViews_.AddStart(view);
        // Index 0 belongs to the first padder.
        view->transform()->SetSiblingIndex(1);
    }
    cellViewVisibilityChanged(view);
}

void SorvaneScroller::RecycleCell(SorvaneScrollerCellView* view) {
    // Called while the view still has its indices, so a listener can tell which cell is leaving.
    // The visibility event at the end comes after they are reset.
    cellViewWillRecycle(view);
    activeCellViews_.Remove(view);
    recycledCellViews_.Add(view);
    view->transform()->SetParent(recycledCellViewContainer_, true);
    view->dataIndex = 0;
    view->cellIndex = 0;
    view->active = false;
    cellViewVisibilityChanged(view);
}

void SorvaneScroller::RecycleAllCells() {
    while (activeCellViews_.Count > 0)
        RecycleCell(activeCellViews_[0]);
    activeStart_ = 0;
    activeEnd_ = 0;
}

void SorvaneScroller::SetPadders() {
    if (NumberOfCells() <= 0 || cellViewOffsetArray_.Count == 0 || !firstPadder_) return;
    // Subtracting the entry from its own offset leaves the end of the cell before. With entries
    // 100, 90, 110 and only cell 1 active, the first padder gets 190 - 90 = 100 and the last 300 -
    // 190 = 110.
    float first = cellViewOffsetArray_[activeStart_] - cellViewSizeArray_[activeStart_];
    float last = cellViewOffsetArray_.Last() - cellViewOffsetArray_[activeEnd_];
    if (Horizontal()) {
        firstPadder_->SetMinWidth(first);
        lastPadder_->SetMinWidth(last);
    } else {
        firstPadder_->SetMinHeight(first);
        lastPadder_->SetMinHeight(last);
    }
    // A padder of zero length is switched off so that the layout does not count it as an element
    // with spacing beside it. It stays a child, so the sibling indices still hold.
    firstPadder_->gameObject()->SetActive(first > 0);
    lastPadder_->gameObject()->SetActive(last > 0);
}

void SorvaneScroller::RefreshActive() {
    // Cleared first because the jumps below go through SetScrollPosition, which may raise it again
    // for the next LateUpdate.
    refreshActive_ = false;
    if (loop) {
        if (scrollPosition_ < loopFirstJumpTrigger_) {
            Vector2 velocity = Velocity();
            // With triggers 600 and 2000 and loop positions 1000 and 1600, position 590 becomes
            // 1600 - (600 - 590) = 1590. The branch below mirrors this, so 2010 becomes 1010.
            SetScrollPosition(loopLastScrollPosition_ - (loopFirstJumpTrigger_ - scrollPosition_));
            // The speed from before the jump is put back, so a fling carries on across it.
            SetVelocity(velocity);
        } else if (scrollPosition_ > loopLastJumpTrigger_) {
            Vector2 velocity = Velocity();
            SetScrollPosition(loopFirstScrollPosition_ + (scrollPosition_ - loopLastJumpTrigger_));
            SetVelocity(velocity);
        }
    }
    int32_t start = 0, end = 0;
    CalculateCurrentActiveCellRange(start, end);
    // While the same cells stay in view, scrolling costs only the search and no view is touched.
    if (start != activeStart_ || end != activeEnd_) ResetVisibleCellViews();
}

// ---- cell views ----

SorvaneScrollerCellView* SorvaneScroller::GetCellView(SorvaneScrollerCellView* cellPrefab) {
    if (!cellPrefab) return nullptr;
    for (int32_t i = 0; i < recycledCellViews_.Count; ++i) {
        // Views are matched by identifier alone, so prefabs that share one also share their parked
        // views. The view returned has left the parked list and joins the active list only when
        // AddCellView places it.
        if (recycledCellViews_[i]->cellIdentifier == cellPrefab->cellIdentifier)
            return recycledCellViews_.RemoveAt(i);
    }
    GameObject* go = engine::Instantiate(cellPrefab->gameObject(), container_, false);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalRotation(engine::Quaternion::identity);
    return go->GetComponent<SorvaneScrollerCellView>();
}

void SorvaneScroller::RefreshActiveCellViews() {
    for (int32_t i = 0; i < activeCellViews_.Count; ++i)
        activeCellViews_[i]->RefreshCellView();
}

void SorvaneScroller::RefreshActiveCellViewAtIndex(int32_t index) {
    for (int32_t i = 0; i < activeCellViews_.Count; ++i)
        if (activeCellViews_[i]->dataIndex == index) {
            activeCellViews_[i]->RefreshCellView();
            return;
        }
}

void SorvaneScroller::RefreshAndReloadActiveCellViews(bool recycleCells) {
    // Without recycling, views still in range are kept and only refreshed; with it, the delegate
    // is asked for every visible cell again.
    if (recycleCells) RecycleAllCells();
    Resize(true);
    RefreshActiveCellViews();
}

void SorvaneScroller::RefreshAndReloadActiveCellViews(bool recycleCells, float scrollPositionFactor) {
    RefreshAndReloadActiveCellViews(recycleCells);
    // A factor of -1 stands for keeping the position, which the resize has already carried over.
    if (scrollPositionFactor == -1) return;
    float size = ScrollSize();
    if (size <= 0) {
        scrollPosition_ = 0;
        return;
    }
    scrollPosition_ = size * scrollPositionFactor;
    SetNormalizedAlongAxis(scrollPositionFactor);
}

void SorvaneScroller::ClearAll() {
    ClearActive();
    ClearRecycled();
}

void SorvaneScroller::ClearActive() {
    // RemoveEnd takes the view off the list before it is destroyed, so the loop moves on by itself
    // and ForgetCellView, called from the view's OnDestroy, finds nothing left to remove.
    while (activeCellViews_.Count > 0)
        engine::Object::DestroyImmediate(activeCellViews_.RemoveEnd()->gameObject());
}

void SorvaneScroller::ClearRecycled() {
    while (recycledCellViews_.Count > 0)
        engine::Object::DestroyImmediate(recycledCellViews_.RemoveEnd()->gameObject());
}

void SorvaneScroller::ForgetCellView(SorvaneScrollerCellView* view) {
    // The view may be in either list or in neither; Remove changes nothing when it finds no match.
    activeCellViews_.Remove(view);
    recycledCellViews_.Remove(view);
}

} // namespace SorvaneUI::SorvaneScroller
