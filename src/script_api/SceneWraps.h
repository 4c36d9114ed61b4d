#pragma once
// The minimap camera and the scene's static batching as the scripts see them.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

struct Kalvora_MinimapCameraWrap {
    static constexpr const char* kScriptName = "MinimapCamera";
    static constexpr const char* kFullName = "Kalvora.MinimapCamera";
    static void Register(LuaState& state);
};

struct SceneOptimizeMgrWrap {
    static constexpr const char* kScriptName = "SceneOptimizeMgr";
    static constexpr const char* kFullName = "SceneOptimizeMgr";
    static void Register(LuaState& state);
};

} // namespace Kalvora
