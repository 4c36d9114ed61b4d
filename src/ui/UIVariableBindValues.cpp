/*
 * Carries a variable's value into a picture loader, an attachment, a dropdown or a slider. The
 * first three share the template's bind, apply and unbind steps and supply only a name, a logger
 * and an ApplyTo. The slider has its own path: a change while playing merely records a target, and
 * Update moves the slider towards it frame by frame.
 */
#include "ui/UIVariableBindValues.h"

#include <cmath>

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/support/Console.h"

// The shared one-variable layer has no fields: the classes register under the bind base.
KALVORA_TYPE(Kalvora::UIVariableBindRawImageURL, "Kalvora", Kalvora::UIVariableBind);
KALVORA_TYPE(Kalvora::UIVariableBindAttach, "Kalvora", Kalvora::UIVariableBind);
KALVORA_TYPE(Kalvora::UIVariableBindDrapdown, "Kalvora", Kalvora::UIVariableBind);
KALVORA_TYPE(Kalvora::UIVariableBindSlider, "Kalvora", Kalvora::UIVariableBind);

namespace Kalvora {

namespace {
Logger& SliderLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("UIVariableBindSlider");
    return *logger;
}
} // namespace

template <class W> void UIVariableBindOne<W>::BindVariables() {
    // Binding twice without unbinding would overwrite variable_, and UnbindVariables could then no
    // longer unsubscribe from the first variable.
    engine::Assert(!variable_, "the bind holds a variable already");
    // The same handler serves both callbacks, because these widgets treat an initialised and a
    // changed value alike.
    const UIVariableAction handler = this->Handler(&UIVariableBindOne::Apply);
    variable_ = this->BindName(VariableName(), ClassLogger(), handler, handler);
    if (variable_) Apply();
}

template <class W> void UIVariableBindOne<W>::UnbindVariables() {
    this->Unsubscribe(variable_);
    variable_.reset();
}

template <class W> void UIVariableBindOne<W>::Apply() {
    // ApplyTo runs only when both the widget and the variable are there, so the overrides work on
    // references and need no null checks.
    if (W* widget = this->Widget(widget_); widget && variable_) ApplyTo(*widget, *variable_);
}

// The template's members are defined in this source file, so each widget type needs its
// instantiation here. A bind for a further widget type that lacks such a line fails to link.
template class UIVariableBindOne<LoadRawImageURL>;
template class UIVariableBindOne<GameObjectAttach>;
template class UIVariableBindOne<engine::Dropdown>;

// ---- URL, attach, dropdown ----

Logger& UIVariableBindRawImageURL::ClassLogger() const {
    static const LoggerPtr logger = LogSystem::GetLogger("UIVariableBindRawImageURL");
    return *logger;
}
void UIVariableBindRawImageURL::ApplyTo(LoadRawImageURL& widget, const UIVariable& variable) {
    const engine::NString& url = variable.stringValue;
    widget.SetURL(url ? *url : std::string()); // the component loads a changed, non-empty URL
}
void UIVariableBindRawImageURL::DeclareFields(engine::FieldList<UIVariableBindRawImageURL>& f) {
    f.Add("urlBind", &UIVariableBindRawImageURL::urlBind);
}

Logger& UIVariableBindAttach::ClassLogger() const {
    static const LoggerPtr logger = LogSystem::GetLogger("UIVariableBindAttach");
    return *logger;
}
void UIVariableBindAttach::ApplyTo(GameObjectAttach& widget, const UIVariable& variable) {
    widget.SetAsset(variable.assetValue);
}
void UIVariableBindAttach::DeclareFields(engine::FieldList<UIVariableBindAttach>& f) {
    f.Add("assetBind", &UIVariableBindAttach::assetBind);
}

void UIVariableBindDrapdown::Awake() {
    UIVariableBind::Awake();
    // The result is dropped on purpose: the call is made for the reference it leaves in widget_.
    Widget(widget_);
}
Logger& UIVariableBindDrapdown::ClassLogger() const {
    static const LoggerPtr logger = LogSystem::GetLogger("UIVariableBindDrapdown");
    return *logger;
}
void UIVariableBindDrapdown::ApplyTo(engine::Dropdown& widget, const UIVariable& variable) {
    widget.SetValue(variable.GetInteger()); // the dropdown clamps to its options
}
void UIVariableBindDrapdown::DeclareFields(engine::FieldList<UIVariableBindDrapdown>& f) {
    f.Add("valueBind", &UIVariableBindDrapdown::valueBind);
}

// ---- slider ----

void UIVariableBindSlider::Awake() {
    UIVariableBind::Awake();
    FetchSlider();
}

engine::Slider* UIVariableBindSlider::FetchSlider() {
    return Widget(slider_);
}

void UIVariableBindSlider::BindVariables() {
    engine::Assert(!variable_, "the bind holds a variable already");
    // The first handler jumps to the value and the second may tween, which is why the slider
    // cannot use the shared single-handler layer.
    variable_ = BindName(valueBind, SliderLogger(), Handler(&UIVariableBindSlider::OnInitialized, 0),
                         Handler(&UIVariableBindSlider::OnChanged, 1));
    // The value present at binding is applied as an initialised one, so the slider starts in place
    // instead of sweeping there.
    if (variable_) OnInitialized();
}

void UIVariableBindSlider::UnbindVariables() {
    Unsubscribe(variable_);
    variable_.reset();
}

void UIVariableBindSlider::OnInitialized() {
    engine::Slider* slider = FetchSlider();
    if (!slider || !variable_) return;
    target_ = variable_->floatValue;
    slider->SetValue(target_);
    // Clearing the flag ends a tween in progress; otherwise Update would go on from the value just
    // set.
    tweening_ = false;
}

void UIVariableBindSlider::OnChanged() {
    engine::Slider* slider = FetchSlider();
    if (!slider || !variable_) return;
    target_ = variable_->floatValue;
    // A speed of zero or less, or a change outside play, falls through to the direct write below.
    if (tweenSpeed > 0.0f && engine::Application::isPlaying()) {
        tweening_ = true; // the slider stays where it is; Update moves it
        return;
    }
    slider->SetValue(target_);
    tweening_ = false;
}

void UIVariableBindSlider::Update() {
    engine::Slider* slider = slider_.get();
    // Written as a negated comparison, the speed test also turns away a NaN speed.
    if (!tweening_ || !(tweenSpeed > 0.0f) || !slider) return;
    const float value = slider->value();
    if (engine::Mathf::Approximately(value, target_)) return; // reached; the flag stays set
    // At a speed of 2 and a frame of 0.05 seconds the slider moves by 0.1.
    const float step = tweenSpeed * engine::Time::deltaTime();
    auto doubleWay = [&] {
        // The last step snaps to the target instead of passing it: from 0.95 towards 1 with a step
        // of 0.1, the remaining 0.05 is smaller, so 1 is written and the tween ends.
        if (step > std::fabs(target_ - value)) {
            slider->SetValue(target_);
            tweening_ = false;
        } else {
            slider->SetValue(value + (target_ > value ? step : -step));
        }
    };
    switch (tweenType) {
    case TweenType::DoubleWay:
        doubleWay();
        return;
    case TweenType::IncreaseOnly:
        // A target above the slider is approached directly. For one below, on a range of 0 to 1
        // with a step of 0.15, going from 0.8 to 0.3 passes 0.95, then wraps to 0 because 1.1 is
        // past the maximum, and from there climbs to 0.3 through doubleWay.
        if (target_ > value) return doubleWay();
        // Below: run up to full, wrap to empty, fill to the target (an overflowing gauge).
        if (value + step >= slider->maxValue())
            slider->SetValue(slider->minValue());
        else
            slider->SetValue(value + step);
        return;
    case TweenType::DecreaseOnly:
        if (target_ < value) return doubleWay();
        // The mirror case runs down and wraps to full: from 0.2 to 0.7 with a step of 0.15 the
        // slider goes to 0.05, then to the maximum, then falls to 0.7.
        if (value - step <= slider->minValue())
            slider->SetValue(slider->maxValue());
        else
            slider->SetValue(value - step);
        return;
    }
}

void UIVariableBindSlider::DeclareFields(engine::FieldList<UIVariableBindSlider>& f) {
    f.Add("valueBind", &UIVariableBindSlider::valueBind)
        .Add("tweenSpeed", &UIVariableBindSlider::tweenSpeed)
        .Add("tweenType", &UIVariableBindSlider::tweenType);
}

} // namespace Kalvora
