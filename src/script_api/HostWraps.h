#pragma once
// Classes of the script host. The host library sits above this one (it runs the registry), so
// it hands its members in through a hook; without the hook the class is declared empty in
// its place.
#include "lua/LuaState.h"

namespace Kalvora {

struct GameRootWrap {
    static constexpr const char* kScriptName = "GameRoot";
    static constexpr const char* kFullName = "GameRoot";
    static constexpr const char* kBase = "Engine.ScriptBehaviour";
    // Set by the host before the first registry run; registers the class with its members.
    static inline void (*members)(LuaState&) = nullptr;
    static void Register(LuaState& state);
};

} // namespace Kalvora
