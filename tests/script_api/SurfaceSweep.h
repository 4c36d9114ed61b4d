#pragma once
// The randomized argument sweep over a bound Lua state: random argument kinds and counts over
// every function, getter and setter of the chosen classes, on objects of every creatable
// engine type, on the values calls return and on destroyed objects. Every call must give a
// result or a Lua error with a message; a crash or a sanitizer report fails the run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "lua/LuaObjects.h"
#include "lua/LuaState.h"
#include "script_api/LuaBind.h"

namespace KalvoraTest {

// Every creatable engine type of the process, as the sweep's receivers: components on objects
// of their own under one canvas (UI components need a rectangle), other objects made bare.
// Scene objects and transforms come only with their objects; types whose creation fails are
// left out.
inline void PushEveryCreatableObject(lua_State* L, std::vector<std::shared_ptr<engine::Object>>& keep,
                                     const std::set<std::string>& leaveOut) {
    auto* canvas = engine::CreateUIObject("sweep canvas");
    canvas->AddComponent<engine::Canvas>();
    lua_newtable(L);
    int n = 0;
    const engine::Type* sceneObject = engine::Type::Of<engine::GameObject>();
    const engine::Type* transform = engine::Type::Of<engine::Transform>();
    for (const engine::Type* type : engine::Type::All()) {
        if (type->IsAbstract() || type == sceneObject || (transform && transform->IsAssignableFrom(type)) ||
            leaveOut.count(type->FullName()))
            continue;
        try {
            if (type->IsComponent()) {
                auto made = std::dynamic_pointer_cast<engine::Component>(type->CreateInstance());
                if (!made) continue;
                auto* go = engine::CreateUIObject("sweep " + type->Name(), canvas->transform());
                Kalvora::LuaPushObject(L, go->AttachComponent(std::move(made)));
            } else {
                auto made = type->CreateInstance();
                if (!made) continue;
                keep.push_back(made);
                Kalvora::LuaPushObject(L, made);
            }
        } catch (const std::exception&) {
            continue;
        }
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        lua_rawseti(L, -2, ++n);
    }
}

struct SweepFigures {
    long targets = 0;
    long calls = 0;
    long errors = 0;
    std::string foreign; // errors that are not the binding's Lua errors, one a line
};

// `rows` is Bind's listing of `state`; `only` names the classes swept (script paths);
// `skipped` the functions never called ("Class.member"); `leaveOut` the engine types not
// made; `step` runs frames between the rounds, so that callbacks handed over run too.
inline SweepFigures SweepBoundSurface(Kalvora::LuaState& state, const std::vector<Kalvora::LuaBindRow>& rows,
                                      const std::set<std::string>& only, const std::set<std::string>& skipped,
                                      const std::set<std::string>& leaveOut,
                                      const std::function<void(int)>& step,
                                      std::vector<std::shared_ptr<engine::Object>>& keep) {
    using Kalvora::LuaBind;
    lua_State* L = state.L();
    const auto pathOf = [](const Kalvora::LuaBindRow& r) {
        return r.modulePath.empty() ? r.name : r.modulePath + "." + r.name;
    };
    lua_newtable(L); // classes: path -> class table
    lua_newtable(L); // members: path -> names, in listing order
    lua_newtable(L); // the classes swept
    for (const auto& r : rows) {
        if (r.items.empty()) continue;
        const std::string path = pathOf(r);
        LuaBind::PushClassTable(L, path);
        lua_setfield(L, -4, path.c_str());
        lua_newtable(L);
        for (size_t i = 0; i < r.items.size(); ++i) {
            lua_pushstring(L, r.items[i].c_str());
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
        lua_setfield(L, -3, path.c_str());
        if (only.count(path)) {
            lua_pushboolean(L, 1);
            lua_setfield(L, -2, path.c_str());
        }
    }
    state.LuaSetGlobal("sweepOnly");
    state.LuaSetGlobal("members");
    state.LuaSetGlobal("classes");
    lua_newtable(L);
    for (const auto& name : skipped) {
        lua_pushboolean(L, 1);
        lua_setfield(L, -2, name.c_str());
    }
    state.LuaSetGlobal("sweepSkipped");
    PushEveryCreatableObject(L, keep, leaveOut);
    state.LuaSetGlobal("objects");
    state.DoString(R"(
            local skipped, only = sweepSkipped, sweepOnly
            local pool = { nil, true, false, 0, 1, -1, 2.5, -2.9, 1e300, -1e300, 0/0, 2^31, 2^53, "", "12",
                           "text", "a.b/c", {}, {x = 1, y = 2, z = 3}, {1, 2}, function() return 1 end,
                           function() error("raised") end, coroutine.create(print), int64.new(5) }
            local base = #pool + 1
            -- look-ups through two shared functions: the sweep makes no closure per call
            local function get(o, k) return o[k] end
            local function set(o, k, v) o[k] = v end
            for _, o in ipairs(objects) do pool[#pool + 1] = o end
            local targets, names = {}, {}
            for path, ct in pairs(classes) do
              for _, name in ipairs(only[path] and members[path] or {}) do
                local ok, v = pcall(get, ct, name)
                if ok and type(v) == "function" and name:sub(1, 2) ~= "__" and not skipped[path .. "." .. name] then
                  targets[#targets + 1] = { path .. "." .. name, v, name }
                elseif ok and v == nil then
                  names[#names + 1] = name
                end
              end
            end
            table.sort(targets, function(a, b) return a[1] < b[1] end)
            table.sort(names)
            math.randomseed(11)
            local function any() return pool[math.random(#pool + 1)] end
            -- Receivers: the objects that answer the function's name with the function itself.
            local function receivers(t)
              local r = {}
              for i = base, #pool do
                local ok, v = pcall(get, pool[i], t[3])
                if ok and rawequal(v, t[2]) then r[#r + 1] = pool[i] end
              end
              return r
            end
            calls, errors, foreign = 0, 0, {}
            local function call(t, args, n)
              local ok, e = pcall(t[2], unpack(args, 1, n))
              calls = calls + 1
              if ok then
                if type(e) == "userdata" and #pool < 2000 then pool[#pool + 1] = e end
                return
              end
              errors = errors + 1
              if type(e) ~= "string" or e:find("C++ exception", 1, true) then
                foreign[#foreign + 1] = t[1] .. ": " .. tostring(e)
              end
            end
            -- Each function a few times, mostly on a receiver of its own class once one exists
            -- (objects that calls return join the pool for the next round).
            function sweepCalls(rounds, perTarget)
              for round = 1, rounds do
                for _, t in ipairs(targets) do
                  local own = receivers(t)
                  for k = 1, perTarget do
                    local n = math.random(0, 5)
                    local args = {}
                    if #own > 0 and k > 2 then args[1] = own[math.random(#own)] else args[1] = any() end
                    for j = 2, n do args[j] = any() end
                    call(t, args, n)
                  end
                end
              end
            end
            function sweepVariables(count)
              for i = 1, count do
                local o, key = pool[math.random(base, #pool)], names[math.random(#names)]
                pcall(get, o, key)
                pcall(set, o, key, any())
              end
            end
            targetCount = #targets
        )");
    state.DoString("sweepCalls(2, 8) sweepVariables(20000)");
    step(3);
    // Then the same on receivers destroyed under the scripts.
    state.DoString("for i = 1, #objects, 2 do pcall(Engine.GameObject.Destroy, objects[i]) end");
    step(2);
    state.DoString("sweepCalls(1, 4) sweepVariables(5000)");
    step(3);
    state.DoString("foreignText = table.concat(foreign, '\\n')");
    SweepFigures f;
    for (auto [name, slot] :
         {std::pair{"targetCount", &f.targets}, {"calls", &f.calls}, {"errors", &f.errors}}) {
        state.LuaGetGlobal(name);
        *slot = static_cast<long>(lua_tonumber(L, -1));
        state.LuaPop(1);
    }
    state.LuaGetGlobal("foreignText");
    f.foreign = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    state.LuaPop(1);
    return f;
}

} // namespace KalvoraTest
