#pragma once
// Screen points and rect transforms. With a camera, a screen point is the ray through that
// pixel; without one (an overlay canvas) it is the line through (x, y) along +z, as overlay
// canvases lie in screen pixels. Each conversion reports success and, on failure (a ray
// parallel to the rectangle's plane or pointing away from it, a camera without pixels),
// writes nothing to its output.
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Camera;
class RectTransform;
class Transform;

class RectTransformUtility {
  public:
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* camera);
    // False for a camera without pixels.
    static bool ScreenPointToRay(const Camera* camera, const Vector2& screenPoint, Ray& ray);
    // The bounds of the rectangle's world corners in the local space of `space` (world space
    // when null).
    static Rect RectInSpace(const RectTransform* rect, const Transform* space);
    // The world point's x and y without a camera.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

} // namespace engine
