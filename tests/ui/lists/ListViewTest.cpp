#include <gtest/gtest.h>

#include <limits>

#include "ListTestSupport.h"
#include "engine/scene/Transform.h"
#include "ui/GridView.h"
#include "ui/LinearView.h"

using namespace engine;
using Kalvora::GridView;
using Kalvora::LinearView;

namespace {

// 100 cells of 50 along x: the content is 5000 long, its hidden range 4800.
class LinearViewTest : public kalvora::test::ListFixture<LinearView> {
  protected:
    void SetUp() override {
        ListFixture::SetUp();
        count = 100;
        list->SetGetCellSizeDel([this](int32_t i) {
            return i < int32_t(sizes.size()) ? sizes[i] : Vector2{50, 40};
        });
    }
    // Shows the content from `p` (distance of the view's left edge from the content's).
    void ScrollTo(float p) {
        if (list->scrollDirection == LinearView::ScrollDirectionEnum::Vertical)
            scroll->SetVerticalNormalizedPosition(p / 4800);
        else
            scroll->SetHorizontalNormalizedPosition(p / 4800);
        Step();
    }
    // The first reload centres the content; the tests start from the left (bottom) end.
    void Start() {
        list->Reload();
        Step();
        scroll->SetNormalizedPosition({0, 0});
        Step();
        ClearRecords();
    }
    std::vector<Vector2> sizes;
};

TEST_F(LinearViewTest, OffsetsFollowTheSizesWithTheTrailingSpacingInTheLength) {
    count = 3;
    sizes = {{100, 40}, {50, 60}, {100, 40}};
    list->spacing = 10;
    RT(viewport)->SetSizeDelta({100, 20});
    list->Reload();
    Step();
    EXPECT_EQ(list->CellOffsets(), (std::vector<float>{0, 110, 170}));
    EXPECT_FLOAT_EQ(Content()->rect().width, 280);
    EXPECT_FLOAT_EQ(Content()->rect().height, 60); // the largest extent across
    ASSERT_NE(CellOf(0), nullptr);
    EXPECT_EQ(RT(CellOf(0))->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(RT(CellOf(0))->sizeDelta(), Vector2(100, 30)); // length set, height kept
    ASSERT_NE(CellOf(1), nullptr);
    EXPECT_EQ(RT(CellOf(1))->anchoredPosition(), Vector2(110, 0));
}

TEST_F(LinearViewTest, AVerticalListStacksUpwardsAndShowsCellZeroAtTheBottom) {
    list->scrollDirection = LinearView::ScrollDirectionEnum::Vertical;
    sizes.assign(100, {40, 50});
    Start();
    EXPECT_FLOAT_EQ(Content()->rect().height, 5000);
    // The normalized position 0 shows the bottom end: cells 0 to 3.
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{0, 1, 2, 3}));
    kalvora::test::ExpectNear(InView(CellOf(0)).position(), {0, 0});
    kalvora::test::ExpectNear(InView(CellOf(1)).position(), {0, 50});
}

TEST_F(LinearViewTest, TheRangeHoldsTheVisibleCellsAndOneCellOfMarginBefore) {
    list->Reload();
    Step();
    struct Case {
        float p;
        int32_t start, end;
    } cases[] = {{0, 0, 4}, {5, 0, 5}, {100, 1, 6}, {125, 2, 7}, {4800, 95, 100}, {2400, 47, 52}};
    for (const Case& c : cases) {
        ScrollTo(c.p);
        EXPECT_EQ(list->ActiveCellsStartIndex(), c.start) << c.p;
        EXPECT_EQ(list->ActiveCellsEndIndex(), c.end) << c.p;
        EXPECT_EQ(list->ActiveCells().size(), size_t(c.end - c.start)) << c.p;
    }
}

TEST_F(LinearViewTest, ZeroCellsLeaveTheContentAtTheViewportSizeAndStillRunTheCallback) {
    count = 0;
    int calls = 0;
    list->Reload([&] { ++calls; });
    Step();
    EXPECT_EQ(Content()->rect().size(), Vector2(200, 200));
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list->ActiveCellsEndIndex(), 0);
}

TEST_F(LinearViewTest, TwoReloadsBeforeAFrameRebuildOnceAndRunTheSecondCallback) {
    Start();
    std::vector<int> ran;
    list->Reload([&] { ran.push_back(1); });
    list->Reload([&] { ran.push_back(2); });
    Step(3);
    EXPECT_EQ(created, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

// The callback is taken out before it runs: a Reload it makes keeps its own callback, which
// runs after the rebuild of the next frame step.
TEST_F(LinearViewTest, AReloadFromInsideTheCallbackRunsItsOwnCallbackAfterTheNextRebuild) {
    std::vector<int> ran;
    list->Reload([&] {
        ran.push_back(1);
        list->Reload([&] { ran.push_back(2); });
    });
    list->Update(); // one frame step by hand: rebuild and the first callback
    EXPECT_EQ(ran, (std::vector<int>{1}));
    list->LateUpdate(); // the next frame step rebuilds again and runs the second
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Step(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(LinearViewTest, AReloadKeepsTheScrollPosition) {
    list->Reload();
    Step();
    ScrollTo(2400);
    ClearRecords();
    list->Reload();
    Step();
    EXPECT_EQ(recycled, (std::vector<int32_t>{47, 48, 49, 50, 51}));
    EXPECT_EQ(created, (std::vector<int32_t>{47, 48, 49, 50, 51}));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-6);
}

TEST_F(LinearViewTest, ScrollingRecyclesExactlyTheCellsThatLeftAndCreatesThoseThatEntered) {
    list->Reload();
    Step();
    ScrollTo(60); // cells 1..5
    ClearRecords();
    ScrollTo(90); // the same range
    EXPECT_TRUE(recycled.empty());
    EXPECT_TRUE(created.empty());
    ScrollTo(110); // cells 2..6
    EXPECT_EQ(recycled, (std::vector<int32_t>{1}));
    EXPECT_EQ(created, (std::vector<int32_t>{6}));
    ASSERT_EQ(recycledObjects.size(), 1u);
    auto* left = recycledObjects[0]->transform();
    EXPECT_EQ(left->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(left->localScale(), Vector3(1, 1, 1));
    // Back again: cell 1 is appended at the end, yet ActiveCells reads in index order.
    ScrollTo(60);
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    ScrollTo(300);
    ScrollTo(150);
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{2, 3, 4, 5, 6}));
}

TEST_F(LinearViewTest, WithoutARecycleDelegateCellsGoBackToTheInstancePool) {
    auto prefab = GameObject::CreateDetached("Template");
    prefab->AddComponent<RectTransform>();
    auto& pool = Kalvora::GameObjectPool::Instance();
    list->SetRecycleCellDel(nullptr);
    list->SetGetCellDel([&](int32_t) { return pool.Spawn(prefab.get(), nullptr); });
    Start();
    auto first = list->ActiveCells()[0];
    const int32_t kept = pool.FindPrefabCache(prefab.get())->CacheCount();
    ScrollTo(125); // 0 and 1 leave, 4 to 6 enter: two come back from the pool
    EXPECT_EQ(pool.FindPrefabCache(prefab.get())->CacheCount(), kept - 1);
    count = 0;
    list->Reload();
    Step();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), pool.Root());
    EXPECT_EQ(pool.FindPrefabCache(prefab.get())->CacheCount(), kept + 4);
}

TEST_F(LinearViewTest, ACellDelegateThatReturnsNoCellIsLoggedAndLeftOut) {
    auto make = list->GetCellDel();
    list->SetGetCellDel([&](int32_t i) { return i == 2 ? nullptr : make(i); });
    Start();
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_TRUE(LogContains("GetCellDel returned no cell for index 2"));
    EXPECT_EQ(Content()->childCount(), 3);
}

TEST_F(LinearViewTest, JumpsLandOnTheClampedIndexAtOnceOrMoveAtMostOneStepAFrame) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted; // no elastic return
    list->Reload();
    Step();
    list->JumpToIndex(500); // past the end: the last cell, not clamped to the range
    EXPECT_TRUE(list->IsJumping());
    Step();
    EXPECT_FALSE(list->IsJumping());
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 4950.0f / 4800, 1e-5);
    list->JumpToIndex(10, 0, 0); // speed 0 lands in the next frame step
    Step();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 500.0f / 4800, 1e-5);
    list->JumpToIndex(10, 100, -3); // the offset moves the target
    Step();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 600.0f / 4800, 1e-5);

    scroll->SetHorizontalNormalizedPosition(0);
    list->JumpToIndex(48, 0, 2); // target 0.5, step 2 / 32 per frame
    for (int frame = 1; frame < 8; ++frame) {
        Step();
        EXPECT_TRUE(list->IsJumping()) << frame;
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), frame * 0.0625f, 1e-5) << frame;
    }
    Step();
    EXPECT_FALSE(list->IsJumping());
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-6);
}

// Cells 300 high in a view of 200: the cross axis scrolls too, and each axis keeps to one
// step a frame until it is within one step of its target.
TEST_F(LinearViewTest, AJumpStepsEachAxisAndEndsWhenBothAreWithinOneStep) {
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    sizes.assign(100, {50, 300});
    list->Reload();
    Step();
    scroll->SetNormalizedPosition({0, 0.75f});
    Step();
    list->JumpToIndex(48, 0, 2); // targets x 0.5 and y 1, step 1 / 16
    const float ys[] = {0.8125f, 0.875f, 0.9375f, 1, 1, 1, 1};
    for (int frame = 1; frame < 8; ++frame) {
        Step();
        EXPECT_TRUE(list->IsJumping()) << frame;
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), frame * 0.0625f, 1e-5) << frame;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), ys[frame - 1], 1e-5) << frame;
    }
    Step();
    EXPECT_FALSE(list->IsJumping());
    kalvora::test::ExpectNear(scroll->normalizedPosition(), {0.5f, 1}, 1e-5f);
}

TEST_F(LinearViewTest, AJumpWithNoCellsWaitsForCells) {
    count = 0;
    list->Reload();
    Step();
    list->JumpToIndex(3);
    Step(3);
    EXPECT_TRUE(list->IsJumping());
    count = 100;
    list->Reload();
    Step();
    EXPECT_FALSE(list->IsJumping());
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 150.0f / 4800, 1e-5);
}

TEST_F(LinearViewTest, AVerticalJumpBringsTheCellToTheTopOfTheView) {
    list->scrollDirection = LinearView::ScrollDirectionEnum::Vertical;
    sizes.assign(100, {40, 50});
    list->Reload();
    Step();
    for (int32_t target : {10, 60, 3}) {
        list->JumpToIndex(target);
        Step(2);
        ASSERT_NE(CellOf(target), nullptr) << target;
        EXPECT_NEAR(InView(CellOf(target)).yMax(), 200, 1e-2) << target;
    }
}

class GridViewTest : public kalvora::test::ListFixture<GridView> {
  protected:
    void SetUp() override {
        ListFixture::SetUp();
        count = 30;
        list->cellSize = {100, 100};
    }
};

TEST_F(GridViewTest, AVerticalReverseGridFillsRowsFromTheTopRight) {
    list->scrollDirection = GridView::ScrollDirectionEnum::Vertical;
    list->fillDirection = GridView::FillDirectionEnum::Reverse;
    list->arrangeCount = 3;
    RT(viewport)->SetSizeDelta({300, 200});
    list->Reload();
    Step();
    scroll->SetVerticalNormalizedPosition(1); // the top
    Step();
    EXPECT_EQ(Content()->rect().size(), Vector2(300, 1000));
    // Two rows show; the end's rounding takes the row below the edge too.
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    kalvora::test::ExpectNear(InView(CellOf(0)).position(), {200, 100}); // top right
    kalvora::test::ExpectNear(InView(CellOf(2)).position(), {0, 100});
    kalvora::test::ExpectNear(InView(CellOf(3)).position(), {200, 0});
}

TEST_F(GridViewTest, AHorizontalForwardGridFillsColumnsUpwardsFromTheBottomLeft) {
    list->arrangeCount = 2;
    list->spacing = {10, 20};
    list->Reload();
    Step();
    scroll->SetHorizontalNormalizedPosition(0);
    Step();
    EXPECT_EQ(Content()->rect().size(), Vector2(15 * 100 + 14 * 10, 220));
    EXPECT_EQ(ActiveIndices(), (std::vector<int32_t>{0, 1, 2, 3}));
    kalvora::test::ExpectNear(InView(CellOf(0)).position(), {0, -10}); // the 220 content is centred
    kalvora::test::ExpectNear(InView(CellOf(1)).position(), {0, 110});
    kalvora::test::ExpectNear(InView(CellOf(2)).position(), {110, -10});
}

TEST_F(GridViewTest, SnappingRestsOnAColumnAndOnARowPitch) {
    list->arrangeCount = 2;
    list->spacing = {10, 10};
    list->snapping = true;
    list->Reload();
    Step();
    const float range = Content()->rect().width - 200;
    scroll->SetHorizontalNormalizedPosition(350 / range); // between columns 3 and 4
    Step(200);
    // A column's left edge on the view's left edge.
    EXPECT_NEAR(InView(CellOf(6)).xMin(), 0, 0.2f) << Content()->anchoredPosition().x;

    list->scrollDirection = GridView::ScrollDirectionEnum::Vertical;
    list->Reload();
    Step();
    const float rangeY = Content()->rect().height - 200;
    scroll->SetVerticalNormalizedPosition(0.37f);
    Step(200);
    // The content's bottom edge a whole number of row pitches below the view's bottom edge.
    const float below = -InView(content).yMin();
    EXPECT_NEAR(std::fmod(below + 0.1f, 110.0f), 0.1f, 0.2f) << below << " of " << rangeY;
}

// Zero sizes (the defaults) and arrange counts below 1 divide by nothing: the range is empty
// or clamped, and no conversion overflows.
TEST_F(GridViewTest, ZeroSizesAndBadArrangeCountsGiveAnEmptyOrClampedRange) {
    struct Case {
        Vector2 cell, spacing;
        int32_t arrange;
        GridView::ScrollDirectionEnum direction;
    } cases[] = {
        {{0, 0}, {0, 0}, 1, GridView::ScrollDirectionEnum::Horizontal},
        {{0, 0}, {0, 0}, 0, GridView::ScrollDirectionEnum::Vertical},
        {{100, 100}, {0, 0}, -3, GridView::ScrollDirectionEnum::Vertical},
        {{1e-30f, 1e-30f}, {0, 0}, 4, GridView::ScrollDirectionEnum::Horizontal},
        {{std::numeric_limits<float>::quiet_NaN(), 1}, {0, 0}, 2, GridView::ScrollDirectionEnum::Horizontal},
    };
    for (const Case& c : cases) {
        list->cellSize = c.cell;
        list->spacing = c.spacing;
        list->arrangeCount = c.arrange;
        list->scrollDirection = c.direction;
        list->snapping = true;
        list->Reload();
        list->JumpToIndex(5);
        Step(2);
        EXPECT_LE(list->ActiveCells().size(), size_t(count));
        EXPECT_GE(list->ActiveCellsStartIndex(), 0);
        EXPECT_LE(list->ActiveCellsEndIndex(), count);
    }
    list->cellSize = {0, 0};
    list->arrangeCount = 1;
    list->scrollDirection = GridView::ScrollDirectionEnum::Horizontal;
    list->Reload();
    Step();
    EXPECT_TRUE(list->ActiveCells().empty());
    EXPECT_EQ(Content()->rect().size(), Vector2(200, 200));
}

} // namespace

namespace {

using LateScrollRectTest = kalvora::test::UIFixture;

// A list added before its scroll rect still hears the scroll position.
TEST_F(LateScrollRectTest, AListFollowsAScrollRectAddedAfterIt) {
    auto* canvas = MakeCanvas();
    auto* go = UI("List", canvas->gameObject());
    RT(go)->SetSizeDelta({200, 200});
    auto* content = UI("Content", go);
    auto* list = go->AddComponent<LinearView>();
    auto* scroll = go->AddComponent<ScrollRect>();
    scroll->content = RT(content);
    list->SetCellCountDel([] { return 100; });
    list->SetGetCellSizeDel([](int32_t) { return Vector2{50, 50}; });
    list->SetGetCellDel([&](int32_t) { return UI("Cell", canvas->gameObject()); });
    list->SetRecycleCellDel([](int32_t, GameObject* cell) { Object::Destroy(cell); });
    list->Reload();
    Step();
    scroll->SetHorizontalNormalizedPosition(0);
    Step(2);
    EXPECT_EQ(list->ActiveCellsStartIndex(), 0);
    EXPECT_EQ(list->ActiveCellsEndIndex(), 4);
}

} // namespace
