// The members the host hands to the registry, against the checked-in member table.
#include <gtest/gtest.h>

#include "host/HostSurface.h"
#include "host/util/UtilFixture.h"
#include "script_api/LuaBinder.h"
#include "script_api/MemberTable.h"
#include "script_api/SurfaceSweep.h"

using kalvora::test::UtilFixture;

namespace {

class HostSurfaceTest : public UtilFixture {};

TEST_F(HostSurfaceTest, HostClassesAreBoundAsTabled) {
    Start();
    Kalvora::InstallHostSurfaces();
    Kalvora::LuaState state;
    state.Start();
    const auto rows = KalvoraTest::BindWithListing(state);
    KalvoraTest::ExpectMembersAsTabled(rows, &KalvoraTest::HostSurfaceClasses());
    KalvoraTest::ExpectMembersReachedAsTabled(state, rows, &KalvoraTest::HostSurfaceClasses());
}

// The host's classes under the argument sweep, with the application root running. Left out:
// the restart (it replaces the scripts' state), the web requests (they leave the machine) and
// the file deletion (random paths); a second application root is not made.
TEST_F(HostSurfaceTest, RandomArgumentsGiveOnlyLuaErrors) {
    Start();
    Kalvora::InstallHostSurfaces();
    std::vector<std::shared_ptr<engine::Object>> keep;
    {
        Kalvora::LuaState state;
        state.Start();
        const auto rows = KalvoraTest::BindWithListing(state);
        const auto f = KalvoraTest::SweepBoundSurface(
            state, rows, KalvoraTest::HostSurfaceClasses(),
            {"GameRoot.Restart", "UtilGame.RequestGet", "UtilGame.Download", "UtilGame.Upload",
             "UtilGame.DeleteFile"},
            {"GameRoot"}, [&](int frames) { Step(frames); }, keep);
        EXPECT_GE(f.targets, 25);
        EXPECT_GT(f.calls, f.errors) << "some calls must succeed";
        EXPECT_EQ(f.foreign, "") << "errors that are not the binding's Lua errors";
    }
    keep.clear();
}

TEST_F(HostSurfaceTest, OverloadMessagesNameThePlainClass) {
    Start();
    for (const char* call :
         {"UtilGame.RequestGet()", "UtilGame.WatchFunRunTime(1, 2, 3, 4)", "UtilGame.Screenshot('a')"}) {
        try {
            Run(call);
            ADD_FAILURE() << call;
        } catch (const Kalvora::LuaException& e) {
            const std::string name = std::string(call).substr(0, std::string(call).find('('));
            EXPECT_NE(std::string(e.what()).find("invalid arguments to method: " + name), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
