#pragma once
// Registration of the script namespace into one Lua state: modules (tables opened by name
// inside the open module, reopened when the name already holds a table), classes with their
// base (reserved when the base is not declared yet), static libraries, enums, functions and
// variables. The binding classes (the Wrap structs) call these from their Register.
//
// A class is four tables: the class table the scripts see (methods, statics, New, nested
// types), the instance getter and setter tables, and the userdata metatable that host objects
// carry. The metatable's __index looks the key up in the class table, then in the getter
// table; inheritance chains each table to the base's through its metatable, so a look-up is
// one hash per level and no name is compared by hand.
//
// While a listing hook is set, every step is reported (the conformance listing).
#include "lua/LuaState.h"

#include <lua.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Kalvora {

struct LuaTypeInfo;

// One step of Bind as the listing reports it.
struct LuaBindRow {
    std::string
        action; // open, close, class, static, enum, delegate, preload_begin, preload, lazy, preload_end
    std::string modulePath; // dotted path of the open module ("" for the global table)
    std::string name;       // script name
    std::string kind; // module, class table, class, value type, static, enum, delegate, preload, namespace
    std::string base; // script path of the base
    std::string fullName;
    std::vector<std::string> items; // registered member names, in order (classes only)
};

enum class LuaBindKind { Class, ValueType, Static, Enum };

class LuaBind {
  public:
    using ListingHook = std::function<void(const LuaBindRow&)>;
    // Process-wide; rows are reported as the steps run.
    static void SetListingHook(ListingHook hook);
    static bool Listing();

    // Modules. OpenModule("") opens the global table. A failure to make the table raises
    // InvalidOperationException "create table {0} fail" after emptying the Lua stack.
    static void OpenModule(LuaState& state, const std::string& name);
    static void CloseModule(LuaState& state);
    static int OpenModules(LuaState& state);
    // Forgets modules opened beyond `count` (after a failure; the Lua stack is left alone).
    static void ResetModules(LuaState& state, int count);
    static std::string CurrentModulePath(LuaState& state);
    // Makes the next OpenModule of `name` fail (tests of the start-up failure path).
    static void InjectModuleFailure(std::string name);

    // Declarations into the open module; each is closed with EndClass. `base` is the script
    // path of the base class ("Kalvora.ListView"; empty: none). `type` is the host type whose objects carry
    // the class's metatable (null for a class declared without members yet).
    static void BeginClass(LuaState& state, LuaBindKind kind, const std::string& scriptName,
                           const std::string& fullName, const std::string& base, const LuaTypeInfo* type);
    static void EndClass(LuaState& state);

    // Members of the open class. Names beginning with "__" go to the metatable.
    static void Function(LuaState& state, const char* name, lua_CFunction fn);
    static void Variable(LuaState& state, const char* name, lua_CFunction getter, lua_CFunction setter);
    static void StaticVariable(LuaState& state, const char* name, lua_CFunction getter, lua_CFunction setter);
    // A raw value (enum values) stored in the class table; pops it.
    static void Value(LuaState& state, const char* name);
    // A read-only static variable whose value is the one on the stack top (enum values); pops it.
    static void StaticValue(LuaState& state, const char* name);
    // A delegate constructor registered as a function of the open module or class.
    static void Delegate(LuaState& state, const char* name, lua_CFunction ctor);

    // The host objects' metatable of a declared class by full name; pushes it, or nil.
    static void PushMetatable(lua_State* L, const std::string& fullName);
    // The class table of a declared (or reserved) class by script path; pushes it, or nil.
    static void PushClassTable(lua_State* L, const std::string& path);
    // The full name of the class being declared; empty outside a declaration.
    static const std::string& CurrentClass(LuaState& state);

    // Preload section.
    static void BeginPreload(LuaState& state);
    // Stores `opener` as package.preload[preloadName]; marks `ns` lazy once.
    static void Preload(LuaState& state, const std::string& modulePath, const std::string& name,
                        lua_CFunction opener);
    static void EndPreload(LuaState& state);
    // Opens the module path ("Engine") from the global table for a preload opener.
    static void OpenModulePath(LuaState& state, const std::string& path);

    // Registrations made while a scope lives use the stack of L (a coroutine of the state).
    class ActiveScope {
      public:
        explicit ActiveScope(lua_State* L);
        ~ActiveScope();
        ActiveScope(const ActiveScope&) = delete;
        ActiveScope& operator=(const ActiveScope&) = delete;

      private:
        lua_State* previous_;
    };

    // Every closure the binding hands to the state carries two upvalues: the member's
    // qualified name ("Kalvora.NetClient.DisconnectEvent") and the class's full name.
    static const char* UpName(lua_State* L);
    static const char* UpClass(lua_State* L);
};

} // namespace Kalvora
