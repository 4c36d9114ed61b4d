#pragma once
// An axis-aligned box from its centre and extents (half the size on each axis). == is
// approximate (the vectors' ==).
#include <string>

#include "engine/math/Ray.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // From a centre and the full size.
    constexpr Bounds(const Vector3& center_, const Vector3& size)
        : center(center_), extents(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetSize(const Vector3& value) { extents = value * 0.5f; }
    void SetMin(const Vector3& value) { SetMinMax(value, max()); }
    void SetMax(const Vector3& value) { SetMinMax(min(), value); }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grow to take in the point or box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    // Grow the size by amount on every axis (half of it on each side).
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // Inclusive of the faces.
    bool Contains(const Vector3& point) const;
    // True when touching or overlapping.
    bool Intersects(const Bounds& bounds) const;
    bool IntersectRay(const Ray& ray) const;
    // Distance along the ray to where it enters the box, 0 when it starts inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    std::string ToString() const; // "Center: (x, y, z), Extents: (x, y, z)"
};

inline bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
inline bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

} // namespace engine
