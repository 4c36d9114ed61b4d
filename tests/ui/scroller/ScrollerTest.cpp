// Sizes, the active range, padders, recycling and loop mode.
#include <gtest/gtest.h>

#include "ScrollerFixture.h"
#include "engine/data/Type.h"
#include "engine/runtime/Time.h"

// Drives a scroller inside a scroll rect with cells of chosen sizes and checks the numbers,
// objects and callbacks that result. A typical test calls Make with the view's length and an
// optional setup function, then Feed with one size per cell, then moves the scroll position. A
// Step has to follow such a move before the active range is read, because the views are exchanged
// in the frame update. The fixture's scroller, scrollRect, rect and data are shared by Make, Feed
// and the checks. Expected values are worked out by hand from the sizes, the spacing and the
// view's length.
KALVORA_TYPE(kalvora::test::TestCell, "Tests", SorvaneUI::SorvaneScroller::SorvaneScrollerCellView);

namespace kalvora::test {
namespace {

using Floats = std::vector<float>;

TEST_F(ScrollerFixture, SizesOffsetsAndTheActiveRangeOfThreeCells) {
    Make(150, [](SorvaneScroller& s) { s.spacing = 10; });
    EXPECT_EQ(scroller->Container()->transform()->parent(), rect);
    EXPECT_EQ(scrollRect->content.get(), scroller->Container());
    EXPECT_FALSE(scroller->RecycledCellViewContainer()->gameObject()->activeSelf());
    EXPECT_FALSE(scrollRect->horizontal);
    EXPECT_TRUE(scrollRect->vertical);

    Feed({100, 100, 100});
    // Spacing is counted in the size of each cell view after the first: 100, then 100 + 10 twice.
    // The offsets are the running sums, so each one marks where its cell view ends: 100, 210, 320.
    EXPECT_EQ(Values(scroller->CellViewSizes()), (Floats{100, 110, 110}));
    EXPECT_EQ(Values(scroller->CellViewOffsets()), (Floats{100, 210, 320}));
    EXPECT_FLOAT_EQ(scroller->Container()->rect().height, 320);
    // The distance that can be scrolled is the content less the view: 320 - 150 = 170.
    EXPECT_FLOAT_EQ(scroller->ScrollSize(), 170);
    // Before gives the start of the cell itself, past the spacing: the previous offset 100 + 10 =
    // 110, and 210 + 10 = 220 for index 2. After gives the cell's own end offset, 210 for index 1.
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(1, Position::Before), 110);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(2, Position::Before), 220);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(1, Position::After), 210);

    // The view's end (150) falls in cell view 1.
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(scroller->StartCellViewIndex(), 0);
    EXPECT_EQ(scroller->EndCellViewIndex(), 1);
    // The last padder stands in for the cell views behind the active range: 320 - 210 = 110. That
    // keeps the container at full length with only two views present.
    EXPECT_FLOAT_EQ(PadderLength(*scroller, scroller->LastPadder()), 110);
    EXPECT_TRUE(scroller->LastPadder()->gameObject()->activeSelf());
    // A padder with nothing to stand in for is switched off, not just set to length 0.
    EXPECT_FLOAT_EQ(PadderLength(*scroller, scroller->FirstPadder()), 0);
    EXPECT_FALSE(scroller->FirstPadder()->gameObject()->activeSelf());
    // Children: first padder, the views in order, last padder; views sized without spacing.
    auto* container = scroller->Container();
    // Two padders and two active views. It is an ASSERT because the GetChild calls below need
    // these children.
    ASSERT_EQ(container->childCount(), 4);
    EXPECT_EQ(container->GetChild(0)->gameObject(), scroller->FirstPadder()->gameObject());
    EXPECT_EQ(container->GetChild(3)->gameObject(), scroller->LastPadder()->gameObject());
    auto* second = container->GetChild(2)->gameObject()->GetComponent<TestCell>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->cellIndex, 1);
    EXPECT_FLOAT_EQ(second->GetComponent<engine::LayoutElement>()->minHeight(), 100);

    // Scrolled to the end: views 1 and 2, everything before them in the first padder.
    scroller->SetScrollPosition(170);
    Step();
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(PadderLength(*scroller, scroller->FirstPadder()), 100);
    EXPECT_FALSE(scroller->LastPadder()->gameObject()->activeSelf());
    EXPECT_NEAR(scroller->NormalizedScrollPosition(), 1.0f, 1e-5f);
}

// Top padding moves each position and bottom padding only adds to the container's length: 5 + 320
// + 7 = 332. The start of cell 1 becomes 5 + 100 + 10 = 115, and the end of cell 2 becomes 5 + 320
// = 325, without the 7.
TEST_F(ScrollerFixture, PaddingShiftsPositionsAndLengthensTheContainer) {
    Make(150, [](SorvaneScroller& s) {
        s.spacing = 10;
        s.padding.top = 5;
        s.padding.bottom = 7;
    });
    Feed({100, 100, 100});
    EXPECT_FLOAT_EQ(scroller->Container()->rect().height, 332);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(1, Position::Before), 115);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(2, Position::After), 325);
    // The border between cell views 0 and 1 lies at offset 100 + top padding 5 = 105. Position 106
    // is still inside the spacing, since cell 1 starts at 115, but spacing belongs to the cell
    // view after it.
    EXPECT_EQ(scroller->GetCellViewIndexAtPosition(104), 0);
    EXPECT_EQ(scroller->GetCellViewIndexAtPosition(106), 1);
}

// Past the end with fewer than two offsets, and a negative index with After, give 0.
TEST_F(ScrollerFixture, PositionsOfIndicesOutsideTheCellViews) {
    Make(150);
    Feed({100});
    // One cell has one offset, so there is no second-last offset to fall back on and the result is
    // 0.
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(1, Position::Before), 0);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(5, Position::After), 0);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(-1, Position::After), 0);
    Feed({100, 100, 100});
    // With three cells an index past the end falls back to the second-last offset, 200, which is
    // the start of the last cell.
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(7, Position::Before), 200);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForCellViewIndex(-3, Position::After), 0);
}

// Content not longer than the view: nothing divides by the zero or negative scroll size.
TEST_F(ScrollerFixture, ContentShorterThanTheViewStaysAtZero) {
    Make(500);
    Feed({100, 100});
    // 200 of content in a view of 500 gives a scroll size of -300.
    EXPECT_LT(scroller->ScrollSize(), 0);
    // A factor multiplied by the scroll size would give 0.5 * -300 = -150 here. The position has
    // to stay at 0 instead, and likewise for the factor 1 below.
    scroller->ReloadData(0.5f);
    EXPECT_EQ(scroller->ScrollPosition(), 0);
    EXPECT_EQ(scroller->NormalizedScrollPosition(), 0);
    scroller->SetScrollPosition(80);
    EXPECT_EQ(scroller->ScrollPosition(), 0);
    scroller->RefreshAndReloadActiveCellViews(false, 1.0f);
    EXPECT_EQ(scroller->ScrollPosition(), 0);
    Step(2);
    EXPECT_EQ(scroller->ScrollPosition(), 0);
    // A division by the missing scroll length would show up here as infinity or NaN.
    EXPECT_TRUE(std::isfinite(scrollRect->verticalNormalizedPosition()));
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{0, 1}));
}

// Make without Feed leaves the scroller with no delegate. An explicit reload and two ordinary
// frames must both cope with that: the counts and data indices read 0 and no error is logged.
TEST_F(ScrollerFixture, NoDelegateMeansNoCells) {
    Make(150);
    scroller->ReloadData();
    EXPECT_EQ(scroller->NumberOfCells(), 0);
    EXPECT_EQ(scroller->StartDataIndex(), 0);
    EXPECT_EQ(scroller->EndDataIndex(), 0);
    EXPECT_EQ(scroller->ActiveCellViews().Count, 0);
    Step(2);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ScrollerFixture, WithoutAScrollRectTheScrollerLogsAndShowsNothing) {
    auto* go = engine::CreateUIObject("Bare", canvas->transform());
    scroller = go->AddComponent<SorvaneScroller>();
    // The one error comes from adding the component. The same count at the end of the test shows
    // that feeding, stepping and jumping add no further lines.
    EXPECT_EQ(ErrorLines().size(), 1u);
    Feed({100, 100});
    Step(2);
    EXPECT_EQ(scroller->ScrollPosition(), 0);
    EXPECT_EQ(scroller->ActiveCellViews().Count, 0);
    scroller->JumpToDataIndexForce(1);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(ScrollerFixture, SettingTheDelegateReloadsInTheNextFrame) {
    Make(150);
    auto d = std::make_shared<TestDelegate>();
    d->sizes = {100, 100};
    d->cellTemplate = cellTemplate;
    // The delegate is set directly here, without Feed, to show that the setter only asks for a
    // reload. No view exists until the next frame has run.
    scroller->SetDelegate(d);
    EXPECT_EQ(scroller->ActiveCellViews().Count, 0);
    Step();
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{0, 1}));
}

// Follows two view objects through a move over a boundary and back. The callbacks record the order
// of events together with the index and active flag a view has at that moment, which listeners can
// depend on.
TEST_F(ScrollerFixture, RecyclingOverOneBoundaryReusesTheViewByIdentifier) {
    Make(150, [](SorvaneScroller& s) { s.spacing = 10; });
    Feed({100, 100, 100, 100});
    std::vector<std::string> events;
    scroller->cellViewWillRecycle = [&](SorvaneScrollerCellView* v) {
        events.push_back("recycle " + std::to_string(v->cellIndex) + (v->active ? " active" : ""));
    };
    scroller->cellViewVisibilityChanged = [&](SorvaneScrollerCellView* v) {
        events.push_back("visible " + std::to_string(v->cellIndex) + (v->active ? " active" : ""));
    };
    ASSERT_EQ(ActiveIndices(), (std::vector<int>{0, 1}));
    SorvaneScrollerCellView* first = scroller->ActiveCellViews()[0];
    // Counts the requests to the delegate, not the objects made. A reused view is still requested
    // through the delegate, so the two moves below add 2.
    int made = data->viewCalls;

    // Over the boundary: view 0 leaves, view 2 enters, and it is the parked view 0.
    scroller->SetScrollPosition(105);
    Step();
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{1, 2}));
    EXPECT_EQ(events, (std::vector<std::string>{"recycle 0 active", "visible 0", "visible 2 active"}));
    EXPECT_EQ(scroller->ActiveCellViews()[1], first);
    EXPECT_EQ(first->transform()->parent(), scroller->Container());
    EXPECT_EQ(scroller->RecycledCellViews().Count, 0);

    // And back: view 2 is parked, view 0 comes back from the recycled list.
    events.clear();
    scroller->SetScrollPosition(0);
    Step();
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{0, 1}));
    EXPECT_EQ(events, (std::vector<std::string>{"recycle 2 active", "visible 0", "visible 0 active"}));
    EXPECT_EQ(data->viewCalls, made + 2);
    // Index 0 belongs to the first padder. The returning view must be placed directly behind it
    // and not appended, since the order of the children decides the layout.
    EXPECT_EQ(scroller->ActiveCellViews()[0]->transform()->GetSiblingIndex(), 1);
    // Two views were made in all: only identifiers reuse.
    EXPECT_EQ(scroller->Container()->childCount() + scroller->RecycledCellViewContainer()->childCount(), 4);
}

TEST_F(ScrollerFixture, AViewOfAnotherIdentifierIsNotReused) {
    Make(150);
    Feed({100, 100, 100});
    data->sizes.clear();
    scroller->ReloadData(); // no cells now: both views are parked
    ASSERT_EQ(scroller->RecycledCellViews().Count, 2);
    // The parked views carry the identifier "cell", so a template named "other" gets a new view
    // and both stay parked. The request for "cell" after it takes one of them out, leaving 1.
    SorvaneScrollerCellView* other = scroller->GetCellView(MakeTemplate("other"));
    EXPECT_EQ(other->cellIdentifier, "other");
    EXPECT_EQ(scroller->RecycledCellViews().Count, 2);
    SorvaneScrollerCellView* same = scroller->GetCellView(cellTemplate);
    EXPECT_EQ(same->cellIdentifier, "cell");
    EXPECT_EQ(scroller->RecycledCellViews().Count, 1);
}

TEST_F(ScrollerFixture, RefreshAndClearOperations) {
    Make(150);
    Feed({100, 100, 100});
    // The static_cast relies on the fixture's template producing TestCell views.
    auto* a = static_cast<TestCell*>(scroller->ActiveCellViews()[0]);
    auto* b = static_cast<TestCell*>(scroller->ActiveCellViews()[1]);
    scroller->RefreshActiveCellViews();
    EXPECT_EQ(a->refreshes + b->refreshes, 2);
    // Takes a cell view index and refreshes that view alone: b goes from 1 to 2 and a stays at 1.
    // An index outside the active views is ignored, so the sum remains 3.
    scroller->RefreshActiveCellViewAtIndex(1);
    EXPECT_EQ(b->refreshes, 2);
    scroller->RefreshActiveCellViewAtIndex(2); // not active
    EXPECT_EQ(a->refreshes + b->refreshes, 3);

    // The object is fetched before the clear, and its destroyed flag is read before any Step,
    // because later frames free destroyed objects.
    engine::GameObject* aObject = a->gameObject();
    scroller->ClearActive();
    EXPECT_TRUE(aObject->IsDestroyed());
    EXPECT_EQ(scroller->ActiveCellViews().Count, 0);
    EXPECT_EQ(scroller->EndCellViewIndex(), 1); // the range is kept

    // Fills the active list again, so that the reload with no cells has two views to park.
    scroller->ReloadData();
    data->sizes.clear();
    scroller->ReloadData();
    ASSERT_EQ(scroller->RecycledCellViews().Count, 2);
    engine::GameObject* parked = scroller->RecycledCellViews()[0]->gameObject();
    scroller->ClearRecycled();
    EXPECT_EQ(scroller->RecycledCellViews().Count, 0);
    EXPECT_TRUE(parked->IsDestroyed());
}

// A view destroyed by a script's own code leaves the lists; the range is filled again.
TEST_F(ScrollerFixture, AViewDestroyedElsewhereIsForgotten) {
    Make(150);
    Feed({100, 100, 100, 100});
    SorvaneScrollerCellView* doomed = scroller->ActiveCellViews()[1];
    // The view has to leave the active list during this call, as the next check runs without a
    // Step.
    engine::Object::DestroyImmediate(doomed->gameObject());
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{0}));
    data->sizes.clear();
    scroller->ReloadData(); // parks the remaining view
    ASSERT_EQ(scroller->RecycledCellViews().Count, 1);
    engine::Object::DestroyImmediate(scroller->RecycledCellViews()[0]->gameObject());
    EXPECT_EQ(scroller->RecycledCellViews().Count, 0);
    // After this the old objects are gone from memory, so an entry left in either list would be a
    // dangling pointer in the reload below.
    Step(2); // frees the destroyed objects
    data->sizes = {100, 100, 100, 100};
    scroller->ReloadData();
    // Without spacing the offsets are 100, 200, 300 and 400. The view from 120 to 270 therefore
    // needs cell views 1 and 2, and both have to be made anew.
    scroller->SetScrollPosition(120);
    Step();
    EXPECT_EQ(ActiveIndices(), (std::vector<int>{1, 2}));
}

TEST_F(ScrollerFixture, ReloadFactorAndTheTwoRefreshForms) {
    Make(150, [](SorvaneScroller& s) { s.spacing = 10; });
    Feed({100, 100, 100});
    scroller->ReloadData(0.5f);
    // The factor is a share of the scroll size: 0.5 * 170 = 85. The scroll rect's vertical value
    // runs the other way, from 1 at the top to 0 at the end, so only the midpoint reads the same
    // on both.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 85);
    EXPECT_NEAR(scrollRect->verticalNormalizedPosition(), 0.5f, 1e-5f);
    scroller->SetScrollPosition(40);
    // With no factor given, or with -1, the position is kept. A factor of 0 or more moves it, as 1
    // does below: 1 * 170 = 170.
    scroller->RefreshAndReloadActiveCellViews(false);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 40);
    scroller->RefreshAndReloadActiveCellViews(true, -1);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 40);
    scroller->RefreshAndReloadActiveCellViews(true, 1);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 170);
    EXPECT_NEAR(scrollRect->verticalNormalizedPosition(), 0.0f, 1e-5f);
}

TEST_F(ScrollerFixture, LoopModeTriplesTheFilledSizes) {
    Make(200, [](SorvaneScroller& s) { s.loop = true; });
    Feed({50, 50});
    // One pass of the data is 100 long, too short for a view of 200. It is repeated to 6 sizes
    // (300) and that run is laid out three times, giving 18 sizes and a length of 900.
    EXPECT_EQ(scroller->CellViewSizes().Count, 18);
    EXPECT_EQ(scroller->LoopFirstCellIndex(), 6);
    EXPECT_EQ(scroller->LoopLastCellIndex(), 11);
    // The middle copy covers 300 to 600. Its first position is 300, and its last is 600 - 200 =
    // 400, where the view's end meets the copy's end. The jump triggers lie one view length
    // outside these: 300 - 200 = 100 and 400 + 200 = 600.
    EXPECT_FLOAT_EQ(scroller->LoopFirstScrollPosition(), 300);
    EXPECT_FLOAT_EQ(scroller->LoopLastScrollPosition(), 400);
    EXPECT_FLOAT_EQ(scroller->LoopFirstJumpTrigger(), 100);
    EXPECT_FLOAT_EQ(scroller->LoopLastJumpTrigger(), 600);
    // The reload writes factor 0; the loop step wraps that to the start of cell view 6.
    Step();
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 300);
    // The range is inclusive: view 5 ends exactly at the view's start, view 9 at its end.
    EXPECT_EQ(scroller->StartCellViewIndex(), 5);
    EXPECT_EQ(scroller->EndCellViewIndex(), 9);
    // Data indices are the cell view indices modulo the number of cells: 5 % 2 and 9 % 2 are both
    // 1.
    EXPECT_EQ(scroller->StartDataIndex(), 1);
    EXPECT_EQ(scroller->EndDataIndex(), 1);
}

TEST_F(ScrollerFixture, LoopWrapMovesByOneCopyAndKeepsTheVelocity) {
    Make(200, [](SorvaneScroller& s) { s.loop = true; });
    scrollRect->decelerationRate = 1; // a fling that keeps its speed
    scrollRect->movementType = engine::ScrollRect::MovementType::Unrestricted;
    Feed({50, 50});
    std::vector<float> reported;
    scroller->scrollerScrolled = [&](SorvaneScroller*, engine::Vector2, float p) { reported.push_back(p); };
    // Just short of the last jump trigger at 600, so the 20 units of the next frame carry it over.
    scroller->SetScrollPosition(590);
    Step();
    // Removes the report caused by placing the position, leaving only those of the fling.
    reported.clear();
    scroller->SetLinearVelocity(640); // 20 units a frame
    Step();
    ASSERT_FALSE(reported.empty());
    EXPECT_GT(reported.back(), 600);
    // The callback reports the position before the wrap, about 610. The scroller then steps back
    // by one copy, 6 * 50 = 300, which shows the same cells, and the velocity is left untouched.
    EXPECT_NEAR(scroller->ScrollPosition(), reported.back() - 300, 1e-3f);
    EXPECT_FLOAT_EQ(scroller->LinearVelocity(), 640);
}

// No cells (or zero sizes) in loop mode: there is no length to repeat.
TEST_F(ScrollerFixture, LoopModeWithoutLength) {
    Make(200, [](SorvaneScroller& s) { s.loop = true; });
    Feed({});
    EXPECT_EQ(scroller->CellViewSizes().Count, 0);
    Feed({0, 0});
    // Repeating cells of size 0 would never reach the view's length of 200, so the filling is left
    // out and the two sizes are only tripled.
    EXPECT_EQ(scroller->CellViewSizes().Count, 6);
    EXPECT_TRUE(ErrorLines().empty());
}

// In loop mode the number of repeats depends on the view's length, so a new length means asking
// the delegate for the sizes again. Without loop mode the sizes do not depend on the view and no
// request is made.
TEST_F(ScrollerFixture, AViewSizeChangeResizesOnlyInLoopMode) {
    Make(150);
    Feed({100, 100, 100});
    int calls = data->sizeCalls;
    rect->SetSizeDelta({100, 250});
    Step(2);
    EXPECT_EQ(data->sizeCalls, calls);

    scroller->SetLoop(true);
    EXPECT_TRUE(scroller->Loop());
    // Read again so that requests caused by switching loop mode on are not counted.
    calls = data->sizeCalls;
    rect->SetSizeDelta({100, 180});
    Step();
    // One request for each of the three cells. The second Step adds none, as the new length has
    // been taken over.
    EXPECT_EQ(data->sizeCalls, calls + 3);
    Step();
    EXPECT_EQ(data->sizeCalls, calls + 3);
}

TEST_F(ScrollerFixture, LoopSetterKeepsThePlaceInTheMiddleCopy) {
    Make(150);
    Feed({100, 100, 100});
    scroller->SetScrollPosition(40);
    scroller->ToggleLoop();
    EXPECT_TRUE(scroller->loop);
    // The place is kept relative to the start of the data: 40 units into the content becomes 40
    // units into the middle copy, and toggling back subtracts the same amount.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 40 + scroller->LoopFirstScrollPosition());
    scroller->ToggleLoop();
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 40);
}

TEST_F(ScrollerFixture, ScrollingChangedFollowsTheAxisSpeed) {
    Make(150);
    Feed({100, 100, 100, 100});
    std::vector<bool> changes;
    // The callback reports changes of state and not each frame, so one start and one stop give
    // exactly two entries.
    scroller->scrollerScrollingChanged = [&](SorvaneScroller*, bool s) { changes.push_back(s); };
    scroller->SetLinearVelocity(100);
    Step();
    EXPECT_TRUE(scroller->IsScrolling());
    scroller->SetLinearVelocity(0);
    Step();
    EXPECT_FALSE(scroller->IsScrolling());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace kalvora::test
