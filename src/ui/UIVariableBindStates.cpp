/*
 * Turns a condition's result into one widget setting per class. Every override follows the same
 * path: GetResult gives the flag, Widget finds the component through the class's own reference,
 * and a setter writes either one of two configured values or the flag itself. The classes share no
 * state, and only the colour bind remembers something about the widget it changes.
 */
#include "ui/UIVariableBindStates.h"

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::UIVariableBindColor, "Kalvora", Kalvora::UIVariableBindBool);
KALVORA_TYPE(Kalvora::UIVariableBindGray, "Kalvora", Kalvora::UIVariableBindBool);
KALVORA_TYPE(Kalvora::UIVariableBindImageBool, "Kalvora", Kalvora::UIVariableBindBool);
KALVORA_TYPE(Kalvora::UIVariableBindInteractable, "Kalvora", Kalvora::UIVariableBindBool);
KALVORA_TYPE(Kalvora::UIVariableBindToggle, "Kalvora", Kalvora::UIVariableBindBool);

namespace Kalvora {

void UIVariableBindColor::OnValueChanged() {
    const bool result = GetResult();
    // The shadow's own colour has to be read before the first SetEffectColor below. A black shadow
    // turns to disabledColor on a false result, and the next true result can bring black back only
    // because shadowColor_ recorded it.
    if (!shadow_) {
        shadow_ = GetComponent<engine::Shadow>();
        if (shadow_) shadowColor_ = shadow_->effectColor();
    }
    if (auto* graphic = Widget(graphic_)) graphic->SetColor(result ? enabledColor : disabledColor);
    if (auto* shadow = shadow_.get()) shadow->SetEffectColor(result ? shadowColor_ : disabledColor);
}

void UIVariableBindColor::DeclareFields(engine::FieldList<UIVariableBindColor>& f) {
    f.Add("enabledColor", &UIVariableBindColor::enabledColor)
        .Add("disabledColor", &UIVariableBindColor::disabledColor);
}

void UIVariableBindGray::OnValueChanged() {
    const bool result = GetResult();
    // With the default fields a true result writes 0 and a false one writes 255.
    if (auto* grayscale = Widget(grayscale_)) grayscale->SetGrayScale(result ? enabledGray : disabledGray);
}

void UIVariableBindGray::DeclareFields(engine::FieldList<UIVariableBindGray>& f) {
    f.Add("enabledGray", &UIVariableBindGray::enabledGray)
        .Add("disabledGray", &UIVariableBindGray::disabledGray);
}

void UIVariableBindImageBool::OnValueChanged() {
    const bool result = GetResult();
    // A side whose sprite is not set passes a null pointer to SetSprite.
    if (auto* image = Widget(image_)) image->SetSprite(result ? on : off);
}

void UIVariableBindImageBool::DeclareFields(engine::FieldList<UIVariableBindImageBool>& f) {
    f.Add("on", &UIVariableBindImageBool::on).Add("off", &UIVariableBindImageBool::off);
}

void UIVariableBindInteractable::OnValueChanged() {
    const bool result = GetResult();
    if (auto* selectable = Widget(selectable_)) selectable->SetInteractable(result);
}

void UIVariableBindToggle::OnValueChanged() {
    const bool result = GetResult();
    if (auto* toggle = Widget(toggle_)) toggle->SetIsOn(result);
}

} // namespace Kalvora
