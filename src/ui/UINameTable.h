#pragma once
// A screen's widgets by name, so scripts reach a widget's object without walking the
// hierarchy. The authored pairs are released once the look-up has been built from all of them.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "ui/UIVariableTable.h"

namespace Kalvora {

struct BindPair {
    std::string Name;
    engine::Ref<engine::GameObject> Widget;
    static void DeclareFields(engine::FieldList<BindPair>& f);
};

class UINameTable : public engine::Behaviour {
  public:
    using LookupMap = OrdinalMap<engine::Ref<engine::GameObject>>;

    // Built on first use; a repeated name raises ArgumentException and leaves the partial
    // look-up for good (the pairs are then kept).
    const LookupMap& Lookup();
    // The object of that name, or null; a null key raises ArgumentNullException.
    engine::GameObject* Find(const engine::NString& key);

    static void DeclareFields(engine::FieldList<UINameTable>& f);

    std::optional<std::vector<BindPair>> binds;

  private:
    std::optional<LookupMap> lookup_;
};

} // namespace Kalvora
