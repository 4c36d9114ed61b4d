// The renderer component's pre-render step, the custom-bounds culling pass and a render-effect
// manager's setup, each against a plain loop doing the least the same job needs.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "render/CullingManager.h"
#include "render/KalvoraRenderer.h"
#include "render/RenderEffect.h"
#include "support/CountingNew.h"

using namespace engine;
using namespace Kalvora;

namespace {

// The library may call a benchmark function several times while it settles on an iteration count,
// so each call needs a fresh world. Declare this first in a benchmark: locals are destroyed in
// reverse order, so the world goes last.
struct BenchWorld {
    BenchWorld() {
        Application::Reset();
        World::Create();
        Camera::ResetForTest();
        ShaderKeywordExtensions::Initialize();
    }
    ~BenchWorld() {
        World::Destroy();
        Camera::ResetForTest();
    }
};

// Start and End are empty and each effect sets one keyword, so the time measured is mostly the
// base class's own walk over the effects.
class Manager : public RenderEffectManager {
  public:
    void SetupRendererStart(KalvoraRenderer&, ShaderKeywords&, PropertyBlockSlot&) override {}
    void SetupRendererEffect(KalvoraRenderer&, RenderEffect&, ShaderKeywords& k,
                             PropertyBlockSlot&) override {
        k.SetKeyword(1);
    }
    void SetupRendererEnd(KalvoraRenderer&, ShaderKeywords&, PropertyBlockSlot&) override {}
};

class Effect : public RenderEffect {
  public:
    // One pointer shared by all effects, not owned. BM_SetupRenderer sets it before it creates an
    // effect and clears it before its local manager dies.
    static inline Manager* manager = nullptr;
    bool isStatic = false;
    bool IsStatic() const override { return isStatic; }
    RenderEffectManager* EffectManager() const override { return manager; }
    bool IsTakeEffect(KalvoraRenderer&) override { return true; }
};

// All renderers share one material list. The returned pointers are borrowed from the world's game
// objects, and callers that take element 0 need n to be at least 1.
std::vector<KalvoraRenderer*> Renderers(int n, int queue) {
    auto list = std::make_shared<MaterialList>(MaterialList{std::make_shared<Material>()});
    std::vector<KalvoraRenderer*> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        auto* r = GameObject::Create("r")->AddComponent<KalvoraRenderer>();
        r->materials = list;
        r->renderQueue = queue;
        out.push_back(r);
    }
    return out;
}

// Args: renderers, managers, variant (queue 3000: one shared variant, found by lookup).
void BM_PreRender(benchmark::State& state) {
    BenchWorld world;
    const int n = int(state.range(0));
    // Nothing below names these managers again, so whatever they add to PreRender comes through
    // their base class. The vector keeps them alive during the timed loop.
    std::vector<std::unique_ptr<Manager>> managers;
    for (int i = 0; i < state.range(1); ++i)
        managers.push_back(std::make_unique<Manager>());
    auto renderers = Renderers(n, state.range(2) ? 3000 : -1);
    for (auto* r : renderers)
        r->PreRender(); // the variant exists and the output lists are made
    {
        // Created after the warm-up pass, so the allocations of first use stay out of the
        // per-frame figure.
        kalvora::bench::AllocationCounter allocs(state, "allocs_per_frame");
        for (auto _ : state)
            for (auto* r : renderers)
                r->PreRender();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PreRender)->ArgsProduct({{10, 1000, 100000}, {0, 1, 10}, {0, 1}});

// Baseline: hand each engine renderer the same list.
void BM_PreRender_HandWritten(benchmark::State& state) {
    BenchWorld world;
    const int n = int(state.range(0));
    auto renderers = Renderers(n, -1);
    std::vector<Renderer*> engines;
    for (auto* r : renderers)
        engines.push_back(r->EngineRenderer());
    // Any renderer's list would do, because Renderers gives the same one to all of them.
    auto list = renderers[0]->materials;
    for (auto _ : state)
        for (Renderer* e : engines)
            e->SetSharedMaterialList(list);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PreRender_HandWritten)->Arg(10)->Arg(1000)->Arg(100000);

// Boxes of a renderer: all outside but the last, so every box is tested and none is culled.
std::shared_ptr<BoundsList> Boxes(int count) {
    auto boxes = std::make_shared<BoundsList>();
    // With count 4 the centres lie at z = -20, -21, -22 and then 10. With count 1 the loop adds
    // nothing and only the visible box remains.
    for (int i = 0; i + 1 < count; ++i)
        boxes->push_back(Bounds({0, 0, -20.0f - float(i)}, {1, 1, 1}));
    boxes->push_back(Bounds({0, 0, 10}, {1, 1, 1}));
    return boxes;
}

std::array<Plane, 6> CameraPlanes() {
    std::array<Plane, 6> planes;
    // The z flip turns the projection's -z view direction into +z, so the box at z = 10 is in
    // front of the camera. With a 60 degree field of view the half height there is about 5.8,
    // which holds the box easily.
    GeometryUtility::CalculateFrustumPlanes(
        Matrix4x4::Perspective(60, 1, 0.3f, 1000) * Matrix4x4::Scale({1, 1, -1}), planes);
    return planes;
}

// Args: registered renderers, boxes each.
void BM_CullingPass(benchmark::State& state) {
    BenchWorld world;
    const int n = int(state.range(0));
    auto renderers = Renderers(n, -1);
    for (auto* r : renderers)
        r->SetCustomBounds(Boxes(int(state.range(1))));
    const auto planes = CameraPlanes();
    auto& manager = CullingManager::Instance();
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs_per_pass");
        for (auto _ : state) {
            // The restore is part of the timed work and undoes the pass, so each iteration starts
            // from the same state.
            manager.CullingRenderers(planes);
            manager.RestoreRenderers();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CullingPass)->ArgsProduct({{10, 1000, 100000}, {1, 4}});

// Baseline: plane-box tests over a flat array of the same boxes.
void BM_CullingPass_FlatLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    const int count = int(state.range(1));
    std::vector<Bounds> flat;
    for (int i = 0; i < n; ++i)
        for (const Bounds& b : *Boxes(count))
            flat.push_back(b);
    const auto planes = CameraPlanes();
    for (auto _ : state) {
        int visible = 0;
        for (const Bounds& b : flat)
            visible += GeometryUtility::TestPlanesAABB(planes, b);
        // Without this use of the sum the compiler could drop the whole loop of tests.
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CullingPass_FlatLoop)->ArgsProduct({{10, 1000, 100000}, {1, 4}});

// SetupRenderer with 10 effects: arg 1 = static effects on a static renderer (cached), 0 = dynamic.
void BM_SetupRenderer(benchmark::State& state) {
    BenchWorld world;
    const bool cached = state.range(0) != 0;
    Manager manager;
    Effect::manager = &manager;
    for (int i = 0; i < 10; ++i) {
        auto* go = GameObject::Create("e");
        // The object stays inactive until isStatic has its final value, so activation never sees
        // an effect with the default flag.
        go->SetActive(false);
        go->AddComponent<Effect>()->isStatic = cached;
        go->SetActive(true);
    }
    auto* r = Renderers(1, -1)[0];
    r->SetIsStatic(cached);
    ShaderKeywords keywords;
    PropertyBlockSlot block;
    // One untimed call does the first-time work, so the cached variant measures repeated setups
    // rather than the filling of the cache.
    manager.SetupRenderer(*r, keywords, block);
    {
        kalvora::bench::AllocationCounter allocs(state);
        for (auto _ : state) {
            manager.SetupRenderer(*r, keywords, block);
            benchmark::DoNotOptimize(keywords);
        }
    }
    // The local manager dies before the world does, and the effects live as long as the world.
    // From here on they return null instead of a dangling pointer.
    Effect::manager = nullptr;
}
BENCHMARK(BM_SetupRenderer)->Arg(1)->Arg(0);

} // namespace
