#pragma once
// Native modules linked into the program over the one LuaJIT VM. Their own headers are not
// usable from C++, so the openers are declared here.
#include <lua.hpp>

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace Kalvora {
// The struct packing library: registers the global table "struct" (pack, unpack, size) and
// leaves it on the stack.
int luaopen_struct(lua_State* L);
} // namespace Kalvora
