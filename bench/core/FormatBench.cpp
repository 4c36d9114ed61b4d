// Appending an int and a float to a reused text against snprintf into a stack buffer, with
// every heap allocation counted: the appends must report 0 allocations per iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/StringBuilderExtensions.h"
#include "support/CountingNew.h"

namespace {

using Kalvora::StringBuilderExtensions;

using kalvora::bench::AllocationCounter;

void BM_ConcatInt(benchmark::State& state) {
    std::string sb;
    sb.reserve(64);
    int v = -1234567;
    AllocationCounter count(state);
    for (auto _ : state) {
        sb.clear();
        StringBuilderExtensions::Concat(sb, v);
        benchmark::DoNotOptimize(sb.data());
        v += 7;
    }
}
BENCHMARK(BM_ConcatInt);

void BM_SnprintfInt(benchmark::State& state) {
    char buf[64];
    int v = -1234567;
    AllocationCounter count(state);
    for (auto _ : state) {
        int n = std::snprintf(buf, sizeof buf, "%d", v);
        benchmark::DoNotOptimize(buf);
        benchmark::DoNotOptimize(n);
        v += 7;
    }
}
BENCHMARK(BM_SnprintfInt);

void BM_ConcatFloat(benchmark::State& state) {
    std::string sb;
    sb.reserve(64);
    float f = 16.6666f;
    AllocationCounter count(state);
    for (auto _ : state) {
        sb.clear();
        StringBuilderExtensions::Concat(sb, f);
        benchmark::DoNotOptimize(sb.data());
        f += 0.37f;
    }
}
BENCHMARK(BM_ConcatFloat);

void BM_SnprintfFloat(benchmark::State& state) {
    char buf[64];
    float f = 16.6666f;
    AllocationCounter count(state);
    for (auto _ : state) {
        int n = std::snprintf(buf, sizeof buf, "%.5f", static_cast<double>(f));
        benchmark::DoNotOptimize(buf);
        benchmark::DoNotOptimize(n);
        f += 0.37f;
    }
}
BENCHMARK(BM_SnprintfFloat);

// The frame-rate line as the overlay rebuilds it every frame.
void BM_ConcatFrameLine(benchmark::State& state) {
    std::string sb;
    sb.reserve(64);
    int fps = 30;
    AllocationCounter count(state);
    for (auto _ : state) {
        sb.clear();
        sb += "FPS ";
        StringBuilderExtensions::Concat(sb, fps);
        sb += " (";
        StringBuilderExtensions::Concat(sb, 1000.0f / static_cast<float>(fps), 2u);
        sb += " ms)";
        benchmark::DoNotOptimize(sb.data());
        fps = fps == 120 ? 1 : fps + 1;
    }
}
BENCHMARK(BM_ConcatFrameLine);

} // namespace

BENCHMARK_MAIN();
