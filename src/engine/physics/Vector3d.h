#pragma once
// A double-precision vector for the colliders' ray tests, so that grazing hits and long rays
// keep their precision; only the collider sources include it.
#include "engine/math/Vector.h"

namespace engine {

struct Vector3d {
    double x, y, z;
    Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit Vector3d(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    Vector3d operator+(const Vector3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3d operator-(const Vector3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3d operator-() const { return {-x, -y, -z}; }
    Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    Vector3 f() const { return Vector3(float(x), float(y), float(z)); }
};

inline double Dot(const Vector3d& a, const Vector3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3d Cross(const Vector3d& a, const Vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace engine
