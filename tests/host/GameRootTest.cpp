/*
 * Runs a GameRoot through start-up, frames, application events, memory relief and restart, and
 * checks what reaches the scripts and the engine. A test builds its content first, then boots
 * scene 0 and steps until the start-up is done or failed. The recording main script appends its
 * entry calls to the Lua table calls, which the tests read back as one comma-joined string to
 * check order as well as presence. After a Restart the old root pointer serves just for
 * comparison, and the live root is fetched again through Instance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/GameObjectPool.h"
#include "core/LogSystem.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Tween.h"
#include "engine/runtime/Application.h"
#include "host/HostFixture.h"
#include "host/LuaBundleLoader.h"
#include "lua/LuaFileReader.h"
#include "ui_visuals/FontTextureReBuild.h"

using Kalvora::GameRoot;
using kalvora::test::HostFixture;
using kalvora::test::kRecordingMain;

namespace {

class GameRootTest : public HostFixture {
  protected:
    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function returning a pointer. A failed start-up is therefore reported, but the test goes on.
    GameRoot* Running(const std::string& main = kRecordingMain) {
        BuildContent({{"main", main}});
        GameRoot* root = StartUp();
        EXPECT_TRUE(GameRoot::StartupDone()) << GameRoot::StartupError();
        return root;
    }
    // Two frames give "update,update". An empty string means either no calls or no Lua state,
    // since Global returns "" for both.
    static std::string Calls(GameRoot* root) { return Global(root, "table.concat(calls, ',')"); }
    // Swapping the table works because the script looks up the global calls each time it records.
    static void ClearCalls(GameRoot* root) { root->GetLuaState()->DoString("calls = {}"); }
};

TEST_F(GameRootTest, CreationPublishesConfiguresAndSwitchesHelpersOn) {
    BuildContent({{"main", kRecordingMain}});
    // Boot takes a single step and does not wait for the start-up to end, so these settings must
    // be in place early.
    GameRoot* root = Boot();
    ASSERT_NE(root, nullptr);
    auto crash = engine::CrashReport::State();
    EXPECT_TRUE(crash.configured);
    EXPECT_EQ(crash.channel, Kalvora::ChannelAgentHost::kDefaultChannelID);
    EXPECT_EQ(crash.version, engine::Application::version());
    EXPECT_EQ(crash.user, "");
    EXPECT_EQ(crash.delay, 0);
    EXPECT_EQ(crash.appID, "a8c0d2e6f1");
    EXPECT_TRUE(crash.exceptionHandlerEnabled);
    EXPECT_TRUE(Kalvora::FontTextureReBuild::Instance().isOpen);
    EXPECT_EQ(Kalvora::LogSystem::dispatcher().Count(), 1u);
    root->SetCrashReportUserID("user-7");
    root->SetCrashReportSceneID(12);
    EXPECT_EQ(engine::CrashReport::State().userID, "user-7");
    EXPECT_EQ(engine::CrashReport::State().sceneID, 12);
}

TEST_F(GameRootTest, FramesFocusPauseAndRequestsReachTheScriptsOnlyWhenBound) {
    // Before the start-up made the state: nothing is called, requests give 0.
    BuildContent({{"main", kRecordingMain}});
    // Boot instead of Running, to have a root whose Lua state does not exist yet.
    GameRoot* root = Boot();
    engine::Application::RaiseFocus(true);
    EXPECT_EQ(root->Collectgarbage("count"), 0.0);
    ASSERT_TRUE(StartupEnded());
    // Drops what was recorded up to the end of the start-up, so the list below starts with the two
    // steps.
    ClearCalls(root);
    Step(2);
    engine::Application::RaiseFocus(false);
    engine::Application::RaisePause(true);
    root->ExecuteGm("level 9");
    // 42.5 is what the recording script returns, so this checks that the result travels back as
    // well as the argument.
    EXPECT_EQ(root->Collectgarbage("count"), 42.5);
    EXPECT_EQ(Calls(root), "update,update,focus false,pause true,gm level 9,gc count");
}

TEST_F(GameRootTest, ScriptErrorsReachTheCallerAndTheNextFrameCallsAgain) {
    GameRoot* root = Running(R"(
        n = 0
        function GameUpdate() n = n + 1 if n == 1 then error("update failed") end end
        function Collectgarbage(p) error("gc failed") end)");
    // An error in a function called directly from C++ comes out of that call as an exception.
    EXPECT_THROW(root->Collectgarbage("count"), Kalvora::LuaException);
    ClearLog();
    Step(2);
    // The first update raises at n = 1; reaching 2 shows that the next frame still called the
    // function.
    EXPECT_EQ(Global(root, "n"), "2");
}

TEST_F(GameRootTest, LowMemoryRelievesWithAndWithoutTheScriptFunction) {
    GameRoot* root = Running();
    ClearCalls(root);
    // The collection count keeps running across tests, so only the difference is compared.
    int gc = engine::GC::CollectionCount();
    engine::Application::RaiseLowMemory();
    EXPECT_EQ(Calls(root), "gc collect");
    EXPECT_EQ(engine::GC::CollectionCount(), gc + 1);

    // A second root (after a restart) is subscribed once; the first is gone.
    root->Restart();
    ASSERT_TRUE(StepUntil([&] { return GameRoot::Instance() && GameRoot::Instance() != root; }));
    GameRoot* next = GameRoot::Instance();
    ASSERT_TRUE(StartupEnded());
    ClearCalls(next);
    // Clears just the global name; the function stays alive through the reference taken at
    // start-up.
    next->GetLuaState()->DoString("Collectgarbage = nil");
    gc = engine::GC::CollectionCount();
    engine::Application::RaiseLowMemory();
    EXPECT_EQ(Calls(next), "gc collect"); // bound at start-up: the reference still holds it
    EXPECT_EQ(engine::GC::CollectionCount(), gc + 1);
}

TEST_F(GameRootTest, LowMemoryWithoutCollectgarbageStillRelieves) {
    // Defines GameUpdate alone, and Running still expects a finished start-up, so the other entry
    // functions are optional.
    GameRoot* root = Running("function GameUpdate() end");
    int gc = engine::GC::CollectionCount();
    engine::Application::RaiseLowMemory();
    EXPECT_EQ(engine::GC::CollectionCount(), gc + 1);
    EXPECT_NE(root->GetLuaState(), nullptr);
}

TEST_F(GameRootTest, ReduceMemoryCollectsOnlyWhenClearingPools) {
    GameRoot* root = Running();
    ClearCalls(root);
    // An unused tracked asset goes in both forms; only the full form collects.
    struct Case {
        bool clearAll;
        int collections;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        auto asset = std::make_shared<engine::TextAsset>("unused");
        // Kept as a key for IsTracked only. After the move below Resources holds the sole
        // reference, so the object may be gone after ReduceMemory and must not be dereferenced.
        engine::Object* raw = asset.get();
        engine::Resources::Track(std::move(asset));
        int gc = engine::GC::CollectionCount();
        root->ReduceMemory(c.clearAll);
        EXPECT_FALSE(engine::Resources::IsTracked(raw)) << c.clearAll;
        EXPECT_EQ(engine::GC::CollectionCount(), gc + c.collections) << c.clearAll;
    }
    EXPECT_EQ(Calls(root), ""); // no script is called
}

TEST_F(GameRootTest, LimitScreenResolutionCapsTheShorterSide) {
    BuildContent({{"main", kRecordingMain}});
    GameRoot* root = Boot();
    struct Case {
        int w, h, limit, w2, h2;
    } cases[] = {
        {1920, 1080, 720, 1280, 720},   {1080, 1920, 720, 720, 1280}, {1920, 1080, 1080, 1920, 1080},
        {1080, 1920, 2000, 1080, 1920}, {1000, 1000, 500, 500, 500},  {2340, 1080, 720, 1560, 720},
    };
    // The shorter side is cut to the limit and the longer one scaled by the same ratio: 2340x1080
    // at 720 gives 2340 * 720 / 1080 = 1560 by 720. A limit at or above the shorter side changes
    // nothing, as with 1080x1920 at 2000.
    for (const auto& c : cases) {
        // Set afresh for each case, since the previous limit has already changed the screen.
        engine::Screen::SetResolution(c.w, c.h, false);
        root->LimitScreenResolution(c.limit);
        EXPECT_EQ(engine::Screen::width(), c.w2) << c.w << "x" << c.h << " " << c.limit;
        EXPECT_EQ(engine::Screen::height(), c.h2) << c.w << "x" << c.h << " " << c.limit;
    }
}

TEST_F(GameRootTest, RestartStopsFirstKeepsTheOldStateUntilTheNextPassAndStartsAgain) {
    GameRoot* root = Running();
    ClearCalls(root);
    std::vector<std::string> order;
    // Reading the calls inside the event proves two things: GameStop has already run, and the
    // state is still attached to the root at that moment.
    root->AddStopEvent([&] { order.push_back("StopEvent:" + Calls(root)); });
    int removed = root->AddStopEvent([&] { order.push_back("removed"); });
    root->RemoveStopEvent(removed);
    // Taken before Restart, because GetLuaState returns null afterwards while the old state lives
    // on for a while.
    Kalvora::LuaState* old = root->GetLuaState();
    Kalvora::LuaFunction probe = old->GetFunction("GameUpdate"); // inert once its state is disposed
    float alpha = 0;
    // Ten seconds long, so it cannot finish by itself here; inactive and not complete then means
    // it was killed by Restart.
    auto tween = engine::Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 10.0f);

    root->Restart();
    EXPECT_EQ(order, std::vector<std::string>{"StopEvent:stop"});
    EXPECT_EQ(root->GetLuaState(), nullptr);
    EXPECT_EQ(root->GetLuaLoader(), nullptr);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsComplete());
    // Disposed at the scheduler's next pass, not inside the call.
    ASSERT_TRUE(probe.IsAlive());
    old->DoString("calls[#calls + 1] = 'still usable'");
    probe.Call();
    Step();
    EXPECT_FALSE(probe.IsAlive());
    ASSERT_TRUE(StepUntil([&] { return GameRoot::Instance() && GameRoot::Instance() != root; }));
    EXPECT_EQ(bootCount_, 2);
    ASSERT_TRUE(StartupEnded());
    EXPECT_TRUE(GameRoot::StartupDone());
    EXPECT_NE(GameRoot::Instance()->GetLuaState(), nullptr);
    // One console appender however many roots were made.
    EXPECT_EQ(Kalvora::LogSystem::dispatcher().Count(), 1u);
    // The lookup by name finds the new root's object, so the old one no longer answers to it.
    EXPECT_EQ(engine::GameObject::Find("GameRoot"), GameRoot::Instance()->gameObject());
}

TEST_F(GameRootTest, RestartKeepsTheReaderUntilTheOldStateIsDisposed) {
    BuildContent({{"main", kRecordingMain}, {"ui/late", "return { value = 'late' }"}});
    GameRoot* root = StartUp();
    ASSERT_TRUE(GameRoot::StartupDone()) << GameRoot::StartupError();
    Kalvora::LuaState* old = root->GetLuaState();
    Kalvora::LuaBundleLoader* loader = root->GetLuaLoader();

    // The chunk goes on running after Restart returns, in the state being retired. ui.late was not
    // loaded before, so require has to read it through the old loader, which must therefore
    // outlive the call.
    old->DoString("GameRoot.Instance:Restart(); late = require('ui.late').value");
    EXPECT_EQ(root->GetLuaLoader(), nullptr);
    EXPECT_EQ(&Kalvora::LuaFileReader::Current(), loader);
    // Read from the old state directly: Global goes through the root, which has no state now and
    // would give "".
    old->LuaGetGlobal("late");
    EXPECT_EQ(Kalvora::LuaTo<std::string>(old->L(), -1), "late");
    old->LuaPop(1);

    // The next root's loader serves its own state.
    ASSERT_TRUE(StepUntil([&] { return GameRoot::Instance() && GameRoot::Instance() != root; }));
    ASSERT_TRUE(StartupEnded());
    GameRoot* next = GameRoot::Instance();
    EXPECT_EQ(&Kalvora::LuaFileReader::Current(), next->GetLuaLoader());
    // The new state has its own module cache, so this require reads the module again through the
    // new loader.
    EXPECT_EQ(Global(next, "require('ui.late').value"), "late");
}

TEST_F(GameRootTest, ModulesMissingFromTheBundlesAreNotReadFromTheDisk) {
    BuildContent({{"main", kRecordingMain}});
    GameRoot* root = StartUp();
    ASSERT_TRUE(GameRoot::StartupDone()) << GameRoot::StartupError();
    // A stray script in the working folder, where the default path looks first.
    auto dir = std::filesystem::temp_directory_path() / ("kalvora_stray_" + std::to_string(::getpid()));
    // The process id in the folder name keeps parallel test runs apart.
    std::filesystem::create_directories(dir / "ui");
    std::ofstream(dir / "ui" / "stray.lua") << "return 'from disk'";
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // pcall turns the expected error into values. An exception here would skip the next lines and
    // leave the whole process in the stray folder.
    root->GetLuaState()->DoString("ok, err = pcall(require, 'ui.stray')");
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(Global(root, "ok"), "false");
    const std::string err = Global(root, "err");
    EXPECT_NE(err.find("module 'ui.stray' not found"), std::string::npos) << err;
    // Lua's message lists the paths it tried; none may be a relative or absolute disk path.
    EXPECT_EQ(err.find("no file './"), std::string::npos) << err;
    EXPECT_EQ(err.find("no file '/"), std::string::npos) << err;
    EXPECT_EQ(CountLines("Load lua file failed: ui/stray.lua.bytes, bundle is not existed."), 1u);
}

TEST_F(GameRootTest, RestartWithoutStateStillReloads) {
    BuildContent({{"main", kRecordingMain}});
    // Without the manifest file the start-up ends before a Lua state is made. StartUp accepts
    // this, since failed also counts as ended.
    std::filesystem::remove(packageDir() + "/AssetBundle/AssetBundle");
    GameRoot* root = StartUp();
    ASSERT_EQ(root->GetLuaState(), nullptr);
    float alpha = 0;
    auto tween = engine::Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 10.0f);
    root->Restart();
    EXPECT_FALSE(tween->IsActive());
    ASSERT_TRUE(
        StepUntil([&] { return bootCount_ == 2 && GameRoot::Instance() && GameRoot::Instance() != root; }));
}

TEST_F(GameRootTest, ErrorInGameStopEndsRestartLeavingEverything) {
    GameRoot* root = Running("function GameStop() error('stop refused') end");
    Kalvora::LuaState* state = root->GetLuaState();
    bool raised = false;
    root->AddStopEvent([&] { raised = true; });
    // GameStop runs before anything is torn down, so its error leaves the stop events unraised and
    // the state and loader attached.
    EXPECT_THROW(root->Restart(), Kalvora::LuaException);
    EXPECT_FALSE(raised);
    EXPECT_EQ(root->GetLuaState(), state);
    EXPECT_NE(root->GetLuaLoader(), nullptr);
    // Gives a wrongly scheduled reload time to show up before the root and boot count are checked.
    Step(3);
    EXPECT_EQ(GameRoot::Instance(), root);
    EXPECT_EQ(bootCount_, 1);
}

TEST_F(GameRootTest, LoadingScreenIsMadeOnceAndSurvivesRestarts) {
    // Must be set before Running, because the boot callback copies it into the root while scene 0
    // loads.
    loadingPrefab_ = engine::GameObject::CreateDetached("Loading");
    GameRoot* root = Running();
    auto count = [] {
        int n = 0;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            for (auto* go : engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
                n += go->name() == "Loading";
        // Persistent objects are kept outside the indexed scenes, so both places are added up to
        // catch a duplicate in either.
        for (auto* go : engine::SceneManager::PersistentScene()->GetRootGameObjects())
            n += go->name() == "Loading";
        return n;
    };
    ASSERT_NE(engine::GameObject::Find("Loading"), nullptr);
    EXPECT_EQ(count(), 1);
    root->Restart();
    ASSERT_TRUE(StepUntil([&] { return GameRoot::Instance() && GameRoot::Instance() != root; }));
    // The second boot hands the same template to the new root, yet no second copy is made.
    EXPECT_EQ(count(), 1);
}

} // namespace
