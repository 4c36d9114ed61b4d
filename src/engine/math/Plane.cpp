/*
 * Builds planes from a point and normal or from three points, and answers side and ray queries
 * using the signed distance.
 */
#include "engine/math/Plane.h"

#include <cstdio>

namespace engine {

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal = inNormal.normalized();
    distance = -Vector3::Dot(normal, inPoint);
}

void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal = Vector3::Cross(b - a, c - a).normalized();
    distance = -Vector3::Dot(normal, a);
}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
    const float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
    // A point exactly on the plane counts with the negative side, matching GetSide.
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // For the plane y = 2 (normal up, distance -2) and a ray going up from the origin, toPlane is
    // 2 and along is 1, so enter is 2. A ray starting on the plane gives 0 and returns false.
    enter = toPlane / along;
    return enter > 0.0f;
}

std::string Plane::ToString() const {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "(normal:(%.1f, %.1f, %.1f), distance:%.1f)", normal.x, normal.y,
                  normal.z, distance);
    return buffer;
}

} // namespace engine
