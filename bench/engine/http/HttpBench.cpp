// Download throughput of a 16 MB body from the loopback test server: through WebRequest
// (worker thread, curl multi handle, polled like the engine does) against a bare blocking
// socket GET read loop of the same bytes in the same run.
#include "engine/http/WebRequest.h"
#include "support_http/HttpTestServer.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

// Serves one body of 16,777,216 bytes from a server inside this process and downloads it in two
// ways. Both benchmarks get the server from Server(), which starts it on first use, and both hand
// their wall time to Record. Record leaves the rates in a shared map, from which main prints the
// ratio once the runs are over. Main then shuts the request side down before it stops the server.
constexpr size_t kBodySize = 16u << 20;

engine::test::HttpTestServer& Server() {
    static engine::test::HttpTestServer server;
    // The static initialiser runs once, so the body is registered a single time, before the server
    // starts. Byte i is i * 131 cut to eight bits: byte 2 is 262 - 256 = 6.
    static bool started = [] {
        std::vector<uint8_t> body(kBodySize);
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<uint8_t>(i * 131);
        server.Serve("/big", std::move(body));
        server.Start();
        return true;
    }();
    (void)started;
    return server;
}

std::map<std::string, double> gMegabytesPerSecond;

// Uses decimal megabytes: 100 downloads in one second give about 1678 MB/s. The library may call a
// benchmark several times while it looks for an iteration count, and the map keeps the last call's
// figure.
void Record(benchmark::State& state, const char* name, double seconds) {
    double mbps = static_cast<double>(kBodySize) * static_cast<double>(state.iterations()) / seconds / 1e6;
    state.counters["MB/s"] = mbps;
    gMegabytesPerSecond[name] = mbps;
}

// The baseline: one blocking socket, the whole response read straight into one buffer
// sized up front (the best any client can do with the same server).
size_t RawGetInto(uint16_t port, std::vector<uint8_t>& buffer) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return 0;
    }
    // Connection: close makes the server end the connection after the response, which is how the
    // read loop knows it is done without parsing a length.
    static const std::string request = "GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the program. A partial send counts as a failure.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        ::close(fd);
        return 0;
    }
    size_t used = 0;
    for (;;) {
        // A recv with no room left would return 0 and look like the end of the stream, so the
        // buffer grows first. It must not come in empty, as doubling zero gives zero.
        if (used == buffer.size()) buffer.resize(buffer.size() * 2);
        ssize_t n = ::recv(fd, buffer.data() + used, buffer.size() - used, 0);
        if (n <= 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    // The count includes the response headers, so a full answer is larger than the body. The
    // caller therefore tests for less than the body size, not for equality.
    return used;
}

void BM_RawSocketGet(benchmark::State& state) {
    auto& server = Server();
    std::vector<uint8_t> buffer(kBodySize + 4096); // reused: no allocation or page faults in the loop
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        size_t got = RawGetInto(server.Port(), buffer);
        if (got < kBodySize) state.SkipWithError("short raw read");
        benchmark::DoNotOptimize(buffer.data());
    }
    Record(state, "raw", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBodySize));
}

void BM_WebRequestGet(benchmark::State& state) {
    auto& server = Server();
    const std::string url = server.Url("/big");
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto request = engine::WebRequest::Get(url);
        request->SendWebRequest();
        // Polls until the request reports that it is done, giving up the processor between polls
        // so other threads can run.
        while (!request->isDone())
            std::this_thread::yield();
        if (request->data().size() != kBodySize || request->error()) state.SkipWithError("failed download");
        benchmark::DoNotOptimize(request->data().data());
    }
    Record(state, "webrequest",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBodySize));
}

// Much of the work happens on other threads, so wall time is the measure; the calling thread's CPU
// time would miss it.
BENCHMARK(BM_RawSocketGet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WebRequestGet)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter on the command line can leave one benchmark out. Without this test, operator[]
    // would insert a zero rate and the ratio would be meaningless.
    if (gMegabytesPerSecond.count("raw") && gMegabytesPerSecond.count("webrequest")) {
        double raw = gMegabytesPerSecond["raw"], web = gMegabytesPerSecond["webrequest"];
        std::printf("16 MB download: raw socket %.0f MB/s, WebRequest %.0f MB/s, ratio %.2f\n", raw, web,
                    web / raw);
    }
    engine::WebRequest::Shutdown();
    Server().Stop();
    return 0;
}
