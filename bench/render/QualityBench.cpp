// The post-effect image pass (bloom, curve, saturation, vignette at 1920 x 1080) per frame
// against the same count of plain recorded blits, with heap allocations and newly made render
// textures per frame once warm; a quality level change with 10, 10^3 and 10^5 listeners
// against a bare loop over the same callbacks; and the quality budget's AddPayload and
// SetBudget down and up over 100 priorities against inserting the same keys into a sorted map.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CameraPass.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "render/PostEffects.h"
#include "render/QualityBudget.h"
#include "render/QualityConfig.h"
#include "support/CountingNew.h"

using namespace engine;

namespace {

struct PostWorld {
    PostWorld() {
        Application::Reset();
        World::Create();
        Camera::ResetForTest();
        RenderTexture::ResetTemporaryPoolForTest();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        post = camera->gameObject()->AddComponent<PostEffects>();
        for (auto [field, name] : {std::pair{&post->downSampleShader, "Down"},
                                   {&post->brightPassShader, "Bright"},
                                   {&post->blurPassShader, "Blur"},
                                   {&post->combinePassShader, "Combine"},
                                   {&post->wavePassShader, "Wave"},
                                   {&post->motionBlurPassShader, "Motion"}})
            *field = std::make_shared<Shader>(name);
        post->SetEnableBloom(true);
        post->SetEnableColorCurve(true);
        post->SetEnableSaturation(true);
        post->SetEnableVignette(true);
    }
    ~PostWorld() {
        World::Destroy();
        Camera::ResetForTest();
        RenderTexture::ResetTemporaryPoolForTest();
    }
    RenderImage source() const { return RenderImage{camera, 1920, 1080}; }
    Camera* camera;
    PostEffects* post;
};

void BM_PostEffectsFrame(benchmark::State& state) {
    PostWorld w;
    const RenderImage src = w.source(), dst{nullptr, 1920, 1080};
    for (int i = 0; i < 3; ++i) { // warm: materials, temporaries, record storage
        CameraPass::ClearRecords();
        w.post->OnRenderImage(src, dst);
    }
    const int made = RenderTexture::temporaryCounts().made;
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            CameraPass::ClearRecords();
            w.post->OnRenderImage(src, dst);
        }
    }
    state.counters["textures made/frame"] = double(RenderTexture::temporaryCounts().made - made) /
                                            double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PostEffectsFrame);

// Baseline: the frame's six blits recorded with the same materials, nothing else.
void BM_PlainBlitsFrame(benchmark::State& state) {
    PostWorld w;
    const RenderImage src = w.source(), dst{nullptr, 1920, 1080};
    w.post->OnRenderImage(src, dst);
    Material* m[6] = {nullptr,
                      w.post->downSampleMaterial(),
                      w.post->brightPassMaterial(),
                      w.post->blurPassMaterial(),
                      w.post->blurPassMaterial(),
                      w.post->combinePassMaterial()};
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state) {
        CameraPass::ClearRecords();
        for (Material* material : m)
            ImageHooks::Blit(src, dst, material, 0);
    }
}
BENCHMARK(BM_PlainBlitsFrame);

void BM_LevelChange(benchmark::State& state) {
    Kalvora::QualityConfig::ResetForTest();
    long calls = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        Kalvora::QualityConfig::ListenQualityChanged([&calls] { ++calls; });
    int level = 0;
    for (auto _ : state)
        Kalvora::QualityConfig::SetQualityLevel(level ^= 1);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Kalvora::QualityConfig::ResetForTest();
}
BENCHMARK(BM_LevelChange)->Arg(10)->Arg(1000)->Arg(100000);

void BM_LevelChangeBareLoop(benchmark::State& state) {
    long calls = 0;
    std::vector<std::function<void()>> callbacks(size_t(state.range(0)), [&calls] { ++calls; });
    for (auto _ : state)
        for (auto& callback : callbacks)
            callback();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LevelChangeBareLoop)->Arg(10)->Arg(1000)->Arg(100000);

long sink = 0;
void Fill(QualityBudget& b, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        b.AddPayload(
            int(i % 100), 1, [] { ++sink; }, [] { --sink; });
}

// Per item: a budget filled from empty (every item fits).
void BM_BudgetAddPayload(benchmark::State& state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        QualityBudget b{int(n)};
        Fill(b, n);
        benchmark::DoNotOptimize(b.Payload());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BudgetAddPayload)->Arg(10)->Arg(1000)->Arg(100000);

// Per item moved: SetBudget(0) parks all n, SetBudget(n) brings all n back; only one is timed.
void BudgetMove(benchmark::State& state, bool down) {
    const int64_t n = state.range(0);
    QualityBudget b{int(n)};
    Fill(b, n);
    for (auto _ : state) {
        if (!down) b.SetBudget(0);
        const auto start = std::chrono::steady_clock::now();
        b.SetBudget(down ? 0 : int(n));
        const auto end = std::chrono::steady_clock::now();
        if (down) b.SetBudget(int(n));
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
void BM_BudgetSetBudgetDown(benchmark::State& state) {
    BudgetMove(state, true);
}
void BM_BudgetSetBudgetUp(benchmark::State& state) {
    BudgetMove(state, false);
}
BENCHMARK(BM_BudgetSetBudgetDown)->Arg(10)->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(BM_BudgetSetBudgetUp)->Arg(10)->Arg(1000)->Arg(100000)->UseManualTime();

// Baseline: the same keys into a sorted map, per item.
void BM_SortedMapInsert(benchmark::State& state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        std::multimap<int, std::function<void()>> map;
        for (int64_t i = 0; i < n; ++i)
            map.emplace(int(i % 100), [] { ++sink; });
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortedMapInsert)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
