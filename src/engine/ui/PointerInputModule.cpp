/*
 * Turns the mouse and the touches into pointer events on game objects, once per Process call. Each
 * pointer has a PointerEventData record that lasts between calls, and ProcessPointer takes it
 * through movement and raycast, then press, release, hover and drag. The record carries what these
 * steps share: the pressed object, the drag target and the hovered objects. Handlers run in the
 * middle of the steps and can change that state, so Release and Drag read the references again
 * after sending events.
 */
#include "engine/ui/PointerInputModule.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"

KALVORA_TYPE(engine::PointerInputModule, "engine", engine::Behaviour);

namespace engine {

namespace {

// Mouse and fingers are looked up by the same pointerId, so this must differ from every fingerId.
constexpr int kMousePointer = -1;

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (; go; go = go->Parent())
        if (go == ancestor) return true;
    return false;
}

// Tries a and then each of its parents until one also contains b. Two siblings give their parent,
// an object and its ancestor give the ancestor, and separate trees give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->Parent())
        if (IsAncestorOrSelf(x, b)) return x;
    return nullptr;
}

Camera* CameraOf(const RaycastResult& r) {
    auto* raycaster = dynamic_cast<GraphicRaycaster*>(r.module.get());
    return raycaster ? raycaster->eventCamera() : nullptr;
}

} // namespace

const PointerEventData* PointerInputModule::Pointer(int pointerId) const {
    for (const auto& p : pointers_)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

// The reference stays valid when pointers_ grows, because the list holds each record through a
// unique_ptr.
PointerEventData& PointerInputModule::Record(EventSystem& system, int pointerId, bool& created) {
    for (auto& p : pointers_)
        if (p->pointerId == pointerId) {
            created = false;
            return *p;
        }
    auto p = std::make_unique<PointerEventData>(&system);
    p->pointerId = pointerId;
    pointers_.push_back(std::move(p));
    created = true;
    return *pointers_.back();
}

void PointerInputModule::Process(EventSystem& system) {
    if (Input::mousePresent()) {
        const Vector3 m = Input::mousePosition();
        ProcessPointer(system, kMousePointer, {m.x, m.y}, Input::GetMouseButtonDown(0),
                       Input::GetMouseButtonUp(0), false);
    }
    for (const Touch& t : Input::touches()) {
        // A cancelled touch takes the release path too, so the pressed object still gets its
        // PointerUp and a running drag its EndDrag.
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        ProcessPointer(system, t.fingerId, t.position, t.phase == TouchPhase::Began, released, true);
    }
    // A finger that is gone (its release was seen, or it was never released) leaves no record.
    std::erase_if(pointers_, [](const std::unique_ptr<PointerEventData>& p) {
        // The mouse record is kept, so its hovered list and last position carry over to the next
        // call.
        if (p->pointerId == kMousePointer) return false;
        for (const Touch& t : Input::touches())
            if (t.fingerId == p->pointerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                return false;
        return true;
    });
    // Sent after the pointers, so it reaches the object that this call's presses selected.
    if (GameObject* selected = system.currentSelectedGameObject()) {
        BaseEventData data(&system);
        ExecuteEvents::Execute(selected, data, EventKind::UpdateSelected);
    }
}

void PointerInputModule::ProcessPointer(EventSystem& system, int pointerId, Vector2 position, bool pressed,
                                        bool released, bool touch) {
    bool created = false;
    PointerEventData& p = Record(system, pointerId, created);
    p.Reset();
    // Must come before position is overwritten. A move from (100, 50) to (104, 47) gives (4, -3);
    // a new record or a press has no earlier point to measure from and gives zero.
    p.delta = created || pressed ? Vector2{} : Vector2{position.x - p.position.x, position.y - p.position.y};
    p.position = position;
    p.button = PointerButton::Left;
    system.RaycastAll(p, hits_);
    if (hits_.empty())
        p.pointerCurrentRaycast.Clear();
    else
        p.pointerCurrentRaycast = hits_.front();
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();

    // Press comes before release, so a tap that starts and ends within one call still gets its
    // down, up and click in order.
    if (pressed) Press(system, p, over);
    if (released) {
        Release(p, over);
        if (touch) {
            ExitAndEnter(p, nullptr); // a lifted finger hovers nothing
            return;
        }
    }
    if (!touch || !released) {
        // The mouse hovers whether pressed or not; a finger only while down.
        ExitAndEnter(p, over);
        Drag(system, p);
    }
}

void PointerInputModule::Press(EventSystem& system, PointerEventData& p, GameObject* over) {
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    // Hover is updated before PointerDown, so a finger's target is entered before it is pressed.
    ExitAndEnter(p, over);

    // When nothing under the pointer handles Select, this is null, and a press there hands null
    // over as the new selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler(over, EventKind::Select);
    if (selectable != system.currentSelectedGameObject()) system.SetSelectedGameObject(selectable, p);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over, p, EventKind::PointerDown);
    // An object that handles clicks but not PointerDown is still recorded as pressed; without this
    // Release would have nothing to compare with its click handler.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler(over, EventKind::PointerClick);
    p.pointerPress = Ref<GameObject>(pressed);
    p.rawPointerPress = Ref<GameObject>(over);
    p.pressEventCamera = Ref<Camera>(CameraOf(p.pointerCurrentRaycast));
    p.clickCount = 1;

    GameObject* drag = ExecuteEvents::GetEventHandler(over, EventKind::Drag);
    p.pointerDrag = Ref<GameObject>(drag);
    // Sent before any movement, which gives the handler a chance to clear useDragThreshold so that
    // Drag begins without waiting for the distance.
    if (drag) ExecuteEvents::Execute(drag, p, EventKind::InitializePotentialDrag);
}

void PointerInputModule::Release(PointerEventData& p, GameObject* over) {
    if (GameObject* pressed = p.pointerPress.get()) ExecuteEvents::Execute(pressed, p, EventKind::PointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler(over, EventKind::PointerClick);
    // Read again because the PointerUp handler may have destroyed the object or changed the
    // record. The click needs the same object at both ends: pressing A and releasing over B sends
    // A only its PointerUp.
    GameObject* pressed = p.pointerPress.get();
    if (pressed && pressed == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute(pressed, p, EventKind::PointerClick);
    if (p.dragging) {
        // The object under the pointer gets Drop before the dragged one gets EndDrag, so the drop
        // is handled while the drag is still in progress.
        if (p.pointerDrag.get()) ExecuteEvents::ExecuteHierarchy(over, p, EventKind::Drop);
        if (GameObject* drag = p.pointerDrag.get()) ExecuteEvents::Execute(drag, p, EventKind::EndDrag);
    }
    p.lastPress = p.pointerPress;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.dragging = false;
    p.pointerDrag = nullptr;
}

void PointerInputModule::Drag(EventSystem& system, PointerEventData& p) {
    GameObject* drag = p.pointerDrag.get();
    if (!drag) return;
    if (!p.dragging) {
        const float dx = p.position.x - p.pressPosition.x, dy = p.position.y - p.pressPosition.y;
        const float threshold = float(system.pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100 and starts the drag, while (6, 7) gives 85 and does not.
        if (!p.useDragThreshold || dx * dx + dy * dy >= threshold * threshold) {
            ExecuteEvents::Execute(drag, p, EventKind::BeginDrag);
            p.dragging = true;
            drag = p.pointerDrag.get();
        }
    }
    if (!p.dragging || !drag || !p.IsPointerMoving()) return;
    GameObject* pressed = p.pointerPress.get();
    // When a different object takes the drag, such as a list around a pressed button, the press
    // ends here with PointerUp and no click follows. When both are the same object the press
    // stays, and a release over it can still click.
    if (pressed && pressed != drag) {
        ExecuteEvents::Execute(pressed, p, EventKind::PointerUp);
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    if ((drag = p.pointerDrag.get())) ExecuteEvents::Execute(drag, p, EventKind::Drag);
}

// Moves the hover from the last entered object to over, sending events only to the objects that
// differ. Going from one button to its sibling exits the first and enters the second, while their
// shared parent gets nothing.
void PointerInputModule::ExitAndEnter(PointerEventData& p, GameObject* over) {
    GameObject* entered = p.pointerEnter.get();
    // Also taken when the last entered object has been destroyed: the remaining hovered objects
    // are exited and over is then entered as if from nowhere.
    if (!over || !entered) {
        // Leave everything that is still hovered, deepest first.
        for (size_t i = p.hovered.size(); i-- > 0;)
            if (GameObject* h = p.hovered[i].get()) ExecuteEvents::Execute(h, p, EventKind::PointerExit);
        p.hovered.clear();
        p.pointerEnter = nullptr;
        if (!over) return;
        entered = nullptr;
    }
    if (entered == over) return;
    GameObject* common = entered ? CommonRoot(entered, over) : nullptr;
    for (GameObject* x = entered; x && x != common; x = x->Parent()) {
        ExecuteEvents::Execute(x, p, EventKind::PointerExit);
        // References to destroyed objects are dropped in the same sweep.
        std::erase_if(p.hovered, [x](const Ref<GameObject>& h) { return h.raw() == x || !h.get(); });
    }
    p.pointerEnter = Ref<GameObject>(over);
    p.enterEventCamera = Ref<Camera>(CameraOf(p.pointerCurrentRaycast));
    // Enters from the common ancestor down to the new object.
    chain_.clear();
    // The whole chain is gathered before any PointerEnter is sent, so a handler that changes
    // parents does not alter which objects are entered.
    for (GameObject* x = over; x && x != common; x = x->Parent())
        chain_.push_back(x);
    for (size_t i = chain_.size(); i-- > 0;) {
        ExecuteEvents::Execute(chain_[i], p, EventKind::PointerEnter);
        // Outer objects are stored before inner ones, which lets the exit loop above run backwards
        // to leave the deepest first.
        p.hovered.push_back(Ref<GameObject>(chain_[i]));
    }
}

} // namespace engine
