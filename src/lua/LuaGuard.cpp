#include "lua/LuaGuard.h"

#include <stdexcept>

namespace Kalvora::detail {

bool PushCurrentException(lua_State* L) {
    // LuaJIT's own errors travel as foreign exceptions on x86-64. The ABI's current type
    // reads memory in front of a foreign exception; current_exception() is empty for them.
    if (!std::current_exception()) return false;
    try {
        throw;
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_pushstring(L, "unknown C++ exception");
    }
    return true;
}

} // namespace Kalvora::detail
