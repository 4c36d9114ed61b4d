// Projectiles in flight per frame against a hand-written loop of the same flight arithmetic
// and transform writes.
#include <benchmark/benchmark.h>

#include <vector>

#include "PlayingWorld.h"
#include "actors/Projectile.h"
#include "engine/scene/GameObject.h"
#include "support/CountingNew.h"

namespace {

using engine::Vector3;
// Both benchmarks launch the same number of flights towards one very distant target and time a
// frame of all of them, first through ProjectileSingle::Update and then through a loop that keeps
// its own start and current positions. Objects are created before the allocation counter, so the
// count covers the frames and not the setup. PlayingWorld sets the frame time that the
// hand-written loop takes from kDt, and the two must agree.
constexpr float kDt = kalvora::bench::kFrame;

using kalvora::bench::FarTarget;
using Scope = kalvora::bench::PlayingWorld;

void BM_ProjectileSingleFrame(benchmark::State& state) {
    Scope scope;
    auto* target = FarTarget();
    std::vector<Kalvora::ProjectileSingle*> flying;
    for (int i = 0; i < state.range(0); ++i) {
        auto* p = engine::GameObject::Create("p")->AddComponent<Kalvora::ProjectileSingle>();
        // Zero acceleration matches the constant speed of 5 in the hand-written loop, and a
        // multiplier of 1 matches its unscaled upward offset.
        p->acceleration = 0;
        p->moveYMultiplier = 1;
        p->Play(
            Vector3::one, target, 0, [] {}, [] {});
        flying.push_back(p);
    }
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        for (auto* p : flying)
            p->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProjectileSingleFrame)->Arg(10)->Arg(1000)->Arg(10000);

// The same flight written out by hand: measure, step, offset, write, turn.
void BM_ProjectileHandWrittenFrame(benchmark::State& state) {
    Scope scope;
    auto* target = FarTarget();
    struct Flight {
        engine::Transform* t;
        Vector3 start, now;
    };
    std::vector<Flight> flights;
    for (int i = 0; i < state.range(0); ++i) {
        auto* t = engine::GameObject::Create("p")->transform();
        flights.push_back({t, t->position(), t->position()});
    }
    const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        for (auto& f : flights) {
            const Vector3 goal = target->position();
            const Vector3 toGoal = goal - f.now;
            const float remaining = toGoal.magnitude(), total = (goal - f.start).magnitude();
            const Vector3 dir = toGoal.normalized();
            const float t = 1 - remaining / total;
            const Vector3 step = dir * (5 * kDt);
            // A step that would reach the goal ends the flight without a write. At 5 / 32 =
            // 0.15625 units a frame, a goal 1e7 away is at least 64 million frames off, so the
            // full path is what gets timed.
            if (step.sqrMagnitude() >= toGoal.sqrMagnitude()) continue;
            f.now += step;
            // The curve's offset goes into the written position and not into f.now; otherwise it
            // would add up from frame to frame and bend the path.
            f.t->SetPosition(f.now + Vector3::up * curve.Evaluate(t));
            f.t->LookAt(goal);
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProjectileHandWrittenFrame)->Arg(10)->Arg(1000)->Arg(10000);

} // namespace
