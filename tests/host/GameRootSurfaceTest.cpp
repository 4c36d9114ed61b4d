// The application root as the scripts see it, through the real binding.
#include <gtest/gtest.h>

#include "engine/platform/CrashReport.h"
#include "engine/runtime/Application.h"
#include "host/HostFixture.h"

using Kalvora::GameRoot;
using kalvora::test::HostFixture;
using kalvora::test::kRecordingMain;

namespace {
class GameRootSurface : public HostFixture {};
} // namespace

// Runs the calls from Lua, so a failed assert or a missing member throws LuaException out of
// DoString and fails the test.
TEST_F(GameRootSurface, ScriptsReachEveryMemberOfTheRoot) {
    BuildContent({{"main", kRecordingMain}});
    GameRoot* root = StartUp();
    ASSERT_TRUE(GameRoot::StartupDone()) << GameRoot::StartupError();
    auto* state = root->GetLuaState();
    // surface is left global on purpose: Global reads it back after the chunk ends, which a local
    // would not allow.
    state->DoString(R"(
        local root = GameRoot.Instance
        assert(root ~= nil and root == GameRoot.Instance)
        root:SetCrashReportUserID("player-7")
        root:SetCrashReportSceneID(12)
        root:LimitScreenResolution(720)
        root:ReduceMemory()
        root:ReduceMemory(true)
        root:PruneLuaBundles()
        surface = tostring(root)
    )");
    auto crash = engine::CrashReport::State();
    EXPECT_EQ(crash.userID, "player-7");
    EXPECT_EQ(crash.sceneID, 12);
    EXPECT_NE(Global(root, "surface"), "");
    // The receiver is checked: '.' instead of ':' is a count error, a wrong kind a type error.
    EXPECT_THROW(state->DoString("GameRoot.Instance.SetCrashReportSceneID(3)"), Kalvora::LuaException);
    EXPECT_THROW(state->DoString("GameRoot.Instance:SetCrashReportSceneID('x')"), Kalvora::LuaException);
    // Instance can be read but not assigned, so a script cannot detach the root.
    EXPECT_THROW(state->DoString("GameRoot.Instance = nil"), Kalvora::LuaException);
}

TEST_F(GameRootSurface, RestartFromAScriptReloadsTheFirstScene) {
    BuildContent({{"main", kRecordingMain}});
    GameRoot* root = StartUp();
    ASSERT_TRUE(GameRoot::StartupDone()) << GameRoot::StartupError();
    // The id is taken before the restart and compared instead of the pointer, because a new root
    // could be allocated at the old address.
    int before = root->GetInstanceID();
    root->GetLuaState()->DoString("GameRoot.Instance:Restart()");
    // The reload needs further steps and Instance may be null in between, so null is tested before
    // the id, and the start-up last.
    ASSERT_TRUE(StepUntil([&] {
        return GameRoot::Instance() && GameRoot::Instance()->GetInstanceID() != before &&
               GameRoot::StartupDone();
    }));
    EXPECT_NE(GameRoot::Instance()->GetLuaState(), nullptr);
}
