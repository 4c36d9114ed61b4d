#pragma once
// Failures inside binding functions. Every script-callable function of the binding runs in
// LuaBindGuarded: any failure becomes a Lua error carrying its message (raised after the C++
// frames are gone), and the last one is remembered with its host-side cause.
#include <lua.hpp>

#include <exception>
#include <string>

namespace Kalvora {

// A refused argument: raised as "bad argument #n to 'name' (detail)".
class LuaArgError : public std::exception {
  public:
    LuaArgError(int arg, std::string detail) : arg_(arg), detail_(std::move(detail)) {}
    const char* what() const noexcept override { return detail_.c_str(); }
    int Arg() const { return arg_; }

  private:
    int arg_;
    std::string detail_;
};

// A failure whose message is raised with the script's traceback appended.
class LuaTracedError : public std::exception {
  public:
    explicit LuaTracedError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

struct LuaBindFailure {
    std::string message; // the Lua error text
    std::string cause;   // the full text of the host-side failure
};

class LuaBindErrors {
  public:
    static const LuaBindFailure& Last();
    static void Clear();
    // Pushes the error text for the exception in flight and remembers it; false when the
    // exception is a Lua error travelling through C++ frames (it must be rethrown).
    static bool PushCurrent(lua_State* L);
    // The "{0} expected, got {1}" detail: {1} is the host object's class name or the Lua type.
    [[noreturn]] static void Expected(lua_State* L, int index, const char* expected);
};

template <int (*F)(lua_State*)> int LuaBindGuarded(lua_State* L) {
    try {
        return F(L);
    } catch (...) {
        if (!LuaBindErrors::PushCurrent(L)) throw;
    }
    return lua_error(L);
}

} // namespace Kalvora
