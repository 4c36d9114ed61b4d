#include "engine/render/GeometryUtility.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {
Plane Normalised(const Vector4& r) {
    const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    Plane p;
    if (length <= 0.0f) return p;
    p.normal = Vector3(r.x / length, r.y / length, r.z / length);
    p.distance = r.w / length;
    return p;
}
} // namespace

void GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m, std::span<Plane> planes) {
    if (planes.size() < 6) throw ArgumentException("Planes array must be of length 6.");
    // Clip space keeps -w <= x, y, z <= w: each bound is row 3 plus or minus a row.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    planes[0] = Normalised(r3 + r0);
    planes[1] = Normalised(r3 - r0);
    planes[2] = Normalised(r3 + r1);
    planes[3] = Normalised(r3 - r1);
    planes[4] = Normalised(r3 + r2);
    planes[5] = Normalised(r3 - r2);
}

std::vector<Plane> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    std::vector<Plane> planes(6);
    CalculateFrustumPlanes(m, planes);
    return planes;
}

std::vector<Plane> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // The box corner furthest along the normal: when even it is behind, all of the box is.
        const Vector3 far(b.center.x + (p.normal.x >= 0 ? b.extents.x : -b.extents.x),
                          b.center.y + (p.normal.y >= 0 ? b.extents.y : -b.extents.y),
                          b.center.z + (p.normal.z >= 0 ? b.extents.z : -b.extents.z));
        if (p.GetDistanceToPoint(far) < 0.0f) return false;
    }
    return true;
}

} // namespace engine
