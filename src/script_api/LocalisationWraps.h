#pragma once
// The localisation library as the scripts see it.
#include "lua/LuaState.h"

namespace Kalvora {

struct Kalvora_I18NWrap {
    static constexpr const char* kScriptName = "I18N";
    static constexpr const char* kFullName = "Kalvora.I18N";
    static void Register(LuaState& state);
};

} // namespace Kalvora
