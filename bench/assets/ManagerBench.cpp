// The bundle and asset managers: acquire/release against a bare table lookup, the idle frame
// step against an empty call, bundles opened per second under the throttle, assets loaded
// per second from open bundles against the raw bundle load, and frames from request to
// callback for packed, cached and downloaded bundles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/StreamingAssets.h"
#include "core/Scheduler.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/content/BundleFile.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlayerActivity.h"
#include "engine/runtime/World.h"
#include "support_http/HttpTestServer.h"

namespace {

namespace fs = std::filesystem;
using namespace Kalvora;

// Fixture shared by the manager benchmarks: a package folder of real bundles, a loaded manifest
// and, on request, a test server. The managers are reached through static calls, so constructor
// and destructor both reset them, and two of these must not be alive at once.
struct ManagerEnv {
    fs::path root;
    std::vector<std::string> names;
    engine::test::HttpTestServer server;

    // n small bundles "m{i}" in the package (the first `remote` of them only on the server).
    ManagerEnv(int n, int remote = 0) {
        // The process id keeps concurrent runs apart. Within one process the path repeats, so
        // leftovers go before the folders are made.
        root = fs::temp_directory_path() / ("kalvora-assets2-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "package/AssetBundle");
        fs::create_directories(root / "data");
        engine::AppPaths::SetStreamingAssetsPath((root / "package").string());
        engine::AppPaths::SetPersistentDataPath((root / "data").string());
        engine::JavaHost::Reset();
        engine::PlayerActivity::Reset();
        StreamingAssets::Reset();
        if (!engine::World::TryCurrent()) engine::World::Create();
        Scheduler::EnsureInstance();
        std::string list, json = R"({"bundles": [)";
        for (int i = 0; i < n; ++i) {
            engine::BundleWriter w;
            w.Add("assets/m" + std::to_string(i) + ".txt", "TextAsset", "payload " + std::to_string(i));
            auto bytes = w.WriteToBytes();
            // The hash of the bundle's bytes appears in the packed file name, its line in the file
            // list and the manifest entry, and these must agree. For i = 3 the packed path is
            // "AssetBundle/m3-" followed by the hash.
            const auto hash = engine::Hash128::OfBytes(bytes.data(), bytes.size());
            const std::string name = "m" + std::to_string(i);
            names.push_back(name);
            if (i < remote) {
                server.Serve("/" + name, bytes);
            } else {
                const std::string packed = "AssetBundle/" + name + "-" + hash.ToString();
                engine::Files::WriteAllBytes((root / "package" / packed).string(), bytes);
                list += packed + "\n";
            }
            // Remote bundles are entered here too, so the manifest carries their hash although the
            // package and its file list leave them out. The comma goes before each entry but the
            // first, which keeps the array valid JSON.
            json += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "hash": ")" + hash.ToString() +
                    R"(", "dependencies": []})";
        }
        json += "]}";
        // The manifest is itself a bundle with the JSON as its one asset. It is written after the
        // loop because it needs the hash of every bundle.
        engine::BundleWriter m;
        m.Add("assetbundlemanifest", "AssetBundleManifest", json);
        m.WriteToFile((root / "package/AssetBundle/AssetBundle").string());
        list += "AssetBundle/AssetBundle";
        engine::Files::WriteAllText((root / "package/file_list.txt").string(), list);
        // The reset waits until the package is complete, so the manifest load that follows finds
        // its files on disk. Frames are stepped until that load ends, and benchmark bodies can
        // then ask for bundles by name.
        AssetManager::ResetForTest();
        auto wait = AssetManager::LoadLocalManifest("AssetBundle");
        while (wait && wait->keepWaiting())
            Frame();
        if (remote) {
            server.Start();
            AssetManager::SetDownloadingURL(server.BaseUrl());
        }
    }
    ~ManagerEnv() {
        // The managers let go first, then reads still in flight get up to five seconds to finish
        // before the bundles and their files disappear. The error_code overload keeps a failed
        // delete from throwing out of a destructor.
        AssetManager::ResetForTest();
        engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(5));
        engine::AssetBundle::UnloadAllAssetBundles(true);
        server.Stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Frame() {
        // One simulated frame, followed by a wait for the reads it left pending. Frame counts
        // therefore reflect the managers' own steps more than the speed of the disk.
        engine::World::Current().Step(1.0f / 32.0f);
        engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(5));
    }
};

void BM_AcquireRelease(benchmark::State& state) {
    ManagerEnv env(1);
    AssetBundleManager& m = AssetManager::BundleManager();
    // This acquire has no matching release, so the timed pair works on a bundle that is already
    // held.
    m.AcquireLocalBundle("m0");
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.AcquireBundle("m0", false));
        m.ReleaseBundle("m0");
    }
}
BENCHMARK(BM_AcquireRelease);

void BM_Baseline_TableLookupIncrement(benchmark::State& state) {
    std::unordered_map<std::string, int> table{{"m0", 1}};
    std::string_view key = "m0";
    for (auto _ : state) {
        // Each lookup builds a std::string from the key, and there are two per iteration, one for
        // the acquire and one for the release. The count goes from 1 to 2 and back, so iterations
        // do not drift.
        auto it = table.find(std::string(key));
        ++it->second;
        --table.find(std::string(key))->second;
        benchmark::DoNotOptimize(it->second);
    }
}
BENCHMARK(BM_Baseline_TableLookupIncrement);

void BM_IdleFrameStep(benchmark::State& state) {
    ManagerEnv env(1);
    for (auto _ : state)
        AssetManager::UpdateLoading();
}
BENCHMARK(BM_IdleFrameStep);

void BM_Baseline_EmptyCall(benchmark::State& state) {
    // The volatile pointer has to be read again on each pass, which stops the compiler from
    // inlining the empty lambda and removing the loop.
    void (*volatile fn)() = [] {};
    for (auto _ : state)
        fn();
}
BENCHMARK(BM_Baseline_EmptyCall);

// 1,000 small packed bundles acquired at once; opened over frames under the throttle.
void BM_OpenThousandBundlesThrottled(benchmark::State& state) {
    ManagerEnv env(1000);
    AssetBundleManager& m = AssetManager::BundleManager();
    int64_t opened = 0, frames = 0;
    for (auto _ : state) {
        for (const auto& name : env.names)
            m.AcquireBundle(name, false);
        // Stops at the first bundle that is not open yet. The scan runs inside the timed region,
        // once before each frame.
        auto done = [&] {
            for (const auto& name : env.names)
                if (!m.GetLoadedBundle(name)) return false;
            return true;
        };
        while (!done()) {
            ManagerEnv::Frame();
            ++frames;
        }
        opened += int64_t(env.names.size());
        state.PauseTiming();
        // One release per acquire, then an unload, so the next iteration has to open all the
        // bundles again. Both are left out of the timing.
        for (const auto& name : env.names)
            m.ReleaseBundle(name);
        m.UnloadAllUnusedAssetBundle();
        state.ResumeTiming();
    }
    state.counters["bundles/s"] = benchmark::Counter(double(opened), benchmark::Counter::kIsRate);
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_OpenThousandBundlesThrottled)->Unit(benchmark::kMillisecond)->Iterations(2);

// Assets loaded end to end (request, frame step, result) from open bundles.
void BM_LoadObjectFromOpenBundles(benchmark::State& state) {
    ManagerEnv env(100);
    for (const auto& name : env.names)
        AssetManager::BundleManager().AcquireLocalBundle(name);
    int64_t loaded = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<WaitLoadObject>> waits;
        for (size_t i = 0; i < env.names.size(); ++i)
            waits.push_back(
                AssetManager::LoadObjectSync(env.names[i], "m" + std::to_string(i) + ".txt", nullptr));
        AssetManager::UpdateLoading();
        for (auto& w : waits)
            loaded += w->GetObject() ? 1 : 0;
        // Balances the requests of this iteration one for one. The acquires made before the loop
        // stay in place, so the bundles remain open for the next round.
        for (const auto& name : env.names)
            AssetManager::BundleManager().ReleaseBundle(name);
    }
    state.counters["assets/s"] = benchmark::Counter(double(loaded), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadObjectFromOpenBundles)->Unit(benchmark::kMicrosecond);

void BM_Baseline_RawBundleLoad(benchmark::State& state) {
    ManagerEnv env(100);
    std::vector<BundlePtr> bundles;
    for (const auto& name : env.names)
        bundles.push_back(AssetManager::LoadBundleLocal(name));
    int64_t loaded = 0;
    // Calls the bundle directly, with no request object and no manager step, on bundles opened
    // before timing starts.
    for (auto _ : state)
        for (size_t i = 0; i < bundles.size(); ++i)
            loaded += bundles[i]->LoadAsset("m" + std::to_string(i) + ".txt") ? 1 : 0;
    state.counters["assets/s"] = benchmark::Counter(double(loaded), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Baseline_RawBundleLoad)->Unit(benchmark::kMicrosecond);

// Frames from the callback-form request to its callback.
void FramesToCallback(benchmark::State& state, bool remote, bool cached) {
    // The condition groups as (remote || cached) ? 1 : 0, so "m0" is in the package for the packed
    // case and on the server for the other two.
    ManagerEnv env(1, remote || cached ? 1 : 0);
    AssetManager::SetIgnoreHashCheck(false);
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Closes what the previous iteration released, so each request has to open the bundle
        // again. The downloaded case also clears the cache, while the cached case keeps what an
        // earlier iteration stored.
        AssetManager::BundleManager().UnloadAllUnusedAssetBundle();
        if (remote && !cached) AssetManager::ClearCache();
        state.ResumeTiming();
        bool called = false;
        AssetManager::LoadObject("m0", "m0.txt", nullptr,
                                 [&](const std::shared_ptr<engine::Object>&) { called = true; });
        while (!called) {
            ManagerEnv::Frame();
            ++frames;
        }
        AssetManager::BundleManager().ReleaseBundle("m0");
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
}
void BM_FramesToCallback_Packed(benchmark::State& s) {
    FramesToCallback(s, false, false);
}
void BM_FramesToCallback_Cached(benchmark::State& s) {
    FramesToCallback(s, true, true);
}
void BM_FramesToCallback_Downloaded(benchmark::State& s) {
    FramesToCallback(s, true, false);
}
BENCHMARK(BM_FramesToCallback_Packed)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_FramesToCallback_Cached)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_FramesToCallback_Downloaded)->Unit(benchmark::kMicrosecond)->Iterations(5);

} // namespace
