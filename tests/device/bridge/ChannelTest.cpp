#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/runtime/PendingWork.h"
#include "engine/runtime/Time.h"

using Kalvora::ChannelAgent;
using Kalvora::ChannelAgentEvent;
using Kalvora::ChannelAgentHost;
using Kalvora::ChannelUserInfo;
using Target = Kalvora::ChannelAgentHost::Target;

namespace {

// The keys in the order in which the record must write them; the test walks this array alongside
// the parsed document.
const char* const kKeys[] = {"ZoneID",     "ZoneName",    "RoleID",      "RoleName",  "RoleLevel",
                             "Currency",   "Diamond",     "VIP",         "GuildName", "UserID",
                             "CreateTime", "ProductName", "ProductDesc", "Ratio",     "paramStr"};

// The default record is compared byte by byte, including the missing space after the CreateTime
// value. The other rows are parsed and checked by key order and content. CreateTime is written as
// a quoted string, unlike the numeric fields such as ZoneID.
TEST(ChannelUserInfoJson, RecordsAreByteExactAndValidJson) {
    struct Case {
        const char* name;
        void (*fill)(ChannelUserInfo&);
        const char* expected; // null: only checked as JSON
    } cases[] = {
        {"defaults", [](ChannelUserInfo&) {},
         "{\"ZoneID\": 0, \"ZoneName\": \"\", \"RoleID\": 0, \"RoleName\": \"\", \"RoleLevel\": 0, "
         "\"Currency\": 0, "
         "\"Diamond\": 0, \"VIP\": 0, \"GuildName\": \"\", \"UserID\": \"\", \"CreateTime\": "
         "\"0\",\"ProductName\": "
         "\"\", \"ProductDesc\": \"\", \"Ratio\": \"\", \"paramStr\": \"\"}"},
        {"escapes",
         [](ChannelUserInfo& u) {
             // The literal is split because a hex escape takes as many hex digits as follow;
             // unsplit, the e would become part of the escape.
             u.RoleName = std::string("a\"b\\c\nd\x01"
                                      "e\tf");
         },
         nullptr},
        {"negative zone, big time",
         [](ChannelUserInfo& u) {
             u.ZoneID = -12;
             // Larger than a 32-bit integer can hold, so a narrowed field or conversion would
             // show.
             u.CreateTime = 5000000000LL;
         },
         nullptr},
        {"invalid utf-8", [](ChannelUserInfo& u) { u.GuildName = std::string("ok\xC3(\xFFz \xE2\x82\xAC"); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelUserInfo u;
        c.fill(u);
        const std::string json = u.GetJson();
        if (c.expected) {
            EXPECT_EQ(json, c.expected);
        }
        EXPECT_EQ(json.find('\n'), std::string::npos);
        // The ordered variant keeps the keys as written, which the order check below relies on.
        // With exceptions turned off, bad text gives a discarded value instead of a throw.
        const auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << json;
        // Fifteen entries also keep the index into kKeys within its bounds.
        ASSERT_EQ(doc.size(), 15u);
        size_t i = 0;
        for (const auto& [key, value] : doc.items())
            EXPECT_EQ(key, kKeys[i++]);
        // A role name that was not set is written as an empty string, not as null.
        EXPECT_EQ(doc["RoleName"].get<std::string>(), u.RoleName.value_or(""));
        EXPECT_EQ(doc["ZoneID"].get<int>(), u.ZoneID);
        EXPECT_EQ(doc["CreateTime"].get<std::string>(), std::to_string(u.CreateTime));
    }
    ChannelUserInfo u;
    u.RoleName = std::string("q\"\\\n\x01");
    EXPECT_NE(u.GetJson().find("\"RoleName\": \"q\\\"\\\\\\n\\u0001\""), std::string::npos);
    u.ZoneID = -3;
    EXPECT_NE(u.GetJson().find("\"ZoneID\": -3,"), std::string::npos);
    // Each broken byte, here a lone FF and a C3 with nothing after it, is replaced by the
    // three-byte character EF BF BD, so the output stays valid UTF-8.
    u.GuildName = std::string("x\xFFy\xC3");
    EXPECT_NE(u.GetJson().find("\"GuildName\": \"x\xEF\xBF\xBDy\xEF\xBF\xBD\""), std::string::npos);
    u.GuildName = std::string("\xE2\x82\xAC \xEF\xBF\xBD"); // valid text: unchanged
    EXPECT_NE(u.GetJson().find("\"GuildName\": \"\xE2\x82\xAC \xEF\xBF\xBD\""), std::string::npos);
}

class ChannelEventTest : public kalvora::test::BridgeFixture {
  protected:
    // Returns once the callback has been posted; subscribers do not run until the next Step.
    static void Channel(const char* method, engine::JavaArgs args = {}) {
        HostCalls({Target::Channel, method, std::move(args)});
    }
    std::vector<std::string> seen;
    ChannelUserInfo info;
};

TEST_F(ChannelEventTest, SubscribersRunInOrderOnTheMainThreadWhenTheTaskRuns) {
    ChannelAgent::GetChannelID(); // hands the listener over
    // Lost: no subscriber when its task runs.
    Channel("onLogout");
    // This step uses up the first logout while nobody listens, so the subscriber added later
    // records one logout, not two.
    Step();
    ChannelAgentEvent::InitializedEvent.Add(
        [this](bool ok) { seen.push_back(std::string("first ") + (ok ? "1" : "0")); });
    ChannelAgentEvent::InitializedEvent.Add(
        [this](bool ok) { seen.push_back(std::string("second ") + (ok ? "1" : "0")); });
    Channel("onInitialized", {true});
    Channel("onLogout");
    // Subscribed after the host's call but before the step: still receives it.
    ChannelAgentEvent::LogoutEvent.Add([this] { seen.push_back("logout"); });
    EXPECT_TRUE(seen.empty()) << "nothing runs on the host thread";
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "second 1", "logout"}));
}

// After the adds and the removal the list is a, b, thrower, b. Had Remove taken the first a, the
// recorded order would start with b. The exception ends the run at the third entry, so the second
// b is not reached, and it does not escape from Step.
TEST_F(ChannelEventTest, AThrowingSubscriberStopsTheLaterOnesAndRemovingTakesTheLastAdded) {
    ChannelAgent::GetChannelID();
    Kalvora::DeviceActionString a([this](engine::NString j) { seen.push_back("a " + j.value_or("-")); });
    Kalvora::DeviceActionString thrower([](engine::NString) { throw std::runtime_error("x"); });
    Kalvora::DeviceActionString b([this](engine::NString) { seen.push_back("b"); });
    auto& e = ChannelAgentEvent::LoginEvent;
    e.Add(a);
    e.Add(b);
    e.Add(a);
    e.Remove(a); // the last added a
    e.Add(thrower);
    e.Add(b);
    ChannelAgent::Login(&info); // the default reply, at once
    ChannelAgentHost::WaitIdle();
    Step();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"a " + std::string(ChannelAgentHost::kDefaultLoginReply), "b"}));
    // Each Remove takes away one entry, so b, which was added twice, has to be removed twice
    // before the event counts as unset.
    e.Remove(b);
    e.Remove(thrower);
    e.Remove(b);
    e.Remove(a);
    EXPECT_FALSE(e.IsSet());
}

// Compares the complete list of host calls, so an extra or reordered call fails as well. The agent
// is fetched and given its listener once, ahead of the first operation.
TEST_F(ChannelEventTest, OperationsSendTheirArgumentsAndTheFirstFetchesTheAgentOnce) {
    info.RoleName = std::string("Ann");
    const std::string json = info.GetJson();
    ChannelAgent::Initialize();
    ChannelAgent::Login(&info);
    ChannelAgent::Login(&info);
    ChannelAgent::Reserve(std::string("r"));
    ChannelAgent::Logout(&info);
    ChannelAgent::Pay(&info, std::string("order-1"), std::string("gem"), 6.5);
    ChannelAgent::ReportEnterZone(&info);
    ChannelAgent::ReportCreateRole(&info);
    ChannelAgent::ReportLoginRole(&info);
    ChannelAgent::ReportLogoutRole(&info);
    ChannelAgent::ReportLevelUp(&info);
    ChannelAgent::FacebookActive(std::nullopt);
    ChannelAgent::CloseSplash();
    EXPECT_EQ(ChannelAgent::GetAgentID(), "");
    // A null reply from the host arrives as a missing string, unlike the empty string that
    // GetAgentID returns above.
    ChannelAgentHost::SetAnswer("ChannelAgent.getInitUrl", engine::JavaValue());
    EXPECT_EQ(ChannelAgent::GetInitUrl(), std::nullopt);
    // A null user record is refused before the host is called: the journal holds one
    // reportLevelUp, the one from the valid call.
    EXPECT_THROW(ChannelAgent::ReportLevelUp(nullptr), engine::NullReferenceException);
    const std::vector<std::string> methods = Methods();
    const std::vector<std::string> expected = {
        "ChannelAgent.getInstance",     "ChannelAgent.setEventListener",
        "ChannelAgent.initialize",      "ChannelAgent.login",
        "ChannelAgent.login",           "ChannelAgent.reserve",
        "ChannelAgent.logout",          "ChannelAgent.pay",
        "ChannelAgent.reportEnterZone", "ChannelAgent.reportCreateRole",
        "ChannelAgent.reportLoginRole", "ChannelAgent.reportLogoutRole",
        "ChannelAgent.reportLevelUp",   "ChannelAgent.facebookActive",
        "ChannelAgent.DeleteSplash",    "ChannelAgent.getAgentID",
        "ChannelAgent.getInitUrl"};
    EXPECT_EQ(methods, expected);
    const auto journal = ChannelAgentHost::Journal();
    // Entries 0 and 1 are the fetch and the listener, so the first login is entry 3, after
    // initialize.
    EXPECT_EQ(journal[3].args[0].AsString(), json);
    ASSERT_EQ(journal[7].args.size(), 4u);
    EXPECT_EQ(journal[7].args[1].AsString(), "order-1");
    EXPECT_EQ(journal[7].args[2].AsString(), "gem");
    // The price must travel as a double; the kind is checked because the value alone would not
    // show which Java type is sent.
    EXPECT_EQ(journal[7].args[3].GetKind(), engine::JavaValue::Kind::Double);
    EXPECT_DOUBLE_EQ(journal[7].args[3].AsDouble(), 6.5);
    // A missing string is passed on as a null argument rather than as empty text.
    EXPECT_TRUE(journal[13].args[0].IsNull());
    // Two logins: two replies, each raising the event once per subscriber.
    int logins = 0;
    // Subscribing after the logins is early enough, because their replies are not raised until
    // Step.
    ChannelAgentEvent::LoginEvent.Add([&](engine::NString) { ++logins; });
    ChannelAgentHost::WaitIdle();
    Step();
    EXPECT_EQ(logins, 2);
}

// The timed reply follows the clock given to the stand-in; the step it reaches is the same
// in every run.
TEST_F(ChannelEventTest, ADelayedLoginReplyReachesTheSameFrameInTwoRuns) {
    std::vector<int> frames;
    for (int run = 0; run < 2; ++run) {
        ChannelAgentHost::Install();
        ChannelAgent::ResetForTest();
        ChannelAgentHost::SetLoginReply(std::string("{}"), 0.25);
        // Drops the previous run's subscriber, which refers to a local variable that no longer
        // exists.
        ChannelAgentEvent::LoginEvent.Clear();
        int reached = -1;
        ChannelAgentEvent::LoginEvent.Add([&](engine::NString) { reached = engine::Time::frameCount(); });
        const int start = engine::Time::frameCount();
        const double base = clock().Now();
        ChannelAgentHost::AdvanceClock(0);
        ChannelAgent::Login(&info);
        // The limit of 20 frames ends the loop if no reply comes. Then reached stays -1, the
        // difference is negative and the check after the runs fails.
        for (int f = 0; f < 20 && reached < 0; ++f) {
            // The order matters: moving the clock makes a due reply available, the wait gives it
            // time to be queued, and Step then raises the event in this frame.
            ChannelAgentHost::AdvanceClock(clock().Now() - base);
            engine::PendingWork::WaitBeforeFrame(std::chrono::milliseconds(5000),
                                                 std::chrono::milliseconds(0));
            Step();
        }
        frames.push_back(reached - start);
    }
    EXPECT_GT(frames[0], 0);
    EXPECT_EQ(frames[0], frames[1]);
}

} // namespace
