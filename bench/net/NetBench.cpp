// The network client against plain baselines in the same run:
// - frame cutting in memory, against a bare copy of the same bytes;
// - loopback end to end (a raw server thread sends frames, the client dispatches each on the
//   main thread by stepping the world), against a raw blocking socket pair moving the same
//   bytes;
// - heap allocations per message after warm-up (a counting operator new), for receiving and
//   for sending with a completion callback.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Scheduler.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "net/NetClient.h"
#include "net/NetFrames.h"

#include "CountingNew.h"

using namespace Kalvora;

namespace {

// Builds count frames back to back, each a 4-byte length, lowest byte first, followed by the body.
// A body of 64 gives the prefix 40 00 00 00 in hex, and one of 65536 gives 00 00 01 00. The prefix
// counts the body without its own 4 bytes.
ByteArray FrameStream(std::size_t body, int count) {
    ByteArray s;
    s.reserve((body + 4) * std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<uint32_t>(body);
        for (int b = 0; b < 4; ++b)
            s.push_back(static_cast<uint8_t>(n >> (8 * b)));
        // Byte j of frame i is (i + j) modulo 256, so neighbouring frames start with different
        // values.
        for (std::size_t j = 0; j < body; ++j)
            s.push_back(static_cast<uint8_t>(i + j));
    }
    return s;
}

// ------------------------------------------------------------------ in memory

void BM_CutFrames(benchmark::State& state) {
    const auto body = std::size_t(state.range(0));
    // Small bodies need many frames to make a pass worth timing: 4096 frames of 68 bytes are
    // 278528 bytes, while 64 frames of 65540 bytes are 4194560.
    const int count = body <= 64 ? 4096 : 64;
    const ByteArray stream = FrameStream(body, count);
    // The buffer and message array live outside the timed loop and are reused, so their
    // construction is not measured. The stream ends on a frame boundary, so a pass does not finish
    // halfway through a frame.
    NetReceiveBuffer buffer(NetClient::ReceiveBufferSize);
    ByteArray message(NetClient::MessageBufferSize);
    uint64_t sink = 0;
    for (auto _ : state) {
        std::size_t at = 0;
        while (at < stream.size()) {
            const std::size_t n = std::min<std::size_t>(NetClient::ReceiveChunkSize, stream.size() - at);
            // Reserve must come before the copy because it makes room and returns the index to
            // write at. Submit then reports how many bytes were really written, which is less than
            // a full chunk at the end of the stream.
            const int32_t w = buffer.Reserve(NetClient::ReceiveChunkSize);
            std::memcpy(buffer.Buffer().data() + w, stream.data() + at, n);
            buffer.Submit(static_cast<int32_t>(n));
            at += n;
            // Cutting runs after each chunk, so a frame that straddles two chunks is completed by
            // a later pass. The callback adds up the length and first byte so that the delivered
            // message is really used.
            CutFrames(buffer, message, NetClient::DefaultMaxBodyLength,
                      [&](const ByteArray& m, uint32_t length) { sink += length + m[0]; });
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * int64_t(stream.size()));
}
BENCHMARK(BM_CutFrames)->Arg(64)->Arg(64 << 10);

// Baseline: the same bytes copied in the same chunks into one array, nothing else.
void BM_CutFramesBaselineCopy(benchmark::State& state) {
    const auto body = std::size_t(state.range(0));
    const int count = body <= 64 ? 4096 : 64;
    const ByteArray stream = FrameStream(body, count);
    ByteArray target(NetClient::ReceiveChunkSize);
    for (auto _ : state) {
        // Each chunk overwrites the start of target. ClobberMemory makes the compiler treat memory
        // as observed, so it can't drop copies whose result is overwritten.
        for (std::size_t at = 0; at < stream.size(); at += NetClient::ReceiveChunkSize) {
            const std::size_t n = std::min<std::size_t>(NetClient::ReceiveChunkSize, stream.size() - at);
            std::memcpy(target.data(), stream.data() + at, n);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * int64_t(stream.size()));
}
BENCHMARK(BM_CutFramesBaselineCopy)->Arg(64)->Arg(64 << 10);

// ------------------------------------------------------------------ loopback

struct Listener {
    int fd = -1;
    int port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // The port stays zero from the initialiser, so the kernel picks a free one. getsockname
        // reads it back for the client to connect to.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 4) != 0)
            throw std::runtime_error("listen failed");
        socklen_t len = sizeof(a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd); }
    int Accept() const {
        // The wait is limited to 5 seconds, so a client that never connects causes an exception
        // instead of a hang. The descriptor returned belongs to the caller.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) throw std::runtime_error("accept timed out");
        return ::accept(fd, nullptr, nullptr);
    }
};

// send may take just part of the data, so the loop advances until nothing is left. MSG_NOSIGNAL
// turns a closed peer into a false result instead of a SIGPIPE that would end the program.
bool SendAll(int fd, const uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        data += k;
        n -= std::size_t(k);
    }
    return true;
}

// A server thread that writes one prepared batch every time it is asked to.
class BatchSender {
  public:
    // Takes over the descriptor, which the destructor closes, and keeps its own batch so the
    // worker can send it repeatedly without building it again.
    BatchSender(int fd, ByteArray batch) : fd_(fd), batch_(std::move(batch)), thread_([this] { Run(); }) {}
    ~BatchSender() {
        {
            // The flag changes under the mutex so the worker can't miss it between testing the
            // condition and going to sleep. The descriptor is closed after the join, when the
            // worker can no longer be sending on it.
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
        ::close(fd_);
    }
    void Request() {
        {
            std::lock_guard lock(m_);
            // A counter rather than a flag, so requests made before the worker wakes are not
            // merged: 20 calls in a row lead to 20 batches.
            ++requested_;
        }
        cv_.notify_all();
    }

  private:
    void Run() {
        // Touched by the worker alone, so it needs no lock. The difference from requested_ is the
        // number of batches still owed.
        long long sent = 0;
        for (;;) {
            {
                std::unique_lock lock(m_);
                cv_.wait(lock, [&] { return stop_ || requested_ > sent; });
                // Stopping takes priority over batches still owed.
                if (stop_) return;
            }
            // Sent with the mutex released, so Request doesn't wait for the socket. A failed send
            // ends the thread, and a caller waiting for more data then runs into its own timeout.
            if (!SendAll(fd_, batch_.data(), batch_.size())) return;
            ++sent;
        }
    }
    int fd_;
    ByteArray batch_;
    std::mutex m_;
    std::condition_variable cv_;
    long long requested_ = 0;
    bool stop_ = false;
    // Declared last because members are initialised in declaration order: the mutex, condition
    // variable and counters must exist before Run starts using them.
    std::thread thread_;
};

// A world with the scheduler's object, as the program has it.
struct BenchWorld {
    BenchWorld() {
        engine::Console::Reset();
        engine::Application::Reset();
        engine::World::Create();
        if (!Scheduler::EnsureInstance()) throw std::runtime_error("no scheduler");
    }
    ~BenchWorld() { engine::World::Destroy(); }
    // Advances the world by a fixed 1/60 s however much real time has passed. Nothing sleeps
    // between steps, so the loopback figures contain no frame wait.
    static void Step() { engine::World::Current().Step(1.0f / 60.0f); }
};

// Tests the condition before the first step, so work already finished costs no step. The deadline
// uses the real clock and is checked between steps; false means it passed with the condition still
// unmet.
bool StepUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        BenchWorld::Step();
    }
    return true;
}

// The callback writes to locals by reference, so the function steps the world until it has run. A
// timeout and a refused connection both throw. On success serverFd holds the accepted end, which
// the caller must close or hand on.
void ConnectClient(NetClient& client, const Listener& listener, int& serverFd) {
    bool done = false, ok = false;
    client.Connect("127.0.0.1", listener.port, [&](bool r) {
        done = true;
        ok = r;
    });
    serverFd = listener.Accept();
    if (!StepUntil([&] { return done; }) || !ok) throw std::runtime_error("connect failed");
}

void BM_LoopbackReceive(benchmark::State& state) {
    const auto body = std::size_t(state.range(0));
    const int perBatch = body <= 64 ? 512 : 16;
    // Locals are destroyed in reverse order: the sender first, then the client and listener, and
    // the world last, so the world still exists while the client is torn down.
    BenchWorld world;
    Listener listener;
    NetClient client;
    int serverFd = -1;
    ConnectClient(client, listener, serverFd);
    long long received = 0;
    // A plain counter is enough because the handler runs on the main thread, inside the steps that
    // StepUntil makes.
    client.ReceiveEvent().Add([&](const ByteArray&, uint32_t) { ++received; });
    client.StartReceive();
    BatchSender sender(serverFd, FrameStream(body, perBatch));

    // Warm-up: buffers, pools and handler storage reach their steady size.
    long long expected = 0;
    for (int i = 0; i < 20; ++i) {
        sender.Request();
        expected += perBatch;
    }
    if (!StepUntil([&] { return received == expected; })) state.SkipWithError("warm-up timed out");

    // Taken after the warm-up. The count covers every thread, but the sender adds nothing to it
    // since its batch is already built.
    const long long allocBefore = AllocationCount();
    for (auto _ : state) {
        sender.Request();
        // expected is a running total that matches received, so neither is reset between
        // iterations.
        expected += perBatch;
        if (!StepUntil([&] { return received == expected; })) {
            state.SkipWithError("receive timed out");
            break;
        }
    }
    const long long allocs = AllocationCount() - allocBefore;
    state.SetItemsProcessed(state.iterations() * perBatch);
    // The 4-byte prefix is counted along with the body, as in the raw baseline, so the byte rates
    // compare directly.
    state.SetBytesProcessed(state.iterations() * perBatch * int64_t(body + 4));
    state.counters["allocs/msg"] =
        double(allocs) / double(std::max<long long>(1, state.iterations() * perBatch));
}
// Much of the work happens on other threads, so wall time is used in place of the main thread's
// CPU time.
BENCHMARK(BM_LoopbackReceive)->Arg(64)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

// Baseline: the same bytes over a raw loopback TCP pair, read by a blocking loop.
void BM_LoopbackRawBaseline(benchmark::State& state) {
    const auto body = std::size_t(state.range(0));
    const int perBatch = body <= 64 ? 512 : 16;
    Listener listener;
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(listener.port));
    if (::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    const ByteArray batch = FrameStream(body, perBatch);
    // The connection made above waits in the listen backlog until Accept takes it. The sender gets
    // a copy of the batch, as its size is still needed here.
    BatchSender sender(listener.Accept(), batch);
    std::vector<uint8_t> chunk(64 << 10);
    for (auto _ : state) {
        sender.Request();
        std::size_t left = batch.size();
        while (left > 0) {
            // Never asks for more than the current batch has left. With 64-byte bodies a batch is
            // 34816 bytes and can fit one read; with 65536-byte bodies it is 1048640 bytes, so it
            // takes at least 17 reads.
            const ssize_t n = ::recv(client, chunk.data(), std::min(chunk.size(), left), 0);
            if (n <= 0) {
                state.SkipWithError("recv failed");
                break;
            }
            left -= std::size_t(n);
        }
    }
    ::close(client);
    state.SetItemsProcessed(state.iterations() * perBatch);
    state.SetBytesProcessed(state.iterations() * perBatch * int64_t(body + 4));
}
BENCHMARK(BM_LoopbackRawBaseline)->Arg(64)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

// Sending: SendMsg with a completion callback per message; a raw reader drains the server end.
// At most one frame is in flight and the next starts from the main thread after the previous
// completion, so a batch costs about one main-thread pass per message.
void BM_LoopbackSend(benchmark::State& state) {
    const auto body = std::size_t(state.range(0));
    // A game sends a few messages per frame: one batch fits the packet pool.
    const int perBatch = int(state.range(1));
    BenchWorld world;
    Listener listener;
    NetClient client;
    int serverFd = -1;
    ConnectClient(client, listener, serverFd);
    std::atomic<bool> stop{false};
    // Keeps emptying the server end, since a full socket buffer would stall the sends being
    // measured. The 50 ms poll lets the thread notice stop even when no data arrives.
    std::thread drain([&] {
        std::vector<uint8_t> chunk(64 << 10);
        while (!stop.load()) {
            pollfd p{serverFd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::recv(serverFd, chunk.data(), chunk.size(), 0) <= 0) return;
        }
    });
    const ByteArray payload(body, 0x5A);
    long long done = 0, expected = 0;
    // Made once and reused, so building the delegate is not charged to each message. done needs no
    // atomic because completions run on the main thread.
    const NetClient::SendDelegate onSent = [&] { ++done; };
    // Queues the whole batch before stepping, then waits for the completions to catch up with the
    // running total. Returns false if that takes more than StepUntil's 10 seconds.
    auto batch = [&] {
        for (int i = 0; i < perBatch; ++i)
            client.SendMsg(payload, onSent);
        expected += perBatch;
        return StepUntil([&] { return done == expected; });
    };
    for (int i = 0; i < 20; ++i)
        batch();

    const long long allocBefore = AllocationCount();
    for (auto _ : state) {
        if (!batch()) {
            state.SkipWithError("send timed out");
            break;
        }
    }
    // Read before the drain thread is stopped, so teardown stays out of the count. The join must
    // come before the close, because the thread polls and reads serverFd until it exits.
    const long long allocs = AllocationCount() - allocBefore;
    stop = true;
    drain.join();
    ::close(serverFd);
    state.SetItemsProcessed(state.iterations() * perBatch);
    state.SetBytesProcessed(state.iterations() * perBatch * int64_t(body + 4));
    state.counters["allocs/msg"] =
        double(allocs) / double(std::max<long long>(1, state.iterations() * perBatch));
}
// The pairs are body size and messages per batch. 64 bytes appears with both 8 and 512, which
// shows how the cost per message changes with queue length.
BENCHMARK(BM_LoopbackSend)->Args({64, 8})->Args({64 << 10, 8})->Args({64, 512})->UseRealTime();

} // namespace

BENCHMARK_MAIN();
