/*
 * Converts between screen points, world points and rectangles. A screen point becomes a ray, the
 * ray is cut with the rectangle's plane, and the hit is taken into the rectangle's local space,
 * where the containment test runs. A failure at one step ends the whole chain with false, and the
 * world and local points are written only after the last check.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vector2& screenPoint, Ray& ray) {
    if (camera) return camera->TryScreenPointToRay(screenPoint, ray);
    ray = Ray({screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward);
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    if (!rect) return false;
    Ray ray;
    if (!ScreenPointToRay(camera, screenPoint, ray)) return false;
    Vector3 normal = rect->rotation() * Vector3::back;
    Plane plane(normal, rect->position());
    float denom = Vector3::Dot(ray.direction, plane.normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    // Solves dot(normal, origin + t * direction) + distance = 0 for t. Without a camera the ray
    // starts at z -100, so an unrotated rectangle at z 0 gives 100.
    float enter = -(Vector3::Dot(ray.origin, plane.normal) + plane.distance) / denom;
    // The negated comparison also turns away NaN; a negative value is a hit behind the ray's
    // origin.
    if (!(enter >= 0) || !std::isfinite(enter)) return false;
    Vector3 hit = ray.GetPoint(enter);
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y) || !std::isfinite(hit.z)) return false;
    worldPoint = hit;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    localPoint = Vector2(local);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

Rect RectTransformUtility::RectInSpace(const RectTransform* rect, const Transform* space) {
    if (!rect) return Rect::zero;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = Mathf::NegativeInfinity,
          y1 = Mathf::NegativeInfinity;
    // Rotation can make any of the four corners the extreme one, so all are folded in; the
    // inverted infinities let the first corner set every bound.
    for (auto& corner : corners) {
        Vector3 p = space ? space->InverseTransformPoint(corner) : corner;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) return Vector2(worldPoint);
    return Vector2(camera->WorldToScreenPoint(worldPoint));
}

} // namespace engine
