/*
 * Attaches a delegate to one event of an object's listener through a plain static call. An adder
 * passes the listener through Require, then gets the event by reference and appends the delegate.
 * The subscription is therefore held by the listener, and no state is kept here. The adders return
 * nothing, so a caller that wants to unsubscribe later must still have its delegate or function at
 * hand.
 */
#include "ui/EventTriggerListener.h"

#include "engine/data/Type.h"
#include "engine/support/Errors.h"
#include "ui/RequireAlive.h"

KALVORA_TYPE(Kalvora::EventTriggerListener, "Kalvora", engine::EventTrigger);

namespace {

using Listener = Kalvora::EventTriggerListener;

// Runs before the event is touched, so a listener that fails the check leaves the adder by
// exception with no event changed.
Listener& Require(Listener* listener) {
    return Kalvora::RequireAlive(listener);
}

} // namespace

// clang-format off
void EventTriggerListenerExtensions::AddBeginDragListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).BeginDragEvent().Add(call); }
void EventTriggerListenerExtensions::AddCancelListener(Listener* l, Listener::BaseEventDelegate call) { Require(l).CancelEvent().Add(call); }
void EventTriggerListenerExtensions::AddDeselectListener(Listener* l, Listener::BaseEventDelegate call) { Require(l).DeselectEvent().Add(call); }
void EventTriggerListenerExtensions::AddDragListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).DragEvent().Add(call); }
void EventTriggerListenerExtensions::AddDropListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).DropEvent().Add(call); }
void EventTriggerListenerExtensions::AddEndDragListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).EndDragEvent().Add(call); }
// The only adder here that takes an axis delegate; its listeners receive AxisEventData.
void EventTriggerListenerExtensions::AddMoveListener(Listener* l, Listener::AxisEventDelegate call) { Require(l).MoveEvent().Add(call); }
// If one function is added twice, a single removal takes out the later entry and the earlier one
// goes on receiving clicks.
void EventTriggerListenerExtensions::AddPointerClickListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).PointerClickEvent().Add(call); }
void EventTriggerListenerExtensions::AddPointerDownListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).PointerDownEvent().Add(call); }
void EventTriggerListenerExtensions::AddPointerEnterListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).PointerEnterEvent().Add(call); }
void EventTriggerListenerExtensions::AddPointerExitListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).PointerExitEvent().Add(call); }
void EventTriggerListenerExtensions::AddPointerUpListener(Listener* l, Listener::PointerEventDelegate call) { Require(l).PointerUpEvent().Add(call); }
void EventTriggerListenerExtensions::AddSelectListener(Listener* l, Listener::BaseEventDelegate call) { Require(l).SelectEvent().Add(call); }
void EventTriggerListenerExtensions::AddUpdateSelectedListener(Listener* l, Listener::BaseEventDelegate call) { Require(l).UpdateSelectedEvent().Add(call); }
// clang-format on
