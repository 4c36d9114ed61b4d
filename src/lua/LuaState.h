#pragma once
// A Lua state of the binding layer: created with the standard libraries (bit, ffi and jit
// included), the 64-bit integer values and a `require` loader that reads through the
// installed LuaFileReader. package.path and package.cpath are searched only while the plain
// reader is installed; with any other reader, modules come from it and the preloads. Main thread only, except
// that references made from it may be dropped on any thread (freed by Collect()).
#include "lua/LuaDelegate.h"
#include "lua/LuaException.h"
#include "lua/LuaRef.h"
#include "lua/LuaStack.h"

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace Kalvora {

class LuaObjectMap;
class LuaWaitHost;

class LuaState {
  public:
    // The plain reader gets the default search path (LuaConst::luaResDir) only when it is the
    // installed reader at this moment.
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // Logs "LuaState start" and runs the start script "kalvora.lua" through the reader.
    void Start();
    // Closes the state; references made from it become inert. Safe to call twice.
    void Dispose();
    bool IsDisposed() const { return L_ == nullptr; }
    // Frees the registry slots of references dropped since the last step and drops the host
    // objects whose userdata the collector has freed. Main thread.
    void Collect();
    size_t PendingReleases() const;

    lua_State* L() const { return L_; }
    // The host objects this state's scripts can see (null once disposed).
    LuaObjectMap* Objects() const { return objects_.get(); }
    // The resumable-wait globals' host data (set by LuaWaits::Register).
    std::shared_ptr<LuaWaitHost>& Waits() { return waits_; }
    // The LuaState that owns L (a coroutine of it included), or null.
    static LuaState* Get(lua_State* L);

    // Runs a file read through the installed reader; chunk name "@" + name. A missing file
    // raises LuaException "cannot open {name}: No such file or directory".
    void DoFile(const std::string& name);
    void DoString(std::string_view code, const std::string& chunkName = "LuaState.DoString");

    // Value stack.
    int LuaGetTop() const { return lua_gettop(Checked()); }
    void LuaSetTop(int top) { lua_settop(Checked(), top); }
    void LuaPop(int n) { lua_pop(Checked(), n); }
    void LuaPushNil() { lua_pushnil(Checked()); }
    void LuaPushValue(int index) { lua_pushvalue(Checked(), index); }
    // Field access runs no metamethods (raw), so it cannot raise outside a protected call.
    void LuaGetField(int index, const char* name);
    void LuaSetField(int index, const char* name); // t[name] = top, pops the value
    void LuaGetGlobal(const char* name);
    void LuaSetGlobal(const char* name);
    template <class T> void Push(const T& value) { LuaPush(Checked(), value); }
    void PushBuffer(const uint8_t* data, size_t length) { LuaPush(Checked(), LuaByteBuffer{data, length}); }

    // Runs a native opener in protected mode; the values it returns stay on the stack.
    void OpenLibs(lua_CFunction opener);
    // package.preload: BeginPreLoad pushes it, AddPreLoad stores an opener, EndPreLoad pops it.
    void BeginPreLoad();
    void AddPreLoad(const char* name, lua_CFunction opener);
    void EndPreLoad();

    // A global function by name ("a.b.c" walks tables). A miss is logged unless told not to
    // and gives an empty reference.
    LuaFunction GetFunction(const std::string& name, bool logMiss = true);
    LuaTable GetTable(const std::string& name);
    // References to the value at a stack index (empty for nil).
    LuaRef ToRef(int index);
    // The same on the stack of L, a coroutine of this state (binding functions run there).
    LuaRef ToRef(lua_State* L, int index);
    LuaFunction ToFunction(int index); // throws ArgumentException when not a function or nil
    LuaTable ToTable(int index);       // throws ArgumentException when not a table or nil

    // Delegates from the function at funcIndex (nil: the do-nothing delegate); the second
    // form passes the value at selfIndex (a table or nil) first in every call.
    LuaDelegate CreateDelegate(int funcIndex);
    LuaDelegate CreateDelegate(int funcIndex, int selfIndex);
    // The same reading the stack of L, this state or one of its coroutines.
    LuaDelegate CreateDelegate(lua_State* L, int funcIndex);
    LuaDelegate CreateDelegate(lua_State* L, int funcIndex, int selfIndex);

  private:
    lua_State* Checked() const;
    bool Resolve(const std::string& name); // pushes the value or nothing
    LuaDelegate MakeDelegate(lua_State* L, int funcIndex, int selfIndex, bool withSelf);

    lua_State* L_ = nullptr;
    std::shared_ptr<LuaStateToken> token_;
    using TargetKey = std::tuple<const void*, const void*, bool>;
    std::map<TargetKey, std::weak_ptr<LuaDelegateTarget>> targets_;
    std::unique_ptr<LuaObjectMap> objects_;
    std::shared_ptr<LuaWaitHost> waits_;
};

} // namespace Kalvora
