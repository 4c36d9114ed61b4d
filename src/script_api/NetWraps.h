#pragma once
// The network client as the scripts see it: the class with its own members, the four
// listener helpers as its methods, and its nested delegate constructors.
//
// Two delegate kinds need more than the generic conversion: a received message reaches a
// script as a string of exactly its bytes, and the handle that ListenMessage returns is a
// host-made delegate, which must come back from the script as the very wrapper that was added
// to the event (UnlistenMessage and `ReceiveEvent - handle` remove it).
#include "net/NetClient.h"
#include "net/NetClientExtensions.h"
#include "script_api/LuaBindCall.h"

namespace Kalvora {

template <> struct LuaDelegateOf<NetClient::ReceiveDelegate> {
    // A handle made by ListenMessage gives back its wrapper; a script function gets a delegate
    // keyed by its target, so one function adds and removes as the same listener.
    static NetClient::ReceiveDelegate Make(const LuaDelegate& d);
};

template <> struct LuaDelegateOf<NetClientExtensions::ReceiveMessageDelegate> {
    static NetClientExtensions::ReceiveMessageDelegate Make(const LuaDelegate& d);
};

// A delegate argument that remembers the script-side delegate it came from, so a function can
// return that delegate to the script (ListenDisconnect returns its argument).
template <class D> struct NetScriptDelegate {
    LuaDelegate script;
    D value;
};

template <class D> struct LuaArg<NetScriptDelegate<D>> {
    static bool Test(lua_State* L, int i) { return LuaArg<D>::Test(L, i); }
    static NetScriptDelegate<D> Get(lua_State* L, int i) {
        NetScriptDelegate<D> out;
        int t = lua_type(L, i);
        if (t == LUA_TNIL) return out;
        if (t == LUA_TFUNCTION) {
            LuaState* state = LuaState::Get(L);
            if (!state) throw engine::InvalidOperationException("not a binding Lua state");
            out.script = state->CreateDelegate(L, i);
        } else {
            auto* box = detail::ToDelegateBox(L, i);
            if (!box || box->kind != LuaDelegateType<D>::Kind())
                LuaBindErrors::Expected(L, i, LuaDelegateType<D>::Name().c_str());
            out.script = box->delegate;
        }
        out.value = LuaDelegateOf<D>::Make(out.script);
        return out;
    }
};

// Pushed as a delegate object of D's type; nil for an empty delegate.
template <class D> struct LuaTraits<NetScriptDelegate<D>> {
    static void Push(lua_State* L, const NetScriptDelegate<D>& d) {
        if (d.script.IsEmpty()) {
            lua_pushnil(L);
            return;
        }
        auto box = std::make_shared<LuaDelegateBox>();
        box->delegate = d.script;
        box->kind = LuaDelegateType<D>::Kind();
        detail::PushDelegateBox(L, std::move(box));
    }
};

struct Kalvora_NetClientWrap {
    static constexpr const char* kScriptName = "NetClient";
    static constexpr const char* kFullName = "Kalvora.NetClient";
    static void Register(LuaState& state);
};

// Host-made ReceiveDelegate handles still referenced from a script (inspection for tests).
std::size_t NetReceiveHandleCount();

} // namespace Kalvora
