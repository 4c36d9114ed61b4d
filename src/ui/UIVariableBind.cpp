#include "ui/UIVariableBind.h"

#include "core/ComponentExtensions.h"
#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::UIVariableBind, "Kalvora", engine::Behaviour);

namespace Kalvora {

UIVariableBind::~UIVariableBind() {
    UnsubscribeAll();
}

UIVariable* UIVariableBind::FindVariable(const engine::NString& name) {
    return name ? FindVariable(std::string_view(*name)) : nullptr;
}

UIVariable* UIVariableBind::FindVariable(std::string_view name) {
    UIVariableTable* table = resolvedTable_.get();
    if (name.empty() || !table) return nullptr;
    return table->FindVariable(name);
}

void UIVariableBind::BindOnce() {
    if (bound_) return;
    bound_ = true;
    ResolveTable();
    BindVariables();
}

// The one place a bind finds its table: the authored one, else the nearest on its own object
// or above it (inactive ones included), written back into the field.
void UIVariableBind::ResolveTable() {
    if (!variableTable) variableTable = ComponentExtensions::GetComponentInParentHard<UIVariableTable>(this);
    resolvedTable_ = variableTable;
}

void UIVariableBind::Awake() {
    BindOnce();
}

void UIVariableBind::OnDestroy() {
    UnbindVariables(); // also never bound: every member copes with holding nothing
    UnsubscribeAll();
    bound_ = false;
}

std::shared_ptr<UIVariable> UIVariableBind::BindName(const std::string& name, Logger& logger,
                                                     const UIVariableAction& onInitialized,
                                                     const UIVariableAction& onChanged) {
    if (name.empty()) return nullptr;
    UIVariable* found = FindVariable(std::string_view(name));
    if (!found) {
        logger.LogWarning("{0} can not find a variable {1}", gameObject()->name(), name);
        return nullptr;
    }
    std::shared_ptr<UIVariable> variable = found->weak_from_this().lock();
    found->OnValueInitialized().Add(onInitialized);
    found->OnValueChanged().Add(onChanged);
    subscriptions_.push_back({found->weak_from_this(), found, variable != nullptr, onInitialized, onChanged});
    // A variable nobody shares (made on the stack by its owner) is held by its owner.
    return variable ? variable : std::shared_ptr<UIVariable>(std::shared_ptr<UIVariable>(), found);
}

void UIVariableBind::Remove(UIVariable& variable, const Subscription& s) {
    variable.OnValueInitialized().Remove(s.onInitialized);
    variable.OnValueChanged().Remove(s.onChanged);
}

void UIVariableBind::Unsubscribe(const std::shared_ptr<UIVariable>& variable) {
    if (!variable) return;
    for (auto it = subscriptions_.end(); it != subscriptions_.begin();) {
        --it;
        if (it->raw == variable.get()) {
            Remove(*variable, *it);
            subscriptions_.erase(it);
            return;
        }
    }
}

void UIVariableBind::UnsubscribeAll() {
    for (auto it = subscriptions_.rbegin(); it != subscriptions_.rend(); ++it) {
        if (auto v = it->variable.lock())
            Remove(*v, *it);
        else if (!it->shared)
            Remove(*it->raw, *it); // not shared: its owner keeps it alive longer than the bind
    }
    subscriptions_.clear();
}

void UIVariableBind::DeclareFields(engine::FieldList<UIVariableBind>& f) {
    f.Add("variableTable", &UIVariableBind::variableTable);
}

} // namespace Kalvora
