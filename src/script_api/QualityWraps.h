#pragma once
// The quality configuration, the per-object quality switches, the quality budget and the
// post effects as the scripts see them.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

struct Kalvora_QualityConfigWrap {
    static constexpr const char* kScriptName = "QualityConfig";
    static constexpr const char* kFullName = "Kalvora.QualityConfig";
    static void Register(LuaState& state);
};

struct QualityControlActiveWrap {
    static constexpr const char* kScriptName = "QualityControlActive";
    static constexpr const char* kFullName = "QualityControlActive";
    static void Register(LuaState& state);
};

struct QualityBudgetWrap {
    static constexpr const char* kScriptName = "QualityBudget";
    static constexpr const char* kFullName = "QualityBudget";
    static void Register(LuaState& state);
};

struct PostEffectsWrap {
    static constexpr const char* kScriptName = "PostEffects";
    static constexpr const char* kFullName = "PostEffects";
    static void Register(LuaState& state);
};

} // namespace Kalvora
