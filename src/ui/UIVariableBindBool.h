#pragma once
// Condition binds: a list of comparisons of variables, combined to one boolean that each
// member applies to its widget (active state, colour, grey amount, sprite, interactable flag,
// toggle state), at binding and after every change of any of the variables.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LogSystem.h"
#include "ui/UIVariableBind.h"

namespace Kalvora {

class UIVariableBindBool : public UIVariableBind {
  public:
    enum class BooleanLogic : int32_t { And = 0, Or = 1 };
    enum class CompareModeEnum : int32_t { Less = 0, LessEqual = 1, Equal = 2, Great = 3, GreatEqual = 4 };

    // One condition. Only Boolean, Integer and Float variables can be tested.
    struct VariableRef {
        std::string variableName;
        CompareModeEnum compareMode = CompareModeEnum::Equal;
        int32_t referenceInt = 0;
        float referenceFloat = 0.0f;
        bool reverse = false;

        // False without a variable (whatever `reverse` says) and for a String or Asset one.
        bool Evaluate() const;
        static void DeclareFields(engine::FieldList<VariableRef>& f);

        std::shared_ptr<UIVariable> variable; // found when binding
    };

    static void DeclareFields(engine::FieldList<UIVariableBindBool>& f);

    BooleanLogic booleanLogic = BooleanLogic::And;
    // Absent gives false for both logics; null entries are skipped.
    std::optional<std::vector<std::shared_ptr<VariableRef>>> variables;

  protected:
    static Logger& ClassLogger();
    bool GetResult() const;
    // Applies the current result to the widget.
    virtual void OnValueChanged() = 0;
    void BindVariables() override;
    void UnbindVariables() override;
};

} // namespace Kalvora
