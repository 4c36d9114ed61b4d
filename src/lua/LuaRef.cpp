#include "lua/LuaRef.h"

#include "engine/support/Console.h"

namespace Kalvora {

namespace detail {

int LuaTraceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            message = lua_tostring(L, -1);
        else
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

void ThrowLuaError(lua_State* L, int base) {
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    std::string message = text ? std::string(text, len) : std::string("(error object is not a string)");
    lua_settop(L, base);
    throw LuaException(std::move(message));
}

void EnsureStack(lua_State* L, int slots) {
    if (!lua_checkstack(L, slots)) throw LuaException("stack overflow: cannot grow the Lua stack");
}

void LogInertCall() {
    engine::Console::LogWarning("LuaRef: the LuaState of this reference is disposed; the call is skipped");
}

} // namespace detail

LuaRef::LuaRef(std::shared_ptr<LuaStateToken> token, int ref) {
    if (!token || ref == LUA_NOREF || ref == LUA_REFNIL) return;
    holder_ = std::make_shared<Holder>();
    holder_->token = std::move(token);
    holder_->ref = ref;
}

LuaRef::Holder::~Holder() {
    if (!token) return;
    std::lock_guard lock(token->mutex);
    if (token->alive.load(std::memory_order_acquire)) token->released.push_back(ref);
}

lua_State* LuaRef::BeginUse() const {
    if (!holder_) return nullptr;
    if (!holder_->token->alive.load(std::memory_order_acquire)) {
        if (!holder_->warned.exchange(true)) detail::LogInertCall();
        return nullptr;
    }
    return holder_->token->L;
}

void LuaRef::Push(lua_State* L) const {
    if (holder_ && holder_->token->alive.load(std::memory_order_acquire))
        lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
    else
        lua_pushnil(L);
}

LuaFunction LuaTable::GetFunction(const char* key) const {
    lua_State* L = BeginUse();
    if (!L) return {};
    lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
    lua_pushstring(L, key);
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 2);
        return {};
    }
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    return LuaFunction(holder_->token, ref);
}

size_t LuaTable::Length() const {
    lua_State* L = BeginUse();
    if (!L) return 0;
    lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
    size_t n = lua_objlen(L, -1);
    lua_pop(L, 1);
    return n;
}

} // namespace Kalvora
