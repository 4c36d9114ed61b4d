#include "ui/UIVariableBindStates.h"

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::UIVariableBindColor, "Kalvora", Kalvora::UIVariableBindBool);
KALVORA_TYPE(Kalvora::UIVariableBindGray, "Kalvora", Kalvora::UIVariableBindBool);
KALVORA_TYPE(Kalvora::UIVariableBindImageBool, "Kalvora", Kalvora::UIVariableBindBool);
KALVORA_TYPE(Kalvora::UIVariableBindInteractable, "Kalvora", Kalvora::UIVariableBindBool);
KALVORA_TYPE(Kalvora::UIVariableBindToggle, "Kalvora", Kalvora::UIVariableBindBool);

namespace Kalvora {

namespace {
// The cached widget, looked up again while empty (a destroyed one empties it).
template <class T> T* Widget(engine::Ref<T>& cache, const engine::Component& self) {
    if (!cache) cache = self.GetComponent<T>();
    return cache.get();
}
} // namespace

void UIVariableBindColor::OnValueChanged() {
    const bool result = GetResult();
    if (!shadow_) {
        shadow_ = GetComponent<engine::Shadow>();
        if (shadow_) shadowColor_ = shadow_->effectColor();
    }
    if (auto* graphic = Widget(graphic_, *this)) graphic->SetColor(result ? enabledColor : disabledColor);
    if (auto* shadow = shadow_.get()) shadow->SetEffectColor(result ? shadowColor_ : disabledColor);
}

void UIVariableBindColor::DeclareFields(engine::FieldList<UIVariableBindColor>& f) {
    f.Add("enabledColor", &UIVariableBindColor::enabledColor)
        .Add("disabledColor", &UIVariableBindColor::disabledColor);
}

void UIVariableBindGray::OnValueChanged() {
    const bool result = GetResult();
    if (auto* grayscale = Widget(grayscale_, *this))
        grayscale->SetGrayScale(result ? enabledGray : disabledGray);
}

void UIVariableBindGray::DeclareFields(engine::FieldList<UIVariableBindGray>& f) {
    f.Add("enabledGray", &UIVariableBindGray::enabledGray)
        .Add("disabledGray", &UIVariableBindGray::disabledGray);
}

void UIVariableBindImageBool::OnValueChanged() {
    const bool result = GetResult();
    if (auto* image = Widget(image_, *this)) image->SetSprite(result ? on : off);
}

void UIVariableBindImageBool::DeclareFields(engine::FieldList<UIVariableBindImageBool>& f) {
    f.Add("on", &UIVariableBindImageBool::on).Add("off", &UIVariableBindImageBool::off);
}

void UIVariableBindInteractable::OnValueChanged() {
    const bool result = GetResult();
    if (auto* selectable = Widget(selectable_, *this)) selectable->SetInteractable(result);
}

void UIVariableBindToggle::OnValueChanged() {
    const bool result = GetResult();
    if (auto* toggle = Widget(toggle_, *this)) toggle->SetIsOn(result);
}

} // namespace Kalvora
