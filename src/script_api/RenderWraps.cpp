/*
 * Exposes the renderer component and the layer table to Lua, converting between C++ lists and
 * script tables on the way. An incoming table is read element by element into a new shared list,
 * which the setter moves into the renderer; an outgoing list is copied into a new table. The array
 * structs exist to select these conversions through LuaArg and LuaTraits, whose specialisations
 * must be visible before the bindings below use them. That is why the unnamed namespace is closed
 * and opened again around them.
 */
#include "script_api/RenderWraps.h"

#include "engine/math/Bounds.h"
#include "render/GameLayers.h"
#include "render/KalvoraRenderer.h"
#include "render/RenderEffect.h"

namespace Kalvora {

namespace {

// Script arrays (1-based tables); nil stands for "no array".
struct MaterialArray {
    // Null means no array, which is different from an empty list: nil gives null, while an empty
    // table gives a list of size 0.
    std::shared_ptr<MaterialList> list;
};
struct BoundsArray {
    std::shared_ptr<BoundsList> list;
};
struct EffectArray {
    // Plain pointers that own nothing, valid only while the effects live. There is no null state,
    // so finding no effects gives the script an empty table, not nil.
    std::vector<RenderEffect*> items;
};

// Calls each with the stack index of one element at a time. The index i must be absolute, because
// pushing an element would shift the meaning of a relative one such as -1. The callback must leave
// the stack height as it found it, since the pop afterwards removes exactly the top slot. With
// three values on the stack and a table of two elements, both elements are visited at index 4.
template <class Each> void ReadTable(lua_State* L, int i, const char* expected, Each&& each) {
    if (!lua_istable(L, i)) LuaBindErrors::Expected(L, i, expected);
    const int n = static_cast<int>(lua_objlen(L, i));
    for (int k = 1; k <= n; ++k) {
        // Raw access reads the table itself and runs no metamethod; the loop counts from 1 to
        // match Lua arrays.
        lua_rawgeti(L, i, k);
        each(lua_gettop(L));
        lua_pop(L, 1);
    }
}

} // namespace

template <> struct LuaArg<MaterialArray> {
    // Only the outer shape is tested, so a table of wrong elements still matches here and is first
    // looked at element by element in Get.
    static bool Test(lua_State* L, int i) { return lua_isnil(L, i) || lua_istable(L, i); }
    static MaterialArray Get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return {};
        auto list = std::make_shared<MaterialList>();
        ReadTable(L, i, "Material[]", [&](int at) {
            engine::Material* m = LuaArg<engine::Material*>::Get(L, at);
            // A null material is stored as a null entry instead of being skipped, so later
            // materials keep their positions: in a list of three, the third stays at index 2 even
            // if the second is null. Otherwise the list takes a share in the material's existing
            // ownership.
            list->push_back(m ? std::dynamic_pointer_cast<engine::Material>(m->weak_from_this().lock())
                              : nullptr);
        });
        return {list};
    }
};
template <> struct LuaTraits<MaterialArray> {
    static void Push(lua_State* L, const MaterialArray& a) {
        if (!a.list) return lua_pushnil(L);
        lua_createtable(L, static_cast<int>(a.list->size()), 0);
        int k = 1;
        for (const auto& m : *a.list) {
            LuaPushObject(L, m);
            // With the element on top, the table is at -2. The raw set pops the element, so the
            // table is on top again for the next round and is the single value left at the end.
            lua_rawseti(L, -2, k++);
        }
    }
};

template <> struct LuaArg<BoundsArray> {
    static bool Test(lua_State* L, int i) { return lua_isnil(L, i) || lua_istable(L, i); }
    static BoundsArray Get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return {};
        auto list = std::make_shared<BoundsList>();
        // Boxes are stored by value, so the list stays independent of the script's boxed values
        // once it is built.
        ReadTable(L, i, "Bounds[]", [&](int at) { list->push_back(LuaArg<engine::Bounds>::Get(L, at)); });
        return {list};
    }
};
template <> struct LuaTraits<BoundsArray> {
    static void Push(lua_State* L, const BoundsArray& a) {
        if (!a.list) return lua_pushnil(L);
        lua_createtable(L, static_cast<int>(a.list->size()), 0);
        int k = 1;
        for (const auto& b : *a.list) {
            LuaResult(L, b);
            lua_rawseti(L, -2, k++);
        }
    }
};

template <> struct LuaTraits<EffectArray> {
    static void Push(lua_State* L, const EffectArray& a) {
        lua_createtable(L, static_cast<int>(a.items.size()), 0);
        int k = 1;
        for (RenderEffect* e : a.items) {
            LuaPushObject(L, e);
            lua_rawseti(L, -2, k++);
        }
    }
};

namespace {

// The script receives a new table on every read. Changing an entry of that table does not reach
// the renderer; the whole array has to be assigned back through the setter.
MaterialArray GetMaterials(KalvoraRenderer& r) {
    return {r.Materials()};
}
// Assigning nil arrives as a null list and is handed to the renderer as such, not turned into an
// empty one.
void SetMaterials(KalvoraRenderer& r, MaterialArray a) {
    r.SetMaterials(std::move(a.list));
}
BoundsArray GetCustomBounds(KalvoraRenderer& r) {
    return {r.CustomBounds()};
}
void SetCustomBounds(KalvoraRenderer& r, BoundsArray a) {
    r.SetCustomBounds(std::move(a.list));
}
EffectArray FindAllEffect(KalvoraRenderer& r) {
    return {r.FindAllEffect()};
}
PropertyBlockSlot GetPropertyBlock(KalvoraRenderer& r) {
    return r.PropertyBlock();
}
engine::Renderer* GetEngineRenderer(KalvoraRenderer& r) {
    return r.EngineRenderer();
}

} // namespace

void Kalvora_KalvoraRendererWrap::Register(LuaState& s) {
    LuaBeginClass<KalvoraRenderer, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "FindAllEffect", LuaMethod<&FindAllEffect>);
    LuaBind::Function(s, "SetDefaultMaterial", LuaMethod<&KalvoraRenderer::SetDefaultMaterial>);
    LuaBind::Function(s, "AddDefaultMaterial", LuaMethod<&KalvoraRenderer::AddDefaultMaterial>);
    LuaBind::Function(s, "ClearPropertyBlock", LuaMethod<&KalvoraRenderer::ClearPropertyBlock>);
    LuaBind::Function(s, "SetKeyword", LuaMethod<&KalvoraRenderer::SetKeyword>);
    LuaBind::Function(s, "UnsetKeyword", LuaMethod<&KalvoraRenderer::UnsetKeyword>);
    LuaBind::Function(s, "SetCustomBounds", LuaMethod<&SetCustomBounds>);
    LuaBind::Function(s, "ClearCustomBounds", LuaMethod<&KalvoraRenderer::ClearCustomBounds>);
    LuaBind::Function(s, "__eq", LuaEq<KalvoraRenderer>);
    LuaBind::Function(s, "__tostring", LuaToString<KalvoraRenderer>);
    LuaBind::Variable(s, "Materials", LuaGetter<&GetMaterials>, LuaSetter<&SetMaterials>);
    // Custom bounds are read as a variable but changed through SetCustomBounds and
    // ClearCustomBounds, so no setter is bound.
    LuaBind::Variable(s, "CustomBounds", LuaGetter<&GetCustomBounds>, nullptr);
    LuaBind::Variable(s, "RenderQueue", LuaGetter<&KalvoraRenderer::RenderQueue>,
                      LuaSetter<&KalvoraRenderer::SetRenderQueue>);
    LuaBind::Variable(s, "EngineRenderer", LuaGetter<&GetEngineRenderer>, nullptr);
    LuaBind::Variable(s, "IsStatic", LuaGetter<&KalvoraRenderer::IsStatic>,
                      LuaSetter<&KalvoraRenderer::SetIsStatic>);
    LuaBind::Variable(s, "PropertyBlock", LuaGetter<&GetPropertyBlock>, nullptr);
    LuaBind::EndClass(s);
}

void GameLayersWrap::Register(LuaState& s) {
    // Opened as a static class with no constructor or instance members; the layers are variables
    // of the class itself and have no setters.
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    // Default is the constant 0: no lookup.
    LuaBind::StaticVariable(s, "Default", LuaStaticGetter<&GameLayers::Default>, nullptr);
    LuaBind::StaticVariable(s, "Walkable", LuaStaticGetter<&GameLayers::Walkable>, nullptr);
    LuaBind::StaticVariable(s, "Clickable", LuaStaticGetter<&GameLayers::Clickable>, nullptr);
    LuaBind::StaticVariable(s, "MainRole", LuaStaticGetter<&GameLayers::MainRole>, nullptr);
    LuaBind::StaticVariable(s, "Role", LuaStaticGetter<&GameLayers::Role>, nullptr);
    LuaBind::StaticVariable(s, "AreaAtmosphere", LuaStaticGetter<&GameLayers::AreaAtmosphere>, nullptr);
    LuaBind::StaticVariable(s, "Water", LuaStaticGetter<&GameLayers::Water>, nullptr);
    LuaBind::StaticVariable(s, "BigBuilding", LuaStaticGetter<&GameLayers::BigBuilding>, nullptr);
    LuaBind::StaticVariable(s, "SmallBuilding", LuaStaticGetter<&GameLayers::SmallBuilding>, nullptr);
    LuaBind::StaticVariable(s, "UIEffect1", LuaStaticGetter<&GameLayers::UIEffect1>, nullptr);
    LuaBind::StaticVariable(s, "UIEffect2", LuaStaticGetter<&GameLayers::UIEffect2>, nullptr);
    LuaBind::StaticVariable(s, "UIEffect3", LuaStaticGetter<&GameLayers::UIEffect3>, nullptr);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
