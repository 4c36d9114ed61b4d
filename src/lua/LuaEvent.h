#pragma once
// Event handles: the value an event variable's getter gives a script. The script combines it
// with a function, `handle + f` (an add request) or `handle - f` (a remove request), and
// assigns the result back to the variable, whose setter carries the request out:
//     client.DisconnectEvent = client.DisconnectEvent + OnDisconnect
// A handle carries its event's delegate type name (for messages) and at most one request.
#include "lua/LuaRef.h"

#include <lua.hpp>

#include <string>

namespace Kalvora {

enum class LuaEventOp { None, Add, Remove };

struct LuaEventRequest {
    LuaEventOp op = LuaEventOp::None;
    LuaRef value;             // the function (or delegate object) combined with the handle
    std::string delegateType; // as given to LuaPushEventHandle
};

void OpenEventHandles(lua_State* L); // the handle metatable; LuaState does it at creation
// Pushes a new handle without a request.
void LuaPushEventHandle(lua_State* L, std::string delegateType = {});
bool LuaIsEventHandle(lua_State* L, int index);
// The handle's request; op None (and an empty value) for a value that is not a handle.
LuaEventRequest LuaToEventRequest(lua_State* L, int index);

} // namespace Kalvora
