// Bundle download throughput against a raw fetch loop of the same files, the per-frame
// update cost with many tasks in flight, and resolve calls over a large packed list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assets/BundleCache.h"
#include "assets/BundleUpdater.h"
#include "assets/StreamingAssets.h"
#include "engine/content/BundleFile.h"
#include "engine/content/Files.h"
#include "engine/content/Hash128.h"
#include "engine/content/Paths.h"
#include "engine/http/WebRequest.h"
#include "engine/runtime/World.h"
#include "support_http/HttpTestServer.h"

namespace {

namespace fs = std::filesystem;

// The download benchmarks fetch generated bundles from a loopback server, once with a bare request
// loop and once through BundleUpdater, and leave their rates in gRates for main to compare after
// the runs. The other benchmarks time one updater call with many tasks pending and look-ups in a
// large packed list, next to simple baselines. Env gives a benchmark its own package and data
// folders and must exist before a cache is built on them. It creates the engine world if there is
// none and leaves it in place for the next benchmark.
struct Env {
    fs::path root;
    Env() {
        root =
            fs::temp_directory_path() / (std::string("kalvora-assets1-bench-") + std::to_string(::getpid()));
        // Clears what an earlier Env of this process, or an old process with the same id, may have
        // left behind.
        fs::remove_all(root);
        fs::create_directories(root / "package");
        fs::create_directories(root / "data");
        engine::AppPaths::SetStreamingAssetsPath((root / "package").string());
        engine::AppPaths::SetPersistentDataPath((root / "data").string());
        if (!engine::World::TryCurrent()) engine::World::Create();
    }
    ~Env() {
        // The error_code overload is used so that a failed delete does not throw out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

std::vector<uint8_t> MakeBundle(int i, size_t size) {
    engine::BundleWriter writer;
    std::string payload(size, char('a' + i % 26));
    // Filler letters repeat after 26 bundles, so the first byte also carries the index: bundles 0
    // and 26 both hold 'a' but start differently. size must be at least 1 for this write.
    payload[0] = char(i);
    writer.Add(std::string("assets/b") + std::to_string(i) + ".bytes", "TextAsset", payload);
    return writer.WriteToBytes();
}

// Bundles of one size on the loopback test server, made once per (count, size).
struct Content {
    engine::test::HttpTestServer server;
    std::vector<engine::Hash128> hashes;
    Content(int count, size_t size) {
        for (int i = 0; i < count; ++i) {
            auto bytes = MakeBundle(i, size);
            // The digest has to be taken before the bytes are moved into the server on the next
            // statement.
            hashes.push_back(engine::Hash128::OfBytes(bytes.data(), bytes.size()));
            server.Serve(std::string("/cdn/b") + std::to_string(i), std::move(bytes));
        }
        server.Start();
    }
};

// Both download benchmarks ask for the same sizes, so the second finds the server already running.
// The map owns each Content through a pointer and drops none before exit, so the returned
// reference stays valid.
Content& TheContent(int count, size_t size) {
    static std::map<std::pair<int, size_t>, std::unique_ptr<Content>> all;
    auto& c = all[{count, size}];
    if (!c) c = std::make_unique<Content>(count, size);
    return *c;
}

// Bytes per second of each download benchmark by (count, size), for the ratio printed at exit.
std::map<std::pair<int64_t, int64_t>, std::map<std::string, double>> gRates;

void Record(benchmark::State& state, const char* name, size_t bytes, double seconds) {
    state.SetBytesProcessed(int64_t(bytes));
    // A repeated run of the same name and size replaces the earlier rate, so the printed ratio
    // uses the last one.
    gRates[{state.range(0), state.range(1)}][name] = double(bytes) / seconds;
}

// The baseline: the same client fetching the same files one at a time, keeping the bodies
// in memory and checking and writing nothing.
void BM_RawFetchLoop(benchmark::State& state) {
    Env env;
    const int count = int(state.range(0));
    Content& c = TheContent(count, size_t(state.range(1)));
    size_t bytes = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            auto request = engine::WebRequest::Get(c.server.Url(std::string("/cdn/b") + std::to_string(i)));
            auto op = request->SendWebRequest();
            while (!op.isDone())
                std::this_thread::yield();
            bytes += request->data().size();
        }
    }
    Record(state, "loop", bytes,
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// The updater with its 4 slots: every check of the download path (size, header and
// checksum, digest) and the write under a temporary name renamed into the cache.
void BM_UpdaterDownloads(benchmark::State& state) {
    Env env;
    const int count = int(state.range(0));
    Content& c = TheContent(count, size_t(state.range(1)));
    size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without an empty cache folder, later iterations could find the bundles of the first one
        // and download nothing. This and the construction below are kept off both clocks.
        fs::remove_all(env.root / "data" / "AssetCache");
        Kalvora::BundleCache cache{std::string_view()};
        Kalvora::BundleDownloader downloader;
        // The updater is given pointers to the cache and the downloader; declared last of the
        // three, it is destroyed first.
        Kalvora::BundleUpdater updater(&cache, &downloader);
        updater.SetBaseUrl(c.server.Url("/cdn"));
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        std::vector<std::shared_ptr<Kalvora::WaitUpdateAssetBundle>> waits;
        for (int i = 0; i < count; ++i)
            waits.push_back(updater.UpdateBundle(std::string("b") + std::to_string(i), c.hashes[i], false));
        // This thread drives the updater: it calls Update and yields until no wait is pending, as
        // a game's frame loop would.
        for (;;) {
            updater.Update();
            bool done = true;
            for (auto& w : waits)
                done = done && !w->keepWaiting();
            if (done) break;
            std::this_thread::yield();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Failures are looked at after the clock has been read; one failed bundle marks the whole
        // run as an error.
        for (auto& w : waits)
            if (w->Error()) state.SkipWithError(w->Error()->c_str());
        bytes += size_t(count) * size_t(state.range(1));
    }
    Record(state, "updater", bytes, seconds);
}

// Many files, large files and a middle case: 50 of 1 MiB, 1000 of 16 KiB and 10 of 16 MiB. Sharing
// the list gives both benchmarks the same keys in gRates, which the ratio needs.
#define DOWNLOAD_SIZES ->Args({50, 1 << 20})->Args({1000, 16 << 10})->Args({10, 16 << 20})
BENCHMARK(BM_RawFetchLoop) DOWNLOAD_SIZES->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UpdaterDownloads) DOWNLOAD_SIZES->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 500 tasks in flight on a server that holds its answers: the cost of one Update.
void BM_UpdateWith500Tasks(benchmark::State& state) {
    Env env;
    engine::test::HttpTestServer server;
    server.Serve("/slow/x", std::string_view("x"));
    // The answers are held for 30 seconds, far longer than a run should take, so tasks stay
    // pending while Update is timed.
    server.SetFault("/slow/x", engine::test::HttpFault::Delay(std::chrono::seconds(30)));
    server.Start();
    Kalvora::BundleCache cache{std::string_view()};
    Kalvora::BundleDownloader downloader;
    // With a worker for each of the 500 tasks, none has to queue behind another.
    downloader.SetMaxWorkers(500);
    Kalvora::BundleUpdater updater(&cache, &downloader);
    updater.SetBaseUrl(server.Url("/slow"));
    for (int i = 0; i < 500; ++i) {
        // The bundle name is the same each time, so the first word of the digest, 1 to 500, is
        // what tells the requests apart.
        engine::Hash128 h(uint32_t(i + 1), 1, 2, 3);
        updater.UpdateBundle("x", h, false);
    }
    for (auto _ : state)
        updater.Update();
    // Reports how many tasks are still listed after the timed loop, to show that the load was
    // really there.
    state.counters["tasks"] = double(updater.NormalTasks().size());
    server.Stop();
    engine::WebRequest::Shutdown();
}
BENCHMARK(BM_UpdateWith500Tasks)->Unit(benchmark::kMicrosecond);

// Baseline: a bare loop over 500 task-sized records reading one flag each.
void BM_BareLoop500(benchmark::State& state) {
    // Each flag is its own heap allocation, so the loop follows a pointer per record as a walk
    // over task objects would.
    std::vector<std::unique_ptr<int>> flags;
    for (int i = 0; i < 500; ++i)
        flags.push_back(std::make_unique<int>(i));
    for (auto _ : state) {
        int sum = 0;
        for (auto& f : flags)
            sum += *f & 1;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareLoop500)->Unit(benchmark::kMicrosecond);

// names[i] and hashes[i] describe line i of the packed list, for example
// AssetBundle/group5/bundle105 followed by a dash and the digest. The folder is i % 100, which
// puts 200 bundles in each group.
struct Packed {
    std::unique_ptr<Kalvora::BundleCache> cache;
    std::vector<std::string> names;
    std::vector<engine::Hash128> hashes;
    Packed() {
        std::string list;
        for (int i = 0; i < 20000; ++i) {
            engine::Hash128 h(uint32_t(i + 7), 11, 13, 17);
            names.push_back(std::string("group") + std::to_string(i % 100) + std::string("/bundle") +
                            std::to_string(i));
            hashes.push_back(h);
            list += std::string("AssetBundle/") + names.back() + std::string("-") + h.ToString() + "\n";
        }
        cache = std::make_unique<Kalvora::BundleCache>(list);
    }
};

void BM_ResolvePacked(benchmark::State& state) {
    Env env;
    // Static, because the library may call this function several times while it settles on an
    // iteration count; the 20,000 entries are built on the first call.
    static Packed packed;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(packed.cache->ResolveBundlePath(packed.names[i], packed.hashes[i]));
        // 7919 is prime and shares no factor with 20,000, so the walk visits each entry once
        // before it repeats, in a scattered order: 0, 7919, 15838, 3757.
        i = (i + 7919) % packed.names.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ResolvePacked);

void BM_ResolveIgnoringHashFallback(benchmark::State& state) {
    Env env;
    static Packed packed;
    // No packed entry has this digest, as theirs end in 11, 13, 17, so an answer has to come from
    // the name alone.
    const engine::Hash128 other(99, 99, 99, 99);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(packed.cache->ResolveBundlePathIgnoringHash(packed.names[i], other));
        i = (i + 7919) % packed.names.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ResolveIgnoringHashFallback);

// Baseline: one hash-set look-up of a packed path, what IsPacked costs at least.
void BM_SetLookupBaseline(benchmark::State& state) {
    static Packed packed;
    std::unordered_set<std::string> set(packed.cache->PackedFiles().begin(),
                                        packed.cache->PackedFiles().end());
    size_t i = 0;
    for (auto _ : state) {
        // The key is built inside the timed loop, so the baseline includes the string and digest
        // formatting as well as the look-up.
        std::string key =
            std::string("AssetBundle/") + packed.names[i] + std::string("-") + packed.hashes[i].ToString();
        benchmark::DoNotOptimize(set.count(key));
        i = (i + 7919) % packed.names.size();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_SetLookupBaseline);

} // namespace

// A main of its own is needed to print the ratios once the runs are over. Sizes for which a filter
// left out one of the two download benchmarks are passed over; a ratio above 1 means the updater
// moved more bytes per second than the loop.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [size, rates] : gRates)
        if (rates.count("loop") && rates.count("updater"))
            std::printf("%lld bundles of %lld bytes: updater (4 slots) / one-at-a-time loop = %.2f\n",
                        static_cast<long long>(size.first), static_cast<long long>(size.second),
                        rates["updater"] / rates["loop"]);
    engine::WebRequest::Shutdown();
    return 0;
}
