#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0. The normal is a unit
// vector (normalised on construction); positive distances to a point are on the normal's side.
#include <string>

#include "engine/math/Ray.h"

namespace engine {

struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    Plane(const Vector3& inNormal, float d) : normal(inNormal.normalized()), distance(d) {}
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    // Through three points, the normal following the left-hand rule from a to b to c.
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);
    void Flip() { normal = -normal, distance = -distance; }
    Plane flipped() const { return {-normal, -distance}; }
    void Translate(const Vector3& translation) { distance += Vector3::Dot(normal, translation); }

    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the side the normal points to.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    // Distance along the ray to the plane. False (enter 0) when the ray is parallel; false
    // with a negative enter when the plane lies behind the origin.
    bool Raycast(const Ray& ray, float& enter) const;
    std::string ToString() const;
};

} // namespace engine
