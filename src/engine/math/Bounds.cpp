/*
 * Computes growth, overlap, ray and distance queries on a box stored as centre and extents. Most
 * queries first derive the two corners with min() and max(), and the point form of Encapsulate
 * turns changed corners back into centre and extents through SetMinMax. The box form of
 * Encapsulate builds on the point form, and SqrDistance on ClosestPoint.
 */
#include "engine/math/Bounds.h"

#include <utility>

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // Extents come first because the centre is derived from them: corners 1 and 5 on an axis give
    // extent 2 and centre 3.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& bounds) {
    // Two opposite corners are enough, since the box is aligned to the axes.
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
}

void Bounds::Expand(float amount) {
    const float half = amount * 0.5f;
    extents += Vector3(half, half, half);
}

void Bounds::Expand(const Vector3& amount) {
    extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    // The boxes are apart as soon as their ranges are disjoint on one axis, so all three must
    // overlap.
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float ignored;
    return IntersectRay(ray, ignored);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the ray is inside the box between the largest entry and the smallest exit.
    const Vector3 lo = min(), hi = max();
    float enter = -Mathf::Infinity, exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this slab never crosses its faces, and dividing could give 0 / 0. It
        // misses if it starts outside the slab; otherwise this axis sets no limit.
        if (d == 0.0f) {
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        // A negative direction meets the high face first. For a slab from 1 to 3, origin 0 and
        // direction -1, the pair -1, -3 becomes -3, -1, and the negative exit below means the box
        // is behind the ray.
        if (t0 > t1) std::swap(t0, t1);
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
    }
    if (exit < enter || exit < 0.0f) {
        distance = 0.0f;
        return false;
    }
    // Measured in multiples of the direction's length, so it is a true distance only for a unit
    // direction.
    distance = Mathf::Max(enter, 0.0f);
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return Vector3::Max(min(), Vector3::Min(max(), point));
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

std::string Bounds::ToString() const {
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

} // namespace engine
