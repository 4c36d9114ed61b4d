#include "host/LogGlobals.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "engine/runtime/Time.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"
#include "lua/LuaDebugLog.h"
#include "lua/LuaGuard.h"
#include "lua/LuaState.h"

namespace Kalvora {

namespace {

// Tables are expanded at depths 0 to 3; deeper ones are abbreviated.
constexpr int kMaxTableDepth = 3;

int Absolute(lua_State* L, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

void PrintVariable(lua_State* L, int index, int depth, std::string& out) {
    index = Absolute(L, index);
    switch (lua_type(L, index)) {
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        out.append(text, length);
        return;
    }
    case LUA_TNUMBER: {
        // Converted on a copy: converting a key in place would break lua_next.
        lua_pushvalue(L, index);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        out.append(text, length);
        lua_pop(L, 1);
        return;
    }
    case LUA_TNIL:
        out += "nil";
        return;
    case LUA_TBOOLEAN:
        out += lua_toboolean(L, index) ? "true" : "false";
        return;
    case LUA_TTABLE: {
        if (depth > kMaxTableDepth) {
            out += "{...}";
            return;
        }
        if (!lua_checkstack(L, 4)) throw engine::InvalidOperationException("print: Lua stack exhausted");
        out += '{';
        lua_pushvalue(L, index);
        const int table = lua_gettop(L);
        bool first = true;
        lua_pushnil(L);
        while (lua_next(L, table) != 0) {
            if (!first) out += ", ";
            first = false;
            PrintVariable(L, -2, depth + 1, out);
            out += " = ";
            PrintVariable(L, -1, depth + 1, out);
            lua_pop(L, 1); // the value; the key stays for lua_next
        }
        lua_pop(L, 1); // the copy
        out += '}';
        return;
    }
    default: {
        const void* pointer = lua_topointer(L, index);
        if (!pointer) {
            out += "nil";
            return;
        }
        char hex[2 + 2 * sizeof(uintptr_t) + 1];
        std::snprintf(hex, sizeof hex, "0x%" PRIXPTR, reinterpret_cast<uintptr_t>(pointer));
        out += lua_typename(L, lua_type(L, index));
        out += ':';
        out += hex;
        return;
    }
    }
}

// The debug log's line at a severity other than information: the same prefix as
// LuaDebugLog::Log, written at the given console type.
void WriteDebugLog(engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Log) {
        LuaDebugLog::Log(message);
        return;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    engine::Console::Write(type, LuaDebugLog::FormatLine(local.tm_hour, local.tm_min, local.tm_sec,
                                                         static_cast<int>(ms), engine::Time::frameCount(),
                                                         message));
}

template <engine::LogType Type> int Print(lua_State* L) {
    WriteDebugLog(Type, LuaLog::FormatPrint(L));
    return 0;
}

} // namespace

std::string LuaLog::FormatPrint(lua_State* L) {
    std::string line;
    line.reserve(256);
    const int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) line += "    ";
        PrintVariable(L, i, 0, line);
    }
    return line;
}

std::string LuaLog::GetStackTrace(lua_State* L) {
    const int top = lua_gettop(L);
    lua_getglobal(L, "debug");
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        return "";
    }
    lua_getfield(L, -1, "traceback");
    lua_pcall(L, 0, 1, 0);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string trace = text ? std::string(text, length) : std::string();
    lua_settop(L, top);
    return trace;
}

void LuaLog::OpenLibs(LuaState& state) {
    lua_State* L = state.L();
    if (!L) throw engine::InvalidOperationException("LuaLog.OpenLibs: the Lua state is disposed");
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(Print<engine::LogType::Log>));
    lua_setglobal(L, "print_log");
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(Print<engine::LogType::Warning>));
    lua_setglobal(L, "print_warning");
    lua_pushcfunction(L, KALVORA_LUA_FUNCTION(Print<engine::LogType::Error>));
    lua_setglobal(L, "print_error");
}

} // namespace Kalvora
