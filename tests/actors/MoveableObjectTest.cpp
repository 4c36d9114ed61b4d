/*
 * Exercises an actor's movement: finding the ground, walking, turning, wading, flying, and the
 * change to leap physics and back. A test usually places boxes, gives the mover an order, advances
 * frames with Step or physics with Fixed, then reads the position and the codes collected in moves
 * and rotates. In moves, 1 reports arrival, 2 a step that was too high and 0 a walk that was
 * stopped. Whole vectors are compared, so a missing, repeated or reordered callback fails a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ActorFixture.h"
#include "engine/math/Quaternion.h"

namespace {

using namespace kalvora::test;
using engine::Quaternion;
using engine::Vector3;

// The height reported where a layer has no surface under the point. Being minus infinity, it is
// lower than every real height.
constexpr float kNoGround = -std::numeric_limits<float>::infinity();

class MoveableObjectTest : public ActorFixture {};

// The water cases turn on depth: the surface at 1.5 lies over a floor at 0, so a waterHeight of 1
// makes it deep and the actor stands at 1.5, while 2 makes it shallow and the floor counts.
TEST_F(MoveableObjectTest, GroundRulesOnALayeredFixture) {
    // x 60..70: a roof at 5 (big building) over the floor; x 70..80 a water surface at 1.5;
    // x 80..90: twelve stacked walkable plates with tops at 1 .. 12; the cell (65, 5) is a
    // tunnel; beyond x = 100 there is nothing.
    ActorFixture::Box("far floor", {80, -1, 0}, {60, 2, 100}, GameLayers::Walkable());
    Box("roof", {65, 4.5f, 0}, {10, 1, 100}, GameLayers::BigBuilding());
    Box("water", {75, 1, 0}, {10, 1, 100}, engine::LayerMask::NameToLayer("Water"));
    // A centre of i - 0.05 and a thickness of 0.1 put the top of plate i at height i, so the
    // highest plate answers 12 although the query starts at y 3.
    for (int i = 1; i <= 12; ++i)
        Box("plate", {85, float(i) - 0.05f, 0}, {10, 0.1f, 100}, GameLayers::Walkable());
    std::vector<std::string> rows(10, std::string(100, '.'));
    // Rows run along z and columns along x, so this cell covers the point (65.5, 5.5) used by the
    // tunnel case.
    rows[5][65] = 't';
    Grid(rows);
    // In the tunnel case the actor still stands at y 0, because FixToGround only returns a
    // position. Floor 0 is at distance 0 and roof 5 at distance 5, so 0 wins; measured from the
    // query's y of 3, the roof would be nearer.
    struct Case {
        const char* name;
        Vector3 at;
        bool qingGong, building, water;
        float waterHeight;
        float expected; // NaN: the position comes back unchanged
    } cases[] = {
        {"floor", {5, 3, 5}, false, false, false, 0, 0},
        {"roof ignored", {65, 3, 2}, false, false, false, 0, 0},
        {"roof with checkBuilding", {65, 3, 2}, false, true, false, 0, 5},
        {"roof with leap rule", {65, 3, 2}, true, false, false, 0, 5},
        {"tunnel: the nearer to the actor's y", {65.5f, 3, 5.5f}, true, false, false, 0, 0},
        {"deep water", {75, 3, 0}, false, false, true, 1, 1.5f},
        {"shallow water", {75, 3, 0}, false, false, true, 2, 0},
        {"more than 8 crossed", {85, 3, 0}, false, false, false, 0, 12},
        {"no ground", {120, 3, 0}, false, false, false, 0, std::nanf("")},
    };
    for (const auto& c : cases) {
        // The same mover serves all cases, so each one sets every switch again; otherwise a value
        // would leak into the next case.
        mover->enableQingGong = c.qingGong;
        mover->checkBuilding = c.building;
        mover->checkWater = c.water;
        mover->waterHeight = c.waterHeight;
        const Vector3 got = mover->FixToGround(c.at);
        EXPECT_EQ(got.x, c.at.x) << c.name;
        EXPECT_EQ(got.z, c.at.z) << c.name;
        // NaN compares unequal even to itself, so it has to be detected with isnan and replaced by
        // the input height before the comparison.
        EXPECT_EQ(got.y, std::isnan(c.expected) ? c.at.y : c.expected) << c.name;
    }
    EXPECT_EQ(mover->Height(GameLayers::Walkable(), {120, 0, 0}), kNoGround);
    // The roof covers x 60..70 only. A result of 5 for the zero vector therefore shows that the
    // actor's place was measured and not the world origin, where there is no roof.
    mover->transform()->SetPosition({65, 0, 2});
    EXPECT_EQ(mover->Height(GameLayers::BigBuilding(), Vector3()), 5)
        << "the zero vector measures at the actor";
}

// At speed 5 a frame covers about 0.083 units, so 10 units take roughly 120 frames. Rounding can
// shift the last frame, which is why the count comes from repeating the same float arithmetic.
TEST_F(MoveableObjectTest, WalkingArrivesInTheFrameTheArithmeticGives) {
    const float dt = 1.0f / 60.0f;
    // The walk by hand, in single precision.
    int expected = 0;
    // The counter goes up before the arrival check, so the arriving frame is included, as it is in
    // the loop that steps the mover.
    for (Vector3 p; expected < 1000;) {
        ++expected;
        Vector3 d = Vector3(10, 0, 0) - p;
        const Vector3 step = d.normalized() * (dt * 5);
        // A distance the direction cannot be taken of (1e-5 or less) counts as arrived.
        if (step.sqrMagnitude() >= d.sqrMagnitude() || d.magnitude() <= 1e-5f) break;
        p = p + step;
    }
    mover->MoveTo({10, 0, 0}, 5);
    engine::Time::SetTimeScale(0); // walking runs on unscaled time
    int frames = 0;
    // The limit of 1000 keeps a walk that never arrives from hanging the test.
    while (moves.empty() && frames < 1000) {
        ++frames;
        Step(1, dt);
    }
    EXPECT_EQ(frames, expected);
    EXPECT_NEAR(frames * dt, 2, 0.05) << "about two seconds";
    EXPECT_EQ(Position(), Vector3(10, 0, 0));
    // Further frames after arrival must not call back again.
    Step(10, dt);
    EXPECT_EQ(moves, (std::vector<int>{1}));
}

// Three orders on one mover: an idle stop, a walk into a wall whose top is 3 above the actor, and
// a walk past the edge of the floor, where the ground lies 3 lower.
TEST_F(MoveableObjectTest, CallbackCodesAndTheirOrderInOneFrame) {
    mover->enableQingGong = true;
    Box("ledge", {60, -4, 0}, {10, 2, 10}, GameLayers::Walkable());   // top at -3, x 55..65
    Box("wall", {-20, 1.5f, 0}, {10, 3, 10}, GameLayers::Walkable()); // top at 3, x -25..-15
    mover->StopMove();
    EXPECT_EQ(moves, (std::vector<int>{0})) << "StopMove calls back also when idle";
    moves.clear();
    // A step too high: callback 2, the actor stays.
    mover->transform()->SetPosition({-14.9f, 0, 0});
    mover->MoveTo({-20, 0, 0}, 64);
    Step();
    EXPECT_EQ(moves, (std::vector<int>{2}));
    EXPECT_EQ(Position(), Vector3(-14.9f, 0, 0));
    moves.clear();
    // Arrival at a target over the drop, then the drop, in one frame; the turn read before
    // the walk still advances in that frame.
    mover->transform()->SetPosition({53.9f, 0, 0});
    // At speed 64 the 1.3 units to the target fit in a single step, so arrival and drop fall in
    // the same frame.
    mover->MoveTo({55.2f, 0, 0}, 64);
    mover->RotateTo({55, 0, 10}, 1);
    const Quaternion before = mover->transform()->rotation();
    Step();
    // Arrival reports 1 first. Leaving the ground then stops all movement, which adds a 0 even
    // though the walk is already over, and ends the running turn with 0 as well.
    EXPECT_EQ(moves, (std::vector<int>{1, 0}));
    EXPECT_EQ(rotates, (std::vector<int>{0}));
    EXPECT_FALSE(mover->IsOnGround());
    EXPECT_TRUE(mover->QingGong()->enabled());
    EXPECT_GT(Quaternion::Angle(before, mover->transform()->rotation()), 0);
    EXPECT_EQ(Position().y, 0) << "the fall starts from the old height";
}

TEST_F(MoveableObjectTest, RotateToStraightAboveDoesNothing) {
    // Neither target has a horizontal direction from the actor, so no turn begins and no callback
    // follows.
    mover->RotateTo({0, 5, 0}, 1);
    mover->RotateTo(Position(), 1);
    Step(4);
    EXPECT_FALSE(mover->rotating);
    EXPECT_TRUE(rotates.empty());
    mover->RotateTo({10, 0, 0}, 60);
    // The turn completes with the time scale at 0, so turning, like walking, runs on unscaled
    // time. Facing +x is a yaw of 90.
    engine::Time::SetTimeScale(0);
    Step(4);
    EXPECT_EQ(rotates, (std::vector<int>{1}));
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 90, 1e-3);
}

// The water spans x 5..15 and its surface is deeper than waterHeight, so the actor ends on the
// surface at 1.5. Registering the callback reports the current state at once, and entering the
// water adds the second call.
TEST_F(MoveableObjectTest, WaterCallbacksAndTheLeapWalk) {
    Box("water", {10, 1, 0}, {10, 1, 10}, engine::LayerMask::NameToLayer("Water")); // surface 1.5
    std::vector<bool> calls;
    mover->checkWater = true;
    mover->waterHeight = 1;
    mover->SetEnterWaterCallBack([&](bool in) { calls.push_back(in); });
    EXPECT_EQ(calls, (std::vector<bool>{false})) << "called at once";
    mover->MoveTo({10, 0, 0}, 64);
    Step(12);
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(Position().y, 1.5f);
    EXPECT_TRUE(mover->IsInWater());
    // With leap physics the walk uses the nearest-height rule, which leaves the water state.
    mover->enableQingGong = true;
    mover->MoveTo({0, 0, 0}, 64);
    Step(12);
    EXPECT_TRUE(mover->IsInWater());
    EXPECT_EQ(calls.size(), 2u);
}

// Flying holds the actor 2 above the walkable ground: y 2 over the floor, and 5 + 2 = 7 over the
// hill.
TEST_F(MoveableObjectTest, FlyingKeepsItsHeightOverRisingGround) {
    Box("hill", {20, 2.5f, 0}, {10, 5, 10}, GameLayers::Walkable()); // top at 5, x 15..25
    mover->SetIsFly(true);
    EXPECT_EQ(mover->SetFlyHeight(), 2);
    Step();
    EXPECT_EQ(Position().y, 2);
    mover->SetPosition({20, 0, 0});
    Step();
    EXPECT_EQ(Position().y, 7) << "at least min_fly_height over the hill";
    mover->SetIsFly(false);
    EXPECT_EQ(Position().y, 5) << "back on the ground at once";
    mover->SetPosition({120, 0, 0});
    mover->SetIsFly(true);
    // Called without an argument, SetFlyHeight reads the height instead of setting it.
    EXPECT_EQ(mover->SetFlyHeight(), kNoGround);
    Step(3);
    EXPECT_EQ(mover->fly_offset, Vector3()) << "no walkable ground: height keeping stays off";
}

TEST_F(MoveableObjectTest, HandOverToTheLeapAndBack) {
    mover->enableQingGong = true;
    auto asset = Leap(5, 0.25f, 0, 0);
    mover->MoveTo({10, 0, 0}, 1);
    mover->Jump(asset.get());
    Fixed();
    EXPECT_FALSE(mover->IsOnGround());
    // A jump ends the walk with code 0. The turn callback gets a 0 too, although no turn was
    // ordered.
    EXPECT_EQ(moves, (std::vector<int>{0}));
    EXPECT_EQ(rotates, (std::vector<int>{0}));
    const Vector3 up = Position();
    mover->SetPosition({3, 0, 3});
    EXPECT_EQ(Position(), up) << "SetPosition is ignored while leaping";
    mover->SetFlyOffset({0, 1, 0});
    EXPECT_NE(Position(), up) << "SetFlyOffset is not";
    mover->SetFlyOffset({});
    UntilLanded();
    EXPECT_TRUE(mover->IsOnGround());
    EXPECT_FALSE(mover->QingGong()->enabled());
    EXPECT_EQ(states.back().state, QingGongState::OnGround);
    // A guided leap steers towards moveTarget each physics step.
    mover->SimpleJump(asset.get(), {0, 0, 10}, false);
    Fixed(2);
    // From the landing spot the target (0, 0, 10) lies straight along +z, which gives exactly this
    // unit direction.
    EXPECT_EQ(mover->QingGong()->inputDir, Vector3(0, 0, 1));
    UntilLanded();
}

TEST_F(MoveableObjectTest, MissingAssetsAndLeapsWithoutLeapPhysics) {
    mover->Jump(nullptr);
    EXPECT_EQ(mover->qingGongIfAny(), nullptr) << "ignored silently without enableQingGong";
    EXPECT_EQ(mover->GravityIncrement(), 1) << "GravityIncrement adds the leap component anyway";
    mover->SetGravityIncrement(3);
    ASSERT_NE(mover->qingGongIfAny(), nullptr);
    EXPECT_FALSE(mover->qingGongIfAny()->enabled());
    EXPECT_EQ(mover->GravityIncrement(), 3);
    mover->enableQingGong = true;
    // Emptying the log first makes the count of 3 cover just the calls below, one line for each
    // missing asset.
    ClearLog();
    mover->Jump(nullptr);
    mover->SimpleJump(nullptr, {1, 0, 0}, true);
    mover->JumpFormAir(5, {1, 0, 0}, nullptr, 0);
    EXPECT_EQ(LogLines().size(), 3u);
    EXPECT_TRUE(LogContains("MoveableObject.JumpFormAir: no leap data"));
    Fixed(3);
    EXPECT_TRUE(mover->IsOnGround());
    EXPECT_FALSE(mover->QingGong()->enabled());
    EXPECT_EQ(Position(), Vector3());
}

TEST_F(MoveableObjectTest, ACallbackMayDestroyOrDisableTheActor) {
    mover->enableQingGong = true;
    Box("ledge", {60, -4, 0}, {10, 2, 10}, GameLayers::Walkable());
    // The disabling pass has to come first, because the destroying pass leaves no actor to go on
    // with.
    for (bool destroy : {false, true}) {
        mover->transform()->SetPosition({54.9f, 0, 0});
        moves.clear();
        // destroy is captured by value, so the callback keeps its own copy of the loop variable.
        mover->SetMoveCallback([&, destroy](int code) {
            moves.push_back(code);
            if (destroy)
                engine::Object::Destroy(mover->gameObject());
            else
                mover->SetEnabled(false);
        });
        mover->MoveTo({55.2f, 0, 0}, 64);
        // These references turn false when their object is destroyed, so they can be tested where
        // a raw pointer would dangle.
        engine::Ref<ActorQingGong> leap(mover->QingGong());
        engine::Ref<MoveableObject> self(mover);
        Step();
        EXPECT_EQ(moves, (std::vector<int>{1})) << destroy << ": no drop after the arrival";
        if (destroy) {
            EXPECT_FALSE(self) << "destroyed at the end of the frame";
        } else {
            EXPECT_FALSE(leap->enabled());
            EXPECT_TRUE(mover->IsOnGround());
            mover->SetEnabled(true);
        }
    }
}

} // namespace
