#pragma once
// Shared comparisons for the value-type tests.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::testing {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-5f) {
    if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q included), within a tolerance in degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b,
                                               float degrees = 1e-2f) {
    // From the chord between the unit quaternions (well conditioned at small angles, unlike acos).
    const Quaternion p = a.normalized(), q = b.normalized();
    double minus = 0, plus = 0;
    for (int i = 0; i < 4; ++i) {
        minus += (double(p[i]) - q[i]) * (double(p[i]) - q[i]);
        plus += (double(p[i]) + q[i]) * (double(p[i]) + q[i]);
    }
    const double chord = std::sqrt(minus < plus ? minus : plus);
    const double angle = 4.0 * std::asin(chord / 2.0) * 180.0 / 3.14159265358979;
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << angle << " degrees: (" << a.x << ", " << a.y << ", " << a.z << ", "
           << a.w << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

} // namespace engine::testing
