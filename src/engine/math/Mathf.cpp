/*
 * Implements the scalar helpers that need more than one expression: rounding, wrapping, angles,
 * smoothing, powers of two and the sRGB curve. Repeat is the base of the wrapping group: PingPong
 * and DeltaAngle are built on it, and the angle forms of Lerp, MoveTowards and SmoothDamp on
 * DeltaAngle.
 */
#include "engine/math/Mathf.h"

namespace engine {

double Mathf::RoundHalfToEven(float f) {
    const double d = f;
    if (!std::isfinite(d)) return d;
    const double below = std::floor(d);
    const double fraction = d - below;
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    // An exact half goes to whichever neighbour is even: 2.5 gives 2, 3.5 gives 4 and -2.5, whose
    // floor is -3, gives -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

float Mathf::Round(float f) {
    return static_cast<float>(RoundHalfToEven(f));
}

float Mathf::Repeat(float t, float length) {
    // floor makes negative input wrap upward: -1 with length 3 gives 2. The clamp removes rounding
    // spill, and the result can equal length itself. length must not be zero.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // One full period is twice the length: 5 with length 3 stays 5 in 0..6 and folds back to 3 - 2
    // = 1.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // More than half a turn is shorter the other way. From 350 to 10 gives 20, from 10 to 350
    // gives 340 - 360 = -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the target is returned as given. Otherwise the step goes towards current +
    // delta, so the result may lie outside 0..360.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Keeps the division below away from zero.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of exp(-x), the decay over this step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // Limiting the distance limits the speed, so the step aims at a nearer target; the real one is
    // kept for the overshoot test.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // The output was just set to the target, so the velocity becomes 0 and the next call
        // starts at rest.
        currentVelocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Re-aims at the equivalent of the target angle nearest to current, so the motion takes the
    // shorter way round.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0 || value > (1 << 30)) return 0;
    // Subtracting 1 makes an exact power map to itself. The shifts then fill every bit below the
    // highest: 5 becomes 4, then 7, and adding 1 gives 8.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 1 << 30; // 2^31 does not fit
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    // For 6 both distances are 2 and the larger power, 8, wins; for 5 they are 1 and 3, giving 4.
    return (value - previous < next - value) ? previous : next;
}

float Mathf::GammaToLinearSpace(float value) {
    // The straight part near zero also takes negative values, which pow could not raise to a
    // fractional power.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

} // namespace engine
