#pragma once
// The resumable-wait globals of a state: "WaitForSeconds(s)", "WaitForFixedUpdate()",
// "WaitForEndOfFrame()", "Yield([waitObject])" and "StopCoroutine(co)". A script coroutine
// that calls one of the waits yields; the hosting behaviour runs an engine task that waits
// as the engine's wait of the same name does and then resumes the coroutine. "Yield" waits
// one frame, or while a wait object (a host object of a class declared with
// engine::CustomYieldInstruction as its base) keeps waiting; one already done goes on at
// once. "StopCoroutine(co)" ends the wait of co without resuming it. Destroying or
// deactivating the host ends every wait without resuming. A script error after a resume is
// logged at error severity with its traceback.
//     coroutine.wrap(function() WaitForSeconds(1) print("a second later") end)()
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"
#include "lua/LuaRef.h"

#include <lua.hpp>

#include <memory>
#include <unordered_map>

namespace Kalvora {

class LuaState;

class LuaWaitHost {
  public:
    struct Wait {
        LuaRef thread; // keeps the coroutine alive while it waits
        std::shared_ptr<engine::Coroutine> task;
    };

    engine::Ref<engine::Behaviour> host;
    lua_State* mainL = nullptr;
    bool closed = false;
    std::unordered_map<lua_State*, std::shared_ptr<Wait>> waits;

    void Resume(lua_State* co, const std::shared_ptr<Wait>& wait);
    void Forget(lua_State* co, const Wait* wait); // the task ended without resuming
    void Close();                                 // the state is closing: stop every wait
};

class LuaWaits {
  public:
    // Registers the globals on the state, hosted by `host` (replacing an earlier host).
    static void Register(LuaState& state, engine::Behaviour* host);
    // Coroutines of the state waiting now.
    static size_t WaitingCount(LuaState& state);
};

} // namespace Kalvora
