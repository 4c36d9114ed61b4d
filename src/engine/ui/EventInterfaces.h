#pragma once
// The seventeen kinds of event a UI object's components can handle, one interface each.
// A component takes part when it implements the interface; a behaviour only while it is
// active and enabled.
#include "engine/ui/EventData.h"

namespace engine {

enum class EventKind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
    UpdateSelected,
    Select,
    Deselect,
    Move,
    Submit,
    Cancel,
};
constexpr int kEventKindCount = 17;
const char* EventKindName(EventKind kind);

class IEventSystemHandler {
  public:
    virtual ~IEventSystemHandler() = default;
};
// clang-format off
class IPointerEnterHandler : public virtual IEventSystemHandler { public: virtual void OnPointerEnter(PointerEventData&) = 0; };
class IPointerExitHandler : public virtual IEventSystemHandler { public: virtual void OnPointerExit(PointerEventData&) = 0; };
class IPointerDownHandler : public virtual IEventSystemHandler { public: virtual void OnPointerDown(PointerEventData&) = 0; };
class IPointerUpHandler : public virtual IEventSystemHandler { public: virtual void OnPointerUp(PointerEventData&) = 0; };
class IPointerClickHandler : public virtual IEventSystemHandler { public: virtual void OnPointerClick(PointerEventData&) = 0; };
class IInitializePotentialDragHandler : public virtual IEventSystemHandler { public: virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
class IBeginDragHandler : public virtual IEventSystemHandler { public: virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler : public virtual IEventSystemHandler { public: virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler : public virtual IEventSystemHandler { public: virtual void OnEndDrag(PointerEventData&) = 0; };
class IDropHandler : public virtual IEventSystemHandler { public: virtual void OnDrop(PointerEventData&) = 0; };
class IScrollHandler : public virtual IEventSystemHandler { public: virtual void OnScroll(PointerEventData&) = 0; };
class IUpdateSelectedHandler : public virtual IEventSystemHandler { public: virtual void OnUpdateSelected(BaseEventData&) = 0; };
class ISelectHandler : public virtual IEventSystemHandler { public: virtual void OnSelect(BaseEventData&) = 0; };
class IDeselectHandler : public virtual IEventSystemHandler { public: virtual void OnDeselect(BaseEventData&) = 0; };
class IMoveHandler : public virtual IEventSystemHandler { public: virtual void OnMove(AxisEventData&) = 0; };
class ISubmitHandler : public virtual IEventSystemHandler { public: virtual void OnSubmit(BaseEventData&) = 0; };
class ICancelHandler : public virtual IEventSystemHandler { public: virtual void OnCancel(BaseEventData&) = 0; };
// clang-format on

// Delivery (Part of the event system):
// - Execute runs the handlers of one kind on the object's own components, in component order
//   (no bubbling); a handler that throws is logged with its full text and the next one runs.
//   True when at least one handler ran.
// - GetEventHandler finds the nearest object, from `root` up the hierarchy, with a handler of
//   the kind; ExecuteHierarchy runs all its handlers of that kind and returns it (or null).
// The record must be of the kind's type: a pointer record for the pointer, drag, drop and
// scroll kinds, an axis record for move, any record otherwise; another one raises
// ArgumentException.
namespace ExecuteEvents {
bool Execute(GameObject* target, BaseEventData& data, EventKind kind);
bool CanHandle(const GameObject* target, EventKind kind);
GameObject* GetEventHandler(GameObject* root, EventKind kind);
GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& data, EventKind kind);
} // namespace ExecuteEvents

} // namespace engine
