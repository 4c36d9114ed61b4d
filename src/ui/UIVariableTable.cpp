/*
 * Finds a screen's variables by name and starts the binds beneath the table's object. Awake walks
 * the object tree and calls BindOnce on each bind it meets, while FindVariable builds its map on
 * the first look-up, whichever caller comes first. The list of type references exists for the
 * linker and is not read here.
 */
#include "ui/UIVariableTable.h"

#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"
#include "ui/UIVariableBind.h"
#include "ui/UIVariableBindActive.h"
#include "ui/UIVariableBindImage.h"
#include "ui/UIVariableBindStates.h"
#include "ui/UIVariableBindText.h"
#include "ui/UIVariableBindValues.h"

#include <typeinfo>

KALVORA_TYPE(Kalvora::UIVariableTable, "Kalvora", engine::Behaviour);

namespace Kalvora {
// Screens name the bind classes only in their data: referring to them here links their type
// registrations into every program that has variable tables.
extern const std::type_info* const kVariableBindTypes[];
// The extern declaration above gives this const array external linkage; without it the array would
// be private to this source file and could be dropped as unused. A new bind class that only data
// names belongs in this list.
const std::type_info* const kVariableBindTypes[] = {
    &typeid(UIVariableBindActive),      &typeid(UIVariableBindColor),        &typeid(UIVariableBindGray),
    &typeid(UIVariableBindImageBool),   &typeid(UIVariableBindInteractable), &typeid(UIVariableBindToggle),
    &typeid(UIVariableBindText),        &typeid(UIVariableBindImage),        &typeid(UIVariableBindRawImage),
    &typeid(UIVariableBindRawImageURL), &typeid(UIVariableBindAttach),       &typeid(UIVariableBindDrapdown),
    &typeid(UIVariableBindSlider),
};
} // namespace Kalvora

namespace Kalvora {

void ThrowDuplicateName(const std::string& name) {
    throw engine::ArgumentException("An item with the same key has already been added. Key: " + name);
}

UIVariable* UIVariableTable::FindVariable(const engine::NString& name) {
    if (!name) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: key");
    return FindVariable(std::string_view(*name));
}

UIVariable* UIVariableTable::FindVariable(std::string_view name) {
    if (!lookup_) BuildLookup();
    auto it = lookup_->find(name);
    // An unknown name gives null rather than an error.
    return it == lookup_->end() ? nullptr : it->second;
}

void UIVariableTable::BuildLookup() {
    // Kept before it is filled: a failed build is never retried.
    lookup_.emplace();
    if (!variables) return;
    for (const auto& v : *variables) {
        if (!v) continue;
        // The map holds bare pointers, and the shared pointers in variables keep their targets
        // alive. With names a, b, a, c the second a throws, so c is not found by later calls
        // either.
        if (!lookup_->emplace(v->name, v.get()).second) ThrowDuplicateName(v->name);
    }
}

void UIVariableTable::Awake() {
    // The root flag keeps this object's own table from ending the walk at once.
    BindSubtree(gameObject(), true);
}

void UIVariableTable::BindSubtree(engine::GameObject* object, bool isRoot) {
    // The test comes before the binds are collected, so binds on the nested table's own object are
    // left to that table too.
    if (!isRoot && object->GetComponent<UIVariableTable>()) return;
    for (UIVariableBind* bind : object->GetComponents<UIVariableBind>())
        bind->BindOnce();
    engine::Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
        BindSubtree(t->GetChild(i)->gameObject(), false);
}

void UIVariableTable::DeclareFields(engine::FieldList<UIVariableTable>& f) {
    f.Add("variables", &UIVariableTable::variables);
}

} // namespace Kalvora
