/*
 * Turns a list of variable conditions into one boolean and hands it to the derived class. Binding
 * looks up each condition's variable and puts the same handler on both of its events, so a change
 * to one variable evaluates the list again through GetResult. Unbinding takes the handlers off and
 * clears the variables found.
 */
#include "ui/UIVariableBindBool.h"

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::UIVariableBindBool, "Kalvora", Kalvora::UIVariableBind);

namespace Kalvora {

Logger& UIVariableBindBool::ClassLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("UIVariableBindBool");
    return *logger;
}

namespace {

Logger& RefLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("VariableRef");
    return *logger;
}

// Floats count as equal when approximately so, while the ordering modes compare exactly. A mode
// outside the enumeration gives false.
template <class T> bool Compare(UIVariableBindBool::CompareModeEnum mode, T value, T reference) {
    using Mode = UIVariableBindBool::CompareModeEnum;
    switch (mode) {
    case Mode::Less:
        return value < reference;
    case Mode::LessEqual:
        return value <= reference;
    case Mode::Equal:
        if constexpr (std::is_same_v<T, float>)
            return engine::Mathf::Approximately(value, reference);
        else
            return value == reference;
    case Mode::Great:
        return value > reference;
    case Mode::GreatEqual:
        return value >= reference;
    }
    return false;
}

} // namespace

// A Boolean variable ignores the compare mode and references. An Integer is compared by its low 32
// bits, so 2^32 + 5 equals a reference of 5. The reversal comes last: 7 GreatEqual 5 is true and
// reversed gives false, but an unsupported type returns false before it.
bool UIVariableBindBool::VariableRef::Evaluate() const {
    if (!variable) return false;
    bool result;
    switch (variable->Type()) {
    case UIVariableType::Boolean:
        result = variable->GetBoolean();
        break;
    case UIVariableType::Integer:
        result = Compare(compareMode, variable->GetInteger(), referenceInt);
        break;
    case UIVariableType::Float:
        result = Compare(compareMode, variable->GetFloat(), referenceFloat);
        break;
    default:
        RefLogger().LogError("Variable {0} type is {1}, does not support this variable type.",
                             variable->Name(), UIVariableTypeName(variable->Type()));
        return false;
    }
    return reverse ? !result : result;
}

void UIVariableBindBool::VariableRef::DeclareFields(engine::FieldList<VariableRef>& f) {
    f.Add("variableName", &VariableRef::variableName)
        .Add("compareMode", &VariableRef::compareMode)
        .Add("referenceInt", &VariableRef::referenceInt)
        .Add("referenceFloat", &VariableRef::referenceFloat)
        .Add("reverse", &VariableRef::reverse);
}

// When no condition decides, the result is the logic's neutral value: an empty list, or one of
// null entries, gives true for And and false for Or.
bool UIVariableBindBool::GetResult() const {
    if (!variables) return false;
    const bool isAnd = booleanLogic == BooleanLogic::And;
    for (const auto& condition : *variables) {
        if (!condition) continue;
        // And stops at the first false, Or at the first true: later conditions are not evaluated.
        if (condition->Evaluate() != isAnd) return !isAnd;
    }
    return isAnd;
}

void UIVariableBindBool::BindVariables() {
    if (variables) {
        const UIVariableAction handler = Handler(&UIVariableBindBool::OnValueChanged);
        for (const auto& condition : *variables) {
            if (!condition) continue;
            engine::Assert(!condition->variable, "the condition holds a variable already");
            // Each condition makes its own subscription, even when two name the same variable, so
            // unbinding must unsubscribe once per condition. A name not found leaves null here,
            // and that condition evaluates to false.
            condition->variable = BindName(condition->variableName, ClassLogger(), handler, handler);
        }
    }
    // Runs once after the whole list is bound, so the first result sees every variable; it also
    // runs without a list.
    OnValueChanged();
}

void UIVariableBindBool::UnbindVariables() {
    if (!variables) return;
    for (const auto& condition : *variables) {
        if (!condition || !condition->variable) continue;
        // Unsubscribing needs the pointer, so it comes before the reset.
        Unsubscribe(condition->variable);
        condition->variable.reset();
    }
}

void UIVariableBindBool::DeclareFields(engine::FieldList<UIVariableBindBool>& f) {
    f.Add("booleanLogic", &UIVariableBindBool::booleanLogic).Add("variables", &UIVariableBindBool::variables);
}

} // namespace Kalvora
