/*
 * Answers name queries from a map that the first query builds out of the authored pairs.
 */
#include "ui/UINameTable.h"

#include "engine/data/Type.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(Kalvora::UINameTable, "Kalvora", engine::Behaviour);

namespace Kalvora {

void BindPair::DeclareFields(engine::FieldList<BindPair>& f) {
    f.Add("Name", &BindPair::Name).Add("Widget", &BindPair::Widget);
}

const UINameTable::LookupMap& UINameTable::Lookup() {
    if (lookup_) return *lookup_;
    // Set before the pairs go in, so a throw below leaves it filled up to the repeat: A, B, A
    // keeps B and the first A, and later calls return that.
    lookup_.emplace();
    if (binds) {
        for (const BindPair& pair : *binds)
            if (!lookup_->emplace(pair.Name, pair.Widget).second) ThrowDuplicateName(pair.Name);
    }
    binds.reset(); // every pair is in the look-up now
    return *lookup_;
}

engine::GameObject* UINameTable::Find(const engine::NString& key) {
    // Checked before Lookup, so a null key never triggers the build.
    if (!key) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: key");
    const LookupMap& map = Lookup();
    auto it = map.find(std::string_view(*key));
    return it == map.end() ? nullptr : it->second.get();
}

void UINameTable::DeclareFields(engine::FieldList<UINameTable>& f) {
    f.Add("binds", &UINameTable::binds);
}

} // namespace Kalvora
