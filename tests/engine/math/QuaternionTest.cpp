/*
 * Checks rotations mostly by what they do to known vectors, or by comparing them as rotations,
 * because q and -q turn vectors identically. The Euler tests first fix the order of the axes with
 * hand-worked images, then read angles back and rebuild the rotation from them. Later tests build
 * rotations from directions, axes and other rotations, and cover the fallbacks for degenerate
 * input. The warning for a zero view direction is read from the captured console.
 */
#include <gtest/gtest.h>

#include "MathTesting.h"
#include "engine/math/Quaternion.h"
#include "engine/support/Console.h"

using namespace engine;
using engine::testing::Near;
using engine::testing::SameRotation;

namespace {

TEST(Quaternion, EulerTurnsAboutZThenXThenY) {
    // Expected images worked out by hand, applying z, then x, then y to the vector.
    struct Case {
        Vector3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{30, 0, 0}, Vector3::forward, {0, -0.5f, 0.8660254f}},
        {{0, 0, 45}, Vector3::right, {0.70710678f, 0.70710678f, 0}},
        {{90, 90, 0}, Vector3::forward, Vector3::down},  // x first: down, which y leaves alone
        {{90, 0, 90}, Vector3::right, Vector3::forward}, // z: up, then x: forward
        {{0, 90, 90}, Vector3::up, Vector3::forward},    // z: left, then y: forward
        {{-90, 180, 0}, Vector3::forward, Vector3::up},
    };
    // For a pitch of 30, forward tips downward to (0, -sin 30, cos 30) = (0, -0.5, 0.866). A
    // positive pitch therefore looks down.
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler.ToString();
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in, out; // out: the canonical angles read back
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 270, 300}, {45, 270, 300}},
        {{89, 30, 40}, {89, 30, 40}},
        {{89.9f, 30, 40}, {89.9f, 30, 40}},
        {{271, 100, 5}, {271, 100, 5}},
        {{270.1f, 100, 5}, {270.1f, 100, 5}},
        {{269.9f, 100, 5}, {270.1f, 280, 185}}, // past the pole: read back from the other side
        {{180, 0, 0}, {0, 180, 180}},
        // At the poles only y - z (looking down) or y + z (looking up) is defined.
        {{90, 30, 40}, {90, 350, 0}},
        {{270, 30, 40}, {270, 70, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{360, 720, -360}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 back = q.eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            // The range is half open: an angle that comes out as a tiny negative number must not
            // be reported as 360.
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
            // Comparing through the wrapped difference lets 359.99 match an expected 0.
            EXPECT_NEAR(Mathf::DeltaAngle(back[axis], c.out[axis]), 0.0f, 0.02f)
                << c.in.ToString() << " axis " << axis << " gave " << back[axis];
        }
        // Matching angles alone would not show that the three belong together, so the rotation is
        // rebuilt from them as well.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q)) << c.in.ToString();
    }
}

// Close to a pole yaw and roll act about almost the same axis, so their separate values are poorly
// determined. Only the rebuilt rotation is compared, on both sides of each pole.
TEST(Quaternion, EulerAnglesNearThePolesStillRebuildTheRotation) {
    for (float x : {89.99f, 89.999f, 90.001f, 90.01f, 269.99f, 270.01f})
        for (float y : {0.0f, 45.0f, 200.0f})
            for (float z : {0.0f, 30.0f, 300.0f}) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q)) << x << " " << y << " " << z;
            }
}

TEST(Quaternion, LookRotation) {
    // Forward is the direction that an unrotated object faces, so looking along it is the
    // identity.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down), Quaternion::Euler(90, 0, 0)));
    // The up hint rolls the rotation: up (0, 1, 0) is carried onto the hint.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
    EXPECT_TRUE(Near(rolled * Vector3::up, Vector3::right));
    // A roll of 90 takes right to up, so taking up to right needs the opposite roll, -90 or 270.
    EXPECT_TRUE(SameRotation(rolled, Quaternion::Euler(0, 0, 270)));

    const Vector3 dir = Vector3(1, 2, -3).normalized();
    // The direction is passed without normalizing, so its length must not matter.
    const Quaternion q = Quaternion::LookRotation(Vector3(1, 2, -3), Vector3::up);
    EXPECT_TRUE(Near(q * Vector3::forward, dir));
    EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0.0f, 1e-5f); // no roll: right stays level
    // A level right axis would also fit an upside-down result; this rules that out.
    EXPECT_GT(Vector3::Dot(q * Vector3::up, Vector3::up), 0.0f);

    // Up parallel to forward still looks the right way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up));
    // Earlier output is dropped so that the warning found below can only come from the zero-vector
    // call, which falls back to a rotation that leaves forward unchanged.
    Console::ClearCapture();
    EXPECT_TRUE(
        ExactlyEqual(Vector3(Quaternion::LookRotation(Vector3::zero) * Vector3::forward), Vector3::forward));
    EXPECT_TRUE(Console::CapturedContains("Look rotation viewing vector is zero"));
}

TEST(Quaternion, FromToAngleAxisAndInverse) {
    const Vector3 from{1, 0, 0}, to = Vector3(0, 1, 1).normalized();
    // The factors 3 and 2 show that only the directions count.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(from * 3, to * 2) * from, to));
    // Opposite vectors have a zero cross product, so a turning axis has to be chosen some other
    // way. Many axes are valid, hence only the image of forward is checked and not the rotation
    // itself.
    EXPECT_TRUE(
        Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::forward, Vector3::back));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::up, Vector3::up), Quaternion::identity));

    // The axis has length 5 and must be normalized, or the quaternion would not be a unit one.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3(0, 5, 0)), Quaternion::Euler(0, 90, 0)));
    // A zero axis has no direction and gives a rotation that changes nothing.
    EXPECT_TRUE(
        ExactlyEqual(Vector3(Quaternion::AngleAxis(90, Vector3::zero) * Vector3::right), Vector3::right));
    float angle;
    Vector3 axis;
    Quaternion::AngleAxis(60, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));

    const Quaternion q = Quaternion::Euler(10, 70, -40);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-4f));
    // Composition applies the right-hand rotation first.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    // Pitch sends forward down and yaw leaves down in place; in the other order yaw sends forward
    // to right, which pitch about that axis leaves in place.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));
}

TEST(Quaternion, InterpolationAndComparison) {
    const Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp clamps its factor to 1, while the unclamped form below goes on to twice the angle.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Shorter arc even when the second operand has the opposite sign.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
    // A step larger than the remaining 90 degrees stops at the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 300), b));

    // Equality tests how close the dot product is to 1. It falls short by about 1e-7 for a
    // difference of 0.05 degrees and about 1e-5 for 0.5 degrees, so the threshold lies between
    // them.
    EXPECT_TRUE(Quaternion::Euler(0, 45, 0) == Quaternion::Euler(0, 45.05f, 0));
    EXPECT_FALSE(Quaternion::Euler(0, 45, 0) == Quaternion::Euler(0, 45.5f, 0));
    EXPECT_FALSE(b == negB); // the dot rule: the same rotation with the other sign is not ==
    // A quaternion of length zero cannot be scaled to unit length and normalizes to the identity.
    EXPECT_TRUE(ExactlyEqual(Vector3(Quaternion(0, 0, 0, 0).normalized() * Vector3::up), Vector3::up));
    EXPECT_NEAR(Quaternion(0, 3, 0, 4).normalized().w, 0.8f, 1e-6f);
}

} // namespace
