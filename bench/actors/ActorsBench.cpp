// Effect clocks, animation event dispatch and the animator step, each against a hand-written
// baseline doing the same work in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/AnimatorBehaviours.h"
#include "actors/EffectControl.h"
#include "core/AnimatorExtensions.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "support/CountingNew.h"

namespace {

using Kalvora::EffectControl;

// Exact in a float, so the timers add up without rounding while they are small: 32 steps make
// exactly 1.
constexpr float kDt = 1.0f / 32.0f;

struct WorldScope {
    WorldScope() {
        // Destroys a world left over from an earlier run, so that each benchmark starts with an
        // empty one.
        if (engine::World::TryCurrent()) engine::World::Destroy();
        engine::World::Create();
    }
    ~WorldScope() { engine::World::Destroy(); }
};

// A quarter each: stopped, paused, waiting on a long delay, playing a looping effect.
std::vector<EffectControl*> MakeEffects(int n) {
    // The order of the four cases matches the state table in BM_Baseline_EffectTimers, so effect i
    // and timer i are meant to be in the same condition.
    std::vector<EffectControl*> effects;
    for (int i = 0; i < n; ++i) {
        auto* fx = engine::GameObject::Create("fx")->AddComponent<EffectControl>();
        fx->looping = true;
        switch (i % 4) {
        case 0:
            break;
        case 1:
            // Tick(0) lets the effect take up the Play before it is paused, without moving its
            // clock.
            fx->Play(), fx->Tick(0), fx->Pause();
            break;
        case 2:
            // The delay is set before Play and is far longer than a run can reach, so these
            // effects go on waiting.
            fx->delay = 1e9f, fx->Play();
            break;
        case 3:
            // Looping was set above, so these are meant to keep playing however many frames the
            // benchmark runs.
            fx->Play(), fx->Tick(0);
            break;
        }
        effects.push_back(fx);
    }
    return effects;
}

// Ticks each effect once per pass, called directly with a fixed step. Creating the effects and
// bringing them into their states happens before the allocation counter starts.
void BM_EffectControlFrame(benchmark::State& state) {
    WorldScope world;
    auto effects = MakeEffects(int(state.range(0)));
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        for (auto* fx : effects)
            fx->Tick(kDt);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EffectControlFrame)->Arg(10)->Arg(1000)->Arg(100000);

// The same timers by hand: state, timer, speed and the three thresholds per effect.
struct BareTimer {
    // As used below: 0 is stopped, 1 waiting for the delay, 2 playing, 3 paused and 4 fading out.
    int state;
    float timer, speed, delay, duration, fadeout;
    bool looping;
};

void BM_Baseline_EffectTimers(benchmark::State& state) {
    std::vector<BareTimer> timers;
    for (int i = 0; i < state.range(0); ++i) {
        // Indexed by i % 4, this gives stopped, paused, waiting, playing, the order in which
        // MakeEffects deals out its cases.
        const int s[] = {0, 3, 1, 2};
        // Speed 1, duration 5 and fade-out 1. The delay is 1e9 for the waiting quarter and 0 for
        // the rest.
        timers.push_back({s[i % 4], 0, 1, i % 4 == 2 ? 1e9f : 0.f, 5, 1, true});
    }
    for (auto _ : state) {
        for (auto& t : timers) {
            // Stopped and paused timers don't advance, so half of the entries cost just this test.
            if (t.state == 0 || t.state == 3) continue;
            t.timer += kDt * t.speed;
            // The waiting quarter never gets here: its float timer stops growing at 524288, where
            // adding 1/32 is rounded away, far below 1e9.
            if (t.state == 1 && t.timer >= t.delay) t.state = 2;
            // All timers here loop, so none moves on to the fade-out and the mix of states stays
            // the same through the run. The test is still paid for each running timer.
            if (!t.looping && t.state == 2 && t.timer >= t.duration) t.state = 4;
            if (t.state == 4 && t.timer >= t.duration + t.fadeout) t.state = 0;
        }
        // Makes the array count as read after each pass, so the compiler can't drop the updates.
        benchmark::DoNotOptimize(timers.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Baseline_EffectTimers)->Arg(10)->Arg(1000)->Arg(100000);

int heard = 0;
// Kept out of line so that the dispatcher and the direct calls both pay for a real call. The sum
// goes into a global so the body has an effect; with the parameter "spark" each call adds 5 plus
// the state's name hash.
[[gnu::noinline]] void Listener(const std::string& parameter, const engine::AnimatorStateInfo& state) {
    heard += int(parameter.size()) + state.shortNameHash;
}

void BM_DispatchEvent(benchmark::State& state) {
    WorldScope world;
    auto* go = engine::GameObject::Create("actor");
    auto* animator = go->AddComponent<engine::Animator>();
    // Declared after the world, so the handles are released before the world is destroyed.
    std::vector<Kalvora::SignalHandle> handles;
    for (int i = 0; i < state.range(0); ++i)
        handles.push_back(Kalvora::AnimatorExtensions::ListenEvent(animator, "hit", &Listener));
    // Nothing here adds a dispatcher by itself; it comes from the ListenEvent calls, so it must be
    // looked up after them and the argument must be at least 1.
    auto* dispatcher = go->GetComponent<Kalvora::AnimatorEventDispatcher>();
    // Both strings are built once, so making them isn't counted as part of a dispatch.
    const std::string name = "hit", param = "spark";
    const engine::AnimatorStateInfo info{};
    dispatcher->DispatchEvent(name, param, info); // the argument array for this depth
    kalvora::bench::AllocationCounter allocs(state, "allocs/dispatch");
    for (auto _ : state)
        dispatcher->DispatchEvent(name, param, info);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_DispatchEvent)->Arg(1)->Arg(10)->Arg(100);

void BM_Baseline_DirectCalls(benchmark::State& state) {
    // The calls go through function pointers, with no name lookup and no world. Compare it with
    // BM_DispatchEvent at the same argument.
    std::vector<void (*)(const std::string&, const engine::AnimatorStateInfo&)> listeners(
        size_t(state.range(0)), &Listener);
    const std::string param = "spark";
    const engine::AnimatorStateInfo info{};
    for (auto _ : state)
        for (auto* f : listeners)
            f(param, info);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_Baseline_DirectCalls)->Arg(1)->Arg(10)->Arg(100);

void BM_AnimatorTimelineUpdate(benchmark::State& state) {
    WorldScope world;
    auto controller = std::make_shared<engine::AnimatorController>();
    auto timeline = std::make_shared<Kalvora::AnimatorTimelineBehaviour>();
    timeline->timelineEvents = {{0.25f, {"step", "l"}}, {0.75f, {"step", "r"}}};
    // One controller, and with it one timeline behaviour, is shared by all the animators, so the
    // setup grows by animators and not by controllers.
    controller->AddState(0, "Walk", 1.f, true).behaviours = {timeline};
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = engine::GameObject::Create("actor")->AddComponent<engine::Animator>();
        a->SetRuntimeAnimatorController(controller);
        // A step of zero enters the state before counting starts, so one-time work of the first
        // update stays out of the measured frames.
        a->Update(0); // enter the state
        animators.push_back(a);
    }
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        for (auto* a : animators)
            a->Update(kDt);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorTimelineUpdate)->Arg(10)->Arg(1000)->Arg(10000);

void BM_Baseline_NormalizedTime(benchmark::State& state) {
    struct Clock {
        float time, speed, length;
    };
    std::vector<Clock> clocks(size_t(state.range(0)), Clock{0, 1, 1});
    for (auto _ : state) {
        // The least an animator step has to do: with speed and length 1, each clock gains 1/32 per
        // pass. It isn't wrapped, and no events are looked for.
        for (auto& c : clocks)
            c.time += kDt * c.speed / c.length;
        benchmark::DoNotOptimize(clocks.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Baseline_NormalizedTime)->Arg(10)->Arg(1000)->Arg(10000);

} // namespace
