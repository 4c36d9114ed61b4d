// A randomized sweep of argument kinds and counts, over every function of the fixture class
// and then over every class Bind registers: each call either succeeds or raises a Lua error;
// nothing may crash (run under the sanitizers).
#include "ProbeWrap.h"
#include "SurfaceSweep.h"
#include "device/ChannelAgentHost.h"
#include "script_api/LuaBinder.h"
#include "script_api/MemberTable.h"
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
        // The state lives in an inner block so that it is destroyed before the reader it may load
        // through is released.
        LuaState state;
        state.Start();
        // The empty module path puts the fixture classes at the top level, where the script below
        // names them as plain globals.
        LuaBind::OpenModule(state, "");
        Kalvora_ProbeWrap::Register(state);
        LuaBind::CloseModule(state);
        auto probe = std::make_shared<Probe>();
        LuaPushObject(state.L(), probe);
        state.LuaSetGlobal("p");
        auto* go = engine::GameObject::Create("holder");
        LuaPushObject(state.L(), go->AddComponent<ProbeComponent>());
        state.LuaSetGlobal("c");
        // Drawing from #pool + 1 can pick the slot past the end, which adds another nil. unpack
        // gets n explicitly, so nil arguments in the middle or at the end are still passed. Only
        // the function calls are counted; the property reads and writes run under pcall and their
        // outcome is dropped.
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
        // The full count shows that the loop ran to its end.
        EXPECT_EQ(lua_tointeger(state.L(), -1), 4000);
        state.LuaGetGlobal("errors");
        // With no errors at all the random arguments would not have reached the argument checks.
        // Both globals are still on the stack, hence the pop of two.
        EXPECT_GT(lua_tointeger(state.L(), -1), 0);
        state.LuaPop(2);
    }
    reader.reset();
}

class WholeSurfaceSweep : public kalvora::test::FrameworkFixture {};

// Functions that leave the process or reach outside the machine are not called at random:
// their argument checks are those of every other binding function.
TEST_F(WholeSurfaceSweep, EveryBoundClassGivesOnlyLuaErrors) {
    auto reader = std::make_unique<MemoryReader>();
    LuaFileReader::Install(reader.get());
    Kalvora::ChannelAgentHost::Install();
    // Declared outside the block so that the receivers made for the sweep outlive the Lua state
    // that refers to them.
    std::vector<std::shared_ptr<engine::Object>> keep;
    {
        LuaState state;
        state.Start();
        const auto rows = KalvoraTest::BindWithListing(state);
        // The names must be built just as the sweep builds its own paths, for example
        // "Kalvora.ListView", or the bare name when the module path is empty. A path spelled
        // otherwise would be left out of the sweep without notice.
        std::set<std::string> all;
        for (const auto& r : rows)
            if (!r.items.empty()) all.insert(r.modulePath.empty() ? r.name : r.modulePath + "." + r.name);
        const auto f = SweepBoundSurface(
            state, rows, all,
            {"DeviceTool.Quit", "NetClient.Connect", "AssetManager.LoadRemoteManifest",
             "AssetManager.UpdateBundle", "AssetManager.UpdateBundleInSteal"},
            {}, [&](int frames) { Step(frames); }, keep);
        // A floor on the number of functions found, so that the sweep cannot pass by calling next
        // to nothing.
        EXPECT_GT(f.targets, 500);
        EXPECT_GT(f.errors, 0);
        EXPECT_GT(f.calls, f.errors) << "some calls must succeed";
        // Collects errors whose value is not a string or whose text contains "C++ exception", one
        // a line, so a failure prints the functions concerned.
        EXPECT_EQ(f.foreign, "") << "errors that are not the binding's Lua errors";
    }
    // The order is the reverse of the setup: the state is gone already, then the kept objects, the
    // host and the reader.
    keep.clear();
    Kalvora::ChannelAgentHost::Uninstall();
    reader.reset();
}

} // namespace
