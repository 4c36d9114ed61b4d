#pragma once
// The variables of one screen, on the screen template's root. When it is created it binds
// every variable bind of its subtree (inactive parts included), except the subtrees of nested
// tables, which bind their own.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "ui/UIVariable.h"

namespace Kalvora {

class UIVariableBind;

// Ordinal text keys probed with a view, so a look-up allocates nothing.
struct OrdinalHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
template <class V> using OrdinalMap = std::unordered_map<std::string, V, OrdinalHash, std::equal_to<>>;

class UIVariableTable : public engine::Behaviour {
  public:
    // The variable of exactly that name, or null. The first call builds the look-up: a
    // repeated name stops it with ArgumentException, and what was added before stays the
    // whole look-up for good. A null name raises ArgumentNullException.
    UIVariable* FindVariable(const engine::NString& name);
    UIVariable* FindVariable(std::string_view name);
    UIVariable* FindVariable(const std::string& name) { return FindVariable(std::string_view(name)); }
    UIVariable* FindVariable(const char* name) {
        return name ? FindVariable(std::string_view(name)) : FindVariable(engine::NString());
    }

    void Awake() override;

    static void DeclareFields(engine::FieldList<UIVariableTable>& f);

    std::optional<std::vector<std::shared_ptr<UIVariable>>> variables;

  private:
    void BuildLookup();
    void BindSubtree(engine::GameObject* object, bool isRoot);
    std::optional<OrdinalMap<UIVariable*>> lookup_;
};

// Raises the look-up's duplicate-key error.
[[noreturn]] void ThrowDuplicateName(const std::string& name);

} // namespace Kalvora
