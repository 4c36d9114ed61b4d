/*
 * Exposes UI variables, the components that find them and the name table to Lua. A script gets a
 * variable from FindVariable on a table or a bind, or makes one with New, and then reads it, sets
 * it or listens to its events. The host's lookups return raw pointers, which Shared turns into
 * shared ones before a script receives them. Values of varying type leave through ScriptValue, and
 * overloaded setters come in through Call, which picks one overload for each form.
 */
#include "script_api/UiVariableWraps.h"

#include "ui/UINameTable.h"
#include "ui/UIVariableBind.h"
#include "ui/UIVariableBindValues.h"
#include "ui/UIVariableTable.h"

namespace Kalvora {

namespace {

using engine::NString;

// Variables live in shared ownership (their table's, or the script's for New).
std::shared_ptr<UIVariable> Shared(UIVariable* v) {
    // A name that was not found stays null here instead of becoming an empty handle to something.
    if (!v) return nullptr;
    // Joins the ownership that already exists, so a script can go on using the variable after its
    // table has let go of it.
    if (auto owned = v->weak_from_this().lock()) return owned;
    // Reached when no shared owner exists. The aliasing constructor with an empty owner makes a
    // pointer that never deletes v and does not keep it alive, so the handle is good only as long
    // as v is. An ordinary shared_ptr made from v would delete a variable it does not own.
    return std::shared_ptr<UIVariable>(std::shared_ptr<UIVariable>(), v);
}

// ValueObject as a script value: nil, boolean, 64-bit integer, number, string or AssetID.
struct ScriptValue {
    UIVariableValue value;
};

} // namespace

template <> struct LuaTraits<ScriptValue> {
    static void Push(lua_State* L, const ScriptValue& v) {
        // The visitor must compile for every alternative, so a type added to UIVariableValue also
        // needs a LuaResult that can push it.
        std::visit(
            [L](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The test is made at compile time, so LuaResult is never compiled for the empty
                // alternative.
                if constexpr (std::is_same_v<T, std::monostate>)
                    lua_pushnil(L);
                else
                    LuaResult(L, x);
            },
            v.value);
    }
};

namespace {

ScriptValue ValueObject(const UIVariable& v) {
    return {v.ValueObject()};
}
const std::string& Name(const UIVariable& v) {
    return v.Name();
}
UIVariableType Type(const UIVariable& v) {
    return v.Type();
}

// Gives one chosen setter the shape of a free function. T is written out at each use, not deduced,
// so that const NString& stays a reference and the string is not copied again here.
template <auto Setter, class T> void Call(UIVariable& v, T value) {
    (v.*Setter)(value);
}
void SetAsset2(UIVariable& v, NString bundle, NString asset) {
    v.SetAsset(bundle, asset);
}
void SetAsset1(UIVariable& v, AssetID id) {
    v.SetAsset(id);
}

std::shared_ptr<UIVariable> TableFind(UIVariableTable& t, NString name) {
    return Shared(t.FindVariable(name));
}
std::shared_ptr<UIVariable> BindFind(UIVariableBind& b, NString name) {
    return Shared(b.FindVariable(name));
}
engine::Ref<UIVariableTable> BindTable(UIVariableBind& b) {
    return engine::Ref<UIVariableTable>(b.VariableTable());
}
engine::GameObject* NameFind(UINameTable& t, NString key) {
    return t.Find(key);
}
// The dictionary has no script class: scripts hold it and hand it back.
std::shared_ptr<const UINameTable::LookupMap> NameLookup(UINameTable& t) {
    // The result points at the map but shares ownership of the table, so the map cannot go away
    // while a script holds it. shared_from_this needs a table that is already in shared ownership.
    auto owner = std::static_pointer_cast<UINameTable>(t.shared_from_this());
    return std::shared_ptr<const UINameTable::LookupMap>(owner, &t.Lookup());
}

} // namespace

void Kalvora_UIVariableWrap::Register(LuaState& s) {
    using V = UIVariable;
    LuaBeginClass<V>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "GetBoolean", LuaMethod<&V::GetBoolean>);
    LuaBind::Function(s, "GetInteger", LuaMethod<&V::GetInteger>);
    LuaBind::Function(s, "GetFloat", LuaMethod<&V::GetFloat>);
    LuaBind::Function(s, "GetString", LuaMethod<&V::GetString>);
    LuaBind::Function(s, "GetAsset", LuaMethod<&V::GetAsset>);
    LuaBind::Function(s, "InitBoolean", LuaMethod<&Call<&V::InitBoolean, bool>>);
    LuaBind::Function(s, "InitInteger", LuaMethod<&Call<&V::InitInteger, int64_t>>);
    LuaBind::Function(s, "InitFloat", LuaMethod<&Call<&V::InitFloat, float>>);
    LuaBind::Function(s, "InitString", LuaMethod<&Call<&V::InitString, const NString&>>);
    LuaBind::Function(s, "SetBoolean", LuaMethod<&Call<&V::SetBoolean, bool>>);
    LuaBind::Function(s, "SetInteger", LuaMethod<&Call<&V::SetInteger, int64_t>>);
    LuaBind::Function(s, "SetFloat", LuaMethod<&Call<&V::SetFloat, float>>);
    LuaBind::Function(s, "SetString", LuaMethod<&Call<&V::SetString, const NString&>>);
    // Tried in this order: a plain number always takes the float form, nil the string form.
    using FloatForm = void (V::*)(float);
    using TextForm = void (V::*)(const NString&);
    using BoolForm = void (V::*)(bool);
    using IntForm = void (V::*)(int64_t);
    // A Lua number is narrowed to float by the first form: 16777217 arrives as 16777216. A script
    // that needs a whole number kept exactly calls InitInteger, or passes a 64-bit integer value.
    LuaBind::Function(s, "InitValue",
                      LuaOverloads<M<&Call<static_cast<FloatForm>(&V::InitValue), float>>,
                                   M<&Call<static_cast<TextForm>(&V::InitValue), const NString&>>,
                                   M<&Call<static_cast<BoolForm>(&V::InitValue), bool>>,
                                   M<&Call<static_cast<IntForm>(&V::InitValue), int64_t>>>);
    // Keeps the order used for InitValue, so the same script value picks the same type in both.
    LuaBind::Function(s, "SetValue",
                      LuaOverloads<M<&Call<static_cast<FloatForm>(&V::SetValue), float>>,
                                   M<&Call<static_cast<TextForm>(&V::SetValue), const NString&>>,
                                   M<&Call<static_cast<BoolForm>(&V::SetValue), bool>>,
                                   M<&Call<static_cast<IntForm>(&V::SetValue), int64_t>>>);
    // Two strings name a bundle and an asset; a single argument must be an AssetID.
    LuaBind::Function(s, "SetAsset", LuaOverloads<M<&SetAsset2>, M<&SetAsset1>>);
    LuaBind::Function(s, "ResetAsset", LuaMethod<&V::ResetAsset>);
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<V>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<V>);
    LuaBind::Variable(s, "Name", LuaGetter<&Name>, nullptr);
    LuaBind::Variable(s, "Type", LuaGetter<&Type>, nullptr);
    // Read-only: the type of what a script receives depends on what the variable holds, and
    // changes go through the setters above.
    LuaBind::Variable(s, "ValueObject", LuaGetter<&ValueObject>, nullptr);
    LuaBind::Variable(s, "OnValueChanged", LuaEventGetter<&V::OnValueChanged>,
                      LuaEventSetter<&V::OnValueChanged>);
    LuaBind::Variable(s, "OnValueInitialized", LuaEventGetter<&V::OnValueInitialized>,
                      LuaEventSetter<&V::OnValueInitialized>);
    LuaBind::EndClass(s);
}

void Kalvora_UIVariableTableWrap::Register(LuaState& s) {
    LuaBeginClass<UIVariableTable, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "FindVariable", LuaMethod<&TableFind>);
    LuaBind::Function(s, "__eq", LuaEq<UIVariableTable>);
    LuaBind::Function(s, "__tostring", LuaToString<UIVariableTable>);
    LuaBind::EndClass(s);
}

void Kalvora_UIVariableBindWrap::Register(LuaState& s) {
    LuaBeginClass<UIVariableBind, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "FindVariable", LuaMethod<&BindFind>);
    LuaBind::Function(s, "__eq", LuaEq<UIVariableBind>);
    LuaBind::Function(s, "__tostring", LuaToString<UIVariableBind>);
    // The table can be read but not replaced from a script.
    LuaBind::Variable(s, "VariableTable", LuaGetter<&BindTable>, nullptr);
    LuaBind::EndClass(s);
}

// Declared before its base: the base's members reach it once the base is declared.
void Kalvora_UIVariableBindSliderWrap::Register(LuaState& s) {
    // FindVariable and VariableTable come from the base class and are not bound again.
    LuaBeginClass<UIVariableBindSlider, UIVariableBind>(s, kScriptName, kFullName, "Kalvora.UIVariableBind");
    LuaBind::Function(s, "__eq", LuaEq<UIVariableBindSlider>);
    LuaBind::Function(s, "__tostring", LuaToString<UIVariableBindSlider>);
    LuaBind::Variable(s, "TweenSpeed", LuaGetter<&UIVariableBindSlider::TweenSpeed>,
                      LuaSetter<&UIVariableBindSlider::SetTweenSpeed>);
    LuaBind::EndClass(s);
}

void Kalvora_UINameTableWrap::Register(LuaState& s) {
    LuaBeginClass<UINameTable, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "Find", LuaMethod<&NameFind>);
    LuaBind::Function(s, "__eq", LuaEq<UINameTable>);
    LuaBind::Function(s, "__tostring", LuaToString<UINameTable>);
    // Each read makes a new handle to the table's own map, not a copy of the entries.
    LuaBind::Variable(s, "Lookup", LuaGetter<&NameLookup>, nullptr);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
