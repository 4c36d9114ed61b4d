// The device bridge as scripts see it, through the real binding, against the stand-in host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "BridgeFixture.h"
#include "lua/LuaNatives.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"

using namespace Kalvora;

namespace {

class DeviceSurface : public kalvora::test::BridgeFixture {
  protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        state->OpenLibs(&luaopen_cjson);
        state->LuaSetGlobal("cjson");
        LuaBinder::Bind(*state);
    }
    void TearDown() override {
        ClearEvents(); // before the state goes: subscribers hold its functions
        state.reset();
        reader.reset();
        BridgeFixture::TearDown();
    }
    void Run(const std::string& code) { state->DoString(code); }
    std::string Text(const std::string& expr) {
        Run("result = tostring(" + expr + ")");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    std::string Error(const std::string& code) {
        return Text("select(2, pcall(function() " + code + " end)) or ''");
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(DeviceSurface, EdgeCasesOfTheDeviceClasses) {
    struct Case {
        const char* expr; // a Lua expression, read back with tostring
        const char* expected;
    } cases[] = {
        {"CalendarUnit.IntToEnum(3) == CalendarUnit.Day", "true"},
        {"CalendarUnit.IntToEnum(9)", "9"},
        {"rawget(LocalNotification, 'CalendarUnit')", "nil"},
        {"(function() local u = ChannelUserInfo.New(); u.CreateTime = 5000000000; "
         "return type(u.CreateTime) ~= 'number' and tostring(u.CreateTime) == '5000000000' end)()",
         "true"},
        {"pcall(function() return ChannelUserInfo.New():GetJson() end)",
         "false"}, // only the facade builds it
        {"select('#', DeviceTool.GetScreenSafeArea(nil, nil, nil))", "3"},
        {"select(3, DeviceTool.GetScreenSafeAreaFix(nil, nil, nil))", "0"},
        {"DeviceTool.GetVersion()", "1.0.0"},
        {"AudioRecorder.Start()", "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.expr), c.expected) << c.expr;

    struct Failure {
        const char* code;
        const char* message; // a part of the error text
    } failures[] = {
        {"DeviceTool.GetScreenSafeArea()", "no overload for method takes '0' arguments"},
        {"LocalNotification.CancelAllNotifications(1, 2)",
         "invalid arguments to method: Kalvora.LocalNotification.CancelAllNotifications"},
        {"LocalNotification.SendRepeatingNotification(1, 0, 3, 't', 'm')", "CalendarUnit"},
        {"ChannelAgent.LoginEvent = function() end", "The event 'Kalvora.ChannelAgent.LoginEvent' can only "
                                                     "appear on the left hand side of += or -= when used "
                                                     "outside of the type 'Kalvora.ChannelAgent'"},
    };
    for (const auto& f : failures)
        EXPECT_NE(Error(f.code).find(f.message), std::string::npos) << f.code << ": " << Error(f.code);

    // The record a script fills reaches the host as the login's JSON text.
    ChannelAgentHost::ClearJournal();
    Run("local u = ChannelUserInfo.New(); u.RoleName = 'a\"b'; ChannelAgent.Login(u)");
    auto login = ChannelAgentHost::Journal();
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login.back().method, "login");
    EXPECT_NE(login.back().args.at(0).AsString().find("\"RoleName\": \"a\\\"b\""), std::string::npos);

    ChannelAgentHost::ClearJournal();
    Run("LocalNotification.CancelAllNotifications() LocalNotification.SendRepeatingNotification(1, 2, "
        "CalendarUnit.Quarter, 't', 'm')");
    auto j = ChannelAgentHost::Journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].args[0].AsInt(), 50);
    EXPECT_EQ(j[1].args[2].AsLong(), 900000);
}

TEST_F(DeviceSurface, ScriptSubscribersAddRemoveAndSurviveADisposedState) {
    Run("seen = {} "
        "function onInit(ok) seen[#seen + 1] = 'init ' .. tostring(ok) end "
        "ChannelAgent.InitializedEvent = ChannelAgent.InitializedEvent + onInit "
        "ChannelAgent.InitializedEvent = ChannelAgent.InitializedEvent + onInit "
        "ChannelAgent.InitializedEvent = ChannelAgent.InitializedEvent - onInit "
        "DialogManager.ShowMessage('t', 'm', 'ok', function() seen[#seen + 1] = 'button' end) "
        "ChannelAgent.Initialize()");
    HostCalls({ChannelAgentHost::Target::Channel, "onInitialized", {true}, 0});
    HostCalls({ChannelAgentHost::Target::Dialog, "", {}, 0});
    Step();
    EXPECT_EQ(Text("table.concat(seen, ',')"), "init true,button");

    // A later subscriber of another state still runs after the first state is gone.
    int native = 0;
    ChannelAgentEvent::InitializedEvent.Add([&](bool) { ++native; });
    state.reset();
    HostCalls({ChannelAgentHost::Target::Channel, "onInitialized", {false}, 0});
    HostCalls({ChannelAgentHost::Target::Dialog, "", {}, 0}); // the dialog's callback outlived its state
    Step();
    EXPECT_EQ(native, 1);
}

TEST_F(DeviceSurface, ACallbackDroppedOnAHostThreadIsFreedOnTheMainThread) {
    state->Collect();
    Run("ImagePicker.PickFromCamera(1, 1, function(a, b) end)");
    auto journal = ChannelAgentHost::Journal(); // holds the picker's listener
    ChannelAgentHost::Install();                // the stand-in lets go of its own copies
    const size_t before = state->PendingReleases();
    std::thread([j = std::move(journal)]() mutable { j.clear(); }).join();
    EXPECT_GT(state->PendingReleases(), before) << "queued, not freed on the host thread";
    state->Collect();
    EXPECT_EQ(state->PendingReleases(), 0u);
}

} // namespace
