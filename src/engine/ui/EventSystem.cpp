#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerInputModule.h"

KALVORA_TYPE(engine::EventSystem, "engine", engine::Behaviour);

namespace engine {

namespace {

// After the touch gestures (100): both read the same frame's input.
constexpr int kInputModuleStepOrder = 200;

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

// Sort keys of a hit: overlay first, then camera depth, sorting order, draw depth, distance.
struct HitKey {
    bool overlay;
    float cameraDepth;
};
HitKey KeyOf(const RaycastResult& r) {
    auto* raycaster = dynamic_cast<GraphicRaycaster*>(r.module.get());
    Camera* camera = raycaster ? raycaster->eventCamera() : nullptr;
    return {camera == nullptr, camera ? camera->depth : 0.0f};
}

} // namespace

GameObject* BaseEventData::selectedObject() const {
    return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

void EventSystem::DeclareFields(FieldList<EventSystem>& f) {
    f.Add("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

EventSystem* EventSystem::current() {
    auto& list = Systems();
    return list.empty() ? nullptr : list.front();
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    if (!step_) {
        Ref<EventSystem> self(this);
        step_ = Input::AddInputStep(kInputModuleStepOrder, [self] {
            if (EventSystem* s = self.get(); s && s == current()) s->Tick();
        });
    }
}

void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    if (step_) Input::RemoveInputStep(step_);
    step_ = 0;
}

void EventSystem::OnDestroy() {
    OnDisable();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) {
    out.clear();
    for (GraphicRaycaster* r : GraphicRaycaster::all())
        if (r->IsActive()) r->Raycast(data, out);
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        const HitKey ka = KeyOf(a), kb = KeyOf(b);
        if (ka.overlay != kb.overlay) return ka.overlay;
        if (ka.cameraDepth != kb.cameraDepth) return ka.cameraDepth > kb.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    });
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    BaseEventData data(this);
    SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData& data) {
    if (selecting_) return;
    if (selected == selected_.get()) return;
    selecting_ = true;
    if (GameObject* old = selected_.get()) ExecuteEvents::Execute(old, data, EventKind::Deselect);
    selected_ = Ref<GameObject>(selected);
    if (selected) ExecuteEvents::Execute(selected, data, EventKind::Select);
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto* module = GetComponent<PointerInputModule>();
    const PointerEventData* p = module ? module->Pointer(pointerId) : nullptr;
    return p && p->pointerEnter.get() != nullptr;
}

void EventSystem::Tick() {
    auto* module = GetComponent<PointerInputModule>();
    if (!module) module = gameObject()->AddComponent<PointerInputModule>();
    module->Process(*this);
}

} // namespace engine
