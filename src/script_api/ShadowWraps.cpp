/*
 * Binds the shadow and occlusion components, the occlusion item value type and two components
 * without members of their own to Lua. Materials arrive from scripts as plain pointers and go
 * through one helper that turns them into shared ownership before they are stored. Occlusion items
 * leave as a table of copies, while an item a script holds can be edited through its own bound
 * fields.
 */
#include "script_api/ShadowWraps.h"

#include "engine/scene/GameObject.h"
#include "render/SimpleShadow.h"

namespace Kalvora {

using Item = ::OcclusionObject::OcclusionItme;

namespace {

// The items as a script array (1-based table) of boxed copies.
struct ItemArray {
    // Borrowed, not owned. Push reads through it without a check, so it must be set and the vector
    // must stay alive and unchanged until the table is built; GetItems points it at the
    // component's own vector.
    const std::vector<Item>* items = nullptr;
};

// Joins the ownership the material already has, so the stored pointer keeps it alive alongside its
// other owners. The result is null for a null argument, and also when no shared_ptr owns the
// material any more.
std::shared_ptr<engine::Material> Shared(engine::Material* material) {
    return material ? std::dynamic_pointer_cast<engine::Material>(material->weak_from_this().lock())
                    : nullptr;
}

} // namespace

template <> struct LuaTraits<ItemArray> {
    static void Push(lua_State* L, const ItemArray& a) {
        lua_createtable(L, static_cast<int>(a.items->size()), 0);
        int k = 1;
        for (const Item& item : *a.items) {
            LuaResult(L, item);
            // The set pops the boxed item and leaves the table on top; k starts at 1, so the
            // vector's element 0 becomes entry 1 in the script.
            lua_rawseti(L, -2, k++);
        }
    }
};

namespace {

void RawSetShadowMaterial(SimpleShadow& s, engine::Material* material) {
    s.RawSetShadowMaterial(Shared(material));
}
std::shared_ptr<engine::Material> GetShadowMaterial(SimpleShadow& s) {
    return s.ShadowMaterial();
}
void SetShadowMaterial(SimpleShadow& s, engine::Material* material) {
    s.SetShadowMaterial(Shared(material));
}

ItemArray GetItems(::OcclusionObject& o) {
    return {&o.Items()};
}

// New reads no argument and cannot fail: any call gives an empty item.
int NewItem(lua_State* L) {
    LuaResult(L, Item{});
    return 1;
}
engine::Ref<engine::GameObject> GetItemRenderer(Item& item) {
    return item.renderer;
}
void SetItemRenderer(Item& item, engine::GameObject* go) {
    item.renderer = go;
}
std::shared_ptr<engine::Material> GetItemMaterial(Item& item) {
    return item.occlusionMaterial;
}
// The item shares the material rather than copying it, so copies of one item refer to the same
// material object. Assigning null drops this item's share.
void SetItemMaterial(Item& item, engine::Material* material) {
    item.occlusionMaterial = Shared(material);
}

// Registers a component that offers scripts only comparison and text conversion beyond its base
// class. C picks the C++ type, and the two strings must be the names belonging to that same type.
template <class C> void RegisterBare(LuaState& s, const char* script, const char* full) {
    LuaBeginClass<C, engine::Behaviour>(s, script, full, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<C>);
    LuaBind::Function(s, "__tostring", LuaToString<C>);
    LuaBind::EndClass(s);
}

} // namespace

void Kalvora_SimpleShadowWrap::Register(LuaState& s) {
    LuaBeginClass<SimpleShadow, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "RawSetShadowMaterial", LuaMethod<&RawSetShadowMaterial>);
    LuaBind::Function(s, "__eq", LuaEq<SimpleShadow>);
    LuaBind::Function(s, "__tostring", LuaToString<SimpleShadow>);
    LuaBind::Variable(s, "ShadowMaterial", LuaGetter<&GetShadowMaterial>, LuaSetter<&SetShadowMaterial>);
    LuaBind::Variable(s, "ShadowSize", LuaGetter<&SimpleShadow::ShadowSize>,
                      LuaSetter<&SimpleShadow::SetShadowSize>);
    LuaBind::Variable(s, "GroundMask", LuaGetter<&SimpleShadow::GroundMask>,
                      LuaSetter<&SimpleShadow::SetGroundMask>);
    LuaBind::Variable(s, "Offset", LuaGetter<&SimpleShadow::Offset>, LuaSetter<&SimpleShadow::SetOffset>);
    LuaBind::Variable(s, "ScaleDistance", LuaGetter<&SimpleShadow::ScaleDistance>,
                      LuaSetter<&SimpleShadow::SetScaleDistance>);
    LuaBind::EndClass(s);
}

void OcclusionObjectWrap::Register(LuaState& s) {
    LuaBeginClass<::OcclusionObject, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<::OcclusionObject>);
    LuaBind::Function(s, "__tostring", LuaToString<::OcclusionObject>);
    // Reading gives copies and there is no setter, so editing an item taken from this table leaves
    // the component's own item as it was.
    LuaBind::Variable(s, "Items", LuaGetter<&GetItems>, nullptr);
    LuaBind::EndClass(s);
}

void OcclusionObject_OcclusionItmeWrap::Register(LuaState& s) {
    // Registered as a value type with no base class, unlike the components here; New is bound as a
    // raw Lua function and so bypasses the argument-checking constructor wrapper.
    LuaBeginClass<Item>(s, kScriptName, kFullName, "", LuaBindKind::ValueType);
    LuaBind::Function(s, "New", &NewItem);
    LuaBind::Function(s, "__tostring", LuaToString<Item>);
    // Set on a boxed item, a field changes that very script value.
    LuaBind::Variable(s, "renderer", LuaGetter<&GetItemRenderer>, LuaSetter<&SetItemRenderer>);
    LuaBind::Variable(s, "occlusionMaterial", LuaGetter<&GetItemMaterial>, LuaSetter<&SetItemMaterial>);
    LuaBind::EndClass(s);
}

void LimitSceneEffectsWrap::Register(LuaState& s) {
    RegisterBare<::LimitSceneEffects>(s, kScriptName, kFullName);
}

void MipmapControlWrap::Register(LuaState& s) {
    RegisterBare<::MipmapControl>(s, kScriptName, kFullName);
}

} // namespace Kalvora
