#pragma once
// References to script values (functions, tables) held by C++ objects. A reference may be
// dropped on any thread: the registry slot is queued and freed by the state's Collect() on
// the main thread. A reference whose state is disposed is inert: calls through it do nothing
// (logged once per reference) and never touch the closed state.
#include "lua/LuaException.h"
#include "lua/LuaStack.h"

#include <lua.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kalvora {

// Shared between a state and every reference made from it; outlives the state.
struct LuaStateToken {
    lua_State* L = nullptr;
    int tracebackRef = LUA_NOREF;
    std::atomic<bool> alive{true};
    std::mutex mutex;          // guards released
    std::vector<int> released; // registry slots waiting for Collect()
};

namespace detail {
int LuaTraceback(lua_State* L);
// Raises the error at the top of the stack as LuaException after restoring the top to base.
[[noreturn]] void ThrowLuaError(lua_State* L, int base);
void EnsureStack(lua_State* L, int slots);
void LogInertCall();
} // namespace detail

class LuaRef {
  public:
    LuaRef() = default;
    // Takes over the registry slot `ref` of the token's state.
    LuaRef(std::shared_ptr<LuaStateToken> token, int ref);

    bool IsEmpty() const { return !holder_; }
    explicit operator bool() const { return holder_ != nullptr; }
    // Bound and its state not yet disposed.
    bool IsAlive() const { return holder_ && holder_->token->alive.load(std::memory_order_acquire); }
    int Ref() const { return holder_ ? holder_->ref : LUA_NOREF; }
    // Pushes the value (nil when empty or inert) onto L, which must belong to the same state.
    void Push(lua_State* L) const;
    // Drops this handle; the slot is freed by the next Collect() once no copy is left.
    void Reset() { holder_.reset(); }
    // Same registry slot (copies of one reference).
    bool SameAs(const LuaRef& other) const { return holder_ == other.holder_; }

  protected:
    struct Holder {
        std::shared_ptr<LuaStateToken> token;
        int ref = LUA_NOREF;
        std::atomic<bool> warned{false};
        ~Holder();
    };
    // The state to run on, or null when empty or inert (inert logs once).
    lua_State* BeginUse() const;

    std::shared_ptr<Holder> holder_;
};

class LuaFunction : public LuaRef {
  public:
    using LuaRef::LuaRef;
    LuaFunction() = default;

    // Calls the function in protected mode with a traceback handler. R is the result type
    // (void: results dropped). A script error raises LuaException carrying its text and the
    // traceback. An inert reference returns R's default.
    template <class R = void, class... A> R Call(const A&... args) const {
        return CallWithSelf<R>(nullptr, false, args...);
    }

    // As Call, with `self` (nil when empty) passed before the arguments when withSelf is set.
    template <class R, class... A> R CallWithSelf(const LuaRef* self, bool withSelf, const A&... args) const {
        lua_State* L = BeginUse();
        if (!L) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        int base = lua_gettop(L);
        detail::EnsureStack(L, static_cast<int>(sizeof...(A)) + 3);
        lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->token->tracebackRef);
        lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
        if (withSelf) {
            if (self)
                self->Push(L);
            else
                lua_pushnil(L);
        }
        (LuaPush(L, args), ...);
        int nargs = static_cast<int>(sizeof...(A)) + (withSelf ? 1 : 0);
        if (lua_pcall(L, nargs, std::is_void_v<R> ? 0 : 1, base + 1) != 0) detail::ThrowLuaError(L, base);
        if constexpr (std::is_void_v<R>) {
            lua_settop(L, base);
        } else {
            R result = LuaTo<R>(L, -1);
            lua_settop(L, base);
            return result;
        }
    }
};

class LuaTable : public LuaRef {
  public:
    using LuaRef::LuaRef;
    LuaTable() = default;

    // Raw field access (no metamethods run). An inert reference reads defaults, writes nothing.
    template <class T> T Get(const char* key) const {
        lua_State* L = BeginUse();
        if (!L) return T{};
        lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
        lua_pushstring(L, key);
        lua_rawget(L, -2);
        T value = LuaTo<T>(L, -1);
        lua_pop(L, 2);
        return value;
    }
    template <class T> void Set(const char* key, const T& value) const {
        lua_State* L = BeginUse();
        if (!L) return;
        lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
        lua_pushstring(L, key);
        LuaPush(L, value);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    // A function field as a reference (empty when the field is not a function).
    LuaFunction GetFunction(const char* key) const;
    size_t Length() const;
};

} // namespace Kalvora
