// The cell view, the two data delegates and the swipe pager over the scroller.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ScrollerFixture.h"
#include "engine/support/Errors.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Toggle.h"
#include "ui/ListViewAdapters.h"

namespace kalvora::test {
namespace {

// Builds cell templates and a scroller with the simple delegate attached; the pager tests reuse
// the same base.
class AdapterTest : public ScrollerFixture {
  protected:
    // The shared pointer goes into the templates list because the caller gets a raw pointer, which
    // would dangle once this function returned. The height matters to the tests, as it is the cell
    // size used when there is no size callback.
    ListViewCell* MakeCellTemplate(float height) {
        auto go = std::make_shared<engine::GameObject>("ListCell");
        auto rt = std::make_shared<engine::RectTransform>();
        go->AttachComponent(rt);
        rt->SetSizeDelta({100, height});
        auto* cell = go->AddComponent<ListViewCell>();
        cell->cellIdentifier = "list";
        templates.push_back(go);
        return cell;
    }
    // The delegate is added while the scroller is being made, and its callbacks are set by the
    // test afterwards. That is early enough, because the scroller first asks for its cells in the
    // next frame step. The template may be null.
    ListViewSimpleDelegate* MakeSimple(ListViewCell* prefab) {
        ListViewSimpleDelegate* simple = nullptr;
        Make(150, [&](SorvaneScroller& s) {
            simple = s.gameObject()->AddComponent<ListViewSimpleDelegate>();
            simple->cellPrefab = prefab;
        });
        return simple;
    }
};

TEST_F(AdapterTest, ListViewCellRefreshRunsItsCallback) {
    ListViewCell* cell = MakeCellTemplate(50);
    int calls = 0;
    cell->refreshCell = [&] { ++calls; };
    cell->RefreshCellView();
    EXPECT_EQ(calls, 1);
    cell->refreshCell = nullptr;
    // A missing callback costs one error line and does not throw.
    cell->RefreshCellView(); // logged, nothing else
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

// The plain delegate throws for a missing callback, while the component answers with defaults, so
// a scroller can run a frame before the component is set up.
TEST_F(AdapterTest, ThePlainDelegateNeedsItsCallbacksWhileTheComponentCountsZero) {
    ListViewDelegate plain;
    EXPECT_THROW(plain.GetNumberOfCells(nullptr), engine::NullReferenceException);
    EXPECT_THROW(plain.GetCellViewSize(nullptr, 0), engine::NullReferenceException);
    EXPECT_THROW(plain.GetCellView(nullptr, 0, 0), engine::NullReferenceException);
    plain.numberOfCellsDel = [] { return 4; };
    plain.cellViewSizeDel = [](int32_t i) { return 10 * (i + 1); };
    EXPECT_EQ(plain.GetNumberOfCells(nullptr), 4);
    EXPECT_EQ(plain.GetCellViewSize(nullptr, 2), 30.0f);

    ListViewSimpleDelegate* simple = MakeSimple(nullptr);
    // The component finds the scroller on its own object and registers itself as the delegate; the
    // test does neither.
    EXPECT_EQ(simple->scroller, scroller);
    EXPECT_EQ(scroller->Delegate(), simple);
    EXPECT_EQ(simple->GetNumberOfCells(scroller), 0);
    EXPECT_EQ(simple->GetCellViewSize(scroller, 0), 10); // no size callback, no template
    EXPECT_EQ(simple->CreateCell(), nullptr);
}

TEST_F(AdapterTest, TheSimpleDelegateSizesFromItsTemplateAndRefreshesCells) {
    ListViewCell* prefab = MakeCellTemplate(60);
    ListViewSimpleDelegate* simple = MakeSimple(prefab);
    EXPECT_EQ(simple->GetCellViewSize(scroller, 0), 60);
    simple->NumberOfCellsDel = [] { return 10; };
    std::vector<std::pair<int, int>> refreshed;
    simple->CellRefreshDel = [&](ListViewCell* cell, int32_t dataIndex, int32_t cellIndex) {
        EXPECT_EQ(cell->cellIdentifier, "list");
        refreshed.emplace_back(dataIndex, cellIndex);
    };
    Step(); // the scroller reloads in its frame
    // Cells of 60 in a view of 150 start at 0, 60 and 120, so the third is cut off but still
    // active.
    ASSERT_EQ(scroller->ActiveCellViews().Count, 3);
    EXPECT_EQ(refreshed.size(), 3u);
    auto* first = static_cast<ListViewCell*>(scroller->ActiveCellViews()[0]);
    // The delegate has given the cell a refresh callback that remembers its data and cell index,
    // so refreshing the cell alone reports the same pair again.
    first->RefreshCellView();
    EXPECT_EQ(refreshed.back(), (std::pair<int, int>{0, 0}));
    // Once set, the size callback wins over the template's height of 60.
    simple->CellSizeDel = [](int32_t) { return 25; };
    EXPECT_EQ(simple->GetCellViewSize(scroller, 4), 25);

    engine::GameObject* copy = simple->CreateCell();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_NE(copy->GetComponent<ListViewCell>(), nullptr);
}

TEST_F(AdapterTest, ThrowingCallbacksAreLoggedAndTheCellsStillShown) {
    ListViewCell* prefab = MakeCellTemplate(60);
    ListViewSimpleDelegate* simple = MakeSimple(prefab);
    simple->NumberOfCellsDel = [] { return 10; };
    // The return type is spelled out because a body that only throws would be deduced as void.
    simple->CellSizeDel = [](int32_t) -> int32_t { throw std::runtime_error("size failed"); };
    simple->CellRefreshDel = [](ListViewCell*, int32_t, int32_t) {
        throw std::runtime_error("refresh failed");
    };
    Step();
    // Sizes fell back to the template's height: three views cover the 150 view.
    EXPECT_EQ(scroller->CellViewOffsets().Last(), 600);
    ASSERT_EQ(scroller->ActiveCellViews().Count, 3);
    int refreshErrors = 0, sizeErrors = 0;
    for (const auto& line : ErrorLines()) {
        refreshErrors += line.find("refresh failed") != std::string::npos;
        sizeErrors += line.find("size failed") != std::string::npos;
    }
    // One error for each of the three visible cells, but ten for the sizes, since a reload asks
    // for the size of all ten cells to build the offsets.
    EXPECT_EQ(refreshErrors, 3);
    EXPECT_EQ(sizeErrors, 10);
    // Without any refresh callback each request logs once too.
    ClearLog();
    simple->CellRefreshDel = nullptr;
    simple->CellSizeDel = nullptr;
    scroller->ReloadData();
    // Without a size callback the template's height is used silently, so the three lines come from
    // the missing refresh callback.
    EXPECT_EQ(ErrorLines().size(), 3u);
    EXPECT_EQ(scroller->ActiveCellViews().Count, 3);
}

// A horizontal pager of three pages, one 150-long cell each, with a toggle per page.
class PagerTest : public AdapterTest {
  protected:
    // The toggles must exist before Make, which hands them to the pager. They are switched off
    // without notification, and the event is counted only from here on, so the tests start on page
    // 0 with no events. Page i rests at position 150 * i.
    void MakePager(bool horizontal = true) {
        for (int i = 0; i < 3; ++i) {
            auto* go = engine::CreateUIObject("Toggle " + std::to_string(i), canvas->transform());
            toggles.push_back(go->AddComponent<engine::Toggle>());
            toggles.back()->SetIsOnWithoutNotify(false);
        }
        Make(
            150,
            [&](SorvaneScroller& s) {
                pager = s.gameObject()->AddComponent<ListViewPageScroll>();
                for (auto* t : toggles)
                    pager->pageToggles.emplace_back(t);
            },
            horizontal);
        // Keeps the scroll rect from pulling the content back at the ends by itself.
        scrollRect->movementType = engine::ScrollRect::MovementType::Unrestricted;
        Feed({150, 150, 150});
        pager->SetPageCellNumBer(1);
        pager->JumpToPageEvent().Add([this] {
            ++events;
            positionAtEvent = scroller->ScrollPosition();
        });
        Step();
    }
    // The clock moves between the two drag events, so the pager sees both a distance and a speed:
    // -30 in 0.1 seconds is 300 per second, in 4 seconds only 7.5. The distance goes to the axis
    // of the scroll direction.
    void Swipe(float distance, double seconds) {
        engine::PointerEventData e;
        pager->OnBeginDrag(e);
        clock().Advance(seconds);
        if (pager->scroller->scrollDirection == SorvaneScroller::ScrollDirectionEnum::Horizontal)
            e.position.x = distance;
        else
            e.position.y = distance;
        pager->OnEndDrag(e);
    }
    std::vector<engine::Toggle*> toggles;
    ListViewPageScroll* pager = nullptr;
    int events = 0;
    // Starts at -1, so that a recorded 0 proves the handler ran.
    float positionAtEvent = -1;
};

TEST_F(PagerTest, TheSwipeTable) {
    struct Case {
        const char* what;
        bool horizontal;
        int fromPage;
        float distance;
        double seconds;
        int page;
    };
    const Case cases[] = {
        {"long and slow turns a page", true, 0, -80, 4.0, 1},
        {"short and slow snaps back", true, 1, -30, 4.0, 1},
        {"short and fast turns a page", true, 1, -30, 0.1, 2},
        {"backwards at the first page stays", true, 0, 80, 0.5, 0},
        {"forwards at the last page stays", true, 2, -80, 0.5, 2},
        {"to the right shows the page before", true, 2, 80, 0.5, 1},
        {"upwards on a vertical pager shows the next page", false, 0, 80, 0.5, 1},
        {"downwards on a vertical pager shows the page before", false, 1, -80, 0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh scroller. The extra TearDown and SetUp pair up with the calls the
        // test framework makes around the test body, and the toggle list is emptied because it
        // points into the canvas just torn down.
        TearDown();
        SetUp();
        toggles.clear();
        MakePager(c.horizontal);
        pager->JumpToPageImmidate(c.fromPage);
        scroller->JumpToDataIndexForce(c.fromPage, 0, 0, false);
        Step();
        Swipe(c.distance, c.seconds);
        // The page number changes as soon as the drag ends; the position follows over the next
        // frames, for example to 300 for page 2.
        EXPECT_EQ(pager->GetNowPage(), c.page);
        Step(10);
        EXPECT_NEAR(scroller->ScrollPosition(), 150.0f * static_cast<float>(c.page), 1e-3f);
    }
}

TEST_F(PagerTest, AJumpRaisesItsEventFirstAndSetsTheToggleOnCompletion) {
    MakePager();
    pager->JumpToPage(2);
    EXPECT_EQ(events, 1);
    // Listeners therefore see the old position together with the coming page change.
    EXPECT_EQ(positionAtEvent, 0); // raised before the tween moved
    EXPECT_FALSE(toggles[2]->isOn());
    Step(10);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 300);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(events, 1); // setting the toggle did not jump again
    // A user switching a toggle on jumps to its page.
    toggles[1]->SetIsOn(true);
    // The toggle's change callback starts the jump directly, so page and event count are right
    // without a frame step.
    EXPECT_EQ(pager->GetNowPage(), 1);
    EXPECT_EQ(events, 2);
}

TEST_F(PagerTest, PagesOutsideTheTogglesAndCellsPerPage) {
    MakePager();
    pager->SetPageCellNumBer(0);
    // A page holds at least one cell, so 0 is raised to 1.
    EXPECT_EQ(pager->pageCellNumber, 1);
    pager->JumpToPage(-1);
    pager->JumpToPage(3);
    // With three pages the valid numbers are 0 to 2; others are ignored without an event or a page
    // change.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(pager->GetNowPage(), 0);
    // More pages than toggles: the page still turns, the missing toggle is skipped.
    pager->SetPageCount(5);
    pager->JumpToPage(4);
    Step(10);
    EXPECT_EQ(pager->GetNowPage(), 4);
    EXPECT_TRUE(ErrorLines().empty());
    // The immediate form moves and sets the toggle, but keeps the page and raises nothing.
    pager->JumpToPageImmidate(1);
    // No frame step is needed here, as the position is set directly and not by a tween.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 150);
    EXPECT_TRUE(toggles[1]->isOn());
    // The page still comes from the jump to 4, as does the one counted event.
    EXPECT_EQ(pager->GetNowPage(), 4);
    EXPECT_EQ(events, 1);
}

} // namespace
} // namespace kalvora::test
