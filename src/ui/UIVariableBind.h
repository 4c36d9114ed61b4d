#pragma once
// The base of the variable binds: a component on a widget's object that names variables of
// its screen's table, listens to their two events and updates its widget at once and after
// every change. It is bound once (by its table's subtree walk or its own creation, whichever
// comes first) and unbound when destroyed; there is no rebinding.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/LogSystem.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "ui/UIVariable.h"
#include "ui/UIVariableTable.h"

namespace Kalvora {

class UIVariableBind : public engine::Behaviour {
  public:
    ~UIVariableBind() override;

    // Null for a null or empty name or without a resolved table; else the table's answer.
    UIVariable* FindVariable(const engine::NString& name);
    UIVariable* FindVariable(std::string_view name);
    UIVariable* FindVariable(const std::string& name) { return FindVariable(std::string_view(name)); }
    UIVariable* FindVariable(const char* name) {
        return name ? FindVariable(std::string_view(name)) : FindVariable(engine::NString());
    }
    // The table this bind asks (resolved when it was bound).
    UIVariableTable* VariableTable() const { return resolvedTable_.get(); }
    bool IsBound() const { return bound_; }

    // Bound already: nothing. Otherwise marks bound, resolves the table, binds the variables.
    void BindOnce();

    void Awake() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<UIVariableBind>& f);

    engine::Ref<UIVariableTable> variableTable;

  protected:
    virtual void BindVariables() = 0;
    virtual void UnbindVariables() = 0;

    // The shared binding step of one name: an empty name is skipped silently; a found variable
    // gets `onInitialized` and `onChanged` on its two events (undone by Unsubscribe); a missing
    // one draws "{0} can not find a variable {1}" at Warning through `logger`.
    std::shared_ptr<UIVariable> BindName(const std::string& name, Logger& logger,
                                         const UIVariableAction& onInitialized,
                                         const UIVariableAction& onChanged);
    // Takes this bind's handlers off the variable once (each BindName counts once).
    void Unsubscribe(const std::shared_ptr<UIVariable>& variable);
    // The widget of this object, cached; looked up again while empty (a destroyed one empties it).
    template <class T> T* Widget(engine::Ref<T>& cache) const {
        if (T* live = cache.get()) return live;
        T* found = GetComponent<T>();
        cache = found;
        return found;
    }
    // An action calling `handler` on this bind, equal to every other one made for the slot.
    template <class C> UIVariableAction Handler(void (C::*handler)(), int slot = 0) {
        C* self = static_cast<C*>(this);
        return UIVariableAction::For(this, slot, [self, handler] { (self->*handler)(); });
    }

  private:
    void ResolveTable();
    void UnsubscribeAll();
    struct Subscription {
        std::weak_ptr<UIVariable> variable;
        UIVariable* raw;
        bool shared;
        UIVariableAction onInitialized, onChanged;
    };
    static void Remove(UIVariable& variable, const Subscription& s);
    // Every subscription made, so that a bind freed without its destruction step (one never
    // created because its object was never shown) still leaves no handler behind.
    std::vector<Subscription> subscriptions_;
    engine::Ref<UIVariableTable> resolvedTable_;
    bool bound_ = false;
};

} // namespace Kalvora
