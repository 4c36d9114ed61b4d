// Jumps, the tween task and its curves, snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "ScrollerFixture.h"
#include "engine/runtime/Time.h"

namespace kalvora::test {
namespace {

// Builds a plain list for the jump tests and records the flags the scroller reports through
// scrollerTweeningChanged. SnapTest derives from it for the same record, so a change to tweening
// affects both sets of tests.
class JumpTest : public ScrollerFixture {
  protected:
    // Ten cells of 100 in a view of 150.
    void MakeList(float spacing = 0, int cells = 10) {
        Make(150, [spacing](SorvaneScroller& s) { s.spacing = spacing; });
        Feed(std::vector<float>(static_cast<size_t>(cells), 100));
        Step(); // a frame has passed: the unscaled frame time is 1/32 s
        // Attached after the first frame, so tweening holds just what the test itself sets off and
        // the expected flag lists need no entries for the setup.
        scroller->scrollerTweeningChanged = [this](SorvaneScroller*, bool t) { tweening.push_back(t); };
    }
    std::vector<bool> tweening;
};

// The two cells take 200 in a view of 150, so both show at position 0 and the plain jump completes
// without moving. The forced form skips that check and goes to 100, the start of cell 1. In the
// last jump the offset -2 is a share of the view: 0 + 2 * 150 = 300, cut back to 100.
TEST_F(JumpTest, DataThatFitsTheViewTakesTheShortcutButNotTheForcedForm) {
    Make(150);
    Feed({100, 100}); // both visible at position 0
    Step();
    int completions = 0;
    scroller->JumpToDataIndex(1, 0, 0, false, Tween::immediate, 0, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scroller->ScrollPosition(), 0);
    scroller->JumpToDataIndexForce(1, 0, 0, false, Tween::immediate, 0, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 100);
    // Past the end: clamped to the start of the last cell view.
    scroller->JumpToDataIndexForce(0, -2.0f, 0, false);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 100);
}

// An empty list has no target, so both jump forms call their completion inside the call and start
// no tween, even with a linear curve over one second. Snap and SnapTest must also leave
// SnapJumping off, or the scroller would wait for a jump that cannot end.
TEST_F(JumpTest, NoCellsCompleteAtOnceWithoutMoving) {
    Make(150);
    Feed({});
    int completions = 0;
    scroller->JumpToDataIndex(3, 0, 0, true, Tween::linear, 1, [&] { ++completions; });
    scroller->JumpToDataIndexForce(3, 0, 0, true, Tween::linear, 1, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(scroller->IsTweening());
    scroller->Snap();
    scroller->SnapTest(1);
    EXPECT_FALSE(scroller->SnapJumping());
}

// With gaps of 10 a cell starts every 110, so cell 3 starts at 330. The default form takes one gap
// off and lands on 320; passing false for the spacing lands on 330. In the last case the cell part
// is 0.5 * (100 + 2 * 10) = 60 and the view part is 0.5 * 150 = 75, which gives 305 once the gap
// is taken off.
TEST_F(JumpTest, SpacingLandsOneGapBeforeTheCell) {
    MakeList(10);
    scroller->JumpToDataIndex(3);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 320);
    scroller->JumpToDataIndex(3, 0, 0, false);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 330);
    // Offsets: the cell's middle (its length plus two gaps inside the list) at the view's middle.
    scroller->JumpToDataIndex(3, 0.5f, 0.5f, true);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 330 + 60 - 75 - 10);
}

// Tween::immediate ignores its time of 0.5, and a linear tween of zero time has nothing to run.
// Both raise a lone false with no true before it, so a listener must not count on the flags
// arriving in pairs.
TEST_F(JumpTest, ImmediateAndZeroTimeFinishInTheCall) {
    MakeList();
    int completions = 0;
    for (auto [type, time] : {std::tuple{Tween::immediate, 0.5f}, std::tuple{Tween::linear, 0.0f}}) {
        tweening.clear();
        // The target alternates: the first round goes from 0 to 200, the second from 200 to 400.
        // Each round therefore has to move, and a jump that did nothing would fail.
        float target = scroller->ScrollPosition() == 200 ? 400.0f : 200.0f;
        scroller->JumpToDataIndex(static_cast<int32_t>(target / 100), 0, 0, false, type, time,
                                  [&] { ++completions; });
        EXPECT_FLOAT_EQ(scroller->ScrollPosition(), target);
        EXPECT_EQ(tweening, (std::vector<bool>{false}));
        EXPECT_FALSE(scroller->IsTweening());
    }
    EXPECT_EQ(completions, 2);
}

TEST_F(JumpTest, ALinearTweenFollowsUnscaledTimeAndEndsOnTheTarget) {
    MakeList();
    engine::Time::SetTimeScale(0.25f);
    float atCompletion = -1;
    bool tweeningAtCompletion = false;
    scroller->JumpToDataIndex(1, 0, 0, false, Tween::linear, 0.2f, [&] {
        atCompletion = scroller->ScrollPosition();
        tweeningAtCompletion = scroller->IsTweening();
    });
    EXPECT_TRUE(scroller->IsTweening());
    EXPECT_EQ(tweening, (std::vector<bool>{true}));
    // Starting a tween raises the flag and the notification at once, but the position first
    // changes in the next frame.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 0);
    for (int k = 1; k <= 6; ++k) {
        Step();
        EXPECT_NEAR(scroller->ScrollPosition(), 100 * (k / 32.0f) / 0.2f, 1e-3f) << k;
        // TweenTimeLeft counts up, not down. It holds the time already run and is one frame ahead
        // of the position: after the first step it is 2/32 while the position belongs to 1/32.
        EXPECT_NEAR(scroller->TweenTimeLeft(), (k + 1) / 32.0f, 1e-6f);
    }
    // The value -1 lies outside the path from 0 to 100, so it shows that the completion has not
    // run yet.
    EXPECT_EQ(atCompletion, -1);
    Step();
    EXPECT_EQ(atCompletion, 100);
    // The completion runs with the position already on the target but before the tweening flag is
    // cleared. A callback that asks IsTweening still gets true.
    EXPECT_TRUE(tweeningAtCompletion);
    EXPECT_FALSE(scroller->IsTweening());
    EXPECT_EQ(tweening, (std::vector<bool>{true, false}));
    // An ASSERT that failed higher up would leave the test before this line, which is why the
    // checks above are EXPECT.
    engine::Time::SetTimeScale(1);
}

// Each jump runs on its own time: the newer one neither speeds up nor restarts the older.
TEST_F(JumpTest, OverlappingJumpsFollowTheirOwnCurves) {
    MakeList();
    int firstDone = -1, secondDone = -1;
    // This jump is to cross 500 in 16 frames and is two frames along when the second one starts.
    scroller->JumpToDataIndexForce(5, 0, 0, false, Tween::linear, 0.5f,
                                   [&] { firstDone = engine::Time::frameCount(); });
    int start = engine::Time::frameCount();
    Step(2);
    scroller->JumpToDataIndexForce(1, 0, 0, false, Tween::linear, 0.25f,
                                   [&] { secondDone = engine::Time::frameCount(); });
    int secondStart = engine::Time::frameCount();
    // The value belongs to the newest jump. The first would stand at 3/32 after its two steps,
    // while the second has just begun and shows its one frame of lead.
    EXPECT_FLOAT_EQ(scroller->TweenTimeLeft(), 1 / 32.0f);
    Step(30);
    // 0.25 s and 0.5 s are 8 and 16 frames of 1/32 s, each counted from its own start.
    EXPECT_EQ(secondDone - secondStart, 8);
    EXPECT_EQ(firstDone - start, 16);
    // The second jump is done 10 frames after the first began, and the first goes on for 6 more,
    // so the older jump writes the last position and its target of 500 stands.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 500);
    // The flag is not merged across jumps: both raise their own true and their own false, and
    // IsTweening clears with the last one.
    EXPECT_EQ(tweening, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(scroller->IsTweening());
}

// One copy is 400 long and the list starts at 400, the beginning of a copy. Data 1 lies at 500
// there and at 900 in the next copy. From 400 the nearest is 500; from 780 it is 900, which is 120
// away against 280. The plain position query does not look at where the list stands and answers
// 500 both times.
TEST_F(JumpTest, LoopJumpsPickTheNearestCopy) {
    Make(150, [](SorvaneScroller& s) { s.loop = true; });
    Feed({100, 100, 100, 100}); // copies of four cell views, no fill-up
    Step();
    ASSERT_FLOAT_EQ(scroller->ScrollPosition(), 400);
    scroller->JumpToDataIndexForce(1, 0, 0, false);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 500);
    scroller->SetScrollPosition(780);
    Step();
    scroller->JumpToDataIndexForce(1, 0, 0, false);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 900);
    EXPECT_FLOAT_EQ(scroller->GetScrollPositionForDataIndex(1, Position::Before), 500);
}

// Expected results of one curve going from 0 to 100, at times 0, 0.5 and 1.
struct CurveCase {
    Tween type;
    float at0, atHalf, at1;
};

TEST(ScrollerCurves, EveryCurveAtItsStartMiddleAndEnd) {
    // The In and Out forms of a family mirror each other, so their middle values add up to 100
    // (12.5 and 87.5 for cubic), and the InOut forms pass through 50; a new row can be checked
    // that way. The expo curves miss their ends by 100 / 1024 = 0.09765625, and the InOut form by
    // half of that. Spring, back and elastic may leave the range 0 to 100.
    const CurveCase cases[] = {
        {Tween::linear, 0, 50, 100},
        {Tween::spring, 0, 105.10158f, 100},
        {Tween::easeInQuad, 0, 25, 100},
        {Tween::easeOutQuad, 0, 75, 100},
        {Tween::easeInOutQuad, 0, 50, 100},
        {Tween::easeInCubic, 0, 12.5f, 100},
        {Tween::easeOutCubic, 0, 87.5f, 100},
        {Tween::easeInOutCubic, 0, 50, 100},
        {Tween::easeInQuart, 0, 6.25f, 100},
        {Tween::easeOutQuart, 0, 93.75f, 100},
        {Tween::easeInOutQuart, 0, 50, 100},
        {Tween::easeInQuint, 0, 3.125f, 100},
        {Tween::easeOutQuint, 0, 96.875f, 100},
        {Tween::easeInOutQuint, 0, 50, 100},
        {Tween::easeInSine, 0, 29.289322f, 100},
        {Tween::easeOutSine, 0, 70.710678f, 100},
        {Tween::easeInOutSine, 0, 50, 100},
        {Tween::easeInExpo, 0.09765625f, 3.125f, 100},
        {Tween::easeOutExpo, 0, 96.875f, 99.902344f},
        {Tween::easeInOutExpo, 0.048828125f, 50, 99.951172f},
        {Tween::easeInCirc, 0, 13.397460f, 100},
        {Tween::easeOutCirc, 0, 86.602540f, 100},
        {Tween::easeInOutCirc, 0, 50, 100},
        {Tween::easeInBounce, 0, 23.4375f, 100},
        {Tween::easeOutBounce, 0, 76.5625f, 100},
        {Tween::easeInOutBounce, 0, 50, 100},
        {Tween::easeInBack, 0, -8.76975f, 100},
        {Tween::easeOutBack, 0, 108.76975f, 100},
        {Tween::easeInOutBack, 0, 50, 100},
        {Tween::easeInElastic, 0, -1.5625f, 100},
        {Tween::easeOutElastic, 0, 101.5625f, 100},
        {Tween::easeInOutElastic, 0, 50, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_NEAR(SorvaneScroller::Ease(c.type, 0, 100, 0), c.at0, 2e-4f);
        EXPECT_NEAR(SorvaneScroller::Ease(c.type, 0, 100, 0.5f), c.atHalf, 2e-4f);
        EXPECT_NEAR(SorvaneScroller::Ease(c.type, 0, 100, 1), c.at1, 2e-4f);
    }
    // Exact ends where the curve promises them, also away from 0..100.
    for (Tween t : {Tween::linear, Tween::spring, Tween::easeInElastic, Tween::easeOutElastic,
                    Tween::easeInOutElastic}) {
        // The comparison is exact on purpose: a tween that ends on a rounded value would leave the
        // list slightly off its cell.
        EXPECT_EQ(SorvaneScroller::Ease(t, 13, 371, 0), 13);
        EXPECT_EQ(SorvaneScroller::Ease(t, 13, 371, 1), 371);
    }
    // Only linear and spring clamp.
    EXPECT_EQ(SorvaneScroller::Ease(Tween::linear, 0, 100, 1.5f), 100);
    EXPECT_EQ(SorvaneScroller::Ease(Tween::spring, 0, 100, -1), 0);
    // Time 2 gives 100 * 2 * 2 = 400, far past the end. Code that steps such a curve has to stop
    // at time 1 itself.
    EXPECT_FLOAT_EQ(SorvaneScroller::Ease(Tween::easeInQuad, 0, 100, 2), 400);
}

// Adds a list that snaps and a record of the reported snaps. The three offsets of 0.5 make the
// scroller watch the view's middle and bring the chosen cell's middle there.
class SnapTest : public JumpTest {
  protected:
    void MakeSnapping(float tweenTime) {
        Make(150, [tweenTime](SorvaneScroller& s) {
            s.snapping = true;
            s.snapVelocityThreshold = 200;
            s.snapWatchOffset = 0.5f;
            s.snapJumpToOffset = 0.5f;
            s.snapCellCenterOffset = 0.5f;
            s.snapTweenType = Tween::linear;
            s.snapTweenTime = tweenTime;
        });
        // Unrestricted movement keeps the scroll rect from clamping or pulling back the content,
        // so the list's ends cannot disturb the fling or the snap.
        scrollRect->movementType = engine::ScrollRect::MovementType::Unrestricted;
        Feed(std::vector<float>(20, 100));
        Step();
        scroller->scrollerTweeningChanged = [this](SorvaneScroller*, bool t) { tweening.push_back(t); };
        scroller->scrollerSnapped = [this](SorvaneScroller*, int32_t cell, int32_t dataIndex,
                                           SorvaneScrollerCellView* view) {
            snaps.push_back({cell, dataIndex, view});
        };
    }
    // The view is a plain pointer that this record does not own, so it is good only as long as the
    // scroller keeps that cell view.
    struct Snapped {
        int32_t cell, dataIndex;
        SorvaneScrollerCellView* view;
    };
    std::vector<Snapped> snaps;
};

// The fling starts at 1500, well over the threshold of 200, and inertia slows it until the snap
// takes over. The snap switches inertia off while it runs and must switch it on again at its end.
// A second entry in snaps would mean that the end of a snap started another one.
TEST_F(SnapTest, AFlingSlowingDownSnapsOnce) {
    MakeSnapping(0.1f);
    scroller->SetLinearVelocity(1500);
    Step(120);
    ASSERT_EQ(snaps.size(), 1u);
    ASSERT_NE(snaps[0].view, nullptr);
    EXPECT_EQ(snaps[0].view->dataIndex, snaps[0].dataIndex);
    EXPECT_TRUE(snaps[0].view->active);
    EXPECT_EQ(tweening, (std::vector<bool>{true, false}));
    EXPECT_TRUE(scrollRect->inertia);
    EXPECT_FALSE(scroller->SnapJumping());
    // The snapped cell's middle sits at the view's middle.
    float cellMiddle = scroller->GetScrollPositionForCellViewIndex(snaps[0].cell, Position::Before) + 50;
    // Half a cell is 50 and half the view is 75. If cell 7 were chosen, its middle would be at 750
    // and the position at 675.
    EXPECT_NEAR(scroller->ScrollPosition() + 75, cellMiddle, 1e-3f);
}

// Two steps cover 1/16 s of a one second snap, so the deactivation hits it midway. It must clear
// both flags, restore inertia and raise the closing false, but not report a snap, since the cell
// was not reached. The later fling has to add exactly one entry, which also shows that the
// broken-off snap does not come back.
TEST_F(SnapTest, DeactivationEndsASnapAndUndoesItsBookkeeping) {
    MakeSnapping(1.0f);
    scroller->SnapTest(7);
    ASSERT_TRUE(scroller->SnapJumping());
    EXPECT_FALSE(scrollRect->inertia);
    Step(2);
    root->SetActive(false);
    EXPECT_FALSE(scroller->IsTweening());
    EXPECT_FALSE(scroller->SnapJumping());
    EXPECT_TRUE(scrollRect->inertia);
    EXPECT_EQ(tweening, (std::vector<bool>{true, false}));
    EXPECT_TRUE(snaps.empty());
    // Snapping works again afterwards.
    root->SetActive(true);
    scroller->SetLinearVelocity(1500);
    Step(120);
    EXPECT_EQ(snaps.size(), 1u);
}

// Unlike deactivating the object, disabling only the component leaves the tween running. The snap
// needs 8 frames for its 0.25 s, and the 13 steps here see it end, report cell data 7 and restore
// inertia.
TEST_F(SnapTest, DisablingTheComponentAloneLetsTheSnapFinish) {
    MakeSnapping(0.25f);
    scroller->SnapTest(7);
    Step();
    scroller->SetEnabled(false);
    Step(12);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].dataIndex, 7);
    EXPECT_EQ(tweening, (std::vector<bool>{true, false}));
    EXPECT_TRUE(scrollRect->inertia);
}

TEST_F(SnapTest, DestroyingTheScrollerDuringASnapRaisesNothing) {
    MakeSnapping(1.0f);
    scroller->SnapTest(7);
    Step();
    // Starting the snap has already recorded a true; clearing it leaves room only for what
    // destruction raises.
    tweening.clear();
    engine::Object::DestroyImmediate(root);
    // Gives a leftover tween two frames in which to show itself. From here on the test reads just
    // its own vectors and the log, because scroller, scrollRect and root stand for destroyed
    // objects.
    Step(2);
    EXPECT_TRUE(tweening.empty());
    EXPECT_TRUE(snaps.empty());
    EXPECT_TRUE(ErrorLines().empty());
}

} // namespace
} // namespace kalvora::test
