#pragma once
// Scalar helpers of the engine layer, in 32-bit float arithmetic as the engine computes them.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

// Float-to-integer conversion without undefined behaviour: truncates toward zero, NaN gives
// 0, values beyond the target's range (including infinities) give its minimum or maximum.
// Every float-to-integer cast of the codebase goes through this.
template <class Int> constexpr Int SaturatingCast(double value) {
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>, "integer target required");
    using Limits = std::numeric_limits<Int>;
    if (value != value) return 0; // NaN
    // 2^digits is the first value above the maximum, exact as a double for every width.
    double above = 1.0;
    for (int i = 0; i < Limits::digits; ++i)
        above *= 2.0;
    if (value >= above) return Limits::max();
    if constexpr (Limits::is_signed) {
        // The minimum is -2^digits; anything above one less truncates into range.
        if (value <= -above - 1.0) return Limits::min();
    } else {
        if (value <= -1.0) return 0;
    }
    return static_cast<Int>(value);
}

struct Mathf {
    static constexpr float PI = 3.14159274f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float (a denormal), as the engine defines it.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? (v == std::numeric_limits<int>::min() ? v : -v) : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Halves go to the even neighbour, as the engine's platform rounding does.
    static float Round(float f);

    // Saturating (see SaturatingCast).
    static int FloorToInt(float f) { return SaturatingCast<int>(std::floor(static_cast<double>(f))); }
    static int CeilToInt(float f) { return SaturatingCast<int>(std::ceil(static_cast<double>(f))); }
    static int RoundToInt(float f) { return SaturatingCast<int>(RoundHalfToEven(f)); }

    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a equals b.
    static float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Lerp along the shorter way round a circle of 360 degrees.
    static float LerpAngle(float a, float b, float t);
    // Shortest difference between two angles in degrees, in -180..180.
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // t wrapped into 0..length.
    static float Repeat(float t, float length);
    // t bouncing between 0 and length.
    static float PingPong(float t, float length);
    static float SmoothStep(float from, float to, float t);
    // Critically damped approach of target; currentVelocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // |a - b| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
    static bool Approximately(float a, float b);

    // Smallest power of two >= value; 0 for value <= 0 and when none fits in an int.
    static int NextPowerOfTwo(int value);
    // Power of two nearest to value (ties go up); 0 for value <= 0.
    static int ClosestPowerOfTwo(int value);
    // True for 1, 2, 4, ...; zero and negative values are not powers of two.
    static bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

    // The sRGB transfer curve, one channel.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);

    // Rounding of a float to the nearest integer value, halves to even, as a double.
    static double RoundHalfToEven(float f);
};

} // namespace engine
