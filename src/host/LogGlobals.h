#pragma once
// The scripts' logging globals "print_log", "print_warning" and "print_error": each joins
// its arguments into one line and writes it to the binding layer's debug log (the engine
// console with the layer's time prefix) at information, warning or error severity.
//
// Line form: values separated by four blanks; strings and numbers as the VM converts them,
// "nil", "true"/"false", tables as "{k = v, k = v}" in iteration order (keys and values
// written the same way, expanded to depth 3, "{...}" below), anything else as
// "<type name>:0x<upper-case hex pointer>" ("nil" for a null pointer).
#include <lua.hpp>

#include <string>

namespace Kalvora {

class LuaState;

class LuaLog {
  public:
    // Sets the three globals of the state.
    static void OpenLibs(LuaState& state);

    // The line of the values at stack positions 1 .. top of L.
    static std::string FormatPrint(lua_State* L);
    // "debug.traceback"() run in protected mode; its text (or the error it raised).
    static std::string GetStackTrace(lua_State* L);
};

} // namespace Kalvora
