#include "lua/LuaGuard.h"

#include <stdexcept>

namespace Kalvora::detail {

bool PushCurrentException(lua_State* L) {
    // LuaJIT's own errors travel as foreign exceptions on x86-64; they carry no C++ type.
    if (abi::__cxa_current_exception_type() == nullptr) return false;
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
