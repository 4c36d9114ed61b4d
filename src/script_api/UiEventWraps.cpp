#include "script_api/UiEventWraps.h"

#include "core/Scheduler.h"
#include "core/Signal.h"
#include "ui/ButtonComponents.h"
#include "ui/ToggleComponents.h"
#include "ui/UIEventTable.h"
#include "ui/WidgetHelpers.h"

namespace Kalvora {

namespace {

using Listener = EventTriggerListener;
using Ext = EventTriggerListenerExtensions;
using PointerRecord = std::shared_ptr<engine::PointerEventData>;
using BaseRecord = std::shared_ptr<engine::BaseEventData>;
using AxisRecord = std::shared_ptr<engine::AxisEventData>;

// A handler called from a script: the record must be there, and listeners get it back as it is.
template <class R> R& Given(const std::shared_ptr<R>& record) {
    if (!record)
        throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    return *record;
}
struct GivenRecord {
    std::shared_ptr<engine::BaseEventData> previous;
    explicit GivenRecord(std::shared_ptr<engine::BaseEventData> record)
        : previous(std::exchange(detail::ScriptEventRecord(), std::move(record))) {}
    ~GivenRecord() { detail::ScriptEventRecord() = std::move(previous); }
};
template <auto Handler, class R> void CallHandler(Listener& l, std::shared_ptr<R> record) {
    R& data = Given(record);
    GivenRecord scope(record);
    (l.*Handler)(data);
}

std::shared_ptr<SignalHandle> ListenEvent(UIEventTable& t, engine::NString eventName,
                                          SignalDelegate callback) {
    return std::make_shared<SignalHandle>(t.ListenEvent(eventName, std::move(callback)));
}
void ClearEvent(UIEventTable& t, engine::NString eventName) {
    t.ClearEvent(eventName);
}

void ToggleOnPointerClick(ToggleClickHandler& h, PointerRecord record) {
    engine::PointerEventData& data = Given(record);
    GivenRecord scope(record);
    h.OnPointerClick(data);
}
// The press scale reads nothing of the record: any record, nil included, does what a press does.
void ScaleUp(ButtonClickScale& c, PointerRecord record) {
    engine::PointerEventData none;
    c.OnPointerUp(record ? *record : none);
}
void ScaleDown(ButtonClickScale& c, PointerRecord record) {
    engine::PointerEventData none;
    c.OnPointerDown(record ? *record : none);
}
void ScaleDisable(ButtonClickScale& c) {
    c.OnDisable();
}

void LoadSprite3(engine::Image* image, engine::NString bundleName, engine::NString spriteName) {
    ImageExtensions::LoadSprite(image, bundleName, spriteName);
}
void LoadSprite4(engine::Image* image, engine::NString bundleName, engine::NString spriteName,
                 Action complete) {
    ImageExtensions::LoadSprite(image, bundleName, spriteName, std::move(complete));
}
void AddEndEdit(engine::InputField* field, std::function<void(const std::string&)> call) {
    InputFieldExtensions::AddEndEditListener(field, std::move(call));
}

} // namespace

std::shared_ptr<engine::BaseEventData>& detail::ScriptEventRecord() {
    static std::shared_ptr<engine::BaseEventData> record;
    return record;
}

void Kalvora_UIEventTableWrap::Register(LuaState& s) {
    LuaBeginClass<UIEventTable, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "ListenEvent", LuaMethod<&ListenEvent>);
    LuaBind::Function(s, "ClearEvent", LuaMethod<&ClearEvent>);
    LuaBind::Function(s, "ClearAllEvents", LuaMethod<&UIEventTable::ClearAllEvents>);
    LuaBind::Function(s, "__eq", LuaEq<UIEventTable>);
    LuaBind::Function(s, "__tostring", LuaToString<UIEventTable>);
    LuaBind::EndClass(s);
}

void RegisterListenerDelegates(LuaState& s) {
    LuaRegisterDelegate<Listener::PointerEventDelegate>(s, "PointerEventDelegate",
                                                        "Kalvora.EventTriggerListener.PointerEventDelegate");
    LuaRegisterDelegate<Listener::BaseEventDelegate>(s, "BaseEventDelegate",
                                                     "Kalvora.EventTriggerListener.BaseEventDelegate");
    LuaRegisterDelegate<Listener::AxisEventDelegate>(s, "AxisEventDelegate",
                                                     "Kalvora.EventTriggerListener.AxisEventDelegate");
}

void RegisterToggleClickDelegates(LuaState& s) {
    // The same delegate shape as the listener's pointer delegate; messages keep the listener's name.
    LuaBind::Delegate(s, "PointerEventDelegate", LuaDelegateCtor<ToggleClickHandler::PointerEventDelegate>);
}

void Kalvora_EventTriggerListenerWrap::Register(LuaState& s) {
    LuaBeginClass<Listener, engine::EventTrigger>(s, kScriptName, kFullName,
                                                  "Engine.EventSystems.EventTrigger");
    // clang-format off
    LuaBind::Function(s, "OnBeginDrag", LuaMethod<&CallHandler<&Listener::OnBeginDrag, engine::PointerEventData>>);
    LuaBind::Function(s, "OnCancel", LuaMethod<&CallHandler<&Listener::OnCancel, engine::BaseEventData>>);
    LuaBind::Function(s, "OnDrag", LuaMethod<&CallHandler<&Listener::OnDrag, engine::PointerEventData>>);
    LuaBind::Function(s, "OnDrop", LuaMethod<&CallHandler<&Listener::OnDrop, engine::PointerEventData>>);
    LuaBind::Function(s, "OnEndDrag", LuaMethod<&CallHandler<&Listener::OnEndDrag, engine::PointerEventData>>);
    LuaBind::Function(s, "OnPointerClick", LuaMethod<&CallHandler<&Listener::OnPointerClick, engine::PointerEventData>>);
    LuaBind::Function(s, "OnPointerDown", LuaMethod<&CallHandler<&Listener::OnPointerDown, engine::PointerEventData>>);
    LuaBind::Function(s, "OnPointerEnter", LuaMethod<&CallHandler<&Listener::OnPointerEnter, engine::PointerEventData>>);
    LuaBind::Function(s, "OnPointerExit", LuaMethod<&CallHandler<&Listener::OnPointerExit, engine::PointerEventData>>);
    LuaBind::Function(s, "OnPointerUp", LuaMethod<&CallHandler<&Listener::OnPointerUp, engine::PointerEventData>>);
    LuaBind::Function(s, "OnSelect", LuaMethod<&CallHandler<&Listener::OnSelect, engine::BaseEventData>>);
    LuaBind::Function(s, "OnDeselect", LuaMethod<&CallHandler<&Listener::OnDeselect, engine::BaseEventData>>);
    LuaBind::Function(s, "OnUpdateSelected", LuaMethod<&CallHandler<&Listener::OnUpdateSelected, engine::BaseEventData>>);
    LuaBind::Function(s, "OnMove", LuaMethod<&CallHandler<&Listener::OnMove, engine::AxisEventData>>);
    LuaBind::Function(s, "AddUpdateSelectedListener", LuaMethod<&Ext::AddUpdateSelectedListener>);
    LuaBind::Function(s, "AddSelectListener", LuaMethod<&Ext::AddSelectListener>);
    LuaBind::Function(s, "AddPointerUpListener", LuaMethod<&Ext::AddPointerUpListener>);
    LuaBind::Function(s, "AddPointerExitListener", LuaMethod<&Ext::AddPointerExitListener>);
    LuaBind::Function(s, "AddPointerEnterListener", LuaMethod<&Ext::AddPointerEnterListener>);
    LuaBind::Function(s, "AddPointerDownListener", LuaMethod<&Ext::AddPointerDownListener>);
    LuaBind::Function(s, "AddPointerClickListener", LuaMethod<&Ext::AddPointerClickListener>);
    LuaBind::Function(s, "AddMoveListener", LuaMethod<&Ext::AddMoveListener>);
    LuaBind::Function(s, "AddEndDragListener", LuaMethod<&Ext::AddEndDragListener>);
    LuaBind::Function(s, "AddDropListener", LuaMethod<&Ext::AddDropListener>);
    LuaBind::Function(s, "AddDragListener", LuaMethod<&Ext::AddDragListener>);
    LuaBind::Function(s, "AddDeselectListener", LuaMethod<&Ext::AddDeselectListener>);
    LuaBind::Function(s, "AddCancelListener", LuaMethod<&Ext::AddCancelListener>);
    LuaBind::Function(s, "AddBeginDragListener", LuaMethod<&Ext::AddBeginDragListener>);
    LuaBind::Function(s, "__eq", LuaEq<Listener>);
    LuaBind::Function(s, "__tostring", LuaToString<Listener>);
    LuaBind::Variable(s, "BeginDragEvent", LuaEventGetter<&Listener::BeginDragEvent>, LuaEventSetter<&Listener::BeginDragEvent>);
    LuaBind::Variable(s, "CancelEvent", LuaEventGetter<&Listener::CancelEvent>, LuaEventSetter<&Listener::CancelEvent>);
    LuaBind::Variable(s, "DragEvent", LuaEventGetter<&Listener::DragEvent>, LuaEventSetter<&Listener::DragEvent>);
    LuaBind::Variable(s, "DropEvent", LuaEventGetter<&Listener::DropEvent>, LuaEventSetter<&Listener::DropEvent>);
    LuaBind::Variable(s, "EndDragEvent", LuaEventGetter<&Listener::EndDragEvent>, LuaEventSetter<&Listener::EndDragEvent>);
    LuaBind::Variable(s, "PointerClickEvent", LuaEventGetter<&Listener::PointerClickEvent>, LuaEventSetter<&Listener::PointerClickEvent>);
    LuaBind::Variable(s, "PointerDownEvent", LuaEventGetter<&Listener::PointerDownEvent>, LuaEventSetter<&Listener::PointerDownEvent>);
    LuaBind::Variable(s, "PointerEnterEvent", LuaEventGetter<&Listener::PointerEnterEvent>, LuaEventSetter<&Listener::PointerEnterEvent>);
    LuaBind::Variable(s, "PointerExitEvent", LuaEventGetter<&Listener::PointerExitEvent>, LuaEventSetter<&Listener::PointerExitEvent>);
    LuaBind::Variable(s, "PointerUpEvent", LuaEventGetter<&Listener::PointerUpEvent>, LuaEventSetter<&Listener::PointerUpEvent>);
    LuaBind::Variable(s, "SelectEvent", LuaEventGetter<&Listener::SelectEvent>, LuaEventSetter<&Listener::SelectEvent>);
    LuaBind::Variable(s, "DeselectEvent", LuaEventGetter<&Listener::DeselectEvent>, LuaEventSetter<&Listener::DeselectEvent>);
    LuaBind::Variable(s, "UpdateSelectedEvent", LuaEventGetter<&Listener::UpdateSelectedEvent>, LuaEventSetter<&Listener::UpdateSelectedEvent>);
    LuaBind::Variable(s, "MoveEvent", LuaEventGetter<&Listener::MoveEvent>, LuaEventSetter<&Listener::MoveEvent>);
    // clang-format on
    LuaRegisterDelegate<Listener::AxisEventDelegate>(s, "AxisEventDelegate",
                                                     "Kalvora.EventTriggerListener.AxisEventDelegate");
    LuaRegisterDelegate<Listener::BaseEventDelegate>(s, "BaseEventDelegate",
                                                     "Kalvora.EventTriggerListener.BaseEventDelegate");
    LuaRegisterDelegate<Listener::PointerEventDelegate>(s, "PointerEventDelegate",
                                                        "Kalvora.EventTriggerListener.PointerEventDelegate");
    LuaBind::EndClass(s);
}

void Kalvora_ToggleClickHandlerWrap::Register(LuaState& s) {
    LuaBeginClass<ToggleClickHandler, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "OnPointerClick", LuaMethod<&ToggleOnPointerClick>);
    LuaBind::Function(s, "AddClickListener", LuaMethod<&ToggleClickHandler::AddClickListener>);
    LuaBind::Function(s, "RemoveAllListeners", LuaMethod<&ToggleClickHandler::RemoveAllListeners>);
    LuaBind::Function(s, "__eq", LuaEq<ToggleClickHandler>);
    LuaBind::Function(s, "__tostring", LuaToString<ToggleClickHandler>);
    // The registry registers the same constructor again where it reopens the class table.
    LuaRegisterDelegate<ToggleClickHandler::PointerEventDelegate>(
        s, "PointerEventDelegate", "Kalvora.ToggleClickHandler.PointerEventDelegate");
    LuaBind::EndClass(s);
}

void ShrinkButtonWrap::Register(LuaState& s) {
    LuaBeginClass<ShrinkButton, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "ClearTween", LuaMethod<&ShrinkButton::ClearTween>);
    LuaBind::Function(s, "CheckRedPoint", LuaMethod<&ShrinkButton::CheckRedPoint>);
    LuaBind::Function(s, "GetRedPoint", LuaMethod<&ShrinkButton::GetRedPoint>);
    LuaBind::Function(s, "__eq", LuaEq<ShrinkButton>);
    LuaBind::Function(s, "__tostring", LuaToString<ShrinkButton>);
    LuaBind::EndClass(s);
}

void ButtonClickScaleWrap::Register(LuaState& s) {
    LuaBeginClass<ButtonClickScale, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "OnPointerUp", LuaMethod<&ScaleUp>);
    LuaBind::Function(s, "OnPointerDown", LuaMethod<&ScaleDown>);
    LuaBind::Function(s, "OnDisable", LuaMethod<&ScaleDisable>);
    LuaBind::Function(s, "__eq", LuaEq<ButtonClickScale>);
    LuaBind::Function(s, "__tostring", LuaToString<ButtonClickScale>);
    LuaBind::Variable(s, "maxScale", LuaGetter<&ButtonClickScale::maxScale>,
                      LuaSetter<&ButtonClickScale::maxScale>);
    LuaBind::Variable(s, "defScale", LuaGetter<&ButtonClickScale::defScale>,
                      LuaSetter<&ButtonClickScale::defScale>);
    LuaBind::EndClass(s);
}

// The engine classes: only the extension methods are fixed for them.

void Engine_CanvasGroupWrap::Register(LuaState& s) {
    LuaBeginClass<engine::CanvasGroup, engine::Behaviour>(s, kScriptName, kFullName, "Engine.Behaviour");
    LuaBind::Function(s, "DoAlpha", LuaMethod<&CanvasGroupExtensions::DoAlpha>);
    LuaBind::EndClass(s);
}

void Engine_UI_ButtonWrap::Register(LuaState& s) {
    LuaBeginClass<engine::Button, engine::Selectable>(s, kScriptName, kFullName, "Engine.UI.Selectable");
    LuaBind::Function(s, "SetClickListener", LuaMethod<&ButtonExtensions::SetClickListener>);
    LuaBind::Function(s, "AddClickListener", LuaMethod<&ButtonExtensions::AddClickListener>);
    LuaBind::EndClass(s);
}

void Engine_UI_ToggleWrap::Register(LuaState& s) {
    LuaBeginClass<engine::Toggle, engine::Selectable>(s, kScriptName, kFullName, "Engine.UI.Selectable");
    LuaBind::Function(s, "AddValueChangedListener", LuaMethod<&ToggleExtensions::AddValueChangedListener>);
    LuaBind::Function(s, "AddClickListener", LuaMethod<&ToggleExtensions::AddClickListener>);
    LuaBind::EndClass(s);
}

void Engine_UI_ImageWrap::Register(LuaState& s) {
    LuaBeginClass<engine::Image, engine::MaskableGraphic>(s, kScriptName, kFullName,
                                                          "Engine.UI.MaskableGraphic");
    LuaBind::Function(s, "LoadSprite", LuaOverloads<M<&LoadSprite3>, M<&LoadSprite4>>);
    LuaBind::EndClass(s);
}

void Engine_UI_InputFieldWrap::Register(LuaState& s) {
    LuaBeginClass<engine::InputField, engine::Selectable>(s, kScriptName, kFullName, "Engine.UI.Selectable");
    LuaBind::Function(s, "AddEndEditListener", LuaMethod<&AddEndEdit>);
    LuaBind::EndClass(s);
}

void Engine_UI_SliderWrap::Register(LuaState& s) {
    LuaBeginClass<engine::Slider, engine::Selectable>(s, kScriptName, kFullName, "Engine.UI.Selectable");
    LuaBind::Function(s, "AddValueChangedListener", LuaMethod<&SliderExtensions::AddValueChangedListener>);
    LuaBind::Function(s, "DoValueLiner", LuaMethod<&SliderExtensions::DoValueLiner>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
