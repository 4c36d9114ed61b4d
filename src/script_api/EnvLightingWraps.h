#pragma once
// Environment lighting and the screen brightness as the scripts see them.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

struct Kalvora_CameraEnvLightingWrap {
    static constexpr const char* kScriptName = "CameraEnvLighting";
    static constexpr const char* kFullName = "Kalvora.CameraEnvLighting";
    static void Register(LuaState& state);
};

struct ApplicationBrightnessWrap {
    static constexpr const char* kScriptName = "ApplicationBrightness";
    static constexpr const char* kFullName = "ApplicationBrightness";
    static void Register(LuaState& state);
};

} // namespace Kalvora
