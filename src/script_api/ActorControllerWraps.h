#pragma once
// The actor presentation controller as the scripts see it. Its projectile and hurt tables reach
// the scripts as host objects holding copies of the arrays, read-only.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

struct ActorControllerWrap {
    static constexpr const char* kScriptName = "ActorController";
    static constexpr const char* kFullName = "ActorController";
    static void Register(LuaState& state);
};

} // namespace Kalvora
