/*
 * Pins down the edge behaviour of the scalar helpers: conversion to integers, rounding, angle
 * wrapping, interpolation, damping and powers of two. Tables of inputs and expected results cover
 * the conversions and powers of two, where the interesting values sit right at a type's limits.
 * Exact comparison is used where the result must be exact, and a tolerance where float error is
 * expected.
 */
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

#include "engine/math/Mathf.h"

using engine::Mathf;
using engine::SaturatingCast;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The cast truncates toward zero, clamps to the limits of the target type and maps NaN to 0. A
// plain static_cast is undefined behaviour for NaN and out-of-range values, which is why those
// rows matter.
TEST(SaturatingCast, Int32Table) {
    struct Case {
        double in;
        int out;
    } cases[] = {
        {0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {kNaN, 0},
        {kInf, INT_MAX},
        {-kInf, INT_MIN},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {1e30, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {-1e30, INT_MIN},
    };
    // The input is streamed into the message so that a failure names its row.
    for (const Case& c : cases)
        EXPECT_EQ(SaturatingCast<int>(c.in), c.out) << c.in;
}

TEST(SaturatingCast, OtherWidths) {
    EXPECT_EQ(SaturatingCast<std::uint8_t>(255.9), 255);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(256.0), 255);
    // Truncation comes before the range matters: -0.9 becomes 0, which is in range, while -1.0 is
    // clamped to 0.
    EXPECT_EQ(SaturatingCast<std::uint8_t>(-0.9), 0);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(-1.0), 0);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(kNaN), 0);
    EXPECT_EQ(SaturatingCast<std::uint32_t>(4294967295.0), UINT32_MAX);
    EXPECT_EQ(SaturatingCast<std::uint32_t>(4294967296.0), UINT32_MAX);
    EXPECT_EQ(SaturatingCast<std::int16_t>(-40000.0), INT16_MIN);
    // 2^63 is the first double past the 64-bit maximum; the double just below it is exact.
    EXPECT_EQ(SaturatingCast<std::int64_t>(9223372036854775808.0), INT64_MAX);
    // Doubles of this size are 1024 apart, so INT64_MAX itself has no exact double and rounds up
    // to 2^63. A bounds check that lets a value equal to the converted maximum through would
    // overflow.
    EXPECT_EQ(SaturatingCast<std::int64_t>(9223372036854774784.0), 9223372036854774784LL);
    EXPECT_EQ(SaturatingCast<std::int64_t>(-9223372036854775808.0), INT64_MIN);
    EXPECT_EQ(SaturatingCast<std::int64_t>(-kInf), INT64_MIN);
    EXPECT_EQ(SaturatingCast<std::uint64_t>(kInf), UINT64_MAX);
}

TEST(Mathf, RoundToIntHalvesToEvenAndSaturates) {
    struct Case {
        float in;
        int out;
    } cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {0.49999997f, 0},
        {0.50000006f, 1},
        {3.7f, 4},
        {-3.7f, -4},
        {8388609.0f, 8388609},
        {2147483520.0f, 2147483520},
        {3e9f, INT_MAX},
        {-3e9f, INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {Mathf::Infinity, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(-3.5f), -4.0f);
}

// Floor and ceil differ from truncation on negative and fractional input, but share the clamping
// and the NaN rule of the cast.
TEST(Mathf, FloorAndCeilToIntSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(Mathf::NegativeInfinity), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

// The signed difference takes the short way round and lies above -180 up to and including 180, so
// 0 to 180 gives 180 while 0 to 181 gives -179.
TEST(Mathf, AnglesAndWrapping) {
    struct Case {
        float current, target, delta;
    } deltas[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 181, -179}, {720, 30, 30}};
    for (const Case& c : deltas)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);

    // The interpolated angle is not wrapped: 350 + 20 * 0.5 stays 360 and does not become 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // A step of 30 exceeds the remaining 20 degrees, so the target is returned as given, 10 and
    // not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.25f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(3.5f, 1.5f), 0.5f);
    // The value runs up to the length and back down: 1.25 is 0.25 past the turn, giving 0.75, and
    // 2.25 has started the next climb.
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.25f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.25f, 1.0f), 0.25f);
}

TEST(Mathf, InterpolationHelpers) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal end points would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 3.0f), -1.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // Zero counts as positive, so the sign is never 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

// The velocity is carried from call to call by reference, so one variable must stay with one
// moving value for the whole run. The position may neither pass the target nor step back in 300
// frames, which is 5 seconds.
TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    float position = 0.0f, velocity = 0.0f, previous = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(position, 10.0f);
        ASSERT_GE(position, previous);
        previous = position;
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);
    // The speed limit caps the first steps.
    float limited = 0.0f, v = 0.0f;
    // With the extra argument, 2 units per second for 60 frames of 1/60 second allow a travel of
    // at most 2 units.
    for (int frame = 0; frame < 60; ++frame)
        limited = Mathf::SmoothDamp(limited, 100.0f, v, 0.1f, 2.0f, 1.0f / 60.0f);
    EXPECT_LE(limited, 2.0f + 1e-3f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // A gap of 0.5 passes at a million, yet 0.00001 fails at 1, because the tolerance grows with
    // the operands. Near zero only a few multiples of the smallest subnormal float pass.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon * 4.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

// Zero and negative input give 0. Ties go to the larger power, so 6 gives 8, while 5 is nearer to
// 4. Above 2^30 the next power would be 2^31, which does not fit an int, so 0 is returned.
TEST(Mathf, PowersOfTwo) {
    struct Case {
        int in, next, closest;
        bool is;
    } cases[] = {
        {-4, 0, 0, false},        {0, 0, 0, false},          {1, 1, 1, true},
        {3, 4, 4, false},         {5, 8, 4, false},          {6, 8, 8, false},
        {1024, 1024, 1024, true}, {1025, 2048, 1024, false}, {(1 << 30) + 1, 0, 1 << 30, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.is) << c.in;
    }
}

} // namespace
