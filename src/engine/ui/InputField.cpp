/*
 * Holds the text and focus state of an input field. Typed input is cut to the limit in TypeText
 * and then takes the same route as SetText, through Set, which updates the shown text before
 * raising the event.
 */
#include "engine/ui/InputField.h"

#include "engine/text/Utf.h"

namespace engine {

void DeclareInputFieldFields(FieldList<InputField>& f) {
    f.Add("textComponent", &InputField::textComponent)
        .Add("characterLimit", &InputField::characterLimit)
        .Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
}

void InputField::Set(const std::string& text, bool send) {
    if (text == text_) return;
    text_ = text;
    if (auto* shown = textComponent.get()) shown->SetText(text_);
    if (send) onValueChanged.Invoke(text_);
}

bool InputField::Focus() {
    if (!IsActive() || !IsInteractable()) return false;
    focused_ = true;
    return true;
}

void InputField::TypeText(std::string_view typed) {
    if (!focused_ || typed.empty()) return;
    size_t units = characterLimit > 0 ? Utf16Length(text_) : 0;
    size_t end = 0; // bytes of `typed` that fit
    for (size_t i = 0; i < typed.size();) {
        const char32_t c = NextCodePoint(typed, i);
        const size_t width = c > 0xFFFF ? 2 : 1;
        // With a limit of 5 and 4 units used, a character above 0xFFFF needs 2 and ends the loop,
        // even if a narrower one follows.
        if (characterLimit > 0 && units + width > static_cast<size_t>(characterLimit)) break;
        units += width;
        end = i;
    }
    if (end == 0) return;
    SetText(text_ + std::string(typed.substr(0, end)));
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the event, so a handler that ends the edit again doesn't raise it twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button == PointerButton::Left) Focus();
}

void InputField::OnDeselect(BaseEventData& data) {
    EndEdit();
    Selectable::OnDeselect(data);
}

void InputField::OnDisable() {
    EndEdit();
    Selectable::OnDisable();
}

} // namespace engine
