/*
 * Builds, reads and checks tables of float components on the Lua stack. One row per kind supplies
 * the name and the field order, and the class table found under that name serves both as the
 * metatable of a pushed value and as the identity a check compares against. Classes found are
 * cached per state in the object map.
 */
#include "lua/LuaValues.h"

#include "engine/support/Errors.h"
#include "lua/LuaObjects.h"

#include <string>

namespace Kalvora {

namespace {

struct KindInfo {
    const char* name;
    int count;
    const char* fields[4];
};

// Indexed by the numeric value of LuaValueKind, so the rows must keep the enum's order. Fields are
// listed in the order of the floats in memory.
const KindInfo kKinds[] = {
    {"Vector2", 2, {"x", "y", nullptr, nullptr}}, {"Vector3", 3, {"x", "y", "z", nullptr}},
    {"Vector4", 4, {"x", "y", "z", "w"}},         {"Quaternion", 4, {"x", "y", "z", "w"}},
    {"Color", 4, {"r", "g", "b", "a"}},
};

// Pushes the script class of the kind (nil when the start script has not made it).
void PushClass(lua_State* L, LuaValueKind kind) {
    int k = static_cast<int>(kind);
    LuaObjectMap* map = LuaObjectMap::Of(L);
    if (map && map->valueRefs[k] != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, map->valueRefs[k]);
        return;
    }
    // A miss is not cached, so a class made later is still found. After a hit, assigning another
    // table to the global changes nothing here.
    lua_pushstring(L, kKinds[k].name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
    }
    if (map) {
        lua_pushvalue(L, -1);
        map->valueRefs[k] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

} // namespace

const char* LuaValueName(LuaValueKind kind) {
    return kKinds[static_cast<int>(kind)].name;
}

namespace detail {

void PushValue(lua_State* L, LuaValueKind kind, const float* components) {
    const KindInfo& info = kKinds[static_cast<int>(kind)];
    lua_createtable(L, 0, info.count);
    for (int i = 0; i < info.count; ++i) {
        lua_pushstring(L, info.fields[i]);
        lua_pushnumber(L, static_cast<lua_Number>(components[i]));
        lua_rawset(L, -3);
    }
    PushClass(L, kind);
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

void ReadValue(lua_State* L, int index, LuaValueKind kind, float* components) {
    const KindInfo& info = kKinds[static_cast<int>(kind)];
    for (int i = 0; i < info.count; ++i) {
        lua_pushstring(L, info.fields[i]);
        // The key just pushed shifts relative indices: a table at -1 is now at -2. Positive and
        // pseudo-indices stay as they are.
        lua_rawget(L, index < 0 && index > LUA_REGISTRYINDEX ? index - 1 : index);
        components[i] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
}

bool IsValue(lua_State* L, int index, LuaValueKind kind) {
    if (!lua_istable(L, index)) return false;
    // Made absolute because the class and the metatable are pushed on top: with 5 slots in use, -1
    // becomes 5.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    PushClass(L, kind);
    bool match;
    if (lua_isnil(L, -1)) {
        match = true; // no script classes in this state: any table serves
    } else if (lua_getmetatable(L, index)) {
        // Raw identity, so a metatable with equal contents does not match.
        match = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 1);
    } else {
        match = false;
    }
    lua_pop(L, 1);
    return match;
}

void ThrowValueExpected(lua_State* L, int index, LuaValueKind kind) {
    throw engine::ArgumentException(std::string(LuaValueName(kind)) + " expected, got " +
                                    luaL_typename(L, index));
}

} // namespace detail

} // namespace Kalvora
