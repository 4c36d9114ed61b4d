#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/data/Type.h"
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

// Inside every enabled rectangular mask on the object or above it.
bool InsideMasks(const GameObject* go, const Vector2& point, const Camera* camera) {
    for (; go; go = go->Parent()) {
        for (const auto& c : go->components()) {
            auto* mask = dynamic_cast<const RectMask*>(c.get());
            if (mask && mask->IsActive() &&
                !RectTransformUtility::RectangleContainsScreenPoint(mask->rectTransform(), point, camera))
                return false;
        }
    }
    return true;
}
} // namespace

void GraphicRaycaster::DeclareFields(FieldList<GraphicRaycaster>& f) {
    f.Add("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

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

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& out) {
    Canvas* mine = canvas();
    if (!mine || !mine->isActiveAndEnabled()) return;
    Canvas* root = mine->rootCanvas();
    if (!root) return;
    const Camera* camera = mine->eventCamera();
    int depth = 0;
    // One walk of the root canvas's tree gives every graphic its draw depth.
    Walk(root->transform(), mine, data.position, camera, depth, out);
}

void GraphicRaycaster::Walk(const Transform* t, Canvas* mine, const Vector2& point, const Camera* camera,
                            int& depth, std::vector<RaycastResult>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->IsActive()) continue;
        const int d = depth++;
        if (g->canvas() != mine || g->canvasRenderer().cull) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, point, camera)) continue;
        if (!InsideMasks(go, point, camera) || !g->Raycast(point, camera)) continue;
        float distance = 0;
        Vector3 world;
        if (camera) {
            Ray ray;
            if (!RectTransformUtility::ScreenPointToRay(camera, point, ray)) continue;
            const Vector3 forward = rt->forward();
            if (ignoreReversedGraphics) {
                const Vector3 toGraphic = camera->transform()->forward();
                if (Vector3::Dot(toGraphic, forward) <= 0) continue; // seen from behind
            }
            if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, camera, world)) continue;
            distance = Vector3::Dot(world - ray.origin, ray.direction);
            if (distance < 0) continue; // behind the camera
        } else {
            RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, point, nullptr, world);
        }
        RaycastResult r;
        r.gameObject = Ref<GameObject>(const_cast<GameObject*>(go));
        r.module = Ref<Component>(this);
        r.distance = distance;
        r.depth = d;
        r.sortingOrder = g->canvas()->sortingOrder();
        r.screenPosition = point;
        r.worldPosition = world;
        out.push_back(r);
    }
    for (int i = 0; i < t->childCount(); ++i)
        Walk(t->GetChild(i), mine, point, camera, depth, out);
}

} // namespace engine
