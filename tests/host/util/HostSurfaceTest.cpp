// The members the host hands to the registry, against the checked-in member table.
#include <gtest/gtest.h>

#include "host/HostSurface.h"
#include "host/util/UtilFixture.h"
#include "script_api/LuaBinder.h"
#include "script_api/MemberTable.h"

using kalvora::test::UtilFixture;

namespace {

class HostSurfaceTest : public UtilFixture {};

TEST_F(HostSurfaceTest, HostClassesAreBoundAsTabled) {
    Start();
    Kalvora::InstallHostSurfaces();
    Kalvora::LuaState state;
    state.Start();
    std::vector<Kalvora::LuaBindRow> rows;
    Kalvora::LuaBind::SetListingHook([&](const Kalvora::LuaBindRow& r) { rows.push_back(r); });
    Kalvora::LuaBinder::Bind(state);
    Kalvora::LuaBind::SetListingHook({});
    KalvoraTest::ExpectMembersAsTabled(rows, &KalvoraTest::HostSurfaceClasses());
    KalvoraTest::ExpectMembersReachedAsTabled(state, rows, &KalvoraTest::HostSurfaceClasses());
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
