#pragma once
// The binding registry: fills a started Lua state with the whole script namespace, in its
// fixed order and places (classes, static libraries, value types, enums, delegate
// constructors), then the lazily registered engine classes. Failures propagate: a module that
// cannot be made ends Bind with "create table {0} fail" and no timing line.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

class LuaBinder {
  public:
    static void Bind(LuaState& state);
};

// The package.preload opener of a class registered on first use: declares the class into
// its module and returns its class table.
template <class Wrap> int LuaPreloadOpenerImpl(lua_State* L) {
    LuaState* state = LuaState::Get(L);
    if (!state) throw engine::InvalidOperationException("not a binding Lua state");
    LuaBind::ActiveScope scope(L);
    std::string full = Wrap::kFullName;
    size_t dot = full.rfind('.');
    std::string module = dot == std::string::npos ? std::string() : full.substr(0, dot);
    int before = LuaBind::OpenModules(*state);
    try {
        LuaBind::OpenModulePath(*state, module);
        Wrap::Register(*state);
        while (LuaBind::OpenModules(*state) > before)
            LuaBind::CloseModule(*state);
    } catch (...) {
        LuaBind::ResetModules(*state, before);
        throw;
    }
    LuaBind::PushClassTable(L, full);
    return 1;
}
template <class Wrap>
inline constexpr lua_CFunction LuaPreloadOpener = &LuaBindGuarded<&LuaPreloadOpenerImpl<Wrap>>;

} // namespace Kalvora
