/*
 * Binds a list of parameter variables and writes their values into a text component. BindVariables
 * fills one slot per parameter name, any change in a slot's variable leads to Render, and Render
 * either formats all the values or, without a format, shows the first one alone. The argument list
 * and the output string are members that each render clears and fills again.
 */
#include "ui/UIVariableBindText.h"

#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(Kalvora::UIVariableBindText, "Kalvora", Kalvora::UIVariableBind);

namespace Kalvora {

namespace {
Logger& ClassLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("UIVariableBindText");
    return *logger;
}
} // namespace

void UIVariableBindText::SetFormat(const engine::NString& value) {
    if (format == value) return;
    format = value;
    Render();
}

void UIVariableBindText::Awake() {
    UIVariableBind::Awake();
    if (!text_) text_ = GetComponent<engine::Text>();
}

void UIVariableBindText::BindVariables() {
    if (!paramBinds || paramBinds->empty()) return; // the text keeps what the template shows
    const UIVariableAction handler = Handler(&UIVariableBindText::Render);
    slots_.clear();
    slots_.reserve(paramBinds->size());
    // A name that yields no variable still takes a slot, so slot i keeps belonging to placeholder
    // i.
    for (const std::string& name : *paramBinds)
        slots_.push_back(BindName(name, ClassLogger(), handler, handler));
    Render();
}

void UIVariableBindText::UnbindVariables() {
    for (const auto& slot : slots_)
        Unsubscribe(slot);
    slots_.clear();
}

void UIVariableBindText::Render() {
    if (!text_) text_ = GetComponent<engine::Text>();
    engine::Text* text = text_.get();
    // A format set before binding is only stored by SetFormat, because this check stops the
    // render.
    if (!text || !paramBinds || !IsBound()) return;
    if (engine::IsNullOrEmpty(format)) {
        if (paramBinds->empty() || slots_.empty() || !slots_[0]) return;
        if (slots_[0]->IsValueNull()) return; // the template's text stays
        rendered_.clear();
        slots_[0]->ValueArg().AppendTo(rendered_, {});
        text->SetText(rendered_);
        return;
    }
    args_.clear();
    // The loop counts names rather than slots, and a missing variable becomes a null argument.
    // With three names and the second unresolved, {2} still reads the third value.
    for (std::size_t i = 0; i < paramBinds->size(); ++i) {
        const UIVariable* v = i < slots_.size() ? slots_[i].get() : nullptr;
        args_.push_back(v ? v->ValueArg() : engine::FormatArg(nullptr));
    }
    rendered_.clear();
    try {
        engine::AppendFormatArgs(rendered_, *format, args_);
    } catch (const engine::FormatException& e) {
        if (engine::Application::isPlaying()) engine::Console::LogError(e.Message(), this);
        // A format that cannot be applied leaves the shown text untouched, since SetText below is
        // not reached.
        return;
    }
    text->SetText(rendered_);
}

void UIVariableBindText::DeclareFields(engine::FieldList<UIVariableBindText>& f) {
    f.Add("format", &UIVariableBindText::format).Add("paramBinds", &UIVariableBindText::paramBinds);
}

} // namespace Kalvora
