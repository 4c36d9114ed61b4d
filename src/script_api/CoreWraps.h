#pragma once
// Wrap classes of the framework core (asset) classes.
// The framework core's scheduler and signal handle as the scripts see them.
#include "engine/runtime/Coroutine.h"
#include "script_api/LuaBindCall.h"

#include <memory>

namespace Kalvora {

// A resumable-task argument: nil, or a host object that is a wait object (what
// AssetManager.Dispose hands out). Anything else is refused naming "Type".
struct LuaResumable {
    std::shared_ptr<engine::CustomYieldInstruction> wait;
};

template <> struct LuaArg<LuaResumable> {
    static bool Test(lua_State* L, int i) {
        return lua_isnil(L, i) || LuaToObject<engine::CustomYieldInstruction>(L, i) != nullptr;
    }
    static LuaResumable Get(lua_State* L, int i) {
        if (lua_isnil(L, i)) return {};
        if (auto w = LuaToShared<engine::CustomYieldInstruction>(L, i)) return {std::move(w)};
        LuaBindErrors::Expected(L, i, "Type");
    }
};

struct Kalvora_SchedulerWrap {
    static constexpr const char* kScriptName = "Scheduler";
    static constexpr const char* kFullName = "Kalvora.Scheduler";
    static void Register(LuaState& state);
};

struct Kalvora_SignalHandleWrap {
    static constexpr const char* kScriptName = "SignalHandle";
    static constexpr const char* kFullName = "Kalvora.SignalHandle";
    static void Register(LuaState& state);
};

} // namespace Kalvora
