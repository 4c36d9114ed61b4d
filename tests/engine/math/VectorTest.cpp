/*
 * Checks the two, three and four component vectors: approximate equality, normalization, geometry,
 * damping and conversion. The == operator tolerates tiny differences, so ExactlyEqual is used
 * where a result must match to the last bit and Near where rounding is expected. Inputs are mostly
 * small whole numbers whose results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "MathTesting.h"
#include "engine/math/Vector.h"
#include "engine/support/Errors.h"

using namespace engine;
using engine::testing::Near;

namespace {

TEST(Vector, EqualityIsApproximateAtTheEnginesThreshold) {
    // |a-b|^2 < 9.99999944e-11: a difference of 9e-6 on one axis is equal, 1.1e-5 is not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000009f, 2, 3));
    // The squared gap is about 1.21e-10, just over the limit, while 9e-6 gives 8.1e-11, just under
    // it.
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1.000011f, 2, 3));
    EXPECT_TRUE(Vector2(0, 0) == Vector2(0, 9e-6f));
    EXPECT_FALSE(Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, 1.1e-5f));
    EXPECT_FALSE(ExactlyEqual(Vector3(1, 2, 3), Vector3(1.000009f, 2, 3)));
}

// Dividing by a tiny length would blow up noise, so very short vectors become exactly zero. The
// cut-off lies between the lengths 9e-6 and 2e-5 used here.
TEST(Vector, NormalizeGivesZeroBelowTheThreshold) {
    EXPECT_TRUE(ExactlyEqual(Vector3(9e-6f, 0, 0).normalized(), Vector3::zero));
    EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).normalized(), Vector3::right));
    EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f)));
    Vector2 v{0, -5};
    // This form changes the vector in place, whereas normalized() returns the result.
    v.Normalize();
    EXPECT_TRUE(v == Vector2::down);
    EXPECT_TRUE(ExactlyEqual(Vector4(1e-6f, 0, 0, 0).normalized(), Vector4::zero));
}

TEST(Vector, DirectionsAndCrossFollowTheLeftHandedAxes) {
    // Swapping the operands flips the sign of a cross product, so the order right, up is what
    // yields forward.
    EXPECT_TRUE(ExactlyEqual(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward));
    EXPECT_TRUE(ExactlyEqual(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
    EXPECT_TRUE(ExactlyEqual(-Vector3::forward, Vector3::back));
    // 1 * 4 - 2 * 5 + 3 * 6 = 12.
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(Vector, AnglesDistancesAndMoves) {
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3(-1, 0, 0)), 180.0f, 1e-4f);
    // The angle to a zero vector is undefined mathematically and is reported as 0.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    // The sign depends on the order and the axis: seen about up, turning from forward to right is
    // positive and the way back negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right, Vector3::forward, Vector3::up), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    // The offset is (0, 3, 4), of length 5.
    EXPECT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);

    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 3), Vector3(0, 0, 3)));
    // The step of 30 is longer than the distance, so the target itself is returned without
    // rounding.
    EXPECT_TRUE(ExactlyEqual(Vector3::MoveTowards(Vector3::zero, Vector3(0, 0, 10), 30), Vector3(0, 0, 10)));
    EXPECT_TRUE(ExactlyEqual(Vector3::Lerp(Vector3::zero, Vector3::one, 2.0f), Vector3::one));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::zero, Vector3::one, 2.0f), Vector3(2, 2, 2)));
    // The length is 50, so the vector is scaled by 5 / 50; the shorter one below is left
    // untouched.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5), Vector3(0, 3, 4)));
    EXPECT_TRUE(ExactlyEqual(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5), Vector3(0, 3, 0)));
}

TEST(Vector, ProjectionsAndReflection) {
    const Vector3 v{3, 4, 5};
    // The length of the axis cancels out: (4 * 2) / (2 * 2) = 2, times (0, 2, 0) gives (0, 4, 0).
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0)));
    // That division would be by zero here, so the result is zero instead.
    EXPECT_TRUE(ExactlyEqual(Vector3::Project(v, Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up), Vector3(3, 0, 5)));
    // The dot product with the normal is -1, so twice the normal is added and only y changes sign.
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0)));
    EXPECT_TRUE(Near(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(6, 0, -5)));
    EXPECT_TRUE(ExactlyEqual(Vector3::Min(v, Vector3(4, 0, 9)), Vector3(3, 0, 5)));
    EXPECT_TRUE(ExactlyEqual(Vector3::Max(v, Vector3(4, 0, 9)), Vector3(4, 4, 9)));
}

TEST(Vector, SmoothDampReachesTheTarget) {
    Vector3 position, velocity;
    // The velocity must persist across frames. An infinite speed limit leaves the motion uncapped,
    // and 300 frames make 5 seconds, many times the smoothing time of 0.2.
    for (int frame = 0; frame < 300; ++frame)
        position =
            Vector3::SmoothDamp(position, Vector3(3, 0, 4), velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_TRUE(Near(position, Vector3(3, 0, 4), 1e-3f));
    // Arriving is not enough: the motion must also have died down, or the value would drift on.
    EXPECT_LT(velocity.magnitude(), 1e-2f);
}

TEST(Vector, ConversionsAndIndexing) {
    // Widening fills the new components with 0, and narrowing below drops the surplus ones.
    const Vector3 widened = Vector2(1, 2);
    EXPECT_TRUE(ExactlyEqual(widened, Vector3(1, 2, 0)));
    const Vector4 v4 = Vector3(1, 2, 3);
    EXPECT_TRUE(ExactlyEqual(v4, Vector4(1, 2, 3, 0)));
    EXPECT_TRUE(ExactlyEqual(Vector2(Vector3(1, 2, 3)), Vector2(1, 2)));
    EXPECT_TRUE(ExactlyEqual(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3)));

    Vector3 v{1, 2, 3};
    v[2] = 7;
    EXPECT_EQ(v[2], 7.0f);
    // The index is checked at both ends: 3 is one past the last component, and -1 lies before the
    // first.
    EXPECT_THROW(v[3], IndexOutOfRangeException);
    EXPECT_THROW(Vector2()[-1], IndexOutOfRangeException);
    // Text has one decimal per component, so -3.04 prints as -3.0.
    EXPECT_EQ(Vector3(1, 2.7f, -3.04f).ToString(), "(1.0, 2.7, -3.0)");
    EXPECT_EQ(Vector2(1, 2).ToString(), "(1.0, 2.0)");
}

} // namespace
