// A composite format of an int and a float with two decimals against snprintf of the same
// text, both into a reused buffer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/text/Format.h"

namespace {

void BM_AppendFormat(benchmark::State& state) {
    std::string out;
    out.reserve(64);
    int i = 0;
    float f = 3.14159f;
    for (auto _ : state) {
        out.clear();
        engine::AppendFormat(out, "{0}:{1:F2}", i, f);
        benchmark::DoNotOptimize(out.data());
        i = (i + 1) & 1023; // cycle through a fixed set of values
        f = 3.14159f + static_cast<float>(i) * 0.25f;
    }
}
BENCHMARK(BM_AppendFormat);

void BM_Format(benchmark::State& state) {
    int i = 0;
    float f = 3.14159f;
    for (auto _ : state) {
        std::string s = engine::Format("{0}:{1:F2}", i, f);
        benchmark::DoNotOptimize(s.data());
        i = (i + 1) & 1023; // cycle through a fixed set of values
        f = 3.14159f + static_cast<float>(i) * 0.25f;
    }
}
BENCHMARK(BM_Format);

void BM_Snprintf(benchmark::State& state) {
    char buf[64];
    int i = 0;
    float f = 3.14159f;
    for (auto _ : state) {
        int n = std::snprintf(buf, sizeof buf, "%d:%.2f", i, static_cast<double>(f));
        benchmark::DoNotOptimize(buf);
        benchmark::DoNotOptimize(n);
        i = (i + 1) & 1023; // cycle through a fixed set of values
        f = 3.14159f + static_cast<float>(i) * 0.25f;
    }
}
BENCHMARK(BM_Snprintf);

} // namespace

BENCHMARK_MAIN();
