/*
 * Finds the graphics of one canvas that lie under a screen point and appends a result for each.
 * Raycast sets up the screen mapping, then Walk goes down the root canvas's tree, carrying the
 * world matrix, the running depth and the masks in force. Each candidate passes Contains, a cheap
 * test of the projected rectangle, before AddHit runs the mask, filter and camera checks. Enabled
 * raycasters are also kept in a list that all() exposes.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransformUtility.h"

KALVORA_TYPE(engine::GraphicRaycaster, "engine", engine::Behaviour);

namespace engine {

namespace {
std::vector<GraphicRaycaster*>& Registry() {
    static std::vector<GraphicRaycaster*> list;
    return list;
}

// Where the world's points land on the screen for this raycast: the camera's view-projection
// and pixel rectangle, or (overlay) x and y as they are.
struct ScreenMap {
    // Null means overlay, and the other two fields are then not used.
    const Camera* camera = nullptr;
    Matrix4x4 viewProjection;
    Rect pixels;

    // False when the point is behind the camera (the exact test then decides).
    bool Project(const Vector3& world, Vector2& screen) const {
        if (!camera) {
            screen = {world.x, world.y};
            return true;
        }
        const Vector4 clip = viewProjection * Vector4{world.x, world.y, world.z, 1};
        // Written as a negated comparison so that a NaN is refused too.
        if (!(clip.w > 1e-6f)) return false;
        // Maps -1..1 to the pixel rectangle: with x 0 and width 800, a value of 0 lands at 400 and
        // 1 at 800.
        screen = {pixels.x + (clip.x / clip.w + 1) * 0.5f * pixels.width,
                  pixels.y + (clip.y / clip.w + 1) * 0.5f * pixels.height};
        return true;
    }
};

// The point inside the quad of four corners in order (either winding); a quad seen edge-on has
// no inside.
bool InsideQuad(const Vector2 (&q)[4], const Vector2& p) {
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = q[i], b = q[(i + 1) % 4];
        // The sign tells on which side of the edge the point lies. For the square (0,0), (0,2),
        // (2,2), (2,0), the point (1,1) gives -2 on each edge and is inside; (3,1) gives -6, -2,
        // then 2, and is refused at the third edge.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0) continue; // on this edge's line: inside if the others agree
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    return sign != 0;
}
} // namespace

void GraphicRaycaster::DeclareFields(FieldList<GraphicRaycaster>& f) {
    f.Add("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

// This is the live list, in the order of enabling. Enabling or disabling a raycaster changes it,
// so a loop over it must not do either.
const std::vector<GraphicRaycaster*>& GraphicRaycaster::all() {
    return Registry();
}

void GraphicRaycaster::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void GraphicRaycaster::OnDisable() {
    std::erase(Registry(), this);
}
void GraphicRaycaster::OnDestroy() {
    std::erase(Registry(), this);
}

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

// What one raycast carries down the walk. The depth is the number of active graphics met so far,
// and out belongs to the caller.
struct GraphicRaycaster::Pass {
    Canvas* mine;
    Vector2 point;
    ScreenMap map;
    int depth = 0;
    std::vector<RaycastResult>* out;
};

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
    Canvas* mine = canvas();
    if (!mine || !mine->isActiveAndEnabled()) return;
    // The walk starts at the root even when this canvas is nested, so depths count over the whole
    // tree and compare between its canvases.
    Canvas* root = mine->rootCanvas();
    if (!root) return;
    Pass pass{mine, data.position, {}, 0, &out};
    if (const Camera* camera = mine->eventCamera()) {
        pass.map.camera = camera;
        pass.map.viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        pass.map.pixels = camera->pixelRect();
        // An empty pixel rectangle shows nothing, so nothing can be hit.
        if (pass.map.pixels.width <= 0 || pass.map.pixels.height <= 0) return;
    }
    masks_.clear();
    const Transform* top = root->transform();
    const Transform* parent = top->parent();
    // One walk of the root canvas's tree gives every graphic its draw depth; world matrices
    // are carried down the walk instead of being rebuilt per graphic.
    Walk(top, parent ? parent->localToWorldMatrix() : Matrix4x4::identity, pass);
}

void GraphicRaycaster::Walk(const Transform* t, const Matrix4x4& parentWorld, Pass& pass) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    const Matrix4x4 world =
        parentWorld * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // Masks added by this object apply to it and its descendants. If one is in force on entry and
    // the object adds another, two hold below it, and the resize at the end goes back to one
    // before the next sibling.
    const size_t masksBefore = masks_.size();
    // A pass of its own before the graphics, so a mask also applies to a graphic listed ahead of
    // it on the same object.
    for (const auto& c : go->components()) {
        if (auto* mask = maskKinds_.Cast(c.get()); mask && mask->IsActive()) masks_.push_back(mask);
    }
    for (const auto& c : go->components()) {
        Graphic* g = graphics_.Cast(c.get());
        if (!g || !g->IsActive()) continue;
        // Counted before the filters below, so skipped graphics still use up a number: if the
        // second of three is culled, the third keeps depth 2, in line with Graphic::depth().
        const int d = pass.depth++;
        if (g->canvas() != pass.mine || g->canvasRenderer().cull) continue;
        const RectTransform* rt = rects_.Cast(t);
        if (!rt || !Contains(rt, world, pass)) continue;
        AddHit(g, rt, d, pass);
    }
    for (int i = 0; i < t->childCount(); ++i)
        Walk(t->GetChild(i), world, pass);
    masks_.resize(masksBefore);
}

bool GraphicRaycaster::Contains(const RectTransform* rt, const Matrix4x4& world, const Pass& pass) const {
    const Rect r = rt->rect();
    const Vector3 local[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i)
        if (!pass.map.Project(world.MultiplyPoint3x4(local[i]), screen[i]))
            return RectTransformUtility::RectangleContainsScreenPoint(rt, pass.point, pass.map.camera);
    return InsideQuad(screen, pass.point);
}

void GraphicRaycaster::AddHit(Graphic* g, const RectTransform* rt, int depth, Pass& pass) {
    const Camera* camera = pass.map.camera;
    // The point must lie inside each mask in force, not just the nearest one.
    for (const RectMask* mask : masks_)
        if (!RectTransformUtility::RectangleContainsScreenPoint(mask->rectTransform(), pass.point, camera))
            return;
    if (!g->Raycast(pass.point, camera)) return;
    float distance = 0;
    Vector3 world;
    if (camera) {
        Ray ray;
        if (!RectTransformUtility::ScreenPointToRay(camera, pass.point, ray)) return;
        // A graphic facing the way the camera looks has a positive dot product. Zero, which is
        // edge-on, is skipped along with the reversed ones.
        if (ignoreReversedGraphics && Vector3::Dot(camera->transform()->forward(), rt->forward()) <= 0)
            return; // seen from behind
        if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, pass.point, camera, world)) return;
        // Measured along the ray from its origin, so a smaller value is nearer; in overlay the
        // distance stays 0.
        distance = Vector3::Dot(world - ray.origin, ray.direction);
        if (distance < 0) return; // behind the camera
    } else {
        RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, pass.point, nullptr, world);
    }
    RaycastResult r;
    r.gameObject = Ref<GameObject>(g->gameObject());
    r.module = Ref<Component>(this);
    r.distance = distance;
    r.depth = depth;
    r.sortingOrder = g->canvas()->sortingOrder();
    r.overlay = camera == nullptr;
    r.cameraDepth = camera ? camera->depth : 0.0f;
    r.screenPosition = pass.point;
    r.worldPosition = world;
    // Results arrive in walk order, lowest depth first, and are not sorted here.
    pass.out->push_back(r);
}

} // namespace engine
