// A randomized sweep of argument kinds and counts, over every function of the fixture class
// and then over every class Bind registers: each call either succeeds or raises a Lua error;
// nothing may crash (run under the sanitizers).
#include "ProbeWrap.h"
#include "device/ChannelAgentHost.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "script_api/LuaBinder.h"
#include "support/EngineFixture.h"
#include "support/FrameworkFixture.h"

#include <gtest/gtest.h>

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

class Sweep : public kalvora::test::EngineFixture {};

TEST_F(Sweep, RandomArgumentsGiveOnlyLuaErrors) {
    auto reader = std::make_unique<MemoryReader>();
    LuaFileReader::Install(reader.get());
    {
        LuaState state;
        state.Start();
        LuaBind::OpenModule(state, "");
        Kalvora_ProbeWrap::Register(state);
        LuaBind::CloseModule(state);
        auto probe = std::make_shared<Probe>();
        LuaPushObject(state.L(), probe);
        state.LuaSetGlobal("p");
        auto* go = engine::GameObject::Create("holder");
        LuaPushObject(state.L(), go->AddComponent<ProbeComponent>());
        state.LuaSetGlobal("c");
        state.DoString(R"(
            local pool = { nil, true, false, 0, 1, -2.9, 1e300, 0/0, "", "12", "text", {}, {x = 1},
                           function() return 1 end, p, c, ProbeMode.On, ProbeMode.IntToEnum(99),
                           ProbeValue.New("v", 1), int64.new(5), Vector3.New(1, 2, 3), coroutine.create(print) }
            local targets = {}
            for _, t in ipairs({Probe, ProbeValue, ProbeMode, ProbeComponent}) do
              for k, v in pairs(t) do if type(v) == "function" then targets[#targets + 1] = v end end
            end
            local getters = { "value", "mode", "box", "Changed", "plain", "needs", "count", "name", "enabled" }
            math.randomseed(7)
            calls, errors = 0, 0
            for i = 1, 4000 do
              local f = targets[math.random(#targets)]
              local n = math.random(0, 5)
              local args = {}
              for j = 1, n do args[j] = pool[math.random(#pool + 1)] end
              local ok = pcall(f, unpack(args, 1, n))
              calls = calls + 1
              if not ok then errors = errors + 1 end
              local o = pool[math.random(#pool)]
              local key = getters[math.random(#getters)]
              pcall(function() local _ = o[key] end)
              pcall(function() o[key] = pool[math.random(#pool)] end)
            end
        )");
        state.LuaGetGlobal("calls");
        EXPECT_EQ(lua_tointeger(state.L(), -1), 4000);
        state.LuaGetGlobal("errors");
        EXPECT_GT(lua_tointeger(state.L(), -1), 0);
        state.LuaPop(2);
    }
    reader.reset();
}

// Every creatable engine type of the process, as the sweep's receivers: components on objects
// of their own under one canvas (UI components need a rectangle), other objects made bare.
// Scene objects and transforms come only with their objects; types whose creation fails are
// left out.
void PushEveryCreatableObject(lua_State* L, std::vector<std::shared_ptr<engine::Object>>& keep) {
    auto* canvas = engine::CreateUIObject("sweep canvas");
    canvas->AddComponent<engine::Canvas>();
    lua_newtable(L);
    int n = 0;
    const engine::Type* sceneObject = engine::Type::Of<engine::GameObject>();
    const engine::Type* transform = engine::Type::Of<engine::Transform>();
    for (const engine::Type* type : engine::Type::All()) {
        if (type->IsAbstract() || type == sceneObject || (transform && transform->IsAssignableFrom(type)))
            continue;
        try {
            if (type->IsComponent()) {
                auto made = std::dynamic_pointer_cast<engine::Component>(type->CreateInstance());
                if (!made) continue;
                auto* go = engine::CreateUIObject("sweep " + type->Name(), canvas->transform());
                LuaPushObject(L, go->AttachComponent(std::move(made)));
            } else {
                auto made = type->CreateInstance();
                if (!made) continue;
                keep.push_back(made);
                LuaPushObject(L, made);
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

class WholeSurfaceSweep : public kalvora::test::FrameworkFixture {};

// Functions that leave the process or reach outside the machine are not called at random:
// their argument checks are those of every other binding function.
TEST_F(WholeSurfaceSweep, EveryBoundClassGivesOnlyLuaErrors) {
    auto reader = std::make_unique<MemoryReader>();
    LuaFileReader::Install(reader.get());
    Kalvora::ChannelAgentHost::Install();
    std::vector<std::shared_ptr<engine::Object>> keep;
    {
        LuaState state;
        state.Start();
        std::vector<LuaBindRow> rows;
        LuaBind::SetListingHook([&](const LuaBindRow& r) { rows.push_back(r); });
        LuaBinder::Bind(state);
        LuaBind::SetListingHook({});
        lua_State* L = state.L();
        lua_newtable(L); // classes: path -> class table
        for (const auto& r : rows) {
            if (r.items.empty()) continue;
            const std::string path = r.modulePath.empty() ? r.name : r.modulePath + "." + r.name;
            LuaBind::PushClassTable(L, path);
            lua_setfield(L, -2, path.c_str());
        }
        state.LuaSetGlobal("classes");
        lua_newtable(L); // members: path -> names, in listing order
        for (const auto& r : rows) {
            if (r.items.empty()) continue;
            lua_newtable(L);
            for (size_t i = 0; i < r.items.size(); ++i) {
                lua_pushstring(L, r.items[i].c_str());
                lua_rawseti(L, -2, static_cast<int>(i + 1));
            }
            lua_setfield(L, -2, (r.modulePath.empty() ? r.name : r.modulePath + "." + r.name).c_str());
        }
        state.LuaSetGlobal("members");
        PushEveryCreatableObject(L, keep);
        state.LuaSetGlobal("objects");
        state.DoString(R"(
            local skipped = { ["DeviceTool.Quit"] = true, ["NetClient.Connect"] = true,
                              ["AssetManager.LoadRemoteManifest"] = true, ["AssetManager.UpdateBundle"] = true,
                              ["AssetManager.UpdateBundleInSteal"] = true }
            local pool = { nil, true, false, 0, 1, -1, 2.5, -2.9, 1e300, -1e300, 0/0, 2^31, 2^53, "", "12",
                           "text", "a.b/c", {}, {x = 1, y = 2, z = 3}, {1, 2}, function() return 1 end,
                           function() error("raised") end, coroutine.create(print), int64.new(5) }
            local base = #pool + 1
            for _, o in ipairs(objects) do pool[#pool + 1] = o end
            local targets, names = {}, {}
            for path, ct in pairs(classes) do
              for _, name in ipairs(members[path]) do
                local ok, v = pcall(function() return ct[name] end)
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
                local ok, v = pcall(function() return pool[i][t[3]] end)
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
                pcall(function() local _ = o[key] end)
                pcall(function() o[key] = any() end)
              end
            end
            targetCount = #targets
        )");
        state.DoString("sweepCalls(2, 8) sweepVariables(20000)");
        Step(3); // callbacks handed to the framework run, and fail, inside its own guards
        // Then the same on receivers destroyed under the scripts.
        state.DoString("for i = 1, #objects, 2 do pcall(Engine.GameObject.Destroy, objects[i]) end");
        Step(2);
        state.DoString("sweepCalls(1, 4) sweepVariables(5000)");
        Step(3);
        state.LuaGetGlobal("targetCount");
        EXPECT_GT(lua_tointeger(L, -1), 500);
        state.LuaGetGlobal("calls");
        state.LuaGetGlobal("errors");
        EXPECT_GT(lua_tointeger(L, -2), lua_tointeger(L, -1)) << "some calls must succeed";
        EXPECT_GT(lua_tointeger(L, -1), 0);
        state.LuaPop(3);
        state.DoString("foreignText = table.concat(foreign, '\\n')");
        state.LuaGetGlobal("foreignText");
        EXPECT_STREQ(lua_tostring(L, -1), "") << "errors that are not the binding's Lua errors";
        state.LuaPop(1);
    }
    keep.clear();
    Kalvora::ChannelAgentHost::Uninstall();
    reader.reset();
}

} // namespace
