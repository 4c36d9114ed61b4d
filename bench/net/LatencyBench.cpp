// Round-trip latency of one message through the network client, one in flight at a time:
// the client sends a frame, a loopback echo thread sends the bytes back, and the client's
// ReceiveEvent sees it on the main thread. The world is stepped on the real clock, sleeping
// to the next 1/60 s frame boundary between steps (or, at 0 fps, stepped back to back, which
// shows the client's own cost without the frame wait). The next message is sent from the
// receive callback. Baseline in the same run: the same echo over a blocking socket pair.
// Counters: p50/p99 in milliseconds for the client, in microseconds for the baseline.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Scheduler.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "net/NetClient.h"

using namespace Kalvora;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kWarmUpTrips = 20;
constexpr int kMeasuredTrips = 300;
constexpr std::size_t kBodyBytes = 64;
// Every wait is bounded so that a stuck peer fails the run instead of hanging it.
constexpr auto kRunBudget = std::chrono::seconds(12);
constexpr int kIoTimeoutMs = 2000;

double Percentile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Nearest rank.
    const auto rank = static_cast<std::size_t>(std::ceil(q * double(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

struct LoopbackListener {
    int fd = -1;
    int port = 0;
    LoopbackListener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 4) != 0)
            throw std::runtime_error("listen failed");
        socklen_t len = sizeof(a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~LoopbackListener() { ::close(fd); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    int Accept() const {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kIoTimeoutMs) != 1) throw std::runtime_error("accept timed out");
        return ::accept(fd, nullptr, nullptr);
    }
};

// Sends back every byte it reads, so frames come back whole and in order. Owns the fd.
class EchoThread {
  public:
    explicit EchoThread(int fd) : fd_(fd), thread_([this] { Run(); }) {}
    ~EchoThread() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    EchoThread(const EchoThread&) = delete;
    EchoThread& operator=(const EchoThread&) = delete;

  private:
    void Run() {
        std::vector<uint8_t> chunk(64 << 10);
        while (!stop_.load()) {
            // A short poll keeps the stop flag responsive without spinning.
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, 50);
            if (r < 0) return;
            if (r == 0) continue;
            const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), 0);
            if (n <= 0) return;
            const uint8_t* at = chunk.data();
            std::size_t left = std::size_t(n);
            while (left > 0) {
                const ssize_t k = ::send(fd_, at, left, MSG_NOSIGNAL);
                if (k <= 0) return;
                at += k;
                left -= std::size_t(k);
            }
        }
    }
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A world on the real clock with the scheduler's object, as the program has it.
struct RealTimeWorld {
    RealTimeWorld() {
        engine::Console::Reset();
        engine::Application::Reset();
        engine::World::Create(std::make_shared<engine::RealClock>());
        if (!Scheduler::EnsureInstance()) throw std::runtime_error("no scheduler");
    }
    ~RealTimeWorld() { engine::World::Destroy(); }
    RealTimeWorld(const RealTimeWorld&) = delete;
    RealTimeWorld& operator=(const RealTimeWorld&) = delete;
};

// Steps the world at `fps` frames per second on frame boundaries counted from the first
// step (0: back to back). A late frame skips the boundaries it missed rather than bursting.
class FramePacer {
  public:
    explicit FramePacer(int fps)
        : period_(fps > 0 ? std::chrono::duration_cast<SteadyClock::duration>(
                                std::chrono::duration<double>(1.0 / fps))
                          : SteadyClock::duration::zero()),
          start_(SteadyClock::now()), last_(start_) {}

    void Step() {
        const auto now = SteadyClock::now();
        engine::World::Current().Step(std::chrono::duration<float>(now - last_).count());
        last_ = now;
        ++frames_;
        if (period_ == SteadyClock::duration::zero()) return;
        const auto after = SteadyClock::now();
        ++boundary_;
        auto next = start_ + boundary_ * period_;
        if (next <= after) {
            const auto missed = (after - start_) / period_ + 1 - boundary_;
            late_ += missed;
            boundary_ += missed;
            next = start_ + boundary_ * period_;
        }
        std::this_thread::sleep_until(next);
    }
    long long frames() const { return frames_; }
    long long late() const { return late_; }

  private:
    SteadyClock::duration period_;
    SteadyClock::time_point start_, last_;
    long long boundary_ = 0, frames_ = 0, late_ = 0;
};

void BM_LatencyClientRoundTrip(benchmark::State& state) {
    const int fps = int(state.range(0));
    RealTimeWorld world;
    LoopbackListener listener;
    NetClient client;

    bool connectDone = false, connected = false;
    client.Connect("127.0.0.1", listener.port, [&](bool ok) {
        connectDone = true;
        connected = ok;
    });
    std::unique_ptr<EchoThread> echo;
    try {
        echo = std::make_unique<EchoThread>(listener.Accept());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    FramePacer pacer(fps);
    const auto connectDeadline = SteadyClock::now() + std::chrono::milliseconds(kIoTimeoutMs);
    while (!connectDone && SteadyClock::now() < connectDeadline)
        pacer.Step();
    if (!connected) {
        state.SkipWithError("connect failed");
        return;
    }

    const std::vector<uint8_t> body(kBodyBytes, 0x5A);
    std::vector<double> latenciesMs;
    latenciesMs.reserve(kMeasuredTrips);
    int trips = 0;
    bool badEcho = false;
    SteadyClock::time_point sentAt;
    long long sentFrame = 0;
    long long framesPerTripSum = 0;
    auto send = [&] {
        sentFrame = pacer.frames();
        sentAt = SteadyClock::now();
        client.SendMsg(body);
    };
    client.ReceiveEvent().Add([&](const ByteArray& message, uint32_t length) {
        const auto now = SteadyClock::now();
        if (length != kBodyBytes || message[0] != 0x5A) badEcho = true;
        if (trips >= kWarmUpTrips) {
            latenciesMs.push_back(std::chrono::duration<double, std::milli>(now - sentAt).count());
            framesPerTripSum += pacer.frames() - sentFrame;
        }
        if (++trips < kWarmUpTrips + kMeasuredTrips) send();
    });
    client.StartReceive();

    for (auto _ : state) {
        const auto deadline = SteadyClock::now() + kRunBudget;
        send();
        while (trips < kWarmUpTrips + kMeasuredTrips && !badEcho && SteadyClock::now() < deadline)
            pacer.Step();
    }
    client.Disconnect();
    const auto closeDeadline = SteadyClock::now() + std::chrono::milliseconds(kIoTimeoutMs);
    while (client.HasSocket() && SteadyClock::now() < closeDeadline)
        pacer.Step();

    if (badEcho)
        state.SkipWithError("echo did not match");
    else if (trips < kWarmUpTrips + kMeasuredTrips)
        state.SkipWithError("round trips timed out");
    state.counters["p50_ms"] = Percentile(latenciesMs, 0.50);
    state.counters["p99_ms"] = Percentile(latenciesMs, 0.99);
    state.counters["max_ms"] = Percentile(latenciesMs, 1.0);
    state.counters["trips"] = double(latenciesMs.size());
    state.counters["frames/trip"] =
        double(framesPerTripSum) / double(std::max<std::size_t>(1, latenciesMs.size()));
    state.counters["late_frames"] = double(pacer.late());
}
BENCHMARK(BM_LatencyClientRoundTrip)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Baseline: the same frame and echo over a raw blocking socket, send then recv in a loop.
void BM_LatencyRawBaseline(benchmark::State& state) {
    LoopbackListener listener;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(listener.port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        if (fd >= 0) ::close(fd);
        state.SkipWithError("connect failed");
        return;
    }
    // A stuck echo turns into a failed recv rather than a hang.
    timeval tv{kIoTimeoutMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    std::unique_ptr<EchoThread> echo;
    try {
        echo = std::make_unique<EchoThread>(listener.Accept());
    } catch (const std::exception& e) {
        ::close(fd);
        state.SkipWithError(e.what());
        return;
    }

    std::vector<uint8_t> frame(4 + kBodyBytes, 0x5A);
    for (int b = 0; b < 4; ++b)
        frame[std::size_t(b)] = static_cast<uint8_t>(uint32_t(kBodyBytes) >> (8 * b));
    std::vector<uint8_t> reply(frame.size());
    std::vector<double> latenciesUs;
    latenciesUs.reserve(kMeasuredTrips);
    bool failed = false;
    auto trip = [&]() -> double {
        const auto start = SteadyClock::now();
        if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size())) return -1;
        std::size_t got = 0;
        while (got < reply.size()) {
            const ssize_t n = ::recv(fd, reply.data() + got, reply.size() - got, 0);
            if (n <= 0) return -1;
            got += std::size_t(n);
        }
        return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
    };

    for (auto _ : state) {
        const auto deadline = SteadyClock::now() + kRunBudget;
        for (int i = 0; i < kWarmUpTrips + kMeasuredTrips && SteadyClock::now() < deadline; ++i) {
            const double us = trip();
            if (us < 0 || reply != frame) {
                failed = true;
                break;
            }
            if (i >= kWarmUpTrips) latenciesUs.push_back(us);
        }
    }
    ::close(fd);
    if (failed)
        state.SkipWithError("echo failed");
    else if (latenciesUs.size() < std::size_t(kMeasuredTrips))
        state.SkipWithError("round trips timed out");
    state.counters["p50_us"] = Percentile(latenciesUs, 0.50);
    state.counters["p99_us"] = Percentile(latenciesUs, 0.99);
    state.counters["max_us"] = Percentile(latenciesUs, 1.0);
    state.counters["trips"] = double(latenciesUs.size());
}
BENCHMARK(BM_LatencyRawBaseline)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
