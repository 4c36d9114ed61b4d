/*
 * Checks how a page view places, scales, snaps and recycles its pages, first with the fixture's
 * cells and then with cells that the simple delegate takes from the pool. Settings are changed
 * before Start, which reloads, runs a frame and then scrolls, because a reload takes effect in the
 * next frame step. Results are read back from the active cells, their rectangles in the view and
 * the scroll position. Scroll positions are fractions of the hidden range, so with the default
 * sizes page i is centred at i * 420 / 1680.
 */
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "engine/scene/Transform.h"
#include "ui/PageView.h"
#include "ui/PageViewSimpleDelegate.h"

using namespace engine;
using Kalvora::PageView;
using Kalvora::PageViewSimpleDelegate;

namespace {

// Five pages of 400 with spacing 20 in a view of 600: the content is 2280 long, the hidden
// range 1680, one page pitch 420.
class PageViewTest : public kalvora::test::ListFixture<PageView> {
  protected:
    void SetUp() override {
        ListFixture::SetUp();
        count = 5;
        RT(viewport)->SetSizeDelta({600, 200});
        list->pageSize = {400, 200};
        list->spacing = 20;
    }
    void Start(float n = 0) {
        list->Reload();
        Step();
        ScrollTo(n);
    }
    void ScrollTo(float n) {
        if (list->pageDirection == PageView::PageDirectionEnum::Vertical)
            scroll->SetVerticalNormalizedPosition(n);
        else
            scroll->SetHorizontalNormalizedPosition(n);
        Step();
    }
    // The page has to be in the active range, as its cell's rectangle is read directly.
    float CentreX(int32_t page) { return InView(CellOf(page)).center().x; }
};

// The free space at either end is (600 - 400) / 2 = 100, so the length is 100 + 5 * 400 + 4 * 20 +
// 100 = 2280. At 0.5 the view covers 840 to 1440: it cuts page 1 (520 to 920) and page 3 (1360 to
// 1760) and has page 2 in its middle.
TEST_F(PageViewTest, PagesLeaveHalfAViewFreeAtBothEndsSoThatEachCanBeCentred) {
    list->scaleRange = 0;
    Start(0);
    EXPECT_FLOAT_EQ(Content()->rect().width, 2280);
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{0, 1}));
    EXPECT_NEAR(CentreX(0), 300, 1e-3);
    EXPECT_EQ(list->ActiveCellsMiddleIndex(), 0);
    ScrollTo(0.5f);
    EXPECT_NEAR(CentreX(2), 300, 1e-3);
    EXPECT_EQ(list->ActiveCellsMiddleIndex(), 2);
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{1, 2, 3}));
    list->JumpToIndex(4);
    Step();
    EXPECT_NEAR(CentreX(4), 300, 1e-3);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-6);
}

TEST_F(PageViewTest, AVerticalPageViewStacksUpwardsAndAJumpCentresThePage) {
    list->pageDirection = PageView::PageDirectionEnum::Vertical;
    RT(viewport)->SetSizeDelta({200, 600});
    list->pageSize = {200, 400};
    Start(0);
    EXPECT_NEAR(InView(CellOf(0)).center().y, 300, 1e-3); // page 0 is the lowest
    for (int32_t page : {3, 1, 4}) {
        list->JumpToIndex(page);
        Step();
        ASSERT_NE(CellOf(page), nullptr) << page;
        EXPECT_NEAR(InView(CellOf(page)).center().y, 300, 1e-3) << page;
        EXPECT_EQ(list->ActiveCellsMiddleIndex(), page);
    }
}

TEST_F(PageViewTest, PagesShrinkWithTheirDistanceFromTheCentreDownToTheFloor) {
    // Pages of 180 with spacing 20: a pitch of 200 and a hidden range of 800.
    list->pageSize = {180, 200};
    // The expected scales follow 1 / (d / 200 + 1), where d is the distance between the centres of
    // page and view: 50 away gives 1 / 1.25 = 0.8.
    Start(0);
    struct Case {
        float n;
        int32_t page;
        float scale;
    } cases[] = {{0, 0, 1},
                 {0, 1, 0.7f},                       // 200 away: 0.5, held at the floor
                 {50.0f / 800, 0, 0.8f},             // 50 away
                 {50.0f / 800, 1, 0.7f},             // 150 away: 0.57
                 {100.0f / 800, 1, 1 / (0.5f + 1)}}; // 100 away: 0.667 below the floor too
    for (const Case& c : cases) {
        ScrollTo(c.n);
        ASSERT_NE(CellOf(c.page), nullptr);
        // The last case is entered as 0.667, so the floor of 0.7 is applied to the expectation
        // here.
        const float expected = std::max(c.scale, 0.7f);
        EXPECT_NEAR(CellOf(c.page)->transform()->localScale().x, expected, 1e-4) << c.n << " " << c.page;
    }
    // A scale range of 0 turns scaling off. The reload replaces the cell of page 1, which still
    // carries the 0.7 of the last case.
    list->scaleRange = 0;
    list->Reload();
    Step();
    EXPECT_EQ(CellOf(1)->transform()->localScale(), Vector3(1, 1, 3)); // as the cell came
}

TEST_F(PageViewTest, SnappingRoundsHalfPagesToEven) {
    list->snapping = true;
    list->snapSpeed = 5;
    list->scaleRange = 0;
    Start(0);
    // 1.5 pages is 0.375 and 2.5 pages is 0.625, both exact in binary, so these are true ties;
    // rounding halves up would take the second one to page 3.
    struct Case {
        float pages;
        int32_t snapped;
    } cases[] = {{1.5f, 2}, {2.5f, 2}, {0.4f, 0}, {3.6f, 4}};
    for (const Case& c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.pages * 420 / 1680);
        Step(120);
        ASSERT_NE(CellOf(c.snapped), nullptr) << c.pages;
        EXPECT_NEAR(CentreX(c.snapped), 300, 0.2f) << c.pages;
    }
}

// The zero sizes of new template data: no pitch, so an empty range, middle page 0 and
// snapping to page 0, with no division.
TEST_F(PageViewTest, ZeroPageSizesGiveAnEmptyRangeAndPageZero) {
    list->pageSize = {0, 0};
    list->spacing = 0;
    list->snapping = true;
    Start(0.3f);
    // Several frames run so that snapping gets its turn with a pitch of zero.
    Step(5);
    EXPECT_TRUE(list->ActiveCells().empty());
    EXPECT_EQ(list->ActiveCellsMiddleIndex(), 0);
    EXPECT_EQ(Content()->rect().size(), Vector2(600, 200));
}

class PageDelegateTest : public PageViewTest {
  protected:
    // The base set-up has to run first, since it provides the list object that the adapter is
    // added to.
    void SetUp() override {
        PageViewTest::SetUp();
        prefab = GameObject::CreateDetached("Page");
        prefab->AddComponent<RectTransform>();
        adapter = listObject->AddComponent<PageViewSimpleDelegate>();
        adapter->cellPrefab = prefab.get();
        adapter->NumberOfCellsDel = [] { return 5; };
        adapter->CellRefreshDel = [this](int32_t i, GameObject* go) {
            refreshed.push_back(i);
            // A pooled object can come back for another page, so its name is set again on each
            // refresh.
            go->SetName("Cell" + std::to_string(i));
        };
    }
    std::shared_ptr<GameObject> prefab;
    PageViewSimpleDelegate* adapter = nullptr;
    std::vector<int32_t> refreshed;
};

TEST_F(PageDelegateTest, PagesComeFromThePoolAndAFastFlingTurnsOnePage) {
    adapter->highSensitivity = true;
    list->scaleRange = 0;
    Start(0.5f);
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{1, 2, 3}));
    // A leftward fling shows the next page and a rightward one the page before. A speed of exactly
    // 5 does not turn the page, so the limit is exclusive.
    struct Case {
        float vx;
        bool jumps;
        int32_t target;
    } cases[] = {{-6, true, 3}, {6, true, 1}, {4.5f, false, 2}, {-5, false, 2}};
    for (const Case& c : cases) {
        ScrollTo(0.5f);
        scroll->SetVelocity({c.vx, 0});
        PointerEventData e;
        adapter->OnEndDrag(e);
        EXPECT_EQ(list->IsJumping(), c.jumps) << c.vx;
        Step(40);
        EXPECT_FALSE(list->IsJumping());
        EXPECT_EQ(list->ActiveCellsMiddleIndex(), c.target) << c.vx;
    }
    // A missing refresh callback is logged and the page is still shown.
    adapter->CellRefreshDel = nullptr;
    list->Reload();
    Step();
    EXPECT_EQ(list->ActiveCells().size(), 3u);
    EXPECT_TRUE(LogContains("PageViewSimpleDelegate CellRefreshDel"));
}

TEST_F(PageDelegateTest, LeavingPagesAreToldAndGoBackToThePool) {
    std::vector<int32_t> told;
    adapter->CellRecycleDel = [&](int32_t i, GameObject*) {
        told.push_back(i);
        throw std::runtime_error("boom");
    };
    Start(0.5f);
    // Pages recycled while the list was starting up do not count.
    told.clear();
    ScrollTo(1);
    // Both pages are told although the first call already throws, and the exception does not keep
    // them from reaching the pool.
    EXPECT_EQ(told, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(LogContains("boom"));
    auto cache = Kalvora::GameObjectPool::Instance().FindPrefabCache(prefab.get());
    EXPECT_EQ(cache->CacheCount(), 1); // two went back, page 4 took one
}

} // namespace
