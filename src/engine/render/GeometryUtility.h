#pragma once
// Frustum planes of a world-to-clip matrix and the plane-against-box test. The six planes come
// in the order left, right, bottom, top, near, far, normals pointing into the frustum and
// normalised, so a point is inside where every plane's distance is >= 0.
#include <array>
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

namespace engine {

class Camera;

class GeometryUtility {
  public:
    // Writes the six planes into the caller's array (at least six entries); allocates nothing.
    static void CalculateFrustumPlanes(const Matrix4x4& worldToProjection, std::span<Plane> planes);
    // The allocating forms.
    static std::vector<Plane> CalculateFrustumPlanes(const Matrix4x4& worldToProjection);
    static std::vector<Plane> CalculateFrustumPlanes(const Camera& camera);
    // True when the box is inside or crosses every plane (not wholly behind any one).
    static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
};

} // namespace engine
