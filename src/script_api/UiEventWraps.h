#pragma once
// The UI toolkit's event classes as the scripts see them: the event table, the event-trigger
// listener with its adders and delegate constructors, the toggle click handler, the press
// scale and collapsing row, and the extension methods registered on the engine's button,
// toggle, image, input field, slider and canvas group.
//
// Event records reach a script function as event-system objects. A record that a script made
// and handed to a handler comes back as that very object; one the engine raised arrives as a
// copy, which the script may keep after the event is over.
#include <memory>

#include "engine/ui/EventData.h"
#include "script_api/LuaBindCall.h"
#include "ui/EventTriggerListener.h"

namespace Kalvora {

namespace detail {
// The record a script passed to the handler now running (null outside such a call).
std::shared_ptr<engine::BaseEventData>& ScriptEventRecord();

template <class R> std::shared_ptr<R> RecordForScript(R& record) {
    auto& given = ScriptEventRecord();
    if (given.get() == &record) return std::static_pointer_cast<R>(given);
    return std::make_shared<R>(record);
}

template <class R> struct RecordDelegateOf {
    static NetDelegate<void(R&)> Make(const LuaDelegate& d) {
        if (d.IsEmpty()) return {};
        return NetDelegate<void(R&)>::WithKey([d](R& record) { d.Invoke(RecordForScript(record)); },
                                              d.Target());
    }
};
} // namespace detail

template <>
struct LuaDelegateOf<EventTriggerListener::PointerEventDelegate>
    : detail::RecordDelegateOf<engine::PointerEventData> {};
template <>
struct LuaDelegateOf<EventTriggerListener::BaseEventDelegate>
    : detail::RecordDelegateOf<engine::BaseEventData> {};
template <>
struct LuaDelegateOf<EventTriggerListener::AxisEventDelegate>
    : detail::RecordDelegateOf<engine::AxisEventData> {};

#define KALVORA_UI_EVENT_WRAP(Wrap, Script, Full)                                                            \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_UI_EVENT_WRAP(Kalvora_UIEventTableWrap, "UIEventTable", "Kalvora.UIEventTable")
KALVORA_UI_EVENT_WRAP(Kalvora_EventTriggerListenerWrap, "EventTriggerListener",
                      "Kalvora.EventTriggerListener")
KALVORA_UI_EVENT_WRAP(Kalvora_ToggleClickHandlerWrap, "ToggleClickHandler", "Kalvora.ToggleClickHandler")
KALVORA_UI_EVENT_WRAP(ShrinkButtonWrap, "ShrinkButton", "ShrinkButton")
KALVORA_UI_EVENT_WRAP(ButtonClickScaleWrap, "ButtonClickScale", "ButtonClickScale")
KALVORA_UI_EVENT_WRAP(Engine_CanvasGroupWrap, "CanvasGroup", "Engine.CanvasGroup")
KALVORA_UI_EVENT_WRAP(Engine_UI_ButtonWrap, "Button", "Engine.UI.Button")
KALVORA_UI_EVENT_WRAP(Engine_UI_ToggleWrap, "Toggle", "Engine.UI.Toggle")
KALVORA_UI_EVENT_WRAP(Engine_UI_ImageWrap, "Image", "Engine.UI.Image")
KALVORA_UI_EVENT_WRAP(Engine_UI_InputFieldWrap, "InputField", "Engine.UI.InputField")
KALVORA_UI_EVENT_WRAP(Engine_UI_SliderWrap, "Slider", "Engine.UI.Slider")

#undef KALVORA_UI_EVENT_WRAP

// The nested delegate constructors of the listener and the toggle click handler, as the
// registry places them in the Kalvora.EventTriggerListener and Kalvora.ToggleClickHandler
// tables.
void RegisterListenerDelegates(LuaState& state);
void RegisterToggleClickDelegates(LuaState& state);

} // namespace Kalvora
