// The swipe pager over a recycling list view.
#include <gtest/gtest.h>

#include "engine/ui/EventData.h"
#include "engine/ui/Toggle.h"
#include "ui/LinearView.h"
#include "ui/ListViewAdapters.h"
#include "ui/lists/ListTestSupport.h"

namespace kalvora::test {
namespace {

// A horizontal list of 30-wide cells, ten per page, with three page toggles.
class PageScroll2Test : public ListFixture<Kalvora::LinearView> {
  protected:
    void SetUp() override {
        ListFixture::SetUp();
        scroll->vertical = false;
        list->SetGetCellSizeDel([](int32_t) { return engine::Vector2{30, 30}; });
        // Thirty cells at ten a page give the three pages that the toggles stand for.
        count = 30;
        for (int i = 0; i < 3; ++i)
            toggles.push_back(
                UI("Toggle" + std::to_string(i), canvas->gameObject())->AddComponent<engine::Toggle>());
        for (auto* t : toggles)
            t->SetIsOnWithoutNotify(false);
        // The pager is added while the object is inactive, so its toggles are in place before it
        // wakes.
        listObject->SetActive(false);
        pager = listObject->AddComponent<ListViewPageScroll2>();
        for (auto* t : toggles)
            pager->pageToggles.emplace_back(t);
        listObject->SetActive(true);
        pager->SetPageCellNumBer(10);
        pager->JumpToPageEvent().Add([this] { ++events; });
        list->Reload();
        Step();
        pager->JumpToPageImmidate(0); // the list starts at its first cell
        Step();
        // The first jump to page 0 has raised the event too, so the count starts again here.
        events = 0;
    }
    // The cell's left edge in the view.
    float LeftOf(int32_t index) { return InView(CellOf(index)).x; }
    std::vector<engine::Toggle*> toggles;
    ListViewPageScroll2* pager = nullptr;
    int events = 0;
};

// The page number, the toggle and the event change inside the call, while the list is still
// moving. Page 1 starts at cell 1 * 10 = 10, whose left edge ends at the view's left edge.
TEST_F(PageScroll2Test, AJumpSetsTheToggleAtOnceAndRaisesItsEvent) {
    EXPECT_EQ(pager->listView, list);
    EXPECT_EQ(pager->pageCount, 3);
    pager->JumpToPage(1);
    EXPECT_EQ(pager->GetNowPage(), 1);
    EXPECT_TRUE(list->IsJumping());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(events, 1);
    Step(120);
    EXPECT_FALSE(list->IsJumping());
    // CellOf gives null for a cell that has no view, and LeftOf does not check for it.
    ASSERT_NE(CellOf(10), nullptr);
    EXPECT_NEAR(LeftOf(10), 0, 1e-3f);
}

// The withoutToggle setting holds back the toggle for JumpToPage but not for JumpToPageImmidate.
// The three jumps raise the event once each, with or without a toggle.
TEST_F(PageScroll2Test, TheImmediateFormsAndPagingWithoutToggles) {
    pager->withoutToggle = true;
    pager->JumpToPage(2);
    EXPECT_FALSE(toggles[2]->isOn());
    Step(120);
    EXPECT_NEAR(LeftOf(20), 0, 1e-3f);
    pager->JumpToPageImmidateWithoutToggle(1);
    EXPECT_EQ(pager->GetNowPage(), 1);
    EXPECT_FALSE(toggles[1]->isOn());
    Step();
    EXPECT_NEAR(LeftOf(10), 0, 1e-3f);
    pager->JumpToPageImmidate(2); // sets its toggle even without toggles
    EXPECT_EQ(pager->GetNowPage(), 2);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(events, 3);
}

// With three pages, -1 and 3 are dropped without an event. Raising the count to 4 makes page 3
// valid although there is no fourth toggle, and the jump still counts. A page size of 0 is refused
// and the old 10 stays.
TEST_F(PageScroll2Test, PagesOutsideTheRangeAreIgnoredAndMissingTogglesSkipped) {
    pager->JumpToPage(-1);
    pager->JumpToPage(3);
    EXPECT_EQ(events, 0);
    pager->SetPageCount(4);
    pager->SetPageCellNumBer(0);
    EXPECT_EQ(pager->pageCellNumber, 10);
    pager->JumpToPage(3);
    EXPECT_EQ(pager->GetNowPage(), 3);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PageScroll2Test, ASwipeFollowsTheScrollRectsAxis) {
    engine::PointerEventData e;
    pager->OnBeginDrag(e);
    // Two seconds make this a slow drag, so the length of 100 has to turn the page and not its
    // speed.
    clock().Advance(2.0);
    e.position.x = -100; // long, to the left: the next page
    pager->OnEndDrag(e);
    EXPECT_EQ(pager->GetNowPage(), 1);
    EXPECT_TRUE(toggles[1]->isOn());
}

} // namespace
} // namespace kalvora::test
