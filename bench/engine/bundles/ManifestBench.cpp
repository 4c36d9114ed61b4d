// Loading a manifest of N bundles in one dependency chain (bundle i depends on bundle i + 1),
// and of N bundles without dependencies, against parsing the same JSON text alone (what any
// loader pays); and the complete dependency list of the chain's head (N - 1 names) against a
// hand-written walk over an adjacency list. Loading must grow linearly: the time and the
// allocations per bundle stay flat from 1,000 to 20,000 bundles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bundles/AssetBundleManifest.h"
#include "support/CountingNew.h"

namespace {

using engine::AssetBundleManifest;
using kalvora::bench::AllocationCounter;

std::string Name(int i) {
    return "bundle_" + std::to_string(i);
}

std::string ManifestJson(int n, bool chained) {
    std::string json = "{\"bundles\":[";
    for (int i = 0; i < n; ++i) {
        if (i) json += ',';
        json +=
            "{\"name\":\"" + Name(i) + "\",\"hash\":\"0123456789abcdef0123456789abcdef\",\"dependencies\":[";
        if (chained && i + 1 < n) json += "\"" + Name(i + 1) + "\"";
        json += "]}";
    }
    return json + "]}";
}

void PerBundle(benchmark::State& state, int n) {
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["s/bundle"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Load(benchmark::State& state, bool chained) {
    const int n = int(state.range(0));
    const std::string json = ManifestJson(n, chained);
    {
        AllocationCounter allocs(state, "allocs/bundle", n);
        for (auto _ : state) {
            auto manifest = AssetBundleManifest::Parse(json);
            if (!manifest) {
                state.SkipWithError("the manifest did not parse");
                break;
            }
            benchmark::DoNotOptimize(manifest.get());
        }
    }
    PerBundle(state, n);
}

void BM_ManifestLoad_Chain(benchmark::State& state) {
    Load(state, true);
}
void BM_ManifestLoad_NoDependencies(benchmark::State& state) {
    Load(state, false);
}

// Baseline: the JSON text parsed into a document, nothing else.
void BM_Baseline_JsonParse_Chain(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string json = ManifestJson(n, true);
    {
        AllocationCounter allocs(state, "allocs/bundle", n);
        for (auto _ : state) {
            auto doc = nlohmann::json::parse(json);
            benchmark::DoNotOptimize(doc.size());
        }
    }
    PerBundle(state, n);
}

void BM_AllDependencies_ChainHead(benchmark::State& state) {
    const int n = int(state.range(0));
    auto manifest = AssetBundleManifest::Parse(ManifestJson(n, true));
    const std::string head = Name(0);
    for (auto _ : state) {
        auto all = manifest->GetAllDependencies(head);
        benchmark::DoNotOptimize(all.data());
    }
    PerBundle(state, n);
}

// Baseline: a walk over integer adjacency lists with a fresh visited array, then the names
// in index order.
void BM_Baseline_HandWalk_ChainHead(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<std::vector<int>> edges(static_cast<std::size_t>(n));
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        names.push_back(Name(i));
        if (i + 1 < n) edges[std::size_t(i)].push_back(i + 1);
    }
    for (auto _ : state) {
        std::vector<char> seen(std::size_t(n), 0);
        std::vector<int> stack{0}, found;
        seen[0] = 1;
        while (!stack.empty()) {
            int at = stack.back();
            stack.pop_back();
            for (int to : edges[std::size_t(at)])
                if (!seen[std::size_t(to)]) {
                    seen[std::size_t(to)] = 1;
                    stack.push_back(to);
                    found.push_back(to);
                }
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> all;
        all.reserve(found.size());
        for (int i : found)
            all.push_back(names[std::size_t(i)]);
        benchmark::DoNotOptimize(all.data());
    }
    PerBundle(state, n);
}

#define KALVORA_MANIFEST_SIZES ->Arg(1000)->Arg(8000)->Arg(16000)->Arg(20000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ManifestLoad_Chain) KALVORA_MANIFEST_SIZES;
BENCHMARK(BM_ManifestLoad_NoDependencies) KALVORA_MANIFEST_SIZES;
BENCHMARK(BM_Baseline_JsonParse_Chain) KALVORA_MANIFEST_SIZES;
BENCHMARK(BM_AllDependencies_ChainHead) KALVORA_MANIFEST_SIZES;
BENCHMARK(BM_Baseline_HandWalk_ChainHead) KALVORA_MANIFEST_SIZES;

} // namespace
BENCHMARK_MAIN();
