#pragma once
// The checked-in member table and the comparison of a bind listing against it, shared by the
// registry test and the host's test (the host hands in the members of its own classes).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "script_api/LuaBind.h"
#include "script_api/LuaBinder.h"

namespace KalvoraTest {

inline std::string ConformanceFile(const char* name) {
    return (std::filesystem::path(KALVORA_SOURCE_ROOT) / "tests/script_api/data" / name).string();
}

inline std::vector<std::vector<std::string>> ReadConformanceTable(const char* name) {
    std::ifstream in(ConformanceFile(name));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            cells.push_back(cell);
        if (!line.empty() && line.back() == '\t') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// Binds `state` and returns the listing of the steps.
inline std::vector<Kalvora::LuaBindRow> BindWithListing(Kalvora::LuaState& state) {
    std::vector<Kalvora::LuaBindRow> rows;
    Kalvora::LuaBind::SetListingHook([&](const Kalvora::LuaBindRow& r) { rows.push_back(r); });
    Kalvora::LuaBinder::Bind(state);
    Kalvora::LuaBind::SetListingHook({});
    return rows;
}

// The classes whose members the script host hands in (absent where the host is not linked).
inline const std::set<std::string>& HostSurfaceClasses() {
    static const std::set<std::string> classes = {"GameRoot",   "UtilGame", "MD5",           "MD52",
                                                  "StringUtil", "IosAudit", "Engine.UI.Text"};
    return classes;
}

// Every class of the member table is bound with exactly its rows, in order; `only` limits the
// check to those classes, `skip` leaves those out.
inline void ExpectMembersAsTabled(const std::vector<Kalvora::LuaBindRow>& rows,
                                  const std::set<std::string>* only = nullptr,
                                  const std::set<std::string>* skip = nullptr) {
    std::map<std::string, std::vector<std::string>> bound;
    for (const auto& r : rows)
        if (!r.items.empty()) bound[r.modulePath.empty() ? r.name : r.modulePath + "." + r.name] = r.items;
    // Nested delegate constructors registered later, in a reopened class table, follow the
    // class's own items.
    for (const auto& r : rows)
        if (r.action == "delegate" && bound.count(r.modulePath)) bound[r.modulePath].push_back(r.name);
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& m : ReadConformanceTable("members.tsv"))
        expected[m[0]].push_back(m[1]);
    for (const auto& [cls, members] : expected) {
        if (only && !only->count(cls)) continue;
        if (skip && skip->count(cls)) continue;
        auto it = bound.find(cls);
        if (it == bound.end()) {
            ADD_FAILURE() << cls << " is listed with members but none is bound";
            continue;
        }
        EXPECT_EQ(it->second, members) << cls;
    }
}

// Every function and variable row of the member table, looked up from a script as its kind
// says: functions, constructors and nested delegate constructors are functions of the class
// table (metamethods of the objects' metatable); a static variable reads through the class
// table, and a read-only one refuses a write; an instance variable is no name of the class
// table, yet the objects' look-ups find its getter, and its setter unless it is read-only.
// `rows` is Bind's listing of `state` (it gives each class its full name).
inline void ExpectMembersReachedAsTabled(Kalvora::LuaState& state,
                                         const std::vector<Kalvora::LuaBindRow>& rows,
                                         const std::set<std::string>* only = nullptr,
                                         const std::set<std::string>* skip = nullptr) {
    static const char* kCheck = R"(
local ct, mt, name, kind, detail = ...
local static, writeOnly = detail:sub(1, 7) == "static ", detail:find("write-only", 1, true) ~= nil
local missing = "does not exist in"
local function fails(f, ...)
  local ok, e = pcall(f, ...)
  if ok then return nil end
  return tostring(e)
end
local function absent(e) return e ~= nil and e:find(missing, 1, true) ~= nil end
if type(ct) ~= "table" then return "no class table" end
if kind == "function" or kind == "New" or kind == "nested delegate" then
  if name:sub(1, 2) == "__" then
    if type(mt) ~= "table" then return "no metatable for a metamethod" end
    return type(rawget(mt, name)) == "function" and "" or "metamethod missing"
  end
  local e = fails(function() assert(type(ct[name]) == "function", "not a function") end)
  return e or ""
end
if static then
  -- a getter that raises (a service missing here) is still the getter
  local value
  local e = fails(function() value = ct[name] end)
  if absent(e) then return "no static getter: " .. e end
  if kind == "readonly" then
    e = fails(function() ct[name] = value end)
    return (e and e:find("read-only", 1, true)) and "" or ("a write was not refused: " .. tostring(e))
  end
  if kind == "event" then
    e = fails(function() ct[name] = function() end end)
    return (e and e:find("can only appear on the left hand side", 1, true)) and "" or
           ("not an event: " .. tostring(e))
  end
  if value == nil and e ~= nil then return "" end -- nothing read to write back
  e = fails(function() ct[name] = value end)
  return absent(e) and ("no static setter: " .. e) or ""
end
local e = fails(function() assert(ct[name] == nil, "the class table answers a value") end)
if e and not (writeOnly and absent(e)) then return "class table: " .. e end
if type(mt) ~= "table" then return "no metatable for an instance variable" end
local probe = {} -- not an object of the class: the member's own receiver check answers
local getter = not absent(fails(mt.__index, probe, name))
local setter = not absent(fails(mt.__newindex, probe, name, nil))
if getter == writeOnly then return writeOnly and "a getter is bound" or "no getter" end
if setter == (kind == "readonly") then return setter and "a setter is bound" or "no setter" end
return ""
)";
    std::map<std::string, std::string> fullNames;
    for (const auto& r : rows)
        if (!r.items.empty())
            fullNames[r.modulePath.empty() ? r.name : r.modulePath + "." + r.name] = r.fullName;
    lua_State* L = state.L();
    const int top = lua_gettop(L);
    ASSERT_EQ(luaL_loadstring(L, kCheck), 0) << lua_tostring(L, -1);
    const int check = lua_gettop(L);
    int reached = 0;
    for (const auto& m : ReadConformanceTable("members.tsv")) {
        if (only && !only->count(m[0])) continue;
        if (skip && skip->count(m[0])) continue;
        lua_pushvalue(L, check);
        Kalvora::LuaBind::PushClassTable(L, m[0]);
        Kalvora::LuaBind::PushMetatable(L, fullNames[m[0]]);
        lua_pushstring(L, m[1].c_str());
        lua_pushstring(L, m[2].c_str());
        lua_pushstring(L, m[3].c_str());
        if (lua_pcall(L, 5, 1, 0) != 0) {
            ADD_FAILURE() << m[0] << "." << m[1] << ": " << lua_tostring(L, -1);
        } else {
            const std::string why = lua_tostring(L, -1) ? lua_tostring(L, -1) : "no answer";
            if (why.empty())
                ++reached;
            else
                ADD_FAILURE() << m[0] << "." << m[1] << " (" << m[2] << "): " << why;
        }
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    EXPECT_GT(reached, 0);
}

} // namespace KalvoraTest
