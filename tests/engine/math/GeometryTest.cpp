/*
 * Checks rectangles, axis-aligned boxes and planes with numbers small enough to work out by hand.
 * Rect and Bounds treat their borders differently: a Rect leaves out its maximum edges and does
 * not overlap a neighbour it merely touches, while Bounds includes its faces and counts touching
 * as intersecting. The ray tests also fix what the distance output holds when the answer is false,
 * since callers may read it. ExactlyEqual is used where the arithmetic should come out without
 * rounding, Near where it may not.
 */
#include <gtest/gtest.h>

#include "MathTesting.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"

using namespace engine;
using engine::testing::Near;

namespace {

TEST(Rect, EdgesContainsAndOverlaps) {
    Rect r{1, 2, 4, 6};
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_TRUE(ExactlyEqual(r.center(), Vector2(3, 5)));
    // Minimum edges inside, maximum edges outside.
    struct Case {
        Vector2 point;
        bool inside;
    } cases[] = {
        {{1, 2}, true}, {{4.99f, 7.99f}, true}, {{5, 3}, false}, {{2, 8}, false}, {{0.99f, 3}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString();

    // Covers the same area as r, x from 1 to 5 and y from 2 to 8, but starts at the far corner
    // with negative sizes. Without the extra true argument such a rectangle contains and overlaps
    // nothing here.
    const Rect inverted{5, 8, -4, -6};
    EXPECT_FALSE(inverted.Contains(Vector3(3, 5, 0)));
    EXPECT_TRUE(inverted.Contains(Vector3(3, 5, 0), true));

    EXPECT_TRUE(r.Overlaps({4, 7, 10, 10}));
    EXPECT_FALSE(r.Overlaps({5, 2, 1, 1})); // touching edges share no area
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));

    r.SetXMin(0);
    EXPECT_TRUE(r == Rect(0, 2, 5, 6)); // the right edge stays
    // Moves the rectangle and keeps its size: half of 5 by 6 is taken off the new centre, giving
    // -2.5 and -3.
    r.SetCenter({0, 0});
    EXPECT_TRUE(r == Rect(-2.5f, -3, 5, 6));
    EXPECT_TRUE(Rect::MinMaxRect(1, 2, 3, 5) == Rect(1, 2, 2, 3));
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST(Rect, NormalizedCoordinatesAreClamped) {
    const Rect r{10, 20, 100, 50};
    // 10 + 0.5 * 100 = 60 and 20 + 0.2 * 50 = 30. In the next check 2 is clamped to 1 and -1 to 0,
    // so the result stays on the rectangle.
    EXPECT_TRUE(ExactlyEqual(Rect::NormalizedToPoint(r, {0.5f, 0.2f}), Vector2(60, 30)));
    EXPECT_TRUE(ExactlyEqual(Rect::NormalizedToPoint(r, {2, -1}), Vector2(110, 20)));
    EXPECT_TRUE(ExactlyEqual(Rect::PointToNormalized(r, {60, 30}), Vector2(0.5f, 0.2f)));
    EXPECT_TRUE(ExactlyEqual(Rect::PointToNormalized(r, {0, 999}), Vector2(0, 1)));
    // A rectangle without size would mean dividing by zero; the answer is 0 on both axes.
    EXPECT_TRUE(ExactlyEqual(Rect::PointToNormalized(Rect(5, 5, 0, 0), {9, 9}), Vector2(0, 0)));
}

TEST(Bounds, GrowAndTest) {
    // The arguments are centre and full size, so each face lies half the size away from the
    // centre.
    Bounds b{{0, 1, 0}, {2, 2, 2}};
    EXPECT_TRUE(ExactlyEqual(b.min(), Vector3(-1, 0, -1)));
    EXPECT_TRUE(ExactlyEqual(b.max(), Vector3(1, 2, 1)));
    EXPECT_TRUE(b.Contains({1, 2, 1})); // faces included
    EXPECT_FALSE(b.Contains({1.01f, 2, 1}));

    // Just the maximum x grows, from 1 to 3; the other faces already enclose the point.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(ExactlyEqual(b.min(), Vector3(-1, 0, -1)));
    EXPECT_TRUE(ExactlyEqual(b.max(), Vector3(3, 2, 1)));
    b.Encapsulate(Bounds({0, -5, 0}, {1, 1, 1}));
    EXPECT_TRUE(ExactlyEqual(b.min(), Vector3(-1, -5.5f, -1)));
    // The amount is added to the full size, so each face moves out by half of it: the maximum goes
    // from (3, 2, 1) to (4, 3, 2).
    b.Expand(2);
    EXPECT_TRUE(ExactlyEqual(b.max(), Vector3(4, 3, 2)));

    const Bounds unit{{0, 0, 0}, {2, 2, 2}};
    EXPECT_TRUE(unit.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))); // touching
    EXPECT_FALSE(unit.Intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(Near(unit.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1)));
    // The nearest face is at x = 1, two units away, and the result is the square of that.
    EXPECT_FLOAT_EQ(unit.SqrDistance({3, 0, 0}), 4.0f);
    EXPECT_EQ(Bounds({0, 1, 0}, {1, 1, 1}).ToString(), "Center: (0.0, 1.0, 0.0), Extents: (0.5, 0.5, 0.5)");
}

TEST(Bounds, IntersectRay) {
    const Bounds box{{0, 0, 10}, {2, 2, 2}};
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {Ray({0, 0, 0}, {0, 0, 5}), true, 9},           {Ray({0, 0, 0}, {0, 0, -1}), false, 0}, // box behind
        {Ray({0, 3, 0}, {0, 0, 1}), false, 0},          // parallel, outside the slab
        {Ray({0, 0, 10}, {1, 0, 0}), true, 0},          // starts inside
        {Ray({-5, 0, 5}, {1, 0, 1}), true, 5.6568542f}, // enters through the corner edge
        {Ray({-5, 0, 0}, {1, 0, 1}), false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the expected 0 on a miss proves the output was written. Hits are
        // measured in world units whatever the length of the given direction: (0, 0, 5) still
        // gives 9, and the diagonal ray travels 4 along both x and z, which is 4 times the square
        // root of 2.
        float distance = -1;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.ray.ToString();
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.ray.ToString();
    }
}

TEST(Plane, DistanceSideAndRaycast) {
    // The given normal is scaled to length 1. The distance is minus the dot product of normal and
    // point, so a plane at height 2 stores -2, and a point's signed distance is its height plus
    // that: 5 - 2 = 3.
    const Plane ground{Vector3(0, 5, 0), Vector3(0, 2, 0)};
    EXPECT_TRUE(ExactlyEqual(ground.normal, Vector3::up));
    EXPECT_EQ(ground.distance, -2.0f);
    EXPECT_EQ(ground.GetDistanceToPoint({3, 5, 1}), 3.0f);
    EXPECT_TRUE(ground.GetSide({0, 2.5f, 0}));
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({4, 9, 4}), Vector3(4, 2, 4)));

    float enter = -1;
    EXPECT_TRUE(ground.Raycast(Ray({0, 10, 0}, {0, -2, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 8.0f);
    // The plane lies behind this ray, so the answer is false, yet enter still receives the signed
    // distance -8. A parallel ray also gives false but sets enter to 0, so the sign tells the two
    // apart.
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {0, 1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, -8.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {1, 0, 0}), enter));
    EXPECT_EQ(enter, 0.0f);

    // Clockwise seen from above (left-handed), the normal points up.
    const Plane p{Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(1, 1, 0)};
    EXPECT_TRUE(Near(p.normal, Vector3::up));
    EXPECT_FLOAT_EQ(p.distance, -1.0f);
    EXPECT_TRUE(Near(p.flipped().normal, Vector3::down));
}

} // namespace
