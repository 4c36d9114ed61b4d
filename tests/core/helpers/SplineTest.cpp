/*
 * Tests a Bezier spline component whose points are stored in local space and evaluated in world
 * space. The fixture puts the spline on a moved and scaled object and counts its change events, so
 * a test can check both the resulting points and how often listeners were told. Every third point
 * is a joint and the points beside it are its handles. The tests cover adding curves, dragging
 * joints, the mode rules that tie two handles together, closed loops and splines with too few
 * points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Spline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"
#include "support/EngineFixture.h"

using engine::Vector3;
using Kalvora::BezierSpline;
using Kalvora::PointMode;

namespace {

class SplineTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = engine::GameObject::Create("spline");
        // The offset and scale make local and world results differ: local (1, 0, 0) becomes (12,
        // 0, 0) in world space.
        host->transform()->SetPosition({10, 0, 0});
        host->transform()->SetLocalScale({2, 2, 2});
        spline = host->AddComponent<BezierSpline>();
        // Subscribing after the component exists keeps anything raised during its creation out of
        // the count.
        spline->ChangedEvent.Add([this] { ++changes; });
    }
    Vector3 World(const Vector3& local) const { return host->transform()->TransformPoint(local); }
    std::vector<Vector3> Points() const { return spline->points; }

    engine::GameObject* host = nullptr;
    BezierSpline* spline = nullptr;
    int changes = 0;
};

// A looping spline of three curves: joints 0, 3, 6, 9 (9 tied to 0).
void MakeLoopOfThree(BezierSpline* s) {
    s->AddCurve();
    s->AddCurve();
    s->SetControlPoint(4, {5, 1, 0});
    s->SetLoop(true);
}

} // namespace

TEST_F(SplineTest, ResetStateAndCurveSelection) {
    EXPECT_EQ(spline->CurveCount(), 1);
    EXPECT_EQ(spline->GetPoint(0), World({1, 0, 0}));
    EXPECT_EQ(spline->GetPoint(1), World({4, 0, 0}));
    // A parameter outside 0 to 1 is clamped to the nearer end.
    EXPECT_EQ(spline->GetPoint(1.5f), spline->GetPoint(1));
    EXPECT_EQ(spline->GetPoint(-0.5f), spline->GetPoint(0));
    // World velocity of the straight curve: 3 local units per t, scaled by 2.
    EXPECT_EQ(spline->GetVelocity(0.5f), Vector3(6, 0, 0));
    EXPECT_EQ(spline->GetDirection(0.25f), Vector3(1, 0, 0));

    // The new curve continues from the end joint along the direction of its last handle, one unit
    // per point: from 3 to 4 the step is (1, 0, 0), which gives 5, 6 and 7. Seven points have
    // three joints and so three modes.
    spline->AddCurve();
    EXPECT_EQ(Points(), (std::vector<Vector3>{
                            {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}}));
    EXPECT_EQ(spline->modes.size(), 3u);
    EXPECT_EQ(spline->CurveCount(), 2);
    // With two curves, 0.5 scales to 1.0, which is the start of the second curve at point 3.
    EXPECT_EQ(spline->GetPoint(0.5f), World({4, 0, 0})); // the second curve's joint
    EXPECT_EQ(spline->GetPoint(1), World({7, 0, 0}));
    EXPECT_EQ(changes, 1);

    spline->Reset();
    EXPECT_EQ(spline->ControlPointCount(), 4);
    EXPECT_EQ(changes, 2);
}

TEST_F(SplineTest, MovingAJointMovesBothHandles) {
    spline->AddCurve();
    // The joint moves by (0, 2, 0) and both handles receive the same offset, so the shape around
    // the joint is kept.
    spline->SetControlPoint(3, {4, 2, 0});
    EXPECT_EQ(Points(), (std::vector<Vector3>{
                            {1, 0, 0}, {2, 0, 0}, {3, 2, 0}, {4, 2, 0}, {5, 2, 0}, {6, 0, 0}, {7, 0, 0}}));
    // End joints of an open spline move their one handle.
    spline->SetControlPoint(0, {1, 1, 0});
    EXPECT_EQ(spline->GetControlPoint(1), Vector3(2, 1, 0));
    spline->SetControlPoint(6, {7, 0, 1});
    EXPECT_EQ(spline->GetControlPoint(5), Vector3(6, 0, 1));
    // Moving a handle moves nothing else.
    spline->SetControlPoint(2, {0, 0, 0});
    EXPECT_EQ(spline->GetControlPoint(3), Vector3(4, 2, 0));
    // One event for AddCurve and one for each of the four SetControlPoint calls so far.
    EXPECT_EQ(changes, 5);
    EXPECT_THROW(spline->SetControlPoint(7, {}), engine::IndexOutOfRangeException);
}

// Points 2, 3 and 4 share the mode of joint 3. The handle named by the index stays fixed and the
// opposite one is recomputed; naming the joint itself keeps the handle before it. Mirrored from
// point 2 gives 2 * (4, 0, 0) - (3, 0, 0) = (5, 0, 0). Aligned keeps handle 4 at its old distance,
// the square root of 2, but turns it in line with handle 2.
TEST_F(SplineTest, JointRulesTable) {
    struct Case {
        const char* name;
        bool loop;
        int modeIndex; // control point whose joint mode is set
        PointMode mode;
        int enforced; // point index expected to change, -1 for none
        Vector3 expected;
    };
    // Loop of three curves after MakeLoopOfThree: points 0..9, joint 3 = (4, 0, 0) with
    // handles 2 = (3, 0, 0) and 4 = (5, 1, 0).
    const std::vector<Case> cases = {
        {"open spline: mirrored changes nothing", false, 3, PointMode::Mirrored, -1, {}},
        {"loop, first joint is never enforced", true, 0, PointMode::Mirrored, -1, {}},
        {"loop, mirrored from the handle before", true, 2, PointMode::Mirrored, 4, {5, 0, 0}},
        {"loop, mirrored from the handle after", true, 4, PointMode::Mirrored, 2, {3, -1, 0}},
        {"loop, aligned keeps the old distance", true, 3, PointMode::Aligned, 4, {4 + 1.41421356f, 0, 0}},
        {"loop, free changes nothing", true, 3, PointMode::Free, -1, {}},
    };
    for (const auto& c : cases) {
        spline->Reset();
        if (c.loop) {
            MakeLoopOfThree(spline);
        } else {
            spline->AddCurve();
            spline->AddCurve();
            spline->SetControlPoint(4, {5, 1, 0});
        }
        // Taken after the setup, so the comparison sees just the effect of the mode change.
        const auto before = Points();
        spline->SetControlPointMode(c.modeIndex, c.mode);
        EXPECT_EQ(spline->GetControlPointMode(c.modeIndex), c.mode) << c.name;
        auto expected = before;
        // Replacing one entry of the full copy also makes the test fail when some other point
        // moves.
        if (c.enforced >= 0) expected[static_cast<size_t>(c.enforced)] = c.expected;
        EXPECT_EQ(Points(), expected) << c.name;
    }
}

TEST_F(SplineTest, LoopTiesTheEndsTogether) {
    spline->AddCurve();
    spline->SetControlPointMode(0, PointMode::Aligned);
    changes = 0;
    spline->SetLoop(true);
    EXPECT_TRUE(spline->Loop());
    EXPECT_EQ(spline->GetControlPoint(6), spline->GetControlPoint(0));
    EXPECT_EQ(spline->GetControlPointMode(6), PointMode::Aligned);
    EXPECT_EQ(changes, 1);

    // The first joint drags the last point and both neighbouring handles.
    spline->SetControlPoint(0, {1, 3, 0});
    EXPECT_EQ(spline->GetControlPoint(6), Vector3(1, 3, 0));
    EXPECT_EQ(spline->GetControlPoint(1), Vector3(2, 3, 0));
    EXPECT_EQ(spline->GetControlPoint(5), Vector3(6, 3, 0));
    // And the last joint drags the first.
    spline->SetControlPoint(6, {1, 0, 0});
    EXPECT_EQ(spline->GetControlPoint(0), Vector3(1, 0, 0));
    EXPECT_EQ(spline->GetControlPoint(1), Vector3(2, 0, 0));
    EXPECT_EQ(spline->GetControlPoint(5), Vector3(6, 0, 0));

    // Modes of the first and last joint stay equal.
    spline->SetControlPointMode(5, PointMode::Mirrored);
    EXPECT_EQ(spline->GetControlPointMode(0), PointMode::Mirrored);

    // A curve added to a loop closes on the first point.
    spline->AddCurve();
    EXPECT_EQ(spline->ControlPointCount(), 10);
    EXPECT_EQ(spline->GetControlPoint(9), spline->GetControlPoint(0));
    EXPECT_EQ(spline->GetControlPointMode(9), spline->GetControlPointMode(0));
}

TEST_F(SplineTest, AddCurveFromCoincidentPointsAndTooFewPoints) {
    // Points 2 and 3 now coincide, which leaves no direction to extend along, so the added points
    // pile up on the end joint.
    spline->SetControlPoint(2, {4, 0, 0}); // handle on top of the end joint
    spline->AddCurve();
    EXPECT_EQ(spline->GetControlPoint(5), Vector3(4, 0, 0)); // zero direction
    // Writing the fields directly builds a state with a single point. No curve can be formed from
    // it, so any parameter yields that point and the velocity is zero.
    spline->points = {{1, 2, 3}};
    spline->modes = {PointMode::Free};
    EXPECT_EQ(spline->CurveCount(), 0);
    EXPECT_EQ(spline->GetPoint(0.5f), World({1, 2, 3}));
    EXPECT_EQ(spline->GetVelocity(0.5f), Vector3::zero);
}
