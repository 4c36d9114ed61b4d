#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "device/ChannelAgent.h"
#include "device/ChannelAgentHost.h"

using Kalvora::ChannelAgent;
using Kalvora::ChannelAgentHost;

namespace {

class ChannelAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::JavaHost::Reset();
        ChannelAgent::ResetForTest();
        ChannelAgentHost::Install("google_play");
    }
    void TearDown() override {
        ChannelAgentHost::Uninstall();
        ChannelAgent::ResetForTest();
        engine::JavaHost::Reset();
    }
};

TEST_F(ChannelAgentTest, GetChannelIDFetchesTheAgentOnceAndHandsItTheListener) {
    EXPECT_EQ(ChannelAgent::GetChannelID(), "google_play");
    ChannelAgentHost::SetChannelID("huawei");
    EXPECT_EQ(ChannelAgent::GetChannelID(), "huawei");
    ChannelAgentHost::SetChannelID(std::nullopt);
    EXPECT_EQ(ChannelAgent::GetChannelID(), std::nullopt); // a null string stays missing

    // Three reads cause one fetch but three getChannelID calls: the handle is cached, the channel
    // ID is not.
    EXPECT_EQ(ChannelAgentHost::CallCount("getInstance"), 1);
    EXPECT_EQ(ChannelAgentHost::CallCount("setEventListener"), 1);
    EXPECT_EQ(ChannelAgentHost::CallCount("getChannelID"), 3);
    auto listener = ChannelAgentHost::Listener();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->InterfaceName(), "com.kalvora.channel.ChannelListener");
    // The host may call the listener before anything subscribes; nothing breaks.
    EXPECT_NO_THROW(listener->Invoke("onLogout", {}));
}

TEST_F(ChannelAgentTest, HostExceptionOfGetChannelIDReachesTheCaller) {
    // This failure comes after the agent has been fetched and stored, so it must not cost the
    // facade its handle.
    ChannelAgentHost::FailMethod("getChannelID", "java.lang.IllegalStateException", "channel not ready");
    try {
        ChannelAgent::GetChannelID();
        FAIL() << "no exception";
    } catch (const engine::JavaException& e) {
        EXPECT_EQ(e.HostClass(), "java.lang.IllegalStateException");
        EXPECT_EQ(e.HostMessage(), "channel not ready");
    }
    ChannelAgentHost::ClearFailures();
    EXPECT_EQ(ChannelAgent::GetChannelID(), "google_play");
    EXPECT_EQ(ChannelAgentHost::CallCount("getInstance"), 1); // the agent was kept
}

TEST_F(ChannelAgentTest, FailuresWhileFetchingTheAgentAreRetriedByTheNextOperation) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        bool agentKept; // the handle is stored despite the failure
    };
    // The first three cases fail before a handle is available. In the last one the handle is
    // already stored when setEventListener raises, so it stays.
    const Case cases[] = {
        {"class missing", [] { engine::JavaHost::UnregisterClass(ChannelAgent::kAgentClassName); }, false},
        {"getInstance raises",
         [] { ChannelAgentHost::FailMethod("getInstance", "java.lang.RuntimeException", "boom"); }, false},
        {"getInstance null", [] { ChannelAgentHost::SetInstanceMissing(true); }, false},
        {"setEventListener raises",
         [] { ChannelAgentHost::FailMethod("setEventListener", "java.lang.RuntimeException", "boom"); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelAgent::ResetForTest();
        ChannelAgentHost::Install("google_play");
        c.breakIt();
        EXPECT_ANY_THROW(ChannelAgent::GetChannelID());
        EXPECT_EQ(ChannelAgent::AgentObjectForTest() != nullptr, c.agentKept);

        // The facade is deliberately not reset here, so the next call shows what the failed
        // attempt left behind.
        ChannelAgentHost::Install("google_play"); // repaired (counters cleared)
        // A kept handle is used as it is: no second fetch and no second hand-over.
        EXPECT_EQ(ChannelAgent::GetChannelID(), "google_play");
        // Since Install cleared the counters, a kept handle shows 0 calls and a fresh fetch shows
        // 1.
        EXPECT_EQ(ChannelAgentHost::CallCount("getInstance"), c.agentKept ? 0 : 1);
        EXPECT_EQ(ChannelAgentHost::CallCount("setEventListener"), c.agentKept ? 0 : 1);
    }
}

} // namespace
