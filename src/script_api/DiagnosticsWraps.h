#pragma once
// The application's frame-rate displays the scripts reach: ShowFPS and FPSSampler, both
// global-namespace classes.
#include "lua/LuaState.h"

namespace Kalvora {

struct ShowFPSWrap {
    static constexpr const char* kScriptName = "ShowFPS";
    static constexpr const char* kFullName = "ShowFPS";
    static void Register(LuaState& state);
};

struct FPSSamplerWrap {
    static constexpr const char* kScriptName = "FPSSampler";
    static constexpr const char* kFullName = "FPSSampler";
    static void Register(LuaState& state);
};

} // namespace Kalvora
