#pragma once
// The audio manager and its persistent singleton base as the scripts see them.
#include "script_api/AssetWraps.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

struct Kalvora_ComponentSingleton_Kalvora_AudioManagerWrap {
    static constexpr const char* kScriptName = "ComponentSingleton_Kalvora_AudioManager";
    static constexpr const char* kFullName = "Kalvora.ComponentSingleton<Kalvora.AudioManager>";
    static void Register(LuaState& state);
};

struct Kalvora_AudioManagerWrap {
    static constexpr const char* kScriptName = "AudioManager";
    static constexpr const char* kFullName = "Kalvora.AudioManager";
    static void Register(LuaState& state);
};

} // namespace Kalvora
