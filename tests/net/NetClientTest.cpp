// The client against a loopback server that each test starts itself (127.0.0.1, ephemeral
// port). The main thread is driven by stepping the world until a condition holds, bounded
// by wall time; the server's own waits are bounded by poll time-outs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Scheduler.h"
#include "engine/runtime/World.h"
#include "engine/support/Errors.h"
#include "net/NetClient.h"
#include "net/NetTestFrames.h"
#include "support/FrameworkFixture.h"
#include "support/LoopbackServer.h"

using namespace Kalvora;

namespace {

using Clock = std::chrono::steady_clock;

using kalvora::test::Frame;

ByteArray Body(std::size_t n, uint8_t seed) {
    ByteArray b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 9));
    return b;
}

using kalvora::test::LoopbackServer;

std::vector<ByteArray> SplitFrames(const ByteArray& stream, bool* whole) {
    std::vector<ByteArray> frames;
    std::size_t at = 0;
    while (at + 4 <= stream.size()) {
        const uint32_t n = uint32_t(stream[at]) | uint32_t(stream[at + 1]) << 8 |
                           uint32_t(stream[at + 2]) << 16 | uint32_t(stream[at + 3]) << 24;
        if (at + 4 + n > stream.size()) break;
        frames.emplace_back(stream.begin() + std::ptrdiff_t(at + 4),
                            stream.begin() + std::ptrdiff_t(at + 4 + n));
        at += 4 + n;
    }
    *whole = at == stream.size();
    return frames;
}

class NetClientLoopbackTest : public kalvora::test::FrameworkFixture {
  protected:
    // Steps frames until `done` holds, for at most `seconds` of wall time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            Step();
            std::this_thread::yield();
        }
        return true;
    }

    // Connects `client` to the server and accepts on the server side.
    void ConnectTo(NetClient& client, LoopbackServer& server) {
        int outcome = -1;
        client.Connect("127.0.0.1", server.port(), [&](bool ok) { outcome = ok ? 1 : 0; });
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(StepUntil([&] { return outcome != -1; }));
        ASSERT_EQ(outcome, 1);
    }

    int CountLines(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : LogLines())
            n += l.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(NetClientLoopbackTest, ConnectSucceedsAndCallsBackOnTheMainThread) {
    LoopbackServer server;
    NetClient client;
    int outcome = -1;
    bool onMain = false;
    client.Connect("127.0.0.1", server.port(), [&](bool ok) {
        outcome = ok;
        onMain = engine::World::Current().IsMainThread();
    });
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(StepUntil([&] { return outcome != -1; }));
    EXPECT_EQ(outcome, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(client.HasSocket());
    EXPECT_TRUE(client.Connected());

    // A client that has a socket refuses at once, on the caller's thread, without logging.
    ClearLog();
    int again = -1;
    client.Connect("127.0.0.1", server.port(), [&](bool ok) { again = ok; });
    EXPECT_EQ(again, 0);
    EXPECT_TRUE(LogLines().empty());

    // Time-outs and keep-alive reach the socket.
    client.SetSendTimeout(1500);
    client.SetReceiveTimeout(250);
    EXPECT_EQ(client.SendTimeout(), 1500);
    EXPECT_EQ(client.ReceiveTimeout(), 250);
    client.SetKeepAlive(1, 5000, 1000);
    int on = 0, idle = 0, interval = 0;
    socklen_t len = sizeof(int);
    ::getsockopt(client.SocketHandle(), SOL_SOCKET, SO_KEEPALIVE, &on, &len);
    ::getsockopt(client.SocketHandle(), IPPROTO_TCP, TCP_KEEPIDLE, &idle, &len);
    ::getsockopt(client.SocketHandle(), IPPROTO_TCP, TCP_KEEPINTVL, &interval, &len);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(idle, 5);
    EXPECT_EQ(interval, 1);
}

TEST_F(NetClientLoopbackTest, FailedConnectsReportFalseWithTheirWarning) {
    int refusedPort;
    {
        LoopbackServer gone; // bound then closed: nobody listens there
        refusedPort = gone.port();
    }
    struct Case {
        const char* host;
        int port;
        const char* warning;
    };
    const Case cases[] = {
        {"127.0.0.1", refusedPort, "Socket connect: "},
        {"no-such-host.invalid", 80, "Connect failed: "},
        {"127.0.0.1", 70000, "Connect failed: Specified argument was out of the range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        ClearLog();
        NetClient client;
        int outcome = -1;
        client.Connect(c.host, c.port, [&](bool ok) { outcome = ok; });
        ASSERT_TRUE(StepUntil([&] { return outcome != -1; }, 10.0));
        EXPECT_EQ(outcome, 0);
        EXPECT_EQ(CountLines(c.warning), 1);
    }
}

TEST_F(NetClientLoopbackTest, SecondConnectWhileTheFirstIsPendingGetsFalseAtOnce) {
    LoopbackServer server;
    NetClient client;
    std::vector<int> outcomes;
    client.Connect("127.0.0.1", server.port(), [&](bool ok) { outcomes.push_back(ok ? 1 : 10); });
    client.Connect("127.0.0.1", server.port(), [&](bool ok) { outcomes.push_back(ok ? 2 : 20); });
    EXPECT_EQ(outcomes, (std::vector<int>{20})); // before any pass ran
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(StepUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<int>{20, 1}));
    // An empty delegate means no callback, on the at-once path too.
    EXPECT_NO_THROW(client.Connect("127.0.0.1", server.port(), nullptr));
}

TEST_F(NetClientLoopbackTest, OperationsWithoutASocket) {
    NetClient client;
    EXPECT_THROW(client.StartReceive(), engine::NullReferenceException);
    EXPECT_TRUE(LogContains("Socket receive: "));
    EXPECT_THROW(client.SendMsg(std::string_view("x")), engine::NullReferenceException);
    EXPECT_THROW(client.SetKeepAlive(1, 1000, 1000), engine::NullReferenceException);
    EXPECT_THROW((void)client.SendTimeout(), engine::NullReferenceException);
    client.Disconnect(); // only logs
    EXPECT_TRUE(LogContains("Socket disconnect: "));
}

TEST_F(NetClientLoopbackTest, ReceivesFramesInOrderWithinOnePass) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    struct Got {
        ByteArray body;
        int frame;
        bool onMain;
    };
    std::vector<Got> got;
    client.ReceiveEvent().Add([&](const ByteArray& m, uint32_t length) {
        got.push_back({ByteArray(m.begin(), m.begin() + length), engine::Time::frameCount(),
                       engine::World::Current().IsMainThread()});
    });
    // A throwing listener first: the one after it still gets every frame.
    client.ReceiveEvent().Set(
        [](const ByteArray&, uint32_t) { throw engine::InvalidOperationException("listener"); });
    client.ReceiveEvent().Add([&](const ByteArray& m, uint32_t length) {
        got.push_back({ByteArray(m.begin(), m.begin() + length), engine::Time::frameCount(),
                       engine::World::Current().IsMainThread()});
    });
    client.StartReceive();

    const std::vector<ByteArray> bodies = {Body(3, 1), ByteArray{}, Body(50, 2)};
    ByteArray burst;
    for (const auto& b : bodies) {
        const ByteArray f = Frame(b);
        burst.insert(burst.end(), f.begin(), f.end());
    }
    server.Write(burst);
    ASSERT_TRUE(StepUntil([&] { return got.size() == 3; }));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].body, bodies[i]);
        EXPECT_TRUE(got[i].onMain);
        EXPECT_EQ(got[i].frame, got[0].frame); // one main-thread pass
    }
    EXPECT_EQ(ErrorLines().size(), 3u);
    EXPECT_TRUE(LogContains("System.InvalidOperationException"));

    // A body past the message array, then a short one reusing the grown array.
    const ByteArray big = Body(20000, 7);
    ByteArray two = Frame(big);
    const ByteArray small = Frame(Body(10, 9));
    two.insert(two.end(), small.begin(), small.end());
    server.Write(two);
    ASSERT_TRUE(StepUntil([&] { return got.size() == 5; }));
    EXPECT_EQ(got[3].body, big);
    EXPECT_EQ(got[4].body, Body(10, 9));
    EXPECT_EQ(client.MessageBuffer().size(), 20000u);
}

TEST_F(NetClientLoopbackTest, SendsGoOutWholeAndInOrderAfterPartialSends) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    // Bodies far larger than the socket buffers need several partial sends each.
    const std::vector<ByteArray> bodies = {Body(6 << 20, 1), Body(5, 2), Body(3 << 20, 3), ByteArray{},
                                           Body(1000, 4)};
    std::size_t total = 0;
    for (const auto& b : bodies)
        total += b.size() + 4;

    std::vector<int> done;
    std::vector<bool> doneOnMain;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        client.SendMsg(bodies[i], [&, i] {
            done.push_back(int(i));
            doneOnMain.push_back(engine::World::Current().IsMainThread());
            // A failing callback is logged by the scheduler; the next frame still goes out.
            if (i == 1) throw engine::InvalidOperationException("send callback");
        });
    EXPECT_TRUE(client.Sending());
    EXPECT_EQ(client.SendQueueCount(), bodies.size() - 1);

    ByteArray stream;
    std::thread reader([&] { server.ReadExact(stream, total); });
    const bool finished = StepUntil([&] { return done.size() == bodies.size(); }, 20.0);
    reader.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4}));
    for (bool b : doneOnMain)
        EXPECT_TRUE(b);
    bool whole = false;
    EXPECT_EQ(SplitFrames(stream, &whole), bodies);
    EXPECT_TRUE(whole);
    EXPECT_FALSE(client.Sending());
    EXPECT_TRUE(LogContains("send callback"));
}

TEST_F(NetClientLoopbackTest, DisconnectFlushesWholeFramesThenNotifiesOnce) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    client.SetSendTimeout(10000);
    int disconnects = 0;
    client.DisconnectEvent().Add([&] { ++disconnects; });
    int sendCallbacks = 0;
    const std::vector<ByteArray> bodies = {Body(8 << 20, 5), Body(700, 6), Body(2, 7)};

    ByteArray stream;
    bool eof = false;
    std::thread reader([&] { eof = server.ReadToEnd(stream, 20000); });
    for (const auto& b : bodies)
        client.SendMsg(b, [&] { ++sendCallbacks; });
    ASSERT_EQ(client.SendQueueCount(), 2u); // one in flight, two queued
    client.Disconnect();
    EXPECT_EQ(disconnects, 1);
    reader.join();

    EXPECT_TRUE(eof);
    bool whole = false;
    EXPECT_EQ(SplitFrames(stream, &whole), bodies);
    EXPECT_TRUE(whole) << "the peer saw a partial frame";

    client.Disconnect(); // does nothing now
    Step(5);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(sendCallbacks, 0);
    EXPECT_EQ(client.SendQueueCount(), 0u);
    EXPECT_FALSE(LogContains("Socket disconnect: "));
}

TEST_F(NetClientLoopbackTest, DisconnectFromAPeerThatNeverReadsIsBoundedByDefault) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    ASSERT_EQ(client.SendTimeout(), 0); // none set
    int disconnects = 0;
    client.DisconnectEvent().Add([&] { ++disconnects; });
    // Far more than the loopback buffers take while nobody reads: one frame stalls in
    // flight, one waits in the queue.
    client.SendMsg(Body(32 << 20, 1));
    client.SendMsg(Body(100, 2));
    ASSERT_EQ(client.SendQueueCount(), 1u);

    const auto start = Clock::now();
    client.Disconnect();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(seconds, NetClient::DefaultFlushTimeout / 1000.0 + 5.0);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(CountLines("Socket disconnect: "), 1);
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.SocketHandle(), -1);
    Step(5);
    EXPECT_EQ(disconnects, 1);
}

TEST_F(NetClientLoopbackTest, StartReceiveWhileTheLoopRunsIsIgnoredWithAWarning) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    std::vector<ByteArray> got;
    client.ReceiveEvent().Add([&](const ByteArray& m, uint32_t length) {
        got.emplace_back(m.begin(), m.begin() + length);
        client.StartReceive(); // from a listener, while the loop is processing
    });
    client.StartReceive();
    client.StartReceive(); // while the first read is pending
    EXPECT_EQ(CountLines("StartReceive ignored"), 1);

    // Bodies that make the receive buffer rearrange and grow while the loop runs: a second
    // read into the old region would write freed memory (the sanitizers see it).
    const std::vector<ByteArray> bodies = {Body(10, 1), Body(30000, 2), Body(5000, 3), Body(70000, 4)};
    ByteArray stream;
    for (const auto& b : bodies) {
        const ByteArray f = Frame(b);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    server.Write(stream);
    ASSERT_TRUE(StepUntil([&] { return got.size() == bodies.size(); }));
    EXPECT_EQ(got, bodies);
    EXPECT_EQ(CountLines("StartReceive ignored"), 1 + int(bodies.size()));
    EXPECT_TRUE(client.Connected());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(NetClientLoopbackTest, LargeMessageArrivesWithinAFewPasses) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    // Room for the whole message in the loopback buffers, so every pass finds bytes waiting
    // and the count of passes depends on the client alone.
    const int room = 4 << 20;
    ::setsockopt(server.peer(), SOL_SOCKET, SO_SNDBUF, &room, sizeof(room));
    ::setsockopt(client.SocketHandle(), SOL_SOCKET, SO_RCVBUF, &room, sizeof(room));
    const ByteArray body = Body(1 << 20, 9);
    std::vector<ByteArray> got;
    client.ReceiveEvent().Add(
        [&](const ByteArray& m, uint32_t length) { got.emplace_back(m.begin(), m.begin() + length); });
    std::atomic<bool> written{false};
    std::thread writer([&] {
        server.Write(Frame(body));
        written = true;
    });
    // Where the buffers are smaller the writer finishes only as the client reads.
    const auto filled = Clock::now() + std::chrono::seconds(5);
    while (!written && Clock::now() < filled)
        std::this_thread::yield();
    client.StartReceive();

    // One 60 fps frame per pass; a pass begins once the pending read has completed.
    int frames = 0;
    while (got.empty() && frames < 600) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Scheduler::PendingTaskCount() == 0 && Clock::now() < deadline)
            std::this_thread::yield();
        Step(1, 1.0f / 60.0f);
        ++frames;
    }
    writer.join();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], body);
    EXPECT_LE(frames, 10);
}

TEST_F(NetClientLoopbackTest, PeerCloseNotifiesOnceOnTheMainThreadThenSendNotifiesAgain) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    int disconnects = 0;
    bool onMain = false;
    client.DisconnectEvent().Add([&] {
        ++disconnects;
        onMain = engine::World::Current().IsMainThread();
    });
    client.StartReceive();
    server.ClosePeer();
    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }));
    Step(10);
    EXPECT_EQ(disconnects, 1);
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(client.Connected());

    // Sending on a closed connection raises the event at once and queues nothing.
    client.SendMsg(std::string_view("late"));
    EXPECT_EQ(disconnects, 2);
    EXPECT_EQ(client.SendQueueCount(), 0u);
}

TEST_F(NetClientLoopbackTest, OversizedFrameLengthClosesTheConnection) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    client.SetMaxBodyLength(1024);
    int disconnects = 0;
    std::vector<uint32_t> lengths;
    client.DisconnectEvent().Add([&] { ++disconnects; });
    client.ReceiveEvent().Add([&](const ByteArray&, uint32_t n) { lengths.push_back(n); });
    client.StartReceive();

    ByteArray bytes = Frame(Body(1024, 1));
    const ByteArray header = {0x01, 0x04, 0x00, 0x00}; // 1025
    bytes.insert(bytes.end(), header.begin(), header.end());
    server.Write(bytes);
    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }));
    EXPECT_EQ(lengths, (std::vector<uint32_t>{1024}));
    EXPECT_EQ(CountLines("exceeds the maximum of 1024 bytes"), 1);
    ByteArray rest;
    EXPECT_TRUE(server.ReadToEnd(rest, 5000)); // the client closed its end
    Step(5);
    EXPECT_EQ(disconnects, 1);
}

TEST_F(NetClientLoopbackTest, DestroyingAClientWithOperationsInFlightIsQuiet) {
    LoopbackServer server;
    int callbacks = 0;
    {
        auto connected = std::make_unique<NetClient>();
        ConnectTo(*connected, server);
        connected->DisconnectEvent().Add([&] { ++callbacks; });
        connected->ReceiveEvent().Add([&](const ByteArray&, uint32_t) { ++callbacks; });
        connected->StartReceive();
        connected->SendMsg(Body(4 << 20, 1), [&] { ++callbacks; });
        server.Write(Frame(Body(10, 1)));
        // A second client still looking up its host.
        NetClient resolving;
        resolving.Connect("localhost", server.port(), [&](bool) { ++callbacks; });
    }
    Step(20);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Scheduler::PendingTaskCount(), 0u);
}

// A peer that stops reading: the kernel's buffers fill, then the queue, up to its bound.
TEST_F(NetClientLoopbackTest, SendQueueIsBoundedWhenThePeerDoesNotRead) {
    LoopbackServer server;
    NetClient client;
    ConnectTo(client, server);
    client.SetMaxQueuedBytes(1u << 20);
    int disconnects = 0;
    client.DisconnectEvent().Add([&] { ++disconnects; });
    const ByteArray body = Body(64 * 1024, 7);
    std::size_t mostQueued = 0;
    // Far more than the kernel and the queue hold together: the bound must end it.
    for (int i = 0; i < 4000 && disconnects == 0; ++i) {
        client.SendMsg(std::span<const uint8_t>(body));
        mostQueued = std::max(mostQueued, client.SendQueueCount());
        Step();
    }
    ASSERT_EQ(disconnects, 1);
    EXPECT_LE(mostQueued * (body.size() + 4), std::size_t(1) << 20);
    EXPECT_EQ(CountLines("more than the maximum of 1048576 bytes; the peer does not keep up."), 1);
    EXPECT_FALSE(client.Connected());
}

} // namespace
