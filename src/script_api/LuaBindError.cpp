/*
 * Turns a C++ exception caught around a binding function into Lua error text on the stack, and
 * keeps that text with its host-side cause in one record per thread. A refused argument takes its
 * wording from the running function's debug record, a traced error gains a traceback, and other
 * standard exceptions use their own message. The caller raises the error afterwards.
 */
#include "script_api/LuaBindError.h"

#include "engine/support/Errors.h"
#include "lua/LuaObjects.h"

#include <cstring>
#include <cxxabi.h>

namespace Kalvora {

namespace {
thread_local LuaBindFailure last;

// The Lua library's argument-error wording, as luaL_argerror builds it.
std::string ArgText(lua_State* L, int narg, const char* detail) {
    lua_Debug ar;
    std::string text;
    // Level 0 is the running C function; without an active frame there is no name to quote.
    if (!lua_getstack(L, 0, &ar)) return "bad argument #" + std::to_string(narg) + " (" + detail + ")";
    lua_getinfo(L, "n", &ar);
    // A colon call passes self as argument 1, so the numbers shift down: argument 2 is reported as
    // #1, and argument 1 becomes the bad self case.
    if (ar.namewhat && std::strcmp(ar.namewhat, "method") == 0) {
        --narg;
        if (narg == 0)
            return std::string("calling '") + (ar.name ? ar.name : "?") + "' on bad self (" + detail + ")";
    }
    return "bad argument #" + std::to_string(narg) + " to '" + (ar.name ? ar.name : "?") + "' (" + detail +
           ")";
}
} // namespace

const LuaBindFailure& LuaBindErrors::Last() {
    return last;
}
void LuaBindErrors::Clear() {
    last = {};
}

bool LuaBindErrors::PushCurrent(lua_State* L) {
    if (!std::current_exception()) return false; // a Lua error (foreign exception)
    try {
        throw;
    } catch (const LuaArgError& e) {
        last.message = ArgText(L, e.Arg(), e.what());
        last.cause = "System.ArgumentException: " + last.message;
        lua_pushlstring(L, last.message.data(), last.message.size());
    } catch (const LuaTracedError& e) {
        // Level 1 starts the traceback at the caller of the binding function.
        luaL_traceback(L, L, e.what(), 1);
        size_t len = 0;
        const char* text = lua_tolstring(L, -1, &len);
        last.message.assign(text, len);
        last.cause = "System.Exception: " + std::string(e.what());
    } catch (const std::exception& e) {
        last.message = e.what();
        last.cause = engine::FullText(e);
        lua_pushlstring(L, last.message.data(), last.message.size());
    } catch (...) {
        last.message = "unknown C++ exception";
        last.cause = last.message;
        lua_pushstring(L, last.message.c_str());
    }
    return true;
}

void LuaBindErrors::Expected(lua_State* L, int index, const char* expected) {
    const std::string* host = LuaHostTypeName(L, index);
    std::string got = host ? *host : std::string(luaL_typename(L, index));
    throw LuaArgError(index, std::string(expected) + " expected, got " + got);
}

} // namespace Kalvora
