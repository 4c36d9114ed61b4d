#pragma once
// Typed callbacks made from script functions: LuaCallback<R(A...)> calls its function (the
// self table first when made with one) with the arguments converted by LuaPush and converts
// the first result with LuaTo<R>. A script error reaches the invoker as LuaException. Two
// callbacks made in one state from the same function (and self) share one target, compare
// equal and so remove each other from a list. Made from nil it does nothing and returns R's
// default. Include the headers of the argument kinds used (LuaObjects.h, LuaValues.h).
#include "lua/LuaDelegate.h"
#include "lua/LuaState.h"

#include <functional>

namespace Kalvora {

template <class Sig> class LuaCallback;

template <class R, class... A> class LuaCallback<R(A...)> {
  public:
    LuaCallback() = default;
    explicit LuaCallback(LuaDelegate delegate) : delegate_(std::move(delegate)) {}

    // The function at funcIndex of L (nil: the do-nothing callback); raises
    // ArgumentException "function expected, got {kind}" (or "table expected" for self).
    static LuaCallback FromStack(lua_State* L, int funcIndex) {
        return LuaCallback(State(L).CreateDelegate(L, funcIndex));
    }
    static LuaCallback FromStack(lua_State* L, int funcIndex, int selfIndex) {
        return LuaCallback(State(L).CreateDelegate(L, funcIndex, selfIndex));
    }

    R operator()(A... args) const { return delegate_.template Invoke<R>(args...); }
    // A std::function over the same target (it keeps the target alive).
    std::function<R(A...)> AsFunction() const {
        return [d = delegate_](A... args) -> R { return d.template Invoke<R>(args...); };
    }

    bool IsEmpty() const { return delegate_.IsEmpty(); }
    const LuaDelegate& Delegate() const { return delegate_; }
    friend bool operator==(const LuaCallback& a, const LuaCallback& b) { return a.delegate_ == b.delegate_; }

  private:
    static LuaState& State(lua_State* L) {
        LuaState* state = LuaState::Get(L);
        if (!state) throw engine::InvalidOperationException("LuaCallback: not a LuaState's Lua state");
        return *state;
    }
    LuaDelegate delegate_;
};

} // namespace Kalvora
