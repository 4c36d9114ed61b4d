#pragma once
// The per-object event source of the UI toolkit: the fourteen pointer, drag and selection
// callbacks of the event system as multicast delegate events that scripts subscribe to. The
// scroll, drag-threshold and submit kinds keep the event trigger's configured entries.
//
// Delegates have identity (copies and delegates over one script function compare equal), so
// removing "the same function" takes out its most recently added entry.
#include "engine/ui/EventTrigger.h"
#include "net/NetDelegate.h"

namespace Kalvora {

class EventTriggerListener : public engine::EventTrigger {
  public:
    using PointerEventDelegate = NetDelegate<void(engine::PointerEventData&)>;
    using BaseEventDelegate = NetDelegate<void(engine::BaseEventData&)>;
    using AxisEventDelegate = NetDelegate<void(engine::AxisEventData&)>;
    using PointerEvent = NetEvent<void(engine::PointerEventData&)>;
    using BaseEvent = NetEvent<void(engine::BaseEventData&)>;
    using AxisEvent = NetEvent<void(engine::AxisEventData&)>;

    PointerEvent& BeginDragEvent() { return beginDrag_; }
    BaseEvent& CancelEvent() { return cancel_; }
    PointerEvent& DragEvent() { return drag_; }
    PointerEvent& DropEvent() { return drop_; }
    PointerEvent& EndDragEvent() { return endDrag_; }
    PointerEvent& PointerClickEvent() { return pointerClick_; }
    PointerEvent& PointerDownEvent() { return pointerDown_; }
    PointerEvent& PointerEnterEvent() { return pointerEnter_; }
    PointerEvent& PointerExitEvent() { return pointerExit_; }
    PointerEvent& PointerUpEvent() { return pointerUp_; }
    BaseEvent& SelectEvent() { return select_; }
    BaseEvent& DeselectEvent() { return deselect_; }
    BaseEvent& UpdateSelectedEvent() { return updateSelected_; }
    AxisEvent& MoveEvent() { return move_; }

    // Each calls its event's listeners with the record, and only when there are some; the
    // configured entries of these kinds do not run. A failing listener stops the later ones.
    void OnPointerEnter(engine::PointerEventData& d) override { Raise(pointerEnter_, d); }
    void OnPointerExit(engine::PointerEventData& d) override { Raise(pointerExit_, d); }
    void OnDrag(engine::PointerEventData& d) override { Raise(drag_, d); }
    void OnDrop(engine::PointerEventData& d) override { Raise(drop_, d); }
    void OnPointerDown(engine::PointerEventData& d) override { Raise(pointerDown_, d); }
    void OnPointerUp(engine::PointerEventData& d) override { Raise(pointerUp_, d); }
    void OnPointerClick(engine::PointerEventData& d) override { Raise(pointerClick_, d); }
    void OnSelect(engine::BaseEventData& d) override { Raise(select_, d); }
    void OnDeselect(engine::BaseEventData& d) override { Raise(deselect_, d); }
    void OnMove(engine::AxisEventData& d) override { Raise(move_, d); }
    void OnUpdateSelected(engine::BaseEventData& d) override { Raise(updateSelected_, d); }
    void OnBeginDrag(engine::PointerEventData& d) override { Raise(beginDrag_, d); }
    void OnEndDrag(engine::PointerEventData& d) override { Raise(endDrag_, d); }
    void OnCancel(engine::BaseEventData& d) override { Raise(cancel_, d); }

  private:
    template <class E, class D> static void Raise(const E& event, D& data) {
        if (!event.Empty()) event.Invoke(data);
    }
    PointerEvent beginDrag_, drag_, drop_, endDrag_, pointerClick_, pointerDown_, pointerEnter_, pointerExit_,
        pointerUp_;
    BaseEvent cancel_, select_, deselect_, updateSelected_;
    AxisEvent move_;
};

} // namespace Kalvora

// One adder per event; there are no matching removers (the event's remove form does it).
// A null listener raises NullReferenceException and subscribes nothing.
class EventTriggerListenerExtensions {
  public:
    using Listener = Kalvora::EventTriggerListener;
    static void AddBeginDragListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddCancelListener(Listener* listener, Listener::BaseEventDelegate call);
    static void AddDeselectListener(Listener* listener, Listener::BaseEventDelegate call);
    static void AddDragListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddDropListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddEndDragListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddMoveListener(Listener* listener, Listener::AxisEventDelegate call);
    static void AddPointerClickListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddPointerDownListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddPointerEnterListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddPointerExitListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddPointerUpListener(Listener* listener, Listener::PointerEventDelegate call);
    static void AddSelectListener(Listener* listener, Listener::BaseEventDelegate call);
    static void AddUpdateSelectedListener(Listener* listener, Listener::BaseEventDelegate call);
};
