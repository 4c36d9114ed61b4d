/*
 * Implements event handles as userdata: an operation code in the block, and the delegate type and
 * combined value in the environment table. The getter's side pushes an empty handle, the script's
 * + or - makes a second one holding the request, and the setter's side reads it with
 * LuaToEventRequest. OpenEventHandles must have run in the state first, since handles are
 * recognised by its metatable.
 */
#include "lua/LuaEvent.h"

#include "lua/LuaGuard.h"
#include "lua/LuaState.h"

#include <stdexcept>

namespace Kalvora {

namespace {

const char* kHandleMeta = "Kalvora.LuaEventHandle";

struct EventBox {
    int op;
};

// Compares metatables by identity, so userdata of another type gives null instead of being misread
// as an EventBox. The stack is left as it was found.
EventBox* ToBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    luaL_getmetatable(L, kHandleMeta);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same ? static_cast<EventBox*>(lua_touserdata(L, index)) : nullptr;
}

// Pushes a handle of the same delegate type as the one at `from` carrying op and value.
int Combine(lua_State* L, LuaEventOp op) {
    EventBox* box = ToBox(L, 1);
    if (!box) throw std::runtime_error("event handle expected on the left of + or -");
    // One handle holds one request, so `handle + f + g` fails at the second step instead of
    // dropping f.
    if (box->op != static_cast<int>(LuaEventOp::None))
        throw std::runtime_error("the event handle already carries a request; combine the event's own value");
    int kind = lua_type(L, 2);
    if (kind != LUA_TFUNCTION && kind != LUA_TUSERDATA)
        throw std::runtime_error(std::string("function expected, got ") + luaL_typename(L, 2));
    // The result is a new userdata; the left operand stays without a request and can be combined
    // again.
    auto* made = static_cast<EventBox*>(lua_newuserdata(L, sizeof(EventBox)));
    made->op = static_cast<int>(op);
    luaL_getmetatable(L, kHandleMeta);
    lua_setmetatable(L, -2);
    lua_createtable(L, 0, 2);
    lua_getfenv(L, 1);
    lua_getfield(L, -1, "type");
    lua_setfield(L, -3, "type");
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_setfield(L, -2, "value");
    // The environment table keeps the function alive as long as the handle; the garbage collector
    // would not see a reference stored in the raw block.
    lua_setfenv(L, -2);
    return 1;
}

int HandleAdd(lua_State* L) {
    return Combine(L, LuaEventOp::Add);
}
int HandleSub(lua_State* L) {
    return Combine(L, LuaEventOp::Remove);
}

int HandleToString(lua_State* L) {
    EventBox* box = ToBox(L, 1);
    static const char* ops[] = {"", " +", " -"};
    lua_getfenv(L, 1);
    lua_getfield(L, -1, "type");
    const char* type = lua_tostring(L, -1);
    lua_pushfstring(L, "event handle%s%s%s", type && *type ? " of " : "", type ? type : "",
                    box ? ops[box->op] : "");
    return 1;
}

} // namespace

void OpenEventHandles(lua_State* L) {
    luaL_newmetatable(L, kHandleMeta);
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(HandleAdd));
    lua_setfield(L, -2, "__add");
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(HandleSub));
    lua_setfield(L, -2, "__sub");
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(HandleToString));
    lua_setfield(L, -2, "__tostring");
    lua_pushliteral(L, "event handle");
    // Makes a script's getmetatable return this text and its setmetatable fail, so the handlers
    // can't be replaced.
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
}

void LuaPushEventHandle(lua_State* L, std::string delegateType) {
    auto* box = static_cast<EventBox*>(lua_newuserdata(L, sizeof(EventBox)));
    box->op = static_cast<int>(LuaEventOp::None);
    luaL_getmetatable(L, kHandleMeta);
    lua_setmetatable(L, -2);
    lua_createtable(L, 0, 2);
    lua_pushlstring(L, delegateType.data(), delegateType.size());
    lua_setfield(L, -2, "type");
    lua_setfenv(L, -2);
}

bool LuaIsEventHandle(lua_State* L, int index) {
    return ToBox(L, index) != nullptr;
}

LuaEventRequest LuaToEventRequest(lua_State* L, int index) {
    LuaEventRequest request;
    EventBox* box = ToBox(L, index);
    if (!box) return request;
    request.op = static_cast<LuaEventOp>(box->op);
    lua_getfenv(L, index);
    lua_getfield(L, -1, "type");
    if (const char* type = lua_tostring(L, -1)) request.delegateType = type;
    lua_pop(L, 1);
    lua_getfield(L, -1, "value");
    LuaState* state = LuaState::Get(L);
    // The reference is taken before the pops below, while the value is still on the stack.
    if (state && !lua_isnil(L, -1)) request.value = state->ToRef(L, -1);
    lua_pop(L, 2);
    return request;
}

} // namespace Kalvora
