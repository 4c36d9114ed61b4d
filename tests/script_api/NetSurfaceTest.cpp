// The network client as scripts use it, through the real binding: a script makes a client,
// talks to a loopback server the test starts (127.0.0.1, ephemeral port; frames are a 4-byte
// little-endian length and the body), and hears messages and the disconnect through the
// listener helpers and the events. The main thread is driven by stepping the world until a
// condition holds, bounded by wall time.
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "script_api/NetWraps.h"
#include "support/FrameworkFixture.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

using Clock = std::chrono::steady_clock;

std::string Frame(const std::string& body) {
    std::string out(4, '\0');
    const auto n = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        out[std::size_t(i)] = static_cast<char>(n >> (8 * i));
    return out + body;
}

using kalvora::test::LoopbackServer;

class NetSurface : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
    }
    void TearDown() override {
        state.reset(); // closes the scripts' clients before the world goes
        reader.reset();
        FrameworkFixture::TearDown();
    }

    void Run(const std::string& code) { state->DoString(code); }
    template <class T> T Global(const char* name) {
        state->LuaGetGlobal(name);
        T v = LuaTo<T>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    bool Truth(const std::string& expr) {
        Run("result = (" + expr + ") and true or false");
        return Global<bool>("result");
    }
    // The error text of the code run as a function body under pcall ("" on success).
    std::string Error(const std::string& code) {
        Run("local ok, e = pcall(function() " + code + " end); result = ok and '' or tostring(e)");
        return Global<std::string>("result");
    }
    bool StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            Step();
            std::this_thread::yield();
        }
        return true;
    }
    NetClient* ScriptClient() {
        state->LuaGetGlobal("client");
        auto* c = LuaToObject<NetClient>(state->L(), -1);
        state->LuaPop(1);
        return c;
    }

    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(NetSurface, ScriptConnectsSendsReceivesAndHearsTheDisconnect) {
    LoopbackServer server;
    Run("port = " + std::to_string(server.port()) + R"(
        connected, sent, drops, viaEvent = nil, false, 0, {}
        got = {}
        client = NetClient.New()
        client:Connect('127.0.0.1', port, function(ok)
            connected = ok
            if ok then client:StartReceive() end
        end)
        handle = client:ListenMessage(function(m) got[#got + 1] = m end)
        client:ListenDisconnect(function() drops = drops + 1 end)
        client.ReceiveEvent = client.ReceiveEvent + function(m, n) viaEvent[#viaEvent + 1] = {m, n} end
    )");
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(StepUntil([&] { return Truth("connected ~= nil"); }));
    ASSERT_TRUE(Truth("connected == true"));

    // Script to server: every byte of a string with embedded zeros, then the send callback.
    Run(R"(client:SendMsg('a\0b\0\0c', function() sent = true end))");
    std::string frame;
    ASSERT_TRUE(server.ReadExact(frame, 10));
    EXPECT_EQ(frame, Frame(std::string("a\0b\0\0c", 6)));
    ASSERT_TRUE(StepUntil([&] { return Global<bool>("sent"); }));

    // Server to script: a body with zeros, an empty body, then a longer one after them, so the
    // reused message array holds stale bytes beyond the shorter bodies.
    const std::string zeros("\0x\0\0yz\0", 7);
    const std::string longer(300, 'L');
    server.Write(Frame(longer) + Frame(zeros) + Frame(""));
    ASSERT_TRUE(StepUntil([&] { return Truth("#got == 3"); }));
    EXPECT_TRUE(Truth("type(got[2]) == 'string' and #got[2] == 7"));
    Run("g1, g2, g3 = got[1], got[2], got[3]");
    EXPECT_EQ(Global<std::string>("g1"), longer);
    EXPECT_EQ(Global<std::string>("g2"), zeros);
    EXPECT_TRUE(Truth("g3 == ''"));
    // The event's delegate sees the body and its length.
    EXPECT_TRUE(
        Truth("#viaEvent == 3 and viaEvent[2][1] == g2 and viaEvent[2][2] == 7 and viaEvent[3][2] == 0"));

    server.ClosePeer();
    ASSERT_TRUE(StepUntil([&] { return Global<int>("drops") == 1; }));
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(Global<int>("drops"), 1);
}

TEST_F(NetSurface, ListenersComeOffByTheirHandlesAndEventsByTheirFunctions) {
    LoopbackServer server;
    // Host and port only: no completion callback; the send without a callback as well.
    Run("port = " + std::to_string(server.port()) + R"(
        counts = {control = 0, listened = 0, evented = 0, drop = 0, dropEvent = 0}
        client = NetClient.New()
        client:Connect('127.0.0.1', port)
        control = client:ListenMessage(function(m) counts.control = counts.control + 1 end)
        handle = client:ListenMessage(function(m) counts.listened = counts.listened + 1 end)
        onEvent = function(m, n) counts.evented = counts.evented + 1 end
        client.ReceiveEvent = client.ReceiveEvent + onEvent
        dropHandle = client:ListenDisconnect(function() counts.drop = counts.drop + 1 end)
        onDrop = function() counts.dropEvent = counts.dropEvent + 1 end
        client.DisconnectEvent = client.DisconnectEvent + onDrop
    )");
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(StepUntil([&] { return ScriptClient() && ScriptClient()->Connected(); }));
    Run("client:StartReceive()");
    EXPECT_TRUE(Truth("tostring(handle) == 'Delegate' and dropHandle ~= nil"));
    EXPECT_EQ(ScriptClient()->ReceiveEvent().Count(), 3u);
    EXPECT_EQ(ScriptClient()->DisconnectEvent().Count(), 2u);

    server.Write(Frame("one"));
    ASSERT_TRUE(StepUntil([&] { return Truth("counts.control == 1"); }));
    EXPECT_TRUE(Truth("counts.listened == 1 and counts.evented == 1"));

    // Off: the ListenMessage handle (by function and through the event) and the event
    // listener by the same function.
    Run("client:UnlistenMessage(handle); client.ReceiveEvent = client.ReceiveEvent - onEvent");
    EXPECT_EQ(ScriptClient()->ReceiveEvent().Count(), 1u);
    server.Write(Frame("two"));
    ASSERT_TRUE(StepUntil([&] { return Truth("counts.control == 2"); }));
    EXPECT_TRUE(Truth("counts.listened == 1 and counts.evented == 1"));

    // The handle added back through the event is the same wrapper again; removing it through
    // the event takes it out.
    Run("client.ReceiveEvent = client.ReceiveEvent + handle");
    server.Write(Frame("three"));
    ASSERT_TRUE(StepUntil([&] { return Truth("counts.control == 3"); }));
    EXPECT_TRUE(Truth("counts.listened == 2"));
    Run("client.ReceiveEvent = client.ReceiveEvent - handle");
    EXPECT_EQ(ScriptClient()->ReceiveEvent().Count(), 1u);

    // Disconnect listeners: the returned handle and the event's function.
    Run("client:UnlistenDisconnect(dropHandle); client.DisconnectEvent = client.DisconnectEvent - onDrop");
    EXPECT_EQ(ScriptClient()->DisconnectEvent().Count(), 0u);
    Run("client:ListenDisconnect(onDrop)");
    server.ClosePeer();
    ASSERT_TRUE(StepUntil([&] { return Truth("counts.dropEvent == 1"); }));
    EXPECT_TRUE(Truth("counts.drop == 0"));

    // A handle no script holds any more is forgotten; its wrapper stays on the event.
    EXPECT_EQ(NetReceiveHandleCount(), 2u);
    Run("handle = nil");
    for (int round = 0; round < 3; ++round) { // references released by one round free more in the next
        Run("collectgarbage(); collectgarbage()");
        state->Collect();
    }
    EXPECT_EQ(NetReceiveHandleCount(), 1u);
    EXPECT_EQ(ScriptClient()->ReceiveEvent().Count(), 1u);
}

TEST_F(NetSurface, MisuseIsAScriptErrorWithTheBindingsMessages) {
    Run("client = NetClient.New(); f = function() end");
    const struct {
        const char* code;
        const char* expected; // a prefix of the error text
    } cases[] = {
        {"client:Connect('127.0.0.1')", "invalid arguments to method: Kalvora.NetClient.Connect"},
        {"client:SendMsg()", "invalid arguments to method: Kalvora.NetClient.SendMsg"},
        {"client.ListenMessage(f)", "no overload for method takes '1' arguments"},
        {"client.ReceiveEvent = f", "The event 'Kalvora.NetClient.ReceiveEvent' can only appear on the left "
                                    "hand side of += or -= when used "
                                    "outside of the type 'Kalvora.NetClient'"},
        {"client.DisconnectEvent = 1", "The event 'Kalvora.NetClient.DisconnectEvent' can only appear on the "
                                       "left hand side of += or -= when "
                                       "used outside of the type 'Kalvora.NetClient'"},
        {"client:SendMsg(nil)", "Object reference not set to an instance of an object."},
        {"local x = client.ReceiveTimeout", "Object reference not set to an instance of an object."},
        {"NetClient.Disconnect(nil)", "Object reference not set to an instance of an object"},
    };
    for (const auto& c : cases) {
        const std::string e = Error(c.code);
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.code << " gave: " << e;
    }
    // Argument refusals name the delegate type expected.
    EXPECT_NE(Error("client:ListenMessage(5)")
                  .find("Kalvora.NetClientExtensions.ReceiveMessageDelegate expected, got number"),
              std::string::npos);
    EXPECT_NE(Error("client:UnlistenMessage(NetClient.DisconnectDelegate(f))")
                  .find("Kalvora.NetClient.ReceiveDelegate expected, got"),
              std::string::npos);
    // The client goes on after every refusal.
    EXPECT_EQ(Error("client:Disconnect()"), "");
}

TEST_F(NetSurface, ClassPlacesAndDelegateConstructors) {
    EXPECT_TRUE(Truth("tostring(NetClient.New()) == 'Kalvora.NetClient'"));
    EXPECT_TRUE(Truth("NetClient.New() ~= NetClient.New()"));
    // The class is global; the registry's module of the same name holds constructors only.
    EXPECT_TRUE(Truth("Kalvora.NetClient.New == nil"));
    EXPECT_TRUE(Truth("NetClient.ReceiveDelegate(print) == Kalvora.NetClient.ReceiveDelegate(print)"));
    EXPECT_TRUE(Truth("NetClient.ConnectDelegate(print) ~= NetClient.ConnectDelegate(tostring)"));
    // A delegate object made by a constructor adds and removes like its function.
    Run(R"(
        client = NetClient.New()
        d = NetClient.DisconnectDelegate(print)
        client.DisconnectEvent = client.DisconnectEvent + d
        client:ListenDisconnect(print)
    )");
    NetClient* client = ScriptClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->DisconnectEvent().Count(), 2u);
    Run("client:UnlistenDisconnect(print); client.DisconnectEvent = client.DisconnectEvent - d");
    EXPECT_EQ(client->DisconnectEvent().Count(), 0u);
    // nil listeners add nothing and ListenDisconnect hands nil back.
    EXPECT_TRUE(Truth("client:ListenDisconnect(nil) == nil"));
    EXPECT_EQ(client->DisconnectEvent().Count(), 0u);
}

} // namespace
