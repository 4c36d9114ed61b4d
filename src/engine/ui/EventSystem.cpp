/*
 * Keeps the enabled event systems in one shared list, whose front is the current one. Each enabled
 * system registers an input step, but only the current one's step reaches Tick, which passes
 * control to the pointer module on the same object. Raycast hits are gathered and ordered here,
 * and selection changes reach their handlers through ExecuteEvents.
 */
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

} // namespace

GameObject* BaseEventData::selectedObject() const {
    return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

void EventSystem::DeclareFields(FieldList<EventSystem>& f) {
    f.Add("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

// Enabling appends to the list, so disabling the front system hands over to the next, and enabling
// it again puts it at the back.
EventSystem* EventSystem::current() {
    auto& list = Systems();
    return list.empty() ? nullptr : list.front();
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    if (!step_) {
        // The step captures a handle instead of this, so a destroyed system reads as null.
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
    // After an earlier OnDisable this changes nothing: the list no longer holds the system and
    // step_ is 0.
    OnDisable();
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) {
    out.clear();
    for (GraphicRaycaster* r : GraphicRaycaster::all())
        if (r->IsActive()) r->Raycast(data, out);
    // Insertion sort: stable, in place (no buffer), and hits are few.
    auto before = [](const RaycastResult& a, const RaycastResult& b) {
        // The first key that differs decides. Among overlay hits with equal camera depth, sorting
        // order 2 with depth 1 comes before sorting order 1 with depth 9.
        if (a.overlay != b.overlay) return a.overlay;
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    };
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    BaseEventData data(this);
    SetSelectedGameObject(selected, data);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData& data) {
    if (selecting_) return;
    if (selected == selected_.get()) return;
    selecting_ = true;
    // The selection is replaced between the two events, so this system's selection is still the
    // old object during Deselect and already the new one during Select.
    if (GameObject* old = selected_.get()) ExecuteEvents::Execute(old, data, EventKind::Deselect);
    selected_ = Ref<GameObject>(selected);
    if (selected) ExecuteEvents::Execute(selected, data, EventKind::Select);
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto* module = GetComponent<PointerInputModule>();
    // False until the object has a module; Tick adds one when it finds none.
    const PointerEventData* p = module ? module->Pointer(pointerId) : nullptr;
    return p && p->pointerEnter.get() != nullptr;
}

void EventSystem::Tick() {
    auto* module = GetComponent<PointerInputModule>();
    if (!module) module = gameObject()->AddComponent<PointerInputModule>();
    module->Process(*this);
}

} // namespace engine
