/*
 * Keeps the list of enabled cameras and converts points and rays between world, screen and
 * viewport space. The conversions go through pixelRect, the view matrix and the projection matrix,
 * and stored overrides can replace the two matrices. The Try methods report failure and leave
 * their out value untouched; the plain versions wrap them and return a fallback. Viewport
 * conversions are built on the screen ones.
 */
#include "engine/render/Camera.h"
#include "engine/render/CameraPass.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "engine/ui/UITypes.h"

namespace engine {

namespace {
// Raw pointers in the order of enabling. A camera that is disabled and enabled again moves to the
// end, which can change what main returns.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Camera::Camera() {
    RegisterUITypes();
}
Camera::~Camera() {
    // Covers a camera destroyed while still listed, which would leave a dangling pointer in the
    // list.
    std::erase(Cameras(), this);
}

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled() && !c->IsDestroyed() && c->CompareTag(kMainCameraTag)) return c;
    return nullptr;
}
int Camera::allCamerasCount() {
    return int(Cameras().size());
}
const std::vector<Camera*>& Camera::allCameras() {
    return Cameras();
}
void Camera::OnEnable() {
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
    CameraPass::Ensure();
}
void Camera::OnDisable() {
    std::erase(Cameras(), this);
}
void Camera::ResetForTest() {
    Cameras().clear();
}

// Clamps the edges, not the size: on a screen 800 pixels wide, x from 0.25 to 1.25 gives 200 to
// 800, so 600 pixels. A rect wholly off screen ends up with zero width or height.
Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}
int Camera::pixelWidth() const {
    return SaturatingCast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return SaturatingCast<int>(std::lround(pixelRect().height));
}
float Camera::aspect() const {
    if (hasAspect_) return aspect_;
    Rect r = pixelRect();
    // A zero height would make the ratio infinite or NaN and spoil the projection.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Camera space is right-handed: z points backwards out of the screen.
    Transform* t = transform();
    // Unit scale keeps the object's own scale out of the view.
    Matrix4x4 world = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
    return world * Matrix4x4::Scale({1, 1, -1});
}
Matrix4x4 Camera::worldToCameraMatrix() const {
    if (hasWorldToCamera_) return worldToCamera_;
    return cameraToWorldMatrix().inverse();
}
Matrix4x4 Camera::projectionMatrix() const {
    if (hasProjection_) return projection_;
    if (orthographic) {
        // orthographicSize is half the visible height: 5 with an aspect of 2 shows 20 by 10 units.
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    // The stored angle may be anything a script wrote (0 included); the projection takes it
    // within [kMinProjectedFieldOfView, 179] so matrices and rays stay finite.
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, kMinProjectedFieldOfView, 179.0f)
                                                 : kMinProjectedFieldOfView;
    return Matrix4x4::Perspective(fov, aspect(), nearClipPlane, farClipPlane);
}

bool Camera::TryWorldToScreenPoint(const Vector3& world, Vector3& out) const {
    Rect px = pixelRect();
    if (px.width <= 0 || px.height <= 0) return false;
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // Under perspective, w is zero for a point in the camera's own plane, where the divide has no
    // result.
    if (std::fabs(clip.w) < 1e-7f) return false;
    // Maps -1..1 to pixels: with px.x = 200 and a width of 600, 0 lands on 500. z is the depth in
    // front of the camera, negative for a point behind it, which can still succeed.
    Vector3 result{px.x + (clip.x / clip.w + 1.0f) * 0.5f * px.width,
                   px.y + (clip.y / clip.w + 1.0f) * 0.5f * px.height, -view.z};
    if (!Finite(result)) return false;
    out = result;
    return true;
}

bool Camera::TryScreenPointToRay(const Vector2& screen, Ray& out) const {
    Rect px = pixelRect();
    if (px.width <= 0 || px.height <= 0) return false;
    float nx = (screen.x - px.x) / px.width * 2.0f - 1.0f;
    float ny = (screen.y - px.y) / px.height * 2.0f - 1.0f;
    Matrix4x4 inverse = (projectionMatrix() * worldToCameraMatrix()).inverse();
    // Undoes the projection at the near (-1) and far (1) ends of clip depth, so the ray starts on
    // the near plane.
    Vector3 nearPoint = inverse.MultiplyPoint({nx, ny, -1.0f});
    Vector3 farPoint = inverse.MultiplyPoint({nx, ny, 1.0f});
    Vector3 dir = farPoint - nearPoint;
    if (!Finite(nearPoint) || !Finite(farPoint) || dir.sqrMagnitude() < 1e-20f) return false;
    out = Ray(nearPoint, dir);
    return true;
}

bool Camera::TryScreenToWorldPoint(const Vector3& screen, Vector3& out) const {
    Ray ray;
    if (!TryScreenPointToRay(Vector2(screen), ray)) return false;
    Transform* t = transform();
    Vector3 forward = t->forward();
    float along = Vector3::Dot(ray.direction, forward);
    if (std::fabs(along) < 1e-7f) return false;
    float nearDepth = Vector3::Dot(ray.origin - t->position(), forward);
    // screen.z is depth along forward, not distance along the ray, hence the division. With
    // nearDepth 0.3, z 10 and along 0.5 the ray parameter is 19.4, where the depth is 10.
    Vector3 result = ray.origin + ray.direction * ((screen.z - nearDepth) / along);
    if (!Finite(result)) return false;
    out = result;
    return true;
}

// Zero is also a legal result; call the Try version where failure matters.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 out;
    return TryWorldToScreenPoint(world, out) ? out : Vector3::zero;
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector3 out;
    return TryScreenToWorldPoint(screen, out) ? out : Vector3::zero;
}
Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    Ray out;
    if (TryScreenPointToRay(Vector2(screen), out)) return out;
    return Ray(transform()->position(), transform()->forward());
}
Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect px = pixelRect();
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}
Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect px = pixelRect();
    if (px.width <= 0 || px.height <= 0) return {0, 0, s.z};
    return {(s.x - px.x) / px.width, (s.y - px.y) / px.height, s.z};
}
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    return ScreenPointToRay(ViewportToScreenPoint(viewport));
}

} // namespace engine
