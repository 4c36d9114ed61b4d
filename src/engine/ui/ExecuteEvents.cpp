/*
 * Delivers an event record to the components of an object that implement the matching interface.
 * Call maps a kind to its interface and method, and serves both as the delivery and, with run
 * false, as a mere probe. Execute uses it to deliver on one object, CanHandle to probe one object,
 * and GetEventHandler repeats the probe up the parents. ExecuteHierarchy joins the two: it
 * searches first, then delivers to the object found.
 */
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

const char* EventKindName(EventKind kind) {
    // Indexed by the enum's value, so the names must keep the order of EventKind: Drop is 9 and
    // reads names[9], "drop".
    static const char* const names[kEventKindCount] = {
        "pointer enter", "pointer exit",  "pointer down",
        "pointer up",    "pointer click", "initialize potential drag",
        "begin drag",    "drag",          "end drag",
        "drop",          "scroll",        "update selected",
        "select",        "deselect",      "move",
        "submit",        "cancel",
    };
    const int i = int(kind);
    return i >= 0 && i < kEventKindCount ? names[i] : "unknown";
}

namespace {

bool IsPointerKind(EventKind k) {
    // Relies on the enum's order: the kinds from PointerEnter to Scroll take a pointer record. A
    // new kind has to be placed on the right side of Scroll.
    return k <= EventKind::Scroll;
}

PointerEventData& AsPointer(BaseEventData& data, EventKind kind) {
    auto* p = dynamic_cast<PointerEventData*>(&data);
    if (!p)
        throw ArgumentException(std::string("the ") + EventKindName(kind) + " event needs a pointer record");
    return *p;
}

// Calls the handler of `kind` that `c` implements; false when it implements none.
bool Call(Component* c, BaseEventData& data, EventKind kind, bool run) {
// Record is pasted into the call, so AsPointer is evaluated only when run is true. That lets a
// probe pass a plain record for a pointer kind without raising an exception. The cast goes from
// the component across to an interface that Component itself need not know.
#define KALVORA_EVENT_CASE(Kind, Iface, Method, Record)                                                      \
    case EventKind::Kind:                                                                                    \
        if (auto* h = dynamic_cast<Iface*>(c)) {                                                             \
            if (run) h->Method(Record);                                                                      \
            return true;                                                                                     \
        }                                                                                                    \
        return false;
    switch (kind) {
        KALVORA_EVENT_CASE(PointerEnter, IPointerEnterHandler, OnPointerEnter, AsPointer(data, kind))
        KALVORA_EVENT_CASE(PointerExit, IPointerExitHandler, OnPointerExit, AsPointer(data, kind))
        KALVORA_EVENT_CASE(PointerDown, IPointerDownHandler, OnPointerDown, AsPointer(data, kind))
        KALVORA_EVENT_CASE(PointerUp, IPointerUpHandler, OnPointerUp, AsPointer(data, kind))
        KALVORA_EVENT_CASE(PointerClick, IPointerClickHandler, OnPointerClick, AsPointer(data, kind))
        KALVORA_EVENT_CASE(InitializePotentialDrag, IInitializePotentialDragHandler,
                           OnInitializePotentialDrag, AsPointer(data, kind))
        KALVORA_EVENT_CASE(BeginDrag, IBeginDragHandler, OnBeginDrag, AsPointer(data, kind))
        KALVORA_EVENT_CASE(Drag, IDragHandler, OnDrag, AsPointer(data, kind))
        KALVORA_EVENT_CASE(EndDrag, IEndDragHandler, OnEndDrag, AsPointer(data, kind))
        KALVORA_EVENT_CASE(Drop, IDropHandler, OnDrop, AsPointer(data, kind))
        KALVORA_EVENT_CASE(Scroll, IScrollHandler, OnScroll, AsPointer(data, kind))
        KALVORA_EVENT_CASE(UpdateSelected, IUpdateSelectedHandler, OnUpdateSelected, data)
        KALVORA_EVENT_CASE(Select, ISelectHandler, OnSelect, data)
        KALVORA_EVENT_CASE(Deselect, IDeselectHandler, OnDeselect, data)
        KALVORA_EVENT_CASE(Submit, ISubmitHandler, OnSubmit, data)
        KALVORA_EVENT_CASE(Cancel, ICancelHandler, OnCancel, data)
    case EventKind::Move:
        // Written out because the record must be converted to an axis record first; a probe skips
        // that conversion.
        if (auto* h = dynamic_cast<IMoveHandler*>(c)) {
            if (run) {
                auto* axis = dynamic_cast<AxisEventData*>(&data);
                if (!axis) throw ArgumentException("the move event needs an axis record");
                h->OnMove(*axis);
            }
            return true;
        }
        return false;
    }
#undef KALVORA_EVENT_CASE
    // Reached only by a value that has no case above, which counts as not handled.
    return false;
}

// A behaviour takes part only while active and enabled.
bool Eligible(const Component* c) {
    if (!c || c->IsDestroyed()) return false;
    // Components that are not behaviours have no enabled state to test, so being alive is enough
    // for them.
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

} // namespace

bool ExecuteEvents::Execute(GameObject* target, BaseEventData& data, EventKind kind) {
    if (!target || target->IsDestroyed()) return false;
    // This stands outside the try below, so the exception reaches the caller instead of being
    // logged as a handler's failure. A null or destroyed target has already returned false,
    // whatever the record.
    if (IsPointerKind(kind)) AsPointer(data, kind); // refuse a wrong record before any handler runs
    // By index over the live list: handlers may add components (the list may move); a
    // destroyed component stays in memory to the frame's end and is skipped.
    bool ran = false;
    // The size is read again on each pass, so a component that a handler appends can receive this
    // same event.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!Eligible(c)) continue;
        try {
            if (Call(c, data, kind, true)) ran = true;
        } catch (const std::exception& error) {
            // A handler that threw still counts as run, and the loop goes on to the next
            // component. Exceptions not derived from std::exception pass through to the caller.
            Console::LogException(error, c);
            ran = true;
        }
        // A handler may have destroyed the whole object; its remaining components then get
        // nothing.
        if (target->IsDestroyed()) break;
    }
    return ran;
}

bool ExecuteEvents::CanHandle(const GameObject* target, EventKind kind) {
    if (!target || target->IsDestroyed()) return false;
    // A blank record is enough, since Call with run false never reads it.
    BaseEventData none;
    for (const auto& c : target->components())
        if (Eligible(c.get()) && Call(c.get(), none, kind, false)) return true;
    return false;
}

GameObject* ExecuteEvents::GetEventHandler(GameObject* root, EventKind kind) {
    // The search starts at root itself. If a label without a click handler sits under a button
    // with one, starting at the label returns the button, and ancestors above it are not examined.
    for (GameObject* go = root; go; go = go->Parent())
        if (CanHandle(go, kind)) return go;
    return nullptr;
}

GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData& data, EventKind kind) {
    // The result says who was found to handle the kind, not what Execute returned.
    GameObject* handler = GetEventHandler(root, kind);
    if (handler) Execute(handler, data, kind);
    return handler;
}

} // namespace engine
