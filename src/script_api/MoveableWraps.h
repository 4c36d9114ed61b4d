#pragma once
// Actor movement, the leap description asset and the leap-state enumeration as the scripts
// see them.
#include "actors/ActorQingGongObject.h"
#include "actors/MoveableObject.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

// A leap state reaches a script callback as the enumeration's value object.
template <> struct LuaTraits<QingGongState> {
    static void Push(lua_State* L, QingGongState state) { LuaEnum<QingGongState>::Push(L, state); }
};

struct MoveableObjectWrap {
    static constexpr const char* kScriptName = "MoveableObject";
    static constexpr const char* kFullName = "MoveableObject";
    static void Register(LuaState& state);
};

struct ActorQingGongObjectWrap {
    static constexpr const char* kScriptName = "ActorQingGongObject";
    static constexpr const char* kFullName = "ActorQingGongObject";
    static void Register(LuaState& state);
};

struct QingGongStateWrap {
    static constexpr const char* kScriptName = "QingGongState";
    static constexpr const char* kFullName = "QingGongState";
    static void Register(LuaState& state);
};

} // namespace Kalvora
