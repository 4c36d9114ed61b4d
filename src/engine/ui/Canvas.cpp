/*
 * Finds the canvas an object belongs to and fits a root canvas's rect transform to the screen or
 * to its camera's view. The setters of mode, camera, plane distance and scale factor store the
 * value and then call DriveRootRect, which returns at once for a nested, disabled or world-space
 * canvas. Enabling registers the canvas with CanvasUpdate, drives the rect and then has the
 * graphics below refresh their canvas; disabling takes it out of the registry and refreshes them
 * again.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Graphic.h"

#include "engine/ui/UITypes.h"

namespace engine {

// Climbs from the object itself; disabled or destroyed canvases are passed over, so what lies
// below them belongs to the next enabled one up.
Canvas* FindEnabledCanvas(const GameObject* from) {
    for (const GameObject* go = from; go; go = go->Parent())
        for (auto& c : go->components()) {
            auto* canvas = dynamic_cast<Canvas*>(c.get());
            if (canvas && canvas->isActiveAndEnabled() && !canvas->IsDestroyed()) return canvas;
        }
    return nullptr;
}

Canvas::Canvas() {
    RegisterUITypes();
}
// Also covers a canvas that goes without OnDisable or OnDestroy; a second removal does nothing.
Canvas::~Canvas() {
    CanvasUpdate::RemoveCanvas(this);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    DriveRootRect();
}
Camera* Canvas::worldCamera() const {
    return worldCamera_.get();
}
void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_.Reset(camera);
    DriveRootRect();
}
void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
    DriveRootRect();
}
// Climbs until a canvas overrides sorting or has no parent: below a nested canvas that overrides
// with 10 the answer is 10, even if the root has 5.
int Canvas::sortingOrder() const {
    if (!overrideSorting_)
        if (Canvas* parent = parentCanvas()) return parent->sortingOrder();
    return sortingOrder_;
}
float Canvas::scaleFactor() const {
    if (Canvas* parent = parentCanvas()) return parent->rootCanvas()->scaleFactor_;
    return scaleFactor_;
}
void Canvas::SetScaleFactor(float factor) {
    // DriveRootRect divides by the factor, so it must stay positive and finite.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    scaleFactor_ = factor;
    DriveRootRect();
}

// Starts at the parent object; otherwise an enabled canvas would find itself and the loop in
// rootCanvas would never end.
Canvas* Canvas::parentCanvas() const {
    GameObject* go = gameObject();
    return go ? FindEnabledCanvas(go->Parent()) : nullptr;
}
Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* parent = c->parentCanvas())
        c = parent;
    return const_cast<Canvas*>(c);
}
Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera_.get();
}

void Canvas::ForceUpdateCanvases() {
    CanvasUpdate::Run();
}

void Canvas::DriveRootRect() {
    if (!isActiveAndEnabled() || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    float factor = scaleFactor_;
    Rect pixels = camera ? camera->pixelRect() : Rect(0, 0, float(Screen::width()), float(Screen::height()));
    // Overlay at 1920 x 1080 with factor 2: size 960 x 540 at scale 2, which still covers the
    // whole screen.
    Vector2 size{std::max(pixels.width, 0.0f) / factor, std::max(pixels.height, 0.0f) / factor};
    Vector3 position, scale{factor, factor, factor};
    Quaternion rotation = Quaternion::identity;
    if (camera) {
        Transform* ct = camera->transform();
        float distance = planeDistance_;
        // Height of the camera's view at the plane distance. With orthographicSize 5 and a size.y
        // of 1080 the scale becomes 10 / 1080, about 0.0093, so the canvas fills the view from top
        // to bottom.
        float worldHeight = camera->orthographic
                                ? 2.0f * camera->orthographicSize
                                : 2.0f * distance * std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f);
        // A canvas of no height keeps its last scale: no division by zero reaches it.
        float s = size.y > 0 ? worldHeight / size.y : rt->localScale().x;
        if (std::isfinite(s))
            scale = {s, s, s};
        else
            scale = rt->localScale();
        rotation = ct->rotation();
        position = ct->position() + ct->forward() * distance;
    } else {
        position = {pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0};
    }
    // Written only on change: a write re-places every rect transform below.
    if (!ExactlyEqual(rt->anchorMin(), Vector2::zero)) rt->SetAnchorMin(Vector2::zero);
    if (!ExactlyEqual(rt->anchorMax(), Vector2::zero)) rt->SetAnchorMax(Vector2::zero);
    if (!ExactlyEqual(rt->pivot(), Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    if (!ExactlyEqual(rt->sizeDelta(), size)) rt->SetSizeDelta(size);
    if (!ExactlyEqual(rt->localScale(), scale)) rt->SetLocalScale(scale);
    if (!(rt->rotation() == rotation)) rt->SetRotation(rotation);
    if (!ExactlyEqual(rt->position(), position)) rt->SetPosition(position);
}

void Canvas::RehomeBelow() {
    Transform* mine = transform();
    const auto& graphics = CanvasUpdate::graphics();
    // Removed graphics leave null entries until the registry is squeezed.
    for (size_t i = 0; i < graphics.size(); ++i)
        if (Graphic* g = graphics[i]; g && mine && g->transform()->IsChildOf(mine)) g->RefreshCanvas();
}

void Canvas::OnEnable() {
    CanvasUpdate::AddCanvas(this);
    DriveRootRect();
    RehomeBelow();
}
void Canvas::OnDisable() {
    CanvasUpdate::RemoveCanvas(this);
    RehomeBelow();
}
void Canvas::OnDestroy() {
    // Disabled already (the graphics below were re-homed then); forget it for good.
    CanvasUpdate::RemoveCanvas(this);
}
// A new parent can turn a nested canvas into a root, which must then fit the screen itself.
void Canvas::OnTransformParentChanged() {
    DriveRootRect();
}

} // namespace engine
