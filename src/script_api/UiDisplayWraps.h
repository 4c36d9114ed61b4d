#pragma once
// The 3D-object-in-UI display as the scripts see it.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

struct UI3DDisplayWrap {
    static constexpr const char* kScriptName = "UI3DDisplay";
    static constexpr const char* kFullName = "UI3DDisplay";
    static void Register(LuaState& state);
};

} // namespace Kalvora
