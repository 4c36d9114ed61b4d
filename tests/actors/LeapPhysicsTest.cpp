// Leap traces at binary-exact steps: fixed dt 1/64 s, one fixed step per frame. Contact model
// (docs/physics.md): the actor's capsule collides as its end spheres; a sphere in the floor is
// pushed out along the contact normal and loses its speed into the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ActorFixture.h"

namespace {

using namespace kalvora::test;
using engine::Vector3;
using S = QingGongState;

// Steps an actor through leaps one fixed step at a time and checks the reported states, the body's
// velocity and the final position. Most tests build a leap asset, start it through mover and step
// until landing; others enable the leap component directly and set its fields to reach a single
// rule. Each report pairs a step number with a state, and ModelTrace computes the same list by
// plain arithmetic for the vertical leap. The logic map is set through static calls, separately
// from any one actor.
class LeapPhysicsTest : public ActorFixture {
  protected:
    void SetUp() override {
        ActorFixture::SetUp();
        mover->enableQingGong = true;
    }
    ActorQingGong* Q() { return mover->QingGong(); }
};

// The same arithmetic by hand: where the rise, the fall, the probe and the contact put the
// reports of a vertical leap of speed `up` for `upSteps` steps on the floor at y = 0.
std::vector<ActorFixture::Report> ModelTrace(float up, int upSteps) {
    // The order inside a step matters: landing is judged on the speed the previous step left, then
    // come the floor probe, the state change, gravity and movement, and last the contact.
    std::vector<ActorFixture::Report> out;
    float y = 0, vy = 0, last = 0;
    S state = S::None;
    bool ready = false;
    for (int k = 1; k < 1000; ++k) {
        const bool curve = k <= upSteps;
        if (state == S::Down) {
            // While falling, vy drops every step, so a rise means the floor took the speed away.
            // Contact in step k sets vy to 0, and step k + 1 reports OnGround.
            if (vy > last) {
                if (!ready) out.push_back({k, S::ReadyToGround});
                out.push_back({k, S::OnGround});
                return out;
            }
            last = vy;
        }
        // True once y is 2.9 or less, but not during the rise or while the curve drives the speed.
        if (state != S::Up && !ready && !curve && y + 0.1f - 3.0f <= 0) {
            ready = true;
            out.push_back({k, S::ReadyToGround});
        }
        const float g = curve ? 0.0f : -9.81f;
        if (curve) vy = up;
        // A speed of exactly 0 keeps the current state, so resting on the floor reports neither Up
        // nor Down.
        const S next = vy > 0 ? S::Up : vy < 0 ? S::Down : state;
        if (next != state) out.push_back({k, state = next});
        vy = vy + g * kFixed;
        // Uses the speed already changed by gravity in this step; the old speed would shift y and
        // with it the step numbers of later reports.
        y = y + vy * kFixed;
        if (y < 0) y = 0, vy = 0;
    }
    return out;
}

TEST_F(LeapPhysicsTest, RiseGlideAndFallOnAFlatFloor) {
    auto asset = Leap(5, 0.5f);
    mover->Jump(asset.get());
    // Slot k holds the answer after step k, and slot 0 stays unused.
    std::vector<bool> curveAt(34);
    for (int k = 1; k <= 33; ++k) {
        Fixed();
        curveAt[k] = Q()->verticalCurveActive();
    }
    EXPECT_TRUE(curveAt[31]);
    EXPECT_FALSE(curveAt[32]) << "released at step 32 (t = 0.5)";
    ASSERT_NE(Q()->bodyIfAny(), nullptr);
    // The curve ends after 32 steps, so 33 steps hold exactly one step of gravity: 5 - 9.81 / 64,
    // about 4.847.
    EXPECT_EQ(Q()->bodyIfAny()->velocity().y, 5 - 9.81f * kFixed) << "gravity from step 33";
    UntilLanded();
    const auto expected = ModelTrace(5, 32);
    EXPECT_EQ(states, expected);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0], (Report{1, S::Up}));
    // Each step takes off about 0.1533. Step 66 sees the speed after 33 steps of gravity, 5 -
    // 5.058, the first value below zero.
    EXPECT_EQ(states[1], (Report{66, S::Down}));
    EXPECT_TRUE(mover->IsOnGround());
    EXPECT_FALSE(Q()->enabled()) << "OnGround hands control back";
    EXPECT_NEAR(Position().y, 0, 1e-4);
}

TEST_F(LeapPhysicsTest, ProgressStartsTheCurvesThatFarIn) {
    auto asset = Leap(0, 0);
    asset->verticalCurve = engine::AnimationCurve({{0, 0, 2, 2}, {2, 4, 2, 2}});
    asset->enableVerticalCurve = true;
    ASSERT_EQ(asset->Time(), 2);
    mover->JumpFormAir(10, {0, 0, 5}, asset.get(), 0.5f);
    EXPECT_FALSE(mover->IsOnGround());
    EXPECT_EQ(Position().y, 10);
    Fixed();
    EXPECT_EQ(Q()->bodyIfAny()->velocity().y, asset->verticalCurve.Evaluate(1 + kFixed));
}

TEST_F(LeapPhysicsTest, ForceLandingDropsAtOnceAndOnlyOnce) {
    auto asset = Leap(5, 0.5f, 3, 1);
    Q()->gravityIncrement = 2;
    mover->Jump(asset.get());
    // Ten steps are about 0.16 s, so both the vertical and the horizontal curve are still running
    // when the landing is forced.
    Fixed(10);
    mover->ForceLanding();
    auto* body = Q()->bodyIfAny();
    EXPECT_EQ(body->velocity(), Vector3(0, -10, 0));
    // A speed other than -10 makes a repeated reset visible, since a second drop would put -10
    // back.
    body->SetVelocity({0, -12, 0});
    mover->ForceLanding();
    EXPECT_EQ(body->velocity(), Vector3(0, -12, 0)) << "a second call changes nothing";
    Q()->AdjustMoveMent(1, 0);
    EXPECT_EQ(Q()->inputDir, Vector3()) << "steering is ignored";
    Fixed();
    EXPECT_EQ(body->velocity(), Vector3(0, -12 - 2 * 9.81f * kFixed, 0)) << "gravity times the increment";
    UntilLanded();
    EXPECT_EQ(states.back().state, S::OnGround);
}

TEST_F(LeapPhysicsTest, StuckRuleLandsAfterOneSecondOfSlowSteps) {
    Q()->SetEnabled(true); // a fall from where it stands: no curves, resting on the floor
    // 63 steps add up to 63/64 s, just short of the limit. 1/64 is exact in binary, so the timer
    // reaches 1.0 at step 64 without a tolerance.
    Fixed(63);
    EXPECT_EQ(states, (std::vector<Report>{{1, S::ReadyToGround}}));
    Fixed();
    EXPECT_EQ(states.back(), (Report{64, S::OnGround}));
    EXPECT_EQ(Q()->stuckTimer, 1.0f);
}

TEST_F(LeapPhysicsTest, VoidRuleGoesBackToTheLastValidPosition) {
    struct Case {
        const char* name;
        bool grid;
        Vector3 back;
    } cases[] = {
        // Without a grid first: lastValidPos outlives a leap, so a later leap keeps it.
        {"no grid: the world origin", false, {0, 0, 0}},
        {"grid", true, {5, 60, 5}},
    };
    for (const auto& c : cases) {
        ActorQingGong::ResetForTest();
        if (c.grid) Grid(std::vector<std::string>(10, ".........."));
        mover->transform()->SetPosition({5, 60, 5});
        // With the floor gone nothing stops the fall, so only the void rule can end the leap.
        engine::Object::DestroyImmediate(engine::GameObject::Find("floor"));
        // Drops the reports of the case before, so that states[1] belongs to this leap.
        states.clear();
        auto asset = Leap(1, 0.1f);
        mover->Jump(asset.get());
        UntilLanded();
        EXPECT_EQ(Position(), c.back) << c.name;
        ASSERT_GE(states.size(), 2u) << c.name;
        EXPECT_EQ(states[states.size() - 2].state, S::ReadyToGround) << c.name;
        EXPECT_EQ(states.back().state, S::OnGround) << c.name;
        // One second is 64 steps, so the gap from the second report to the landing must exceed 192
        // steps.
        EXPECT_GT(states.back().frame - states[1].frame, 3 * 64) << c.name << ": more than 3 s of falling";
    }
}

TEST_F(LeapPhysicsTest, BorderColumnHoldsBackUnlessAutoJump) {
    // A border column at x = 10 (a blocked cell); the actor leaps along +x from x = 8.5. It
    // stops inside the border cell, or with autoJump the step before entering it.
    const std::string row = "..........b.........";
    struct Case {
        bool autoJump;
        // The windows are 5 * kFixed, about 0.078, wide: slightly more than the 0.0625 covered by
        // one step at speed 4. Without autoJump the actor ends just past x = 10, with it just
        // before.
        float from, to;
    } cases[] = {{false, 10, 10 + 5 * kFixed}, {true, 10 - 5 * kFixed, 10}};
    for (const auto& c : cases) {
        Grid(std::vector<std::string>(20, row));
        mover->transform()->SetPosition({8.5f, 0, 5.5f});
        mover->SetRotation(Vector3(0, 90, 0));
        auto asset = Leap(2, 0.25f, 4, 1);
        mover->SimpleJump(asset.get(), {30, 0, 5.5f}, c.autoJump);
        UntilLanded();
        EXPECT_GE(Position().x, c.from) << c.autoJump;
        EXPECT_LT(Position().x, c.to) << c.autoJump;
        EXPECT_FALSE(Q()->autoJump);
    }
}

TEST_F(LeapPhysicsTest, BorderScanSkipsEndlessAndBoundsHugeSteps) {
    Grid(std::vector<std::string>(4, "...."));
    Q()->SetEnabled(true);
    auto* body = Q()->M_Rigidbody();
    // At 1e12 a single step spans about 1.6e10 units, far too many to visit cell by cell, and an
    // infinite speed gives no last cell at all. Getting past the loop is the whole check.
    for (float speed : {std::numeric_limits<float>::infinity(), 1e12f}) {
        body->SetVelocity({speed, 1, 0});
        Fixed(); // returns: no scan without end
    }
    SUCCEED();
}

TEST_F(LeapPhysicsTest, WorldToCellRefusesBadMappingsAndValues) {
    Grid({"t."});
    EXPECT_TRUE(ActorQingGong::IsTunnelArea({0.5f, 0, 0.5f}));
    EXPECT_TRUE(ActorQingGong::IsValidArea({1.5f, 0, 0.5f}));
    const float inf = std::numeric_limits<float>::infinity();
    // 1e30 is finite but does not fit an int, and C++ leaves such a conversion undefined, as it
    // does for infinity and NaN, so these values have to be refused beforehand.
    for (Vector3 p :
         {Vector3(inf, 0, 0), Vector3(std::nanf(""), 0, 0), Vector3(1e30f, 0, 0), Vector3(0, 0, -inf)})
        EXPECT_FALSE(ActorQingGong::IsValidArea(p) || ActorQingGong::IsTunnelArea(p)) << p.x << "," << p.z;
    for (float size : {0.0f, -1.0f}) {
        // Asks again about the point that was a tunnel above, so only the cell size can change the
        // answer.
        ActorQingGong::SetLogicMap(0, 0, size, 1);
        EXPECT_FALSE(ActorQingGong::IsTunnelArea({0.5f, 0, 0.5f})) << "cell size " << size;
    }
}

TEST_F(LeapPhysicsTest, TimeTableAndEmptyCurves) {
    auto both = Leap(1, 1.2f, 1, 0.8f);
    // The vertical curve lasts 1.2 s and the horizontal one 0.8 s; the longer one is expected.
    EXPECT_EQ(both->Time(), 1.2f);
    auto neither = Leap(1, 1.2f, 1, 0.8f);
    neither->enableVerticalCurve = neither->enableHorizonCurve = false;
    EXPECT_EQ(neither->Time(), 0);
    auto empty = engine::ScriptableObject::CreateInstance<ActorQingGongObject>();
    empty->enableVerticalCurve = true; // no keys: counts as not enabled
    EXPECT_EQ(empty->Time(), 0);
    mover->Jump(empty.get());
    EXPECT_FALSE(Q()->verticalCurveActive());
}

TEST_F(LeapPhysicsTest, EnablingResetsSomeFieldsAndDisablingRemovesTheBody) {
    ActorQingGong* q = Q();
    q->SetEnabled(true);
    // Every field gets a value unlike its reset state, so the checks after enabling again can tell
    // a reset from a field left alone.
    q->inputDir = {1, 0, 0};
    q->stuckTimer = q->downTimer = q->lastFallingSpeed = 1;
    q->isForceLand = q->readyToGround = q->autoJump = true;
    q->curState = S::Down;
    q->forwardSpeed = 7;
    q->timer = 3;
    q->m_IsGrounded = false;
    engine::Rigidbody* body = q->M_Rigidbody();
    EXPECT_FALSE(body->useGravity);
    ASSERT_NE(mover->GetComponent<engine::Collider>()->sharedMaterial, nullptr);
    EXPECT_EQ(mover->GetComponent<engine::Collider>()->sharedMaterial->dynamicFriction, 0);
    q->SetEnabled(false);
    EXPECT_EQ(q->bodyIfAny(), nullptr);
    q->SetEnabled(true);
    EXPECT_EQ(q->inputDir, Vector3());
    // Each of the three was set to 1, so a zero sum shows that all were cleared.
    EXPECT_EQ(q->stuckTimer + q->downTimer + q->lastFallingSpeed, 0);
    EXPECT_FALSE(q->isForceLand || q->readyToGround || q->autoJump);
    EXPECT_EQ(q->curState, S::None);
    // The speed, the timer and the grounded flag are meant to survive, so code that starts a leap
    // cannot count on enabling to clear them.
    EXPECT_EQ(q->forwardSpeed, 7);
    EXPECT_EQ(q->timer, 3);
    EXPECT_FALSE(q->m_IsGrounded);
    Fixed();
    ASSERT_NE(q->bodyIfAny(), nullptr);
    EXPECT_NE(q->bodyIfAny(), body) << "the next step makes a new body";
    Fixed();
    // A second step must reuse the body rather than add another.
    EXPECT_EQ(mover->gameObject()->GetComponents<engine::Rigidbody>().size(), 1u);
}

} // namespace
