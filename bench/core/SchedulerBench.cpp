// The scheduler's pass per frame listener against a bare loop over the same callbacks,
// PostTask from 4 producer threads against a raw locked vector, and Signal.Invoke per
// listener against a bare loop, with allocations per pass.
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
#include "support/CountingNew.h"

namespace {

using kalvora::bench::AllocationCounter;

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
    {
        AllocationCounter allocs(state, "allocs_per_pass");
        for (auto _ : state)
            world.Pass();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * n);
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

namespace {

// The listener list's walk alone, over the same callbacks as the bare loop.
void BM_ListenerListWalk(benchmark::State& state) {
    const int n = int(state.range(0));
    long long counter = 0;
    Kalvora::ListenerList<std::function<void()>> list;
    for (int i = 0; i < n; ++i)
        list.AddLast([&counter] { ++counter; });
    for (auto _ : state)
        list.Walk([](const std::function<void()>& f) { f(); });
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListenerListWalk)->Arg(1)->Arg(1000)->Arg(100000);

} // namespace
