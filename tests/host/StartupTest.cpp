/*
 * Drives the application root through its startup and checks the order of steps, the modules and
 * functions the scripts end up with, and what is left after each kind of failure. A test builds a
 * content package around a main script, may damage it, then calls StartUp and reads the outcome
 * from GameRoot's static status, the root's Lua state and the captured log. Failures fall into two
 * groups: a manifest failure leaves neither loader nor state, whereas a script failure leaves a
 * state with no entry function bound. In both, later frames must run without calling into the
 * scripts.
 */
#include <gtest/gtest.h>

#include "assets/AssetManager.h"
#include "host/HostFixture.h"
#include "host/LuaBundleLoader.h"
#include "lua/LuaFileReader.h"
#include "support_http/HttpTestServer.h"

using Kalvora::GameRoot;
using kalvora::test::HostFixture;
using kalvora::test::kRecordingMain;

namespace {

class StartupTest : public HostFixture {};

TEST_F(StartupTest, RunsItsStepsInOrderAndBindsTheEntryFunctions) {
    // The lines added to main run during startup itself, so they record whether struct and class
    // already exist at that moment. The results are kept in globals to be read later.
    BuildContent({{"main", std::string(kRecordingMain) + R"(
        struct_ok = type(struct) == "table" and type(struct.pack) == "function"
        started_ok = type(class) == "function")"}});
    std::vector<std::string> steps;
    // The trace must be set before StartUp. It is told of a step as the step begins, so the checks
    // inside see just what the earlier steps have done.
    GameRoot::SetStartupTraceForTest([&](std::string_view step) {
        steps.emplace_back(step);
        GameRoot* root = GameRoot::Instance();
        // What each step relies on having happened before it.
        if (step == "LuaState") {
            // The new state finds its scripts through the current reader, so the loader must be
            // installed and its table filled by now.
            EXPECT_TRUE(Kalvora::AssetManager::IgnoreHashCheck());
            EXPECT_EQ(&Kalvora::LuaFileReader::Current(), root->GetLuaLoader());
            EXPECT_FALSE(root->GetLuaLoader()->Lookup().empty());
        }
        if (step == "LuaBinder.Bind") {
            // The binder starts from an empty stack, which the LuaSetTop step before it provides.
            EXPECT_EQ(root->GetLuaState()->LuaGetTop(), 0);
        }
        if (step == "main.lua") {
            EXPECT_TRUE(Kalvora::LuaConst::openLuaSocket);
        }
    });
    GameRoot* root = StartUp();
    ASSERT_TRUE(GameRoot::StartupDone()) << GameRoot::StartupError();
    EXPECT_EQ(steps, (std::vector<std::string>{"AssetManager.Dispose", "AssetManager.LoadLocalManifest",
                                               "AssetManager.IgnoreHashCheck", "LuaBundleLoader",
                                               "LuaBundleLoader.SetupLoadTable", "LuaState", "LuaState.Start",
                                               "struct", "socket", "cjson", "LuaLog.OpenLibs", "LuaSetTop",
                                               "LuaBinder.Bind", "DelegateFactory", "LuaWaits.Register",
                                               "main.lua", "done"}));
    // The start script came through the loader (it exists nowhere else).
    EXPECT_EQ(Global(root, "started_ok"), "true");
    EXPECT_EQ(Global(root, "struct_ok"), "true");
    EXPECT_EQ(Global(root, "type(print_log)"), "function");
    EXPECT_EQ(Global(root, "type(WaitForSeconds)"), "function");
    for (const char* name :
         {"GameUpdate", "GameStop", "GameFocus", "GamePause", "ExecuteGm", "Collectgarbage"})
        EXPECT_TRUE(root->IsBoundForTest(name)) << name;
    auto lines = LogLines();
    // Gives the index of the first line ending in the text, or lines.size() if there is none.
    // Matching the end ignores any prefix on the line.
    auto at = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.ends_with(text); }) -
               lines.begin();
    };
    EXPECT_LT(at("Start loading local manifest."), at("Local manifest loaded."));
    EXPECT_LT(at("Local manifest loaded."), at("LuaState start"));
    // This closes the chain: a missing line would have index lines.size(), so a last index below
    // that proves that all three lines exist.
    EXPECT_LT(at("LuaState start"), static_cast<long>(lines.size()));
    // The message after << is evaluated only on failure, so indexing element 0 is fine when the
    // list is empty.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(StartupTest, NativeModulesSocketOpensOnFirstRequireJsonIsTheStoredTable) {
    BuildContent({{"main", "x = 1"}});
    GameRoot* root = StartUp();
    ASSERT_TRUE(GameRoot::StartupDone()) << GameRoot::StartupError();
    // The script wraps the preload opener in a counter before the first require. The second
    // require must be answered from package.loaded, so the counter stays at 1 and both results are
    // the same table.
    root->GetLuaState()->DoString(R"(
        json_stored = package.loaded["cjson"]
        socket_before = package.loaded["socket.core"] == nil
        local opener = package.preload["socket.core"]
        opened = 0
        package.preload["socket.core"] = function(...) opened = opened + 1 return opener(...) end
        local a, b = require("socket.core"), require("socket.core")
        socket_same = a == b and type(a) == "table"
        mime_ok = type(require("mime.core")) == "table"
        json_same = require("cjson") == json_stored and json_stored ~= nil
        safe_ok = require("cjson.safe") == package.loaded["cjson.safe"]
        json_text = require("cjson").encode({1, 2}))");
    EXPECT_EQ(Global(root, "socket_before"), "true");
    EXPECT_EQ(Global(root, "opened"), "1");
    EXPECT_EQ(Global(root, "socket_same"), "true");
    EXPECT_EQ(Global(root, "mime_ok"), "true");
    EXPECT_EQ(Global(root, "json_same"), "true");
    EXPECT_EQ(Global(root, "safe_ok"), "true");
    EXPECT_EQ(Global(root, "json_text"), "[1,2]");
}

TEST_F(StartupTest, MissingManifestBundleEndsWithNoLoaderNoStateAndNoLineOfOurs) {
    BuildContent({{"main", kRecordingMain}});
    // Removes the bundle that holds the manifest, so loading can't even begin.
    std::filesystem::remove(packageDir() + "/AssetBundle/AssetBundle");
    GameRoot* root = StartUp();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(GameRoot::StartupFailed());
    EXPECT_EQ(root->GetLuaState(), nullptr);
    EXPECT_EQ(root->GetLuaLoader(), nullptr);
    // The asset system reports this failure itself. The host's own "failed" line belongs to the
    // case where loading starts and then fails, so it must not appear here.
    EXPECT_FALSE(LogContains("Load local manifest failed"));
    EXPECT_FALSE(LogContains("Local manifest loaded."));
    EXPECT_TRUE(LogContains("Can not load local manifest: AssetBundle"));
    // Later frames, focus, pause and requests call nothing.
    Step(3);
    engine::Application::RaiseFocus(false);
    engine::Application::RaisePause(true);
    // Without a state there is nothing to call, and the numeric result falls back to 0.
    EXPECT_EQ(root->Collectgarbage("count"), 0.0);
    root->ExecuteGm("noop");
}

TEST_F(StartupTest, FailedManifestWaitLogsTheExactLine) {
    BuildContent({{"main", kRecordingMain}});
    // The file is a valid bundle holding only a text asset. It opens, so the failure comes later
    // than with a missing file, when no manifest is found inside.
    engine::BundleWriter writer;
    writer.Add("assets/game/not_a_manifest.txt", "TextAsset", "x");
    WriteFile(packageDir() + "/AssetBundle/AssetBundle", writer.WriteToBytes());
    GameRoot* root = StartUp();
    EXPECT_TRUE(GameRoot::StartupFailed());
    EXPECT_EQ(root->GetLuaState(), nullptr);
    const std::string line = "Load local manifest failed: The bundle AssetBundle holds no manifest.";
    EXPECT_EQ(CountLines(line), 1u);
    // The logged line and the stored error are the same text, so callers can show either.
    EXPECT_EQ(GameRoot::StartupError(), line);
}

TEST_F(StartupTest, MainDefiningOnlyGameUpdateLeavesFiveMisses) {
    BuildContent({{"main", "n = 0 function GameUpdate() n = n + 1 end"}});
    GameRoot* root = StartUp();
    ASSERT_TRUE(GameRoot::StartupDone());
    EXPECT_TRUE(root->IsBoundForTest("GameUpdate"));
    size_t misses = 0;
    for (const char* name : {"GameStop", "GameFocus", "GamePause", "ExecuteGm", "Collectgarbage"}) {
        EXPECT_FALSE(root->IsBoundForTest(name));
        misses += CountLines("Lua function " + std::string(name) + " does not exist");
    }
    EXPECT_EQ(misses, 5u);
    // Five in total as well as one per name means that GameUpdate caused no such line and that no
    // name was reported twice.
    EXPECT_EQ(CountLines("does not exist"), 5u);
    EXPECT_EQ(root->Collectgarbage("count"), 0.0);
}

TEST_F(StartupTest, ScriptErrorInMainLogsOnceAndBindsNothing) {
    // GameUpdate is defined before the error is raised, so the global exists. It still must not be
    // bound, which shows that binding waits for main to finish.
    BuildContent({{"main", "function GameUpdate() end\nerror('main exploded')"}});
    GameRoot* root = StartUp();
    EXPECT_TRUE(GameRoot::StartupFailed());
    ASSERT_NE(root->GetLuaState(), nullptr); // runs with a state, skipping every call
    EXPECT_EQ(CountLines("main exploded"), 1u);
    ASSERT_EQ(ErrorLines().size(), 1u);
    for (const char* name :
         {"GameUpdate", "GameStop", "GameFocus", "GamePause", "ExecuteGm", "Collectgarbage"})
        EXPECT_FALSE(root->IsBoundForTest(name)) << name;
    // Two more frames must not repeat the error or call the half-loaded script.
    Step(2);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(StartupTest, MissingMainIsAScriptErrorAfterTheLoadersLine) {
    BuildContent({{"other", "x = 1"}});
    StartUp();
    EXPECT_TRUE(GameRoot::StartupFailed());
    auto errors = ErrorLines();
    // Two errors are expected, in this order: the loader reports the missing bundle entry, then
    // Lua reports that the file can't be opened.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Load lua file failed: main.lua.bytes, bundle is not existed.");
    EXPECT_NE(errors[1].find("cannot open main.lua: No such file or directory"), std::string::npos)
        << errors[1];
}

// The asset system's disposal must end even with a download in flight, so a root started
// meanwhile (a restart) still comes up.
TEST_F(StartupTest, StartsWhileADownloadIsInFlight) {
    BuildContent({{"main", kRecordingMain}});
    Unpack({"extra"});
    engine::test::HttpTestServer server;
    server.ServeFolder(serverDir());
    // The delay of 1.5 seconds keeps the request open long enough for the startup to overlap it.
    server.SetFault("/extra", engine::test::HttpFault::Delay(std::chrono::milliseconds(1500)));
    server.Start();
    InstallManifest();
    Kalvora::AssetManager::SetDownloadingURL(server.BaseUrl());
    auto wait = Kalvora::AssetManager::LoadObject("extra", "extra.txt", nullptr);
    // Startup must not begin until the server has seen the request; otherwise the download might
    // not be under way yet.
    ASSERT_TRUE(StepUntil([&] { return server.Hits("/extra") > 0; }));
    StartUp();
    EXPECT_TRUE(GameRoot::StartupDone()) << GameRoot::StartupError();
    // Disposal has to finish the pending wait, or a script waiting on it would hang.
    EXPECT_FALSE(wait->keepWaiting());
    server.Stop();
}

} // namespace
