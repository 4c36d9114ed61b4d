#pragma once
// The engine's small values as script-side value tables: Vector2, Vector3, Vector4 and
// Quaternion as tables {x, y, z, w}, Color as {r, g, b, a}, each with the metatable of its
// script class (the global tables of the same names, made by the start script from
// scripts/Vector2.lua ... Color.lua). Floats reach the script as doubles exactly and come back
// rounded to float. Before the start script has run, values push as plain tables.
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "lua/LuaStack.h"

#include <lua.hpp>

namespace Kalvora {

enum class LuaValueKind { Vector2, Vector3, Vector4, Quaternion, Color };

template <class V> struct LuaValueKindOf;
template <> struct LuaValueKindOf<engine::Vector2> {
    static constexpr LuaValueKind kind = LuaValueKind::Vector2;
};
template <> struct LuaValueKindOf<engine::Vector3> {
    static constexpr LuaValueKind kind = LuaValueKind::Vector3;
};
template <> struct LuaValueKindOf<engine::Vector4> {
    static constexpr LuaValueKind kind = LuaValueKind::Vector4;
};
template <> struct LuaValueKindOf<engine::Quaternion> {
    static constexpr LuaValueKind kind = LuaValueKind::Quaternion;
};
template <> struct LuaValueKindOf<engine::Color> {
    static constexpr LuaValueKind kind = LuaValueKind::Color;
};

const char* LuaValueName(LuaValueKind kind); // "Vector3", ...

namespace detail {
void PushValue(lua_State* L, LuaValueKind kind, const float* components);
// Reads the components of a table (missing or non-number fields read as 0).
void ReadValue(lua_State* L, int index, LuaValueKind kind, float* components);
bool IsValue(lua_State* L, int index, LuaValueKind kind);
} // namespace detail

template <class V> void LuaPushValue(lua_State* L, const V& value) {
    static_assert(sizeof(V) == sizeof(float) * (LuaValueKindOf<V>::kind == LuaValueKind::Vector2   ? 2
                                                : LuaValueKindOf<V>::kind == LuaValueKind::Vector3 ? 3
                                                                                                   : 4));
    detail::PushValue(L, LuaValueKindOf<V>::kind, reinterpret_cast<const float*>(&value));
}

// A value table of V's kind (its metatable is the script class).
template <class V> bool LuaIsValue(lua_State* L, int index) {
    return detail::IsValue(L, index, LuaValueKindOf<V>::kind);
}

// Reads any table as V (the result conversion: not a table reads as the default value).
template <class V> V LuaToValue(lua_State* L, int index) {
    V value{};
    if (lua_istable(L, index))
        detail::ReadValue(L, index, LuaValueKindOf<V>::kind, reinterpret_cast<float*>(&value));
    return value;
}

// Argument fetch: a value table of V's kind, else ArgumentException "Vector3 expected, got {kind}".
template <class V> V LuaCheckValue(lua_State* L, int index);

namespace detail {
[[noreturn]] void ThrowValueExpected(lua_State* L, int index, LuaValueKind kind);
}

template <class V> V LuaCheckValue(lua_State* L, int index) {
    if (!LuaIsValue<V>(L, index)) detail::ThrowValueExpected(L, index, LuaValueKindOf<V>::kind);
    return LuaToValue<V>(L, index);
}

template <class V>
requires requires {
    LuaValueKindOf<V>::kind;
}
struct LuaTraits<V> {
    static void Push(lua_State* L, const V& value) { LuaPushValue(L, value); }
    static V To(lua_State* L, int index) { return LuaToValue<V>(L, index); }
};

} // namespace Kalvora
