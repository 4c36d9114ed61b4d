#pragma once
// Actor presentation classes as the scripts see them.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

struct Kalvora_EffectControlWrap {
    static constexpr const char* kScriptName = "EffectControl";
    static constexpr const char* kFullName = "Kalvora.EffectControl";
    static void Register(LuaState& state);
};

} // namespace Kalvora
