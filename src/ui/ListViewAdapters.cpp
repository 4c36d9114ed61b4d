/*
 * Connects a recycling scroller to script callbacks and turns drags and toggles into page jumps.
 * The scroller pulls data through its delegate: it asks for the cell count, then sizes, then
 * cells, and each ListViewCell handed out by the template-based delegate carries a closure with
 * its indices, so a later RefreshCellView repeats the same refresh. In the pagers, Awake must come
 * first, because it finds the components and derives the page count from the toggles. A drag
 * stores its start on begin and picks the page on end; drags and toggles then share JumpToPage,
 * which silences the target toggle's own listener while switching it on.
 */
#include "ui/ListViewAdapters.h"

#include <cmath>

#include "core/LogSystem.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "ui/ListView.h"

KALVORA_TYPE(ListViewCell, "", SorvaneUI::SorvaneScroller::SorvaneScrollerCellView);
KALVORA_TYPE(ListViewSimpleDelegate, "", engine::UIBehaviour);
KALVORA_TYPE(ListViewPageScroll, "", engine::UIBehaviour);
KALVORA_TYPE(ListViewPageScroll2, "", engine::UIBehaviour);

using SorvaneUI::SorvaneScroller::SorvaneScroller;
using SorvaneUI::SorvaneScroller::SorvaneScrollerCellView;

namespace {

[[noreturn]] void ThrowNotSet() {
    throw engine::NullReferenceException("Object reference not set to an instance of an object.");
}

// A script callback's failure: logged to the console, the caller goes on.
template <class F> void Guarded(F&& f) {
    // Only std::exception is caught, so anything else thrown by f still reaches the caller.
    try {
        f();
    } catch (const std::exception& e) {
        engine::Console::LogError(engine::FullText(e));
    }
}

} // namespace

// ---- ListViewCell ----

void ListViewCell::RefreshCellView() {
    // Checked before the call so that a cell nobody has bound yet costs a log line, not an
    // exception in the scroller's refresh pass.
    if (refreshCell.IsEmpty()) {
        static const auto logger = Kalvora::LogSystem::GetLogger("ListViewCell");
        logger->LogError("ListViewCell {0} has no refresh callback", name());
        return;
    }
    refreshCell();
}

// ---- ListViewDelegate ----

int32_t ListViewDelegate::GetNumberOfCells(SorvaneScroller*) {
    // This delegate has no fallback: an unset callback, like an exception thrown by a set one,
    // goes straight up to whoever asked. ListViewSimpleDelegate answers the same questions with
    // defaults instead.
    if (numberOfCellsDel.IsEmpty()) ThrowNotSet();
    return numberOfCellsDel();
}

float ListViewDelegate::GetCellViewSize(SorvaneScroller*, int32_t dataIndex) {
    if (cellViewSizeDel.IsEmpty()) ThrowNotSet();
    return static_cast<float>(cellViewSizeDel(dataIndex));
}

SorvaneScrollerCellView* ListViewDelegate::GetCellView(SorvaneScroller* scroller, int32_t dataIndex,
                                                       int32_t cellIndex) {
    if (cellViewDel.IsEmpty()) ThrowNotSet();
    return cellViewDel(scroller, dataIndex, cellIndex);
}

// ---- ListViewSimpleDelegate ----

void ListViewSimpleDelegate::DeclareFields(engine::FieldList<ListViewSimpleDelegate>& f) {
    // Only the template is declared as a field. The scroller and the template's rect are found at
    // run time in Awake.
    f.Add("cellPrefab", &ListViewSimpleDelegate::cellPrefab);
}

// Keeps the template and its cached rect in step. Assigning cellPrefab directly would leave
// GetCellViewSize measuring the previous template. The rect becomes null when the template has no
// RectTransform.
void ListViewSimpleDelegate::SetCellPrefab(ListViewCell* prefab) {
    cellPrefab = prefab;
    cellPrefabRect = prefab ? dynamic_cast<engine::RectTransform*>(prefab->transform()) : nullptr;
}

void ListViewSimpleDelegate::Awake() {
    scroller = GetComponent<SorvaneScroller>();
    if (scroller) scroller->SetDelegate(static_cast<ISorvaneScrollerDelegate*>(this));
    // Passing the field through its own setter looks redundant, but it derives cellPrefabRect for
    // a template that was put in the field without the setter.
    SetCellPrefab(cellPrefab.get());
}

int32_t ListViewSimpleDelegate::GetNumberOfCells(SorvaneScroller*) {
    // An unset callback means an empty list, so the component can be asked before a script has
    // bound it.
    return NumberOfCellsDel.IsEmpty() ? 0 : NumberOfCellsDel();
}

// Tries the size callback first, then the template's extent along the scroll direction, then a
// fixed 10. A callback that throws is logged and falls through to the template, so one bad index
// doesn't stop the layout.
float ListViewSimpleDelegate::GetCellViewSize(SorvaneScroller* s, int32_t dataIndex) {
    if (!CellSizeDel.IsEmpty()) {
        try {
            return static_cast<float>(CellSizeDel(dataIndex));
        } catch (const std::exception& e) {
            engine::Console::LogError(engine::FullText(e));
        }
    }
    // cellPrefabRect is a raw pointer, so it is used only while the cellPrefab reference still
    // resolves.
    auto* rect = cellPrefab ? cellPrefabRect : nullptr;
    if (!rect) return 10;
    SorvaneScroller* owner = s ? s : scroller;
    // The scroller passed in wins over the one found in Awake. With neither, the list counts as
    // vertical and the height is used.
    bool horizontal = owner && owner->scrollDirection == SorvaneScroller::ScrollDirectionEnum::Horizontal;
    return horizontal ? rect->rect().width : rect->rect().height;
}

void ListViewSimpleDelegate::Refresh(ListViewCell* view, int32_t dataIndex, int32_t cellIndex) {
    Guarded([&] {
        // Thrown inside Guarded on purpose: a missing refresh callback ends up in the console and
        // the cell is still returned to the scroller.
        if (CellRefreshDel.IsEmpty()) ThrowNotSet();
        CellRefreshDel(view, dataIndex, cellIndex);
    });
}

SorvaneScrollerCellView* ListViewSimpleDelegate::GetCellView(SorvaneScroller* s, int32_t dataIndex,
                                                             int32_t cellIndex) {
    SorvaneScroller* target = s ? s : scroller;
    if (!target) return nullptr;
    // The target hands out the cell for this template, and it may have shown another index before.
    // That is why the closure and the content are both set again below.
    SorvaneScrollerCellView* cell = target->GetCellView(cellPrefab.get());
    auto* view = dynamic_cast<ListViewCell*>(cell);
    // Also taken when the scroller returned null. A cell of another type is passed on as it is,
    // without a refresh.
    if (!view) {
        static const auto logger = Kalvora::LogSystem::GetLogger("ListViewSimpleDelegate");
        logger->LogError("the cell template of {0} is not a ListViewCell", name());
        return cell;
    }
    // Replaces the closure from the cell's previous use; otherwise RefreshCellView would redraw
    // the old index. It captures this delegate and the view by pointer, so it must not run after
    // either is gone.
    view->refreshCell = [this, view, dataIndex, cellIndex] { Refresh(view, dataIndex, cellIndex); };
    Refresh(view, dataIndex, cellIndex);
    return view;
}

engine::GameObject* ListViewSimpleDelegate::CreateCell() {
    if (!cellPrefab) return nullptr;
    return engine::Instantiate(cellPrefab->gameObject());
}

// ---- the pagers ----

template <class P> engine::FieldList<P>& DeclarePagerFields(engine::FieldList<P>& f) {
    using B = ListViewPagerBase;
    // A pointer to a base member has the base's type, so each one is cast to a member of P to fit
    // P's field list. This lets both pagers declare the shared fields once.
    return f.Add("pageToggles", static_cast<std::vector<engine::Ref<engine::Toggle>> P::*>(&B::pageToggles))
        .Add("pageCellNumber", static_cast<int32_t P::*>(&B::pageCellNumber))
        .Add("touchDelta", static_cast<float P::*>(&B::touchDelta))
        .Add("touchSpeed", static_cast<float P::*>(&B::touchSpeed));
}

// Gives every present toggle a listener that jumps to its index. Meant to run once per pager: a
// second run would overwrite the handles, and the first listeners could no longer be removed.
void ListViewPagerBase::SetUpToggles() {
    // Overwrites any earlier SetPageCount, so a pager without toggles needs that call after Awake;
    // with a count of 0, ValidPage refuses every page.
    pageCount = static_cast<int32_t>(pageToggles.size());
    // Handles share the toggles' indices. An empty toggle slot keeps its 0 and is skipped wherever
    // toggles are used.
    pageToggleEvents.assign(pageToggles.size(), 0);
    for (size_t i = 0; i < pageToggles.size(); ++i) {
        auto* toggle = pageToggles[i].get();
        if (!toggle) continue;
        int32_t page = static_cast<int32_t>(i);
        pageToggleEvents[i] = toggle->onValueChanged.AddListener([this, page](bool on) {
            if (on) JumpToPage(page);
        });
    }
}

// Takes the page's listener off, switches the toggle on and adds the listener again under a new
// handle. With the listener attached, SetIsOn could call JumpToPage, which would come back here.
void ListViewPagerBase::SetToggleWithoutFeedback(int32_t page) {
    if (page < 0 || static_cast<size_t>(page) >= pageToggles.size()) return;
    auto* toggle = pageToggles[static_cast<size_t>(page)].get();
    if (!toggle) return;
    toggle->onValueChanged.RemoveListener(pageToggleEvents[static_cast<size_t>(page)]);
    toggle->SetIsOn(true);
    pageToggleEvents[static_cast<size_t>(page)] = toggle->onValueChanged.AddListener([this, page](bool on) {
        if (on) JumpToPage(page);
    });
}

int32_t ListViewPagerBase::GetCurrentPage() const {
    if (!scrollRect) return 0;
    float x = IsHorizontal() ? scrollRect->horizontalNormalizedPosition()
                             : 1.0f - scrollRect->verticalNormalizedPosition();
    if (x <= 0 || pageCount <= 0) return 0;
    if (x >= 1) return pageCount - 1;
    return static_cast<int32_t>(std::floor(x / (1.0f / static_cast<float>(pageCount))));
}

void ListViewPagerBase::OnBeginDrag(engine::PointerEventData& e) {
    dragBeginPosition = IsHorizontal() ? e.position.x : e.position.y;
    dragBeginTime = engine::Time::realtimeSinceStartup();
    // The page is taken before the drag moves the view, so the swipe counts from where it began
    // and turns one page at most.
    dragBeginPage = GetCurrentPage();
}

void ListViewPagerBase::OnEndDrag(engine::PointerEventData& e) {
    float d = (IsHorizontal() ? e.position.x : e.position.y) - dragBeginPosition;
    float elapsed = engine::Time::realtimeSinceStartup() - dragBeginTime;
    // A drag that ends at its start time has no measurable speed. It counts as infinitely fast if
    // it moved and as still if it did not, which avoids dividing by zero.
    float speed = elapsed > 0 ? std::fabs(d) / elapsed : (d != 0 ? INFINITY : 0.0f);
    // Either limit is enough. With the defaults 75 and 150, a drag of 40 in 0.2 s has speed 200
    // and turns the page, while 40 in 0.5 s has speed 80 and returns to the starting page.
    if ((std::fabs(d) > touchDelta || speed > touchSpeed) && d != 0) {
        // Horizontal: a swipe to the right shows the page before; vertical pages count from the
        // top, so an upward swipe shows the page after.
        bool forward = IsHorizontal() ? d < 0 : d > 0;
        int32_t page = dragBeginPage + (forward ? 1 : -1);
        // At an end the swipe settles on the same page: forward from page 3 of 4 gives 4, cut back
        // to 3. With no pages the result is 0, which the jump then refuses.
        page = std::max(0, std::min(page, pageCount - 1));
        JumpToPage(page);
        return;
    }
    JumpToPage(dragBeginPage);
}

void ListViewPageScroll::DeclareFields(engine::FieldList<ListViewPageScroll>& f) {
    DeclarePagerFields(f);
}

void ListViewPageScroll::Awake() {
    scrollRect = GetComponent<engine::ScrollRect>();
    scroller = GetComponent<SorvaneScroller>();
    SetUpToggles();
}

bool ListViewPageScroll::IsHorizontal() const {
    // Without a scroller the pager counts as vertical.
    return scroller && scroller->scrollDirection == SorvaneScroller::ScrollDirectionEnum::Horizontal;
}

void ListViewPageScroll::JumpToPage(int32_t page) {
    if (!scroller || !ValidPage(page)) return;
    // Set before the jump is requested, so listeners of the jump event already read the new page
    // from GetNowPage.
    currentPage = page;
    // The scroller works in cells, so page 2 with 5 cells a page goes to data index 10. The toggle
    // is switched from the scroller's callback, while the event below is raised as soon as the
    // jump has been requested.
    scroller->JumpToDataIndexForce(Kalvora::SaturatedProduct(page, pageCellNumber), 0, 0, false,
                                   SorvaneScroller::TweenType::linear, 0.2f,
                                   [this, page] { SetToggleWithoutFeedback(page); });
    RaiseJumpToPage();
}

void ListViewPageScroll::JumpToPageImmidate(int32_t page) {
    if (!scroller || !ValidPage(page)) return;
    scroller->JumpToDataIndex(Kalvora::SaturatedProduct(page, pageCellNumber), 0, 0, false,
                              SorvaneScroller::TweenType::immediate, 0,
                              [this, page] { SetToggleWithoutFeedback(page); });
}

void ListViewPageScroll2::DeclareFields(engine::FieldList<ListViewPageScroll2>& f) {
    // Adds its own flag to the shared fields; DeclarePagerFields returns the list for this
    // chaining.
    DeclarePagerFields(f).Add("withoutToggle", &ListViewPageScroll2::withoutToggle);
}

void ListViewPageScroll2::Awake() {
    scrollRect = GetComponent<engine::ScrollRect>();
    listView = GetComponent<Kalvora::ListView>();
    SetUpToggles();
}

bool ListViewPageScroll2::IsHorizontal() const {
    return scrollRect && scrollRect->horizontal;
}

// The one path for all jumps of this pager. Unlike ListViewPageScroll, it switches the toggle
// right here, after the request to the list view and before the event. An invalid page leaves
// currentPage, toggle and event untouched.
void ListViewPageScroll2::Jump(int32_t page, float speed, bool toggle) {
    if (!listView || !ValidPage(page)) return;
    currentPage = page;
    listView->JumpToIndex(Kalvora::SaturatedProduct(page, pageCellNumber), 0, speed);
    if (toggle) SetToggleWithoutFeedback(page);
    RaiseJumpToPage();
}

void ListViewPageScroll2::JumpToPage(int32_t page) {
    // withoutToggle matters only here; the two immediate variants state their choice themselves.
    Jump(page, 1, !withoutToggle);
}

void ListViewPageScroll2::JumpToPageImmidate(int32_t page) {
    Jump(page, -1, true);
}

void ListViewPageScroll2::JumpToPageImmidateWithoutToggle(int32_t page) {
    Jump(page, -1, false);
}
