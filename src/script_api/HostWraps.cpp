#include "script_api/HostWraps.h"

#include "script_api/LuaBindCall.h"

namespace Kalvora {

void GameRootWrap::Register(LuaState& state) {
    if (members) {
        members(state);
        return;
    }
    LuaDeclare(state, LuaBindKind::Class, kScriptName, kFullName, kBase);
}

} // namespace Kalvora
