// The scheduler's pass per frame listener against a bare loop over the same callbacks,
// PostTask from 4 producer threads against a raw locked vector, and Signal.Invoke per
// listener against a bare loop. Allocations per pass are counted through the sanitizer's
// allocation hooks when the program is built with them (the binary's operator new is
// replaced elsewhere); test_core asserts the same 0 with its own counting operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Scheduler.h"
#include "core/Signal.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALVORA_COUNT_ALLOCS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALVORA_COUNT_ALLOCS 1
#endif
#endif

#ifdef KALVORA_COUNT_ALLOCS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

std::atomic<long long> gMallocs{0};
#ifdef KALVORA_COUNT_ALLOCS
void OnMalloc(const volatile void*, size_t) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}
[[maybe_unused]] const bool gHooked = [] {
    __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
    return true;
}();
#endif

class WorldScope {
  public:
    WorldScope() {
        engine::Console::Reset();
        engine::Application::SetPlaying(true);
        engine::World::Create();
        scheduler = Kalvora::Scheduler::EnsureInstance();
    }
    ~WorldScope() { engine::World::Destroy(); }
    // The pass as the engine runs it (Update is public on the behaviour base).
    void Pass() { static_cast<engine::Behaviour*>(scheduler)->Update(); }
    Kalvora::Scheduler* scheduler;
};

void BM_SchedulerPass(benchmark::State& state) {
    WorldScope world;
    const int n = int(state.range(0));
    long long counter = 0;
    for (int i = 0; i < n; ++i)
        Kalvora::Scheduler::AddFrameListener([&counter] { ++counter; });
    world.Pass(); // warm-up: lists reach their working capacity
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = gMallocs.load(std::memory_order_relaxed);
        world.Pass();
        allocs += gMallocs.load(std::memory_order_relaxed) - before;
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * n);
#ifdef KALVORA_COUNT_ALLOCS
    state.counters["allocs_per_pass"] = double(allocs) / double(state.iterations());
#else
    benchmark::DoNotOptimize(allocs);
#endif
}
BENCHMARK(BM_SchedulerPass)->Arg(1)->Arg(1000)->Arg(100000);

void BM_BareLoopOverCallbacks(benchmark::State& state) {
    const int n = int(state.range(0));
    long long counter = 0;
    std::vector<std::function<void()>> callbacks;
    for (int i = 0; i < n; ++i)
        callbacks.emplace_back([&counter] { ++counter; });
    for (auto _ : state)
        for (auto& c : callbacks)
            c();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareLoopOverCallbacks)->Arg(1)->Arg(1000)->Arg(100000);

// A pass that also moves posted and next-update tasks through `executing`.
void BM_SchedulerPassWithTasks(benchmark::State& state) {
    WorldScope world;
    long long counter = 0;
    for (int i = 0; i < 100; ++i)
        Kalvora::Scheduler::AddFrameListener([&counter] { ++counter; });
    auto queue = [&counter] {
        for (int i = 0; i < 16; ++i)
            Kalvora::Scheduler::Delay([&counter] { ++counter; });
    };
    queue();
    world.Pass();
    for (auto _ : state) {
        state.PauseTiming();
        queue();
        state.ResumeTiming();
        world.Pass();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_SchedulerPassWithTasks);

constexpr int kProducers = 4;
constexpr int kPostsPerProducer = 50000;

void BM_PostTaskFourProducers(benchmark::State& state) {
    WorldScope world;
    long long counter = 0;
    for (auto _ : state) {
        std::vector<std::thread> producers;
        for (int t = 0; t < kProducers; ++t)
            producers.emplace_back([&counter] {
                for (int i = 0; i < kPostsPerProducer; ++i)
                    Kalvora::Scheduler::PostTask([&counter] { ++counter; });
            });
        for (auto& p : producers)
            p.join();
        world.Pass();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kProducers * kPostsPerProducer);
}
BENCHMARK(BM_PostTaskFourProducers)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RawLockedVectorFourProducers(benchmark::State& state) {
    long long counter = 0;
    std::mutex lock;
    std::vector<std::function<void()>> queue, running;
    for (auto _ : state) {
        std::vector<std::thread> producers;
        for (int t = 0; t < kProducers; ++t)
            producers.emplace_back([&] {
                for (int i = 0; i < kPostsPerProducer; ++i) {
                    std::lock_guard guard(lock);
                    queue.emplace_back([&counter] { ++counter; });
                }
            });
        for (auto& p : producers)
            p.join();
        for (auto& f : queue)
            running.push_back(std::move(f));
        queue.clear();
        for (auto& f : running)
            f();
        running.clear();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * kProducers * kPostsPerProducer);
}
BENCHMARK(BM_RawLockedVectorFourProducers)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SignalInvoke(benchmark::State& state) {
    const int n = int(state.range(0));
    long long counter = 0;
    Kalvora::Signal signal;
    std::vector<Kalvora::SignalHandle> handles;
    for (int i = 0; i < n; ++i)
        handles.push_back(signal.Add([&counter](const Kalvora::SignalArgs&) { ++counter; }));
    const Kalvora::SignalArgs args;
    for (auto _ : state)
        signal.Invoke(args);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SignalInvoke)->Arg(1000);

void BM_BareLoopOverSignalDelegates(benchmark::State& state) {
    const int n = int(state.range(0));
    long long counter = 0;
    std::vector<Kalvora::SignalDelegate> delegates;
    for (int i = 0; i < n; ++i)
        delegates.emplace_back([&counter](const Kalvora::SignalArgs&) { ++counter; });
    const Kalvora::SignalArgs args;
    for (auto _ : state)
        for (auto& d : delegates)
            d(args);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareLoopOverSignalDelegates)->Arg(1000);

} // namespace
