/*
 * Implements the vector operations that are too long for the header. The three types follow the
 * same patterns, and the angle, damping, stepping and index-error logic sits in shared helpers, so
 * a change there reaches several types at once. The clamped Lerp forms limit t and hand over to
 * LerpUnclamped. Operations that divide by a length test it first and return zero, or the target,
 * for degenerate input.
 */
#include "engine/math/Vector.h"

#include <cstdio>

#include "engine/support/Errors.h"

namespace engine {

namespace {

// Surplus arguments are evaluated but ignored by snprintf, so one helper serves two, three or four
// components. Text beyond the buffer is cut, not written past its end.
std::string Format(const char* format, double a, double b, double c = 0, double d = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// Cosine of the angle, from the dot product and the product of the squared lengths.
float AngleFromDot(float dot, float sqrProduct) {
    // One root of the product replaces two separate lengths. For (1, 0) and (0, 2) the dot is 0
    // and the product 4, giving denominator 2, cosine 0 and 90 degrees.
    const float denominator = std::sqrt(sqrProduct);
    if (denominator < Vector3::kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
    // return NaN.
    const float cosine = Mathf::Clamp(dot / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

// Shared by the 2D and 3D forms: one damped step over the whole difference vector.
template <class V>
V SmoothDampVector(const V& current, V target, V& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // The lower bound keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): x = 1 gives 1 / 2.715, about 0.368. With x = 0 it is 1,
    // so a zero time step causes no decay.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V originalTarget = target;
    V change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrLength = change.sqrMagnitude();
    // Limits the distance the spring sees, which limits speed, while keeping the direction. The
    // target is then shifted to match the shortened change, which is why the real one was saved
    // beforehand.
    if (sqrLength > maxChange * maxChange) change = change / std::sqrt(sqrLength) * maxChange;
    target = current - change;
    // Must use the old velocity, before the next line replaces it. Along one axis, going from 0 to
    // 10 at rest with smoothTime 1 and deltaTime 0.5 gives omega 2, change -10 and temp -10, so
    // velocity becomes about 7.37 and output about 2.63.
    const V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    // Never overshoot the real target.
    const V toTarget = originalTarget - current;
    // A positive dot product with the direction to the target means the output lies beyond it.
    const V past = output - originalTarget;
    if (V::Dot(toTarget, past) > 0.0f) {
        output = originalTarget;
        // The output already equals the real target here, so the velocity ends at zero. The
        // deltaTime test avoids 0 / 0.
        velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : V{};
    }
    return output;
}

// Steps by a fixed distance and lands exactly on the target once it is within reach. From (0, 0)
// to (3, 4) with a step of 2, the distance is 5 and the result (1.2, 1.6). A negative step moves
// away from the target and never snaps to it.
template <class V> V MoveTowardsVector(const V& current, const V& target, float maxDistanceDelta) {
    const V difference = target - current;
    const float sqrDistance = difference.sqrMagnitude();
    // The zero-distance case is tested apart from the step, so that a negative step cannot reach
    // the division by zero below.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + difference / std::sqrt(sqrDistance) * maxDistanceDelta;
}

// Being noreturn lets the default cases of the index operators end without returning a value.
[[noreturn]] void BadIndex(const char* type) {
    throw IndexOutOfRangeException(std::string("Invalid ") + type + " index!");
}

} // namespace

// ---- Vector2 ----

float& Vector2::operator[](int index) {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    default:
        BadIndex("Vector2");
    }
}
float Vector2::operator[](int index) const {
    // Reuses the checked lookup of the other overload. The cast is only read through, so a const
    // vector is never written.
    return const_cast<Vector2&>(*this)[index];
}

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > kEpsilon ? *this / length : zero;
}

std::string Vector2::ToString() const {
    return Format("(%.1f, %.1f)", x, y);
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}
float Vector2::Angle(const Vector2& from, const Vector2& to) {
    return AngleFromDot(Dot(from, to), from.sqrMagnitude() * to.sqrMagnitude());
}
float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    const float angle = Angle(from, to);
    // The 2D cross product supplies the sign: right to up gives 1 and so +90, up to right gives
    // -90. Exactly opposite vectors give a cross product of 0 and +180.
    return (from.x * to.y - from.y * to.x) < 0.0f ? -angle : angle;
}
Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}
Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    // Comparing squares avoids a root for vectors that are already short enough, and those come
    // back unchanged.
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}
Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Mirrors correctly only for a unit normal. (1, -1) against (0, 1) has dot -1, so (0, 2) is
    // added and the result is (1, 1).
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}
Vector2 Vector2::SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vector3 ----

float& Vector3::operator[](int index) {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        BadIndex("Vector3");
    }
}
float Vector3::operator[](int index) const {
    return const_cast<Vector3&>(*this)[index];
}

std::string Vector3::ToString() const {
    return Format("(%.1f, %.1f, %.1f)", x, y, z);
}

Vector3 Vector3::Normalize(const Vector3& v) {
    const float length = v.magnitude();
    return length > kEpsilon ? v / length : zero;
}
float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}
float Vector3::Angle(const Vector3& from, const Vector3& to) {
    return AngleFromDot(Dot(from, to), from.sqrMagnitude() * to.sqrMagnitude());
}
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    // The axis decides only the sign and does not alter the size of the angle. Right to up about
    // forward gives +90; an axis perpendicular to the cross product gives a positive angle.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}
Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < kEpsilonNormalSqrt) return zero;
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) scales by 6 / 4 and gives (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // With a near-zero planeNormal, Project yields zero and v comes back unchanged.
    return v - Project(v, planeNormal);
}
Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}
Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vector4 ----

float& Vector4::operator[](int index) {
    switch (index) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        return w;
    default:
        BadIndex("Vector4");
    }
}
float Vector4::operator[](int index) const {
    return const_cast<Vector4&>(*this)[index];
}

std::string Vector4::ToString() const {
    return Format("(%.1f, %.1f, %.1f, %.1f)", x, y, z, w);
}

Vector4 Vector4::Normalize(const Vector4& v) {
    const float length = v.magnitude();
    return length > kEpsilon ? v / length : zero;
}
float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).magnitude();
}
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}
Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}
Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}
Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    const float sqrLength = Dot(b, b);
    // Vector4 declares no such threshold of its own, so it uses Vector3's, here against a squared
    // length.
    if (sqrLength < Vector3::kEpsilonNormalSqrt) return zero;
    return b * (Dot(a, b) / sqrLength);
}

} // namespace engine
