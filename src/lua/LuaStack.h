#pragma once
// Pushing C++ values onto the Lua stack and reading them back, for the basic types the
// layer passes in calls: bool, integers, float/double, strings, byte buffers, 64-bit values.
#include "lua/LuaInt64.h"

#include <lua.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kalvora {

// Conversions of further kinds (host objects, value tables) are specialisations of
// LuaTraits<T> with static Push(L, value) and To(L, index); LuaPush and LuaTo use them.
template <class T> struct LuaTraits;

template <class T>
concept LuaTraitsPushable = requires(lua_State* L, const T& v) {
    LuaTraits<T>::Push(L, v);
};

// Bytes and a length: reaches a script as a string of exactly that length (zeros kept). The
// bytes are not copied until pushed.
struct LuaByteBuffer {
    const uint8_t* data = nullptr;
    size_t length = 0;
};

inline void LuaPush(lua_State* L, bool value) {
    lua_pushboolean(L, value);
}
inline void LuaPush(lua_State* L, std::nullptr_t) {
    lua_pushnil(L);
}
inline void LuaPush(lua_State* L, double value) {
    lua_pushnumber(L, value);
}
inline void LuaPush(lua_State* L, float value) {
    lua_pushnumber(L, value);
}
inline void LuaPush(lua_State* L, const char* value) {
    if (value)
        lua_pushstring(L, value);
    else
        lua_pushnil(L);
}
inline void LuaPush(lua_State* L, std::string_view value) {
    lua_pushlstring(L, value.data(), value.size());
}
inline void LuaPush(lua_State* L, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
}
// A missing text is nil.
inline void LuaPush(lua_State* L, const std::optional<std::string>& value) {
    if (value)
        LuaPush(L, *value);
    else
        lua_pushnil(L);
}
inline void LuaPush(lua_State* L, const LuaByteBuffer& value) {
    if (value.data)
        lua_pushlstring(L, reinterpret_cast<const char*>(value.data), value.length);
    else
        lua_pushnil(L);
}

template <std::integral T>
requires(!std::same_as<T, bool>) void LuaPush(lua_State* L, T value) {
    if constexpr (sizeof(T) == 8) {
        if constexpr (std::is_signed_v<T>)
            PushInt64(L, value);
        else
            PushUInt64(L, value);
    } else {
        lua_pushnumber(L, static_cast<lua_Number>(value)); // exact for 32 bits and narrower
    }
}

template <class T>
requires LuaTraitsPushable<T>
void LuaPush(lua_State* L, const T& value) {
    LuaTraits<T>::Push(L, value);
}

// Reading a value back (results of calls). Wrong kinds read as the type's default, as a
// result the host cannot use is treated as absent.
template <class T> T LuaTo(lua_State* L, int index);

namespace detail {
template <class T> T NumberToInteger(double d) {
    if (!std::isfinite(d)) return T{};
    d = std::trunc(d);
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return T{};
    return static_cast<T>(static_cast<int64_t>(d)); // narrower types wrap, as a C cast does
}
} // namespace detail

template <class T> T LuaTo(lua_State* L, int index) {
    if constexpr (std::same_as<T, bool>) {
        return lua_toboolean(L, index) != 0;
    } else if constexpr (std::same_as<T, int64_t>) {
        return ToInt64(L, index).value_or(0);
    } else if constexpr (std::same_as<T, uint64_t>) {
        return ToUInt64(L, index).value_or(0);
    } else if constexpr (std::integral<T>) {
        return detail::NumberToInteger<T>(lua_tonumber(L, index));
    } else if constexpr (std::floating_point<T>) {
        return static_cast<T>(lua_tonumber(L, index));
    } else if constexpr (std::same_as<T, std::string>) {
        size_t len = 0;
        const char* s = lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER
                            ? lua_tolstring(L, index, &len)
                            : nullptr;
        return s ? std::string(s, len) : std::string();
    } else if constexpr (std::same_as<T, std::vector<uint8_t>>) {
        size_t len = 0;
        const char* s = lua_type(L, index) == LUA_TSTRING ? lua_tolstring(L, index, &len) : nullptr;
        return s ? std::vector<uint8_t>(s, s + len) : std::vector<uint8_t>();
    } else if constexpr (requires { LuaTraits<T>::To(L, index); }) {
        return LuaTraits<T>::To(L, index);
    } else {
        static_assert(sizeof(T) == 0, "no conversion from a Lua value to this type");
    }
}

} // namespace Kalvora
