#pragma once
// Every C function the binding hands to Lua goes through LuaGuarded: a C++ exception must
// never unwind through Lua frames (on 32-bit ARM LuaJIT raises errors with longjmp and knows
// nothing of C++ exceptions). The guard turns an exception into a Lua error raised after the
// C++ frames are gone. A guarded function reports failures by throwing; lua_error/luaL_error
// may still be used where no C++ object with a destructor is alive.
#include <lua.hpp>

#include <cxxabi.h>
#include <exception>

namespace Kalvora {

namespace detail {
// Pushes the text of the exception in flight; returns false when it is a Lua error (a foreign
// exception on platforms where LuaJIT unwinds with the C++ ABI), which must be rethrown.
bool PushCurrentException(lua_State* L);
} // namespace detail

template <int (*F)(lua_State*)> int LuaGuarded(lua_State* L) {
    try {
        return F(L);
    } catch (...) {
        if (!detail::PushCurrentException(L)) throw;
    }
    return lua_error(L);
}

} // namespace Kalvora

// The guarded form of a C function, for every registration of the binding.
#define KALVORA_LUA_FUNCTION(fn) (&::Kalvora::LuaGuarded<fn>)
