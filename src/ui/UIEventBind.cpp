/*
 * Turns pointer, widget and key input into signals of a UIEventTable. Awake settles which table is
 * used; the handlers then pass an event name and their own cache slot to Raise, which finds the
 * signal and invokes it. Pointer and key events carry no arguments, widget events carry the new
 * value. The widget binds hook their listeners up in Subscribe, while the key bind looks its
 * signals up in Awake and polls the keys in Update.
 */
#include "ui/UIEventBind.h"

#include <any>

#include "core/ComponentExtensions.h"
#include "engine/data/Type.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::UIEventBind, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::UIEventBindPointer, "Kalvora", Kalvora::UIEventBind);
KALVORA_TYPE(Kalvora::UIEventBindClick, "Kalvora", Kalvora::UIEventBindPointer);
KALVORA_TYPE(Kalvora::UIEventBindPressDown, "Kalvora", Kalvora::UIEventBindPointer);
KALVORA_TYPE(Kalvora::UIEventBindPressUp, "Kalvora", Kalvora::UIEventBindPointer);
KALVORA_TYPE(Kalvora::UIEventBindTouch, "Kalvora", Kalvora::UIEventBind);
KALVORA_TYPE(Kalvora::UIEventBindToggle, "Kalvora", Kalvora::UIEventBind);
KALVORA_TYPE(Kalvora::UIEventBindSlider, "Kalvora", Kalvora::UIEventBind);
KALVORA_TYPE(Kalvora::UIEventBindDropdown, "Kalvora", Kalvora::UIEventBind);
KALVORA_TYPE(Kalvora::UIEventBindInputField, "Kalvora", Kalvora::UIEventBind);
KALVORA_TYPE(Kalvora::UIEventBindInputFieldKey, "Kalvora", Kalvora::UIEventBind);

namespace Kalvora {

void UIEventBind::DeclareFields(engine::FieldList<UIEventBind>& f) {
    f.Add("eventTable", &UIEventBind::eventTable);
}

void UIEventBind::Awake() {
    if (!eventTable.get())
        eventTable =
            engine::Ref<UIEventTable>(ComponentExtensions::GetComponentInParentHard<UIEventTable>(this));
    // Raising goes through this copy, so assigning eventTable after Awake has no effect on where
    // events go.
    resolved_ = eventTable;
}

Signal* UIEventBind::Lookup(const std::string& name, Signal*& cache) {
    // Only a hit is cached. An unknown name is searched for again at each occurrence, and once a
    // signal is found, changing the name no longer matters.
    if (!cache) {
        if (auto* table = resolved_.get()) cache = table->FindEvent(name);
    }
    return cache;
}

void UIEventBind::Raise(const std::string& name, Signal*& cache, const SignalArgs& args) {
    // The cache is passed by reference, so the first successful lookup fills the bind's own field.
    if (Signal* signal = Lookup(name, cache)) signal->Invoke(args);
}

void UIEventBindPointer::DeclareFields(engine::FieldList<UIEventBindPointer>& f) {
    f.Add("eventName", &UIEventBindPointer::eventName);
}

void UIEventBindPointer::Awake() {
    // The base must run as well: it sets the table, and without it each lookup would find nothing
    // and the events would be dropped.
    UIEventBind::Awake();
    selectable_ = engine::Ref<engine::Selectable>(GetComponent<engine::Selectable>());
}

void UIEventBindPointer::RaiseIfInteractable() {
    // A selectable destroyed since creation no longer vetoes.
    if (auto* s = selectable_.get(); s && !s->IsInteractable()) return;
    Raise(eventName, signal_, SignalArgs{});
}

void UIEventBindTouch::DeclareFields(engine::FieldList<UIEventBindTouch>& f) {
    f.Add("downEventName", &UIEventBindTouch::downEventName)
        .Add("upEventName", &UIEventBindTouch::upEventName);
}
void UIEventBindTouch::OnPointerDown(engine::PointerEventData&) {
    // Unlike the pointer binds, no selectable is asked here, so a press on a widget that is not
    // interactable raises too. An event name left empty finds no signal and is skipped.
    Raise(downEventName, down_, SignalArgs{});
}
void UIEventBindTouch::OnPointerUp(engine::PointerEventData&) {
    Raise(upEventName, up_, SignalArgs{});
}

void UIEventBindToggle::DeclareFields(engine::FieldList<UIEventBindToggle>& f) {
    f.Add("eventName", &UIEventBindToggle::eventName);
}
void UIEventBindToggle::Subscribe(engine::Toggle& w) {
    // The listener captures this, so the handle is kept for Unsubscribe to remove it when the bind
    // is disabled. The argument holds exactly a bool, and std::any_cast needs that same type.
    handle_ = w.onValueChanged.AddListener(
        [this](bool on) { Raise(eventName, signal_, SignalArgs{std::any(on)}); });
}

void UIEventBindSlider::DeclareFields(engine::FieldList<UIEventBindSlider>& f) {
    f.Add("eventName", &UIEventBindSlider::eventName);
}
void UIEventBindSlider::Subscribe(engine::Slider& w) {
    // The value travels as a float; a listener that casts it to double fails.
    handle_ = w.onValueChanged.AddListener(
        [this](float value) { Raise(eventName, signal_, SignalArgs{std::any(value)}); });
}

void UIEventBindDropdown::DeclareFields(engine::FieldList<UIEventBindDropdown>& f) {
    f.Add("valueChangedEventName", &UIEventBindDropdown::valueChangedEventName);
}
void UIEventBindDropdown::Subscribe(engine::Dropdown& w) {
    // The cast fixes the type inside the std::any to int32_t, the one a listener has to ask for.
    handle_ = w.onValueChanged.AddListener(
        [this](int index) { Raise(valueChangedEventName, signal_, SignalArgs{std::any(int32_t(index))}); });
}

void UIEventBindInputField::DeclareFields(engine::FieldList<UIEventBindInputField>& f) {
    f.Add("valueChangedEventName", &UIEventBindInputField::valueChangedEventName)
        .Add("endEditEventName", &UIEventBindInputField::endEditEventName);
}
void UIEventBindInputField::Subscribe(engine::InputField& w) {
    changedHandle_ = w.onValueChanged.AddListener([this](const std::string& text) {
        // std::any stores its own copy of the string, so the argument does not depend on the
        // field's text staying unchanged.
        Raise(valueChangedEventName, changed_, SignalArgs{std::any(text)});
    });
    endedHandle_ = w.onEndEdit.AddListener(
        [this](const std::string& text) { Raise(endEditEventName, ended_, SignalArgs{std::any(text)}); });
}
void UIEventBindInputField::Unsubscribe(engine::InputField& w) {
    // Both listeners capture this, so both have to go. Each event has its own handle, since the
    // two lists number their listeners separately.
    w.onValueChanged.RemoveListener(changedHandle_);
    w.onEndEdit.RemoveListener(endedHandle_);
}

void UIEventBindInputFieldKey::KeyEvent::DeclareFields(engine::FieldList<KeyEvent>& f) {
    f.Add("eventName", &KeyEvent::eventName).Add("keyCode", &KeyEvent::keyCode);
}

void UIEventBindInputFieldKey::DeclareFields(engine::FieldList<UIEventBindInputFieldKey>& f) {
    f.Add("keyEvents", &UIEventBindInputFieldKey::keyEvents);
}

void UIEventBindInputFieldKey::Awake() {
    UIEventBind::Awake();
    field_ = engine::Ref<engine::InputField>(GetComponent<engine::InputField>());
    // Looked up at once and not on the first key, so a wrong name or an absent table shows up as
    // one warning per record at creation. The record stays in the list with a null signal.
    for (auto& record : keyEvents) {
        record.signal = nullptr;
        if (auto* table = EventTable()) record.signal = table->FindEvent(record.eventName);
        if (!record.signal) engine::Console::LogWarning("Can not find event: " + record.eventName);
    }
}

void UIEventBindInputFieldKey::Update() {
    auto* field = field_.get();
    if (!field || !field->isFocused()) return;
    // By index: a listener may not grow the list, but it may be anything else.
    for (size_t i = 0; i < keyEvents.size(); ++i) {
        auto& record = keyEvents[i];
        // Records are independent: two with the same key both raise, in list order. One without a
        // signal is passed over, as is one added after Awake with its signal unset.
        if (record.signal && engine::Input::GetKeyUp(record.keyCode)) record.signal->Invoke(SignalArgs{});
    }
}

} // namespace Kalvora
