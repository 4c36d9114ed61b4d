// Cost of the engine's frame step per active behaviour, against a bare loop of virtual calls
// over the same objects; and the cost of resuming a waiting task.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/Coroutine.h"
#include "engine/runtime/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Format.h"

using namespace engine;

namespace {
// Measures what a world step costs per object by filling a world with trivial behaviours and
// dividing the time by their number. The same class serves the engine step and the bare loop of
// virtual calls, and also hosts the waiting coroutines. Each of these benchmarks creates its own
// world and destroys it at the end, so every object pointer is good only in between. The format
// benchmark at the end needs no world.
class Counter : public Behaviour {
  public:
    int n = 0;
    void Update() override { benchmark::DoNotOptimize(++n); }
};

void BM_FrameStepPerBehaviour(benchmark::State& state) {
    World::Create();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        GameObject::Create("b")->AddComponent<Counter>();
    // One step before timing keeps the first frame's work out of the measured frames.
    World::Current().Step(1.0f / 32);
    for (auto _ : state)
        World::Current().Step(1.0f / 32);
    state.SetItemsProcessed(state.iterations() * count);
    World::Destroy();
}
BENCHMARK(BM_FrameStepPerBehaviour)->Arg(100)->Arg(10000);

// Baseline: the same behaviours' Update and LateUpdate called through a plain vector.
void BM_BareVirtualLoop(benchmark::State& state) {
    World::Create();
    const int count = int(state.range(0));
    std::vector<Behaviour*> list;
    for (int i = 0; i < count; ++i)
        list.push_back(GameObject::Create("b")->AddComponent<Counter>());
    for (auto _ : state) {
        // Two passes, so that every Update is done before the first LateUpdate. Counter does not
        // override LateUpdate, so the second pass calls the inherited one.
        for (auto* b : list)
            b->Update();
        for (auto* b : list)
            b->LateUpdate();
    }
    state.SetItemsProcessed(state.iterations() * count);
    World::Destroy();
}
BENCHMARK(BM_BareVirtualLoop)->Arg(100)->Arg(10000);

// Never returns: it suspends at each NextFrame, so the tasks are still waiting however many steps
// the benchmark takes.
Routine Forever() {
    for (;;)
        co_await NextFrame{};
}

void BM_ResumeWaitingTask(benchmark::State& state) {
    World::Create();
    const int count = int(state.range(0));
    auto* host = GameObject::Create("host")->AddComponent<Counter>();
    for (int i = 0; i < count; ++i)
        host->StartCoroutine(Forever());
    for (auto _ : state)
        World::Current().Step(1.0f / 32);
    state.SetItemsProcessed(state.iterations() * count);
    World::Destroy();
}
BENCHMARK(BM_ResumeWaitingTask)->Arg(1000);

void BM_CompositeFormat(benchmark::State& state) {
    // Both arguments are converted on each pass, giving 42:3.14.
    for (auto _ : state)
        benchmark::DoNotOptimize(Format("{0}:{1:F2}", 42, 3.14159f));
}
BENCHMARK(BM_CompositeFormat);
} // namespace

BENCHMARK_MAIN();
