/*
 * Checks 4x4 transforms against results computed independently with quaternions and vectors, and
 * against properties such as inverse times matrix being the identity. A shared table of position,
 * rotation and scale drives the composition and inverse tests. The remaining tests fix the storage
 * layout, the reading back of rotation and scale, and the clip-space convention of the
 * projections.
 */
#include <gtest/gtest.h>

#include "MathTesting.h"
#include "engine/math/Matrix4x4.h"
#include "engine/support/Errors.h"

using namespace engine;
using engine::testing::Near;
using engine::testing::SameRotation;

namespace {

// One transform to compose; the Euler angles are in degrees.
struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows go from identity through uneven scale to a mirrored axis, whose determinant is
// negative.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},         {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, 45, 60}, {2, 3, 4}}, {{100, -200, 50}, {350, 10, 200}, {0.1f, 0.5f, 10}},
    {{0, 1, 0}, {90, 0, 0}, {-1, 1, 1}}, // mirrored
};

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    const Vector3 point{0.5f, -2, 3};
    for (const TrsCase& c : kTrsCases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        // Scale works in the local axes, so it must come before the rotation; the position is
        // added last.
        const Vector3 expected = c.position + q * Vector3::Scale(c.scale, point);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(point), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyPoint(point), expected, 1e-4f));
        // A direction is scaled and rotated but not moved.
        EXPECT_TRUE(Near(m.MultiplyVector(point), q * Vector3::Scale(c.scale, point), 1e-4f));
        // In a product the right-hand matrix acts first, hence scale stands last.
        EXPECT_TRUE(m == Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale));
        EXPECT_TRUE(Near(m.GetPosition(), c.position));
    }
}

TEST(Matrix4x4, InverseRoundTrip) {
    for (const TrsCase& c : kTrsCases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        const Matrix4x4 inv = m.inverse();
        const Matrix4x4 product = inv * m;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product[i], Matrix4x4::identity[i], 1e-4f) << i;
        // The tolerance is wider here because errors from two transforms add up, with positions as
        // large as 200.
        const Vector3 p{7, -3, 2};
        EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
        // Rotation and translation leave the determinant alone, so it is the product of the
        // scales: 2 * 3 * 4 = 24 for the third row and -1 for the mirrored one.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
    }
    // A singular matrix has no inverse: the zero matrix stands for it.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero);
}

TEST(Matrix4x4, LayoutRowsColumnsAndTranspose) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i);
    // Column-major: index 1 is row 1 of column 0, index 4 is row 0 of column 1.
    EXPECT_EQ(m.m10, 1.0f);
    EXPECT_EQ(m.m01, 4.0f);
    // Row 2 of column 3 is index 2 + 3 * 4 = 14.
    EXPECT_EQ(m(2, 3), 14.0f);
    EXPECT_TRUE(ExactlyEqual(m.GetColumn(1), Vector4(4, 5, 6, 7)));
    EXPECT_TRUE(ExactlyEqual(m.GetRow(1), Vector4(1, 5, 9, 13)));
    EXPECT_TRUE(ExactlyEqual(m.transpose().GetRow(1), Vector4(4, 5, 6, 7)));
    m.SetColumn(3, {9, 8, 7, 6});
    EXPECT_EQ(m.m23, 7.0f);
    // The row is written after the column, so it overwrites the 9 that the column had put in m03.
    m.SetRow(0, {1, 1, 1, 1});
    EXPECT_EQ(m.m03, 1.0f);
    EXPECT_THROW(m[16], IndexOutOfRangeException);
    EXPECT_THROW(m(0, 4), IndexOutOfRangeException);
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_FALSE(m.isIdentity());
}

// The scale must be divided out before the rotation is read, since the uneven factors 2, 3 and 4
// would otherwise skew the axes.
TEST(Matrix4x4, RotationAndScaleReadBack) {
    const Quaternion q = Quaternion::Euler(20, 130, -15);
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4});
    EXPECT_TRUE(SameRotation(m.rotation(), q));
    EXPECT_TRUE(Near(m.lossyScale(), Vector3(2, 3, 4), 1e-4f));
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
    // The camera looks down -z in view space; near maps to -1, far to +1.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    // Points go through the divide by w, which is the distance in front of the camera.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-5f);
    // A 90 degree vertical field of view: at distance d the top edge is at y = d.
    EXPECT_NEAR(p.MultiplyPoint({0, 5, -5}).y, 1.0f, 1e-5f);
    // Half the width at distance 5 is 5 * 2 = 10, so x = 10 lies on the right edge.
    EXPECT_NEAR(p.MultiplyPoint({10, 0, -5}).x, 1.0f, 1e-5f); // aspect 2
    // The plain product does not divide, and at z = -1 the resulting w is 1.
    EXPECT_TRUE(ExactlyEqual(p * Vector4(0, 0, -1, 1), Vector4(0, 0, p.m22 * -1 + p.m23, 1)));

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    // Opposite corners of the box land on opposite corners of the clip cube; depth is again given
    // as negative z.
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, -0.5f}), Vector3(1, 1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, -10}), Vector3(-1, -1, 1)));
}

} // namespace
