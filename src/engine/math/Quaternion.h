#pragma once
// Rotations as unit quaternions (x, y, z, w). Euler angles are degrees in the engine's order:
// a rotation Euler(x, y, z) turns about z first, then about x, then about y (left-handed,
// y up, z forward; positive angles turn clockwise looking along the axis).
// == is approximate: the dot product exceeds 1 - 1e-6 (so q and -q compare unequal).
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    static constexpr float kEpsilon = 1e-6f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    // Throws IndexOutOfRangeException outside 0..3.
    float& operator[](int index);
    float operator[](int index) const;

    // Euler angles of this rotation, each in [0, 360). At the poles (x of 90 or 270) z is 0.
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    void Set(float x_, float y_, float z_, float w_) { x = x_, y = y_, z = z_, w = w_; }
    // Angle in degrees and unit axis; the axis is (1, 0, 0) for the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up) {
        *this = LookRotation(view, up);
    }
    std::string ToString() const; // "(x, y, z, w)" with one decimal

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation whose forward is `forward` and whose up is as close to `upwards` as possible.
    // A zero forward gives the identity; an up parallel to forward gives the shortest turn of
    // z onto forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    // Shortest rotation taking the direction of `from` onto that of `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The reverse rotation (the conjugate scaled by the inverse squared norm).
    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear blend along the shorter arc.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Unit quaternion; the identity when the norm is (nearly) zero.
    static Quaternion Normalize(const Quaternion& q);
    // The rotation of an orthonormal basis given by the images of x, y and z.
    static Quaternion FromRotationColumns(const Vector3& c0, const Vector3& c1, const Vector3& c2);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

// Composition: (a * b) rotates by b first, then by a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Rotates the point.
Vector3 operator*(const Quaternion& rotation, const Vector3& point);
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}

} // namespace engine
