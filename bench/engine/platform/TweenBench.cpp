// Advancing running tweens, one frame per iteration, against a plain loop calling the same
// setters with the same eased values.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/Tween.h"
#include "engine/runtime/World.h"
#include "support/CountingNew.h"

namespace {

// Times n tweens that each write one float, advanced by a world step, against a loop that does the
// same easing by hand. The loop keeps a clock per value and writes through std::function setters,
// so its work per value is close to a tween's. Both take steps of a sixtieth of a second and
// report values per second.
constexpr float kDt = 1.0f / 60.0f;

void BM_TweenFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    engine::World::Create();
    // Sized once and never grown, because the lambdas below keep pointers to its elements.
    std::vector<float> values(size_t(n), 0.0f);
    std::vector<engine::TweenPtr> tweens;
    for (int i = 0; i < n; ++i) {
        float* v = &values[size_t(i)];
        // Runs to 1 over 1e9 seconds, about 6e10 frames at this step, so no tween finishes while
        // it is being timed.
        tweens.push_back(engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e9f));
    }
    engine::World::Current().Step(kDt); // first advance reads the starts
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state)
            engine::World::Current().Step(kDt);
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * n);
    // The handles go first, then the world. The floats the setters write to outlive both.
    tweens.clear();
    engine::World::Destroy();
}

void BM_SetterLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<float> values(size_t(n), 0.0f), starts(size_t(n), 0.0f);
    std::vector<std::function<void(float)>> setters;
    for (int i = 0; i < n; ++i) {
        float* v = &values[size_t(i)];
        setters.push_back([v](float x) { *v = x; });
    }
    // Each animation keeps its own clock, as each tween does.
    std::vector<float> elapsed(size_t(n), 0.0f);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const size_t k = size_t(i);
            elapsed[k] += kDt;
            // Divides by the same 1e9 duration the tweens get, so both sides ease over the same
            // range.
            const float f = engine::Evaluate(engine::kDefaultEase, elapsed[k] / 1e9f);
            setters[k](starts[k] + (1.0f - starts[k]) * f);
        }
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_TweenFrame)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SetterLoop)->Arg(10)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
