/*
 * Defines three plain value types, with short arithmetic inline and longer operations only
 * declared. Members such as Normalize and Scale change the vector in place, while the static forms
 * of the same names return a new one. The constructors define how sizes convert, and the free
 * operators below rely on them when sizes are mixed. Constants and cross-type constructors are
 * defined after all three structs, because they need complete types. The ordinary operators do not
 * check for zero divisors or infinite components, so callers guard those cases themselves.
 */
#pragma once
// The engine's 2-, 3- and 4-component float vectors. Left-handed space: x right, y up, z forward.
// == and != are approximate: the squared length of the difference is below 9.99999944e-11.
// Widening conversions (2 to 3 to 4, missing components 0) are implicit; narrowing ones drop
// the trailing components and are explicit.
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

// Declared early because Vector2's constructors take references to both types before either is
// defined.
struct Vector3;
struct Vector4;

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    // Compared with a length, not a squared length: normalized returns zero at or below it.
    static constexpr float kEpsilon = 1e-5f;
    // Far smaller than kEpsilon, so that short but usable vectors still give an angle.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit, so that losing a component has to be written out in the calling code.
    explicit constexpr Vector2(const Vector3& v);
    explicit constexpr Vector2(const Vector4& v);

    // Only declared here, since a struct is incomplete inside its own body and cannot hold
    // constexpr objects of its own type. The values follow below the structs.
    static const Vector2 zero, one, up, down, left, right, positiveInfinity, negativeInfinity;

    // Throws IndexOutOfRangeException outside 0..1.
    float& operator[](int index);
    // Returns a copy, so elements of a const vector can be read but not assigned.
    float operator[](int index) const;

    // Cheaper than magnitude, and enough for comparing lengths when the limit is squared too.
    // Components beyond roughly 1.8e19 overflow to infinity when squared.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Returns zero, not a unit vector, for lengths up to kEpsilon, so callers that need a
    // direction must handle that result.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }
    void Set(float x_, float y_) { x = x_, y = y_; }
    void Scale(const Vector2& s) { x *= s.x, y *= s.y; }
    std::string ToString() const; // "(x, y)" with one decimal

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    // Limits t to 0..1, so the result stays between a and b; LerpUnclamped extrapolates instead,
    // for example to twice the distance at t = 2.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // Never passes the target when maxDistanceDelta is positive; a negative value moves away from
    // it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static float Angle(const Vector2& from, const Vector2& to);       // degrees, 0..180
    static float SignedAngle(const Vector2& from, const Vector2& to); // degrees, counter-clockwise positive
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    // Shortens v to maxLength but never lengthens it: (3, 4) with limit 10 stays (3, 4), and with
    // limit 1 becomes (0.6, 0.8).
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    // Expects inNormal to have length 1; another length scales the mirrored part by its square.
    static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
    // A quarter turn counter-clockwise with the length kept: (2, 1) becomes (-1, 2).
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // target is taken by value because the step adjusts its own copy. currentVelocity is read and
    // written, so the caller must keep the same variable from one call to the next; resetting it
    // each time would lose the built-up motion.
    static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    // The comma expression updates the components and then yields *this, so the operators can be
    // chained.
    Vector2& operator+=(const Vector2& o) { return x += o.x, y += o.y, *this; }
    Vector2& operator-=(const Vector2& o) { return x -= o.x, y -= o.y, *this; }
    Vector2& operator*=(float d) { return x *= d, y *= d, *this; }
    // d is a copy, so v /= v.x divides both components by the old x. Nothing guards against d = 0.
    Vector2& operator/=(float d) { return x /= d, y /= d, *this; }
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    static constexpr float kEpsilon = 1e-5f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at its default of 0, as does the conversion from Vector2 below.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}
    // Defined after Vector4, whose members it reads.
    explicit constexpr Vector3(const Vector4& v);

    static const Vector3 zero, one, up, down, left, right, forward, back, positiveInfinity, negativeInfinity;

    // Throws IndexOutOfRangeException outside 0..2.
    float& operator[](int index);
    float operator[](int index) const;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector; zero when the magnitude is at most 1e-5.
    Vector3 normalized() const { return Normalize(*this); }
    // Shares its name with the static form, and the argument list picks between them:
    // v.Normalize() changes v, while Vector3::Normalize(v) leaves it alone.
    void Normalize() { *this = Normalize(*this); }
    void Set(float x_, float y_, float z_) { x = x_, y = y_, z = z_; }
    void Scale(const Vector3& s) { x *= s.x, y *= s.y, z *= s.z; }
    std::string ToString() const; // "(x, y, z)" with one decimal

    static Vector3 Normalize(const Vector3& v);
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Swapping the arguments flips
    // the sign: right and up give forward, up and right give back.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Lands exactly on the target when the remaining distance is at most maxDistanceDelta, so a
    // loop stepping by a positive amount can end on equality.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static float Angle(const Vector3& from, const Vector3& to); // degrees, 0..180
    // Angle from `from` to `to`, negative when the turn is clockwise seen along axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Zero when onNormal is (nearly) zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // Removes the part of v along planeNormal, which need not be a unit vector.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    // As in 2D, currentVelocity carries the motion between calls. maxSpeed applies to the whole
    // vector and not to each axis, so limiting it does not bend the path.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    Vector3& operator+=(const Vector3& o) { return x += o.x, y += o.y, z += o.z, *this; }
    Vector3& operator-=(const Vector3& o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    Vector3& operator*=(float d) { return x *= d, y *= d, z *= d, *this; }
    Vector3& operator/=(float d) { return x /= d, y /= d, z /= d, *this; }
};

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_) {}
    // Leaves w at 0, so code that needs w = 1 must pass it through the four-float constructor.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}

    static const Vector4 zero, one, positiveInfinity, negativeInfinity;

    // Throws IndexOutOfRangeException outside 0..3.
    float& operator[](int index);
    float operator[](int index) const;

    // w counts like the other components here, so lengths, normalisation and equality all depend
    // on it.
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    void Set(float x_, float y_, float z_, float w_) { x = x_, y = y_, z = z_, w = w_; }
    void Scale(const Vector4& s) { x *= s.x, y *= s.y, z *= s.z, w *= s.w; }
    std::string ToString() const; // "(x, y, z, w)" with one decimal

    // Scales all four components to unit length, w included; this is not a division by w. Lengths
    // up to kEpsilon give zero.
    static Vector4 Normalize(const Vector4& v);
    static float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);
    // Gives zero when b is nearly zero; otherwise b may have any length, since its squared length
    // is divided out.
    static Vector4 Project(const Vector4& a, const Vector4& b);

    Vector4& operator+=(const Vector4& o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
    Vector4& operator-=(const Vector4& o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
    Vector4& operator*=(float d) { return x *= d, y *= d, z *= d, w *= d, *this; }
    Vector4& operator/=(float d) { return x /= d, y /= d, z /= d, w /= d, *this; }
};

// These bodies read members of the larger types, so they can only stand after all three
// definitions.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
constexpr Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// inline lets every source file that includes this header share one definition, and constexpr
// means the constants are ready before any dynamic initialisation runs.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity, Mathf::NegativeInfinity};

// Vector2 also multiplies and divides component-wise, as the engine's does.
inline Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
// A zero component in b gives infinity or NaN in that component only; the other one is unaffected.
inline Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
inline Vector2 operator-(const Vector2& a) {
    return {-a.x, -a.y};
}
inline Vector2 operator*(const Vector2& a, float d) {
    return {a.x * d, a.y * d};
}
// Accepts the scalar on the left, which expressions such as the one in Reflect depend on.
inline Vector2 operator*(float d, const Vector2& a) {
    return {a.x * d, a.y * d};
}
inline Vector2 operator/(const Vector2& a, float d) {
    return {a.x / d, a.y / d};
}
// The limit is on the squared length, so vectors less than about 1e-5 apart count as equal: a gap
// of 0.000005 squares to 2.5e-11 and passes, while 0.00002 squares to 4e-10 and does not. This is
// not transitive: 0 equals 0.000006 and that equals 0.000012, yet the ends differ. An infinite
// component minus itself is NaN, so such a vector is unequal even to itself.
inline bool operator==(const Vector2& a, const Vector2& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

// A Vector2 operand beside a Vector3 widens with z = 0, so mixed sums are Vector3 values.
inline Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
inline Vector3 operator*(const Vector3& a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
inline Vector3 operator*(float d, const Vector3& a) {
    return {a.x * d, a.y * d, a.z * d};
}
// Does not test d; Normalize checks the length before it divides.
inline Vector3 operator/(const Vector3& a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
// Uses the combined distance over all axes, so several small differences can add up to unequal
// even if each alone would pass.
inline bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
inline Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
inline Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
inline Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
// A difference in w alone is enough to make two vectors unequal.
inline bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < 9.99999944e-11f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

// Exact component comparison, for hashing and tests that need bit-for-bit results.
inline bool ExactlyEqual(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}
// Float comparison treats 0 and -0 as equal, and a NaN component makes the result false even for a
// vector compared with itself. Equal infinities match here, unlike with the approximate ==.
inline bool ExactlyEqual(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool ExactlyEqual(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

} // namespace engine
