/*
 * Checks that the crash reporter's static functions record what they are given, and that State
 * hands it back. The record is shared by the whole process, so the fixture resets it before and
 * after a test. A second test writes from several threads at once and looks for a value mixed from
 * two writers.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/platform/CrashReport.h"

using engine::CrashReport;

namespace {

class CrashReportTest : public ::testing::Test {
  protected:
    void SetUp() override { CrashReport::Reset(); }
    void TearDown() override { CrashReport::Reset(); }
};

TEST_F(CrashReportTest, KeepsWhatTheApplicationGivesIt) {
    EXPECT_EQ(CrashReport::BuildAppID(), "a8c0d2e6f1");
    // Asking for the application ID configures nothing; the state is still blank.
    EXPECT_FALSE(CrashReport::State().configured);

    CrashReport::Configure("google_play", "1.2.3", "", 0);
    CrashReport::Initialize(CrashReport::BuildAppID());
    CrashReport::EnableExceptionHandler();
    CrashReport::SetUserID("u-42");
    CrashReport::SetSceneID(-7);
    auto s = CrashReport::State();
    EXPECT_TRUE(s.configured);
    EXPECT_EQ(s.channel, "google_play");
    EXPECT_EQ(s.version, "1.2.3");
    EXPECT_EQ(s.user, "");
    EXPECT_EQ(s.delay, 0);
    EXPECT_TRUE(s.initialized);
    EXPECT_EQ(s.appID, "a8c0d2e6f1");
    EXPECT_TRUE(s.exceptionHandlerEnabled);
    EXPECT_EQ(s.userID, "u-42");
    // A separate flag tells that a scene was set, since even a negative number is accepted as an
    // ID.
    EXPECT_TRUE(s.sceneIDSet);
    EXPECT_EQ(s.sceneID, -7);

    // A later configuration replaces the earlier one; Reset forgets everything.
    CrashReport::Configure("huawei", "2.0", "tester", int64_t(1) << 40);
    // s is a copy, so it has to be taken again after a change.
    s = CrashReport::State();
    EXPECT_EQ(s.channel, "huawei");
    EXPECT_EQ(s.user, "tester");
    // A delay of 2^40 would be lost in 32 bits.
    EXPECT_EQ(s.delay, int64_t(1) << 40);
    CrashReport::Reset();
    s = CrashReport::State();
    EXPECT_FALSE(s.configured || s.initialized || s.exceptionHandlerEnabled || s.sceneIDSet);
    EXPECT_TRUE(s.userID.empty());
}

TEST_F(CrashReportTest, WritersOnSeveralThreadsLeaveAConsistentState) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                CrashReport::SetSceneID(t);
                // Twenty copies of one letter per thread: a string mixed from two writers would
                // show two letters.
                CrashReport::SetUserID(std::string(20, char('a' + t)));
                (void)CrashReport::State();
            }
        });
    for (auto& th : threads)
        th.join();
    auto s = CrashReport::State();
    // Which thread writes last is open, so just the range 0 to 3 is checked.
    EXPECT_GE(s.sceneID, 0);
    EXPECT_LT(s.sceneID, 4);
    // The length is asserted first because the next line reads the first character.
    ASSERT_EQ(s.userID.size(), 20u);
    EXPECT_EQ(s.userID.find_first_not_of(s.userID[0]), std::string::npos); // never torn
}

} // namespace
