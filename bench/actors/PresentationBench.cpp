// Actor presentation per frame, each against a hand-written baseline doing the same work in the
// same run: five-part volleys in flight, trigger hosts with nothing pending, and a scene fade
// over the scene's renderers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "PlayingWorld.h"
#include "actors/ActorTriggerCamera.h"
#include "actors/ActorTriggerEffect.h"
#include "actors/ActorTriggerFootstep.h"
#include "actors/ActorTriggerSceneFade.h"
#include "actors/ActorTriggerSound.h"
#include "actors/Projectile.h"
#include "engine/assets/Shader.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "render/KalvoraRenderer.h"
#include "render/MaterialUtilities.h"
#include "support/CountingNew.h"

namespace {

using engine::Vector3;
constexpr float kDt = kalvora::bench::kFrame;
constexpr int kParts = 5;

using kalvora::bench::FarTarget;
using Scope = kalvora::bench::PlayingWorld;

Kalvora::EffectControl* FlyingEffectTemplate() {
    auto* go = engine::GameObject::Create("flying");
    auto* fx = go->AddComponent<Kalvora::EffectControl>();
    fx->looping = true;
    go->SetActive(false);
    return fx;
}

// Volleys of five parts, sideways offsets 0..4, every part flying since the first frame.
void BM_VolleyFrame(benchmark::State& state) {
    Scope scope;
    auto* target = FarTarget();
    auto* prefab = FlyingEffectTemplate();
    std::vector<Kalvora::ProjectileMulitiply*> volleys;
    for (int i = 0; i < state.range(0); ++i) {
        auto* v = engine::GameObject::Create("volley")->AddComponent<Kalvora::ProjectileMulitiply>();
        v->projectileObjects.resize(kParts);
        for (int p = 0; p < kParts; ++p) {
            v->projectileObjects[p].effectPrefab = prefab;
            v->projectileObjects[p].targetOffset = Vector3(float(p), 0, 0);
        }
        v->Play(
            Vector3::one, target, 0, [] {}, [] {});
        v->Update(); // spawns the five flying effects
        volleys.push_back(v);
    }
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        for (auto* v : volleys)
            v->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VolleyFrame)->Arg(100);

// The same parts written out by hand: measure, speed from the curve, step, both offsets,
// write, turn.
void BM_VolleyHandWrittenFrame(benchmark::State& state) {
    Scope scope;
    auto* target = FarTarget();
    struct Part {
        engine::Transform* t;
        Vector3 offset, start, now;
    };
    std::vector<Part> parts;
    for (int i = 0; i < state.range(0); ++i)
        for (int p = 0; p < kParts; ++p) {
            auto* t = engine::GameObject::Create("part")->transform();
            parts.push_back({t, Vector3(float(p), 0, 0), t->position(), t->position()});
        }
    const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state) {
        const Vector3 at = target->position();
        for (auto& p : parts) {
            const Vector3 goal = at + p.offset;
            const Vector3 toGoal = goal - p.now;
            const float remaining = toGoal.magnitude(), total = (goal - p.start).magnitude();
            const Vector3 dir = toGoal.normalized();
            const float t = 1 - remaining / total;
            const Vector3 step = dir * ((5 + 5 * curve.Evaluate(t)) * kDt);
            if (step.sqrMagnitude() >= toGoal.sqrMagnitude()) continue;
            p.now += step;
            const Vector3 side(-dir.z, 0, dir.x);
            p.t->SetPosition(p.now + side * curve.Evaluate(t) + Vector3::up * curve.Evaluate(t));
            p.t->LookAt(goal);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VolleyHandWrittenFrame)->Arg(100);

// One trigger of every kind on each host, none of them with anything to do.
std::vector<ActorTriggers*> MakeHosts(int n, std::vector<ActorTriggerBase*>& triggers) {
    std::vector<ActorTriggers*> hosts;
    for (int i = 0; i < n; ++i) {
        auto* go = engine::GameObject::Create("actor");
        go->SetActive(false);
        auto* host = go->AddComponent<ActorTriggers>();
        auto one = [&triggers](std::shared_ptr<ActorTriggerBase> t) {
            t->eventName = "never";
            triggers.push_back(t.get());
            return std::vector<std::shared_ptr<ActorTriggerBase>>{std::move(t)};
        };
        host->effects = one(std::make_shared<ActorTriggerEffect>());
        host->halts = one(std::make_shared<ActorTriggerHalt>());
        host->sounds = one(std::make_shared<Kalvora::ActorTriggerSound>());
        host->cameraShakes = one(std::make_shared<ActorTriggerCameraShake>());
        host->cameraFOVs = one(std::make_shared<ActorTriggerCameraFOV>());
        host->sceneFades = one(std::make_shared<ActorTriggerSceneFade>());
        host->footsteps = one(std::make_shared<Kalvora::ActorTriggerFootstep>());
        go->SetActive(true);
        hosts.push_back(host);
    }
    return hosts;
}

void BM_TriggerHostsIdleFrame(benchmark::State& state) {
    Scope scope;
    std::vector<ActorTriggerBase*> triggers;
    auto hosts = MakeHosts(int(state.range(0)), triggers);
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        for (auto* h : hosts)
            h->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerHostsIdleFrame)->Arg(10)->Arg(1000)->Arg(10000);

// The same triggers' enabled flags read in a bare loop.
void BM_TriggerFlagsBareLoop(benchmark::State& state) {
    Scope scope;
    std::vector<ActorTriggerBase*> triggers;
    auto hosts = MakeHosts(int(state.range(0)), triggers);
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state) {
        int on = 0;
        for (auto* t : triggers)
            on += t->Enalbed();
        benchmark::DoNotOptimize(on);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerFlagsBareLoop)->Arg(10)->Arg(1000)->Arg(10000);

std::vector<Kalvora::KalvoraRenderer*> MakeScene(int n) {
    auto* group = engine::GameObject::Create("scene")->AddComponent<SceneRenderers>();
    std::vector<Kalvora::KalvoraRenderer*> renderers;
    for (int i = 0; i < n; ++i) {
        auto* r = engine::GameObject::Create("rock")->AddComponent<Kalvora::KalvoraRenderer>();
        r->transform()->SetParent(group->transform(), false);
        renderers.push_back(r);
    }
    group->Renderers(); // collected once, as on the first fade
    return renderers;
}

// A fade in its fade-in phase (long enough never to leave it): two colours per renderer.
void BM_SceneFadeFrame(benchmark::State& state) {
    Scope scope;
    MakeScene(int(state.range(0)));
    auto* go = engine::GameObject::Create("actor");
    go->SetActive(false);
    auto fade = std::make_shared<ActorTriggerSceneFade>();
    fade->fadeIn = 1e9f;
    go->AddComponent<ActorTriggers>()->sceneFades = std::vector<std::shared_ptr<ActorTriggerBase>>{fade};
    go->SetActive(true);
    fade->OnAnimatorEvent("", engine::AnimatorStateInfo{});
    fade->Update(); // the property blocks exist from the first frame on
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        fade->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fade->HostStopped();
}
BENCHMARK(BM_SceneFadeFrame)->Arg(10)->Arg(1000)->Arg(100000);

// The same two property-block colours written in a plain loop.
void BM_SceneFadePlainLoop(benchmark::State& state) {
    Scope scope;
    auto renderers = MakeScene(int(state.range(0)));
    const int mainColor = engine::Shader::PropertyToID("_MainColor");
    const int tintColor = engine::Shader::PropertyToID("_TintColor");
    const engine::Color c(0.5f, 0.5f, 0.5f, 0.75f);
    auto write = [&] {
        for (auto* r : renderers) {
            const auto& block = r->PropertyBlock();
            block->SetColor(mainColor, c);
            block->SetColor(tintColor, c);
        }
    };
    write(); // the blocks and their two entries exist from the first frame on, as for the fade
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        write();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneFadePlainLoop)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
