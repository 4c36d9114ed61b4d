// The canvas system's hot paths against plain baselines in the same run:
// - re-placing N rect transforms after a screen change (the root canvas re-drives its
//   rectangle, every descendant follows) against the same affine arithmetic over flat arrays;
// - the canvas update of 1,000 images, all clean and all dirty, against the same quad fills
//   written into reused vectors in a plain loop; heap allocations per frame are reported;
// - the mesh builder filling 1,000 quads against push_back into a reserved vector.
// Report the ratio of each pair.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"

using namespace engine;

namespace {

struct UIWorld {
    UIWorld() {
        Application::Reset();
        World::Create();
        CanvasUpdate::ResetForTest();
        Screen::SetResolution(1280, 720);
        canvas = CreateUIObject("Canvas")->AddComponent<Canvas>();
    }
    ~UIWorld() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
    }
    Canvas* canvas = nullptr;
};

RectTransform* RT(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

// N children stretched over the canvas with insets: each one's size and place depend on the
// screen.
void BM_RectsAfterScreenChange(benchmark::State& state) {
    UIWorld ui;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* rt = RT(CreateUIObject("Item", ui.canvas->transform()));
        rt->SetAnchorMin({0.1f, 0.2f});
        rt->SetAnchorMax({0.9f, 0.8f});
        rt->SetPivot({0.25f, 0.75f});
        rt->SetSizeDelta({-float(i % 7), 4});
        rt->SetAnchoredPosition({float(i % 13), 2});
    }
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        Screen::SetResolution(wide ? 1920 : 1280, wide ? 1080 : 720);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RectsAfterScreenChange)->Arg(10)->Arg(1000)->Arg(100000);

// The same arithmetic by hand: size and pivot point of each rectangle from the parent size.
void BM_RectsAfterScreenChangeBaseline(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    struct Flat {
        float aMinX, aMinY, aMaxX, aMaxY, pivX, pivY, sdX, sdY, apX, apY;
    };
    std::vector<Flat> in(n);
    std::vector<float> outX(n), outY(n), outW(n), outH(n);
    for (size_t i = 0; i < n; ++i)
        in[i] = {0.1f, 0.2f, 0.9f, 0.8f, 0.25f, 0.75f, -float(i % 7), 4, float(i % 13), 2};
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        float w = wide ? 1920 : 1280, h = wide ? 1080 : 720;
        float px = -0.5f * w, py = -0.5f * h;
        for (size_t i = 0; i < n; ++i) {
            const Flat& f = in[i];
            outW[i] = w * (f.aMaxX - f.aMinX) + f.sdX;
            outH[i] = h * (f.aMaxY - f.aMinY) + f.sdY;
            float lowX = px + w * f.aMinX, highX = px + w * f.aMaxX;
            float lowY = py + h * f.aMinY, highY = py + h * f.aMaxY;
            outX[i] = lowX + (highX - lowX) * f.pivX + f.apX;
            outY[i] = lowY + (highY - lowY) * f.pivY + f.apY;
        }
        benchmark::DoNotOptimize(outX.data());
        benchmark::DoNotOptimize(outY.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}
BENCHMARK(BM_RectsAfterScreenChangeBaseline)->Arg(10)->Arg(1000)->Arg(100000);

constexpr int kGraphics = 1000;

// Arg 0: all clean; arg 1: every image's vertices dirtied each frame.
void BM_CanvasUpdate(benchmark::State& state) {
    UIWorld ui;
    std::vector<Image*> images;
    for (int i = 0; i < kGraphics; ++i) {
        auto* go = CreateUIObject("Image", ui.canvas->transform());
        RT(go)->SetSizeDelta({float(10 + i % 50), 20});
        images.push_back(go->AddComponent<Image>());
    }
    const bool dirty = state.range(0) != 0;
    for (int warm = 0; warm < 3; ++warm) {
        for (auto* g : images)
            g->SetVerticesDirty();
        World::Current().Step(0.02f);
    }
    long long allocations = 0;
    for (auto _ : state) {
        if (dirty)
            for (auto* g : images)
                g->SetVerticesDirty();
        long long before = kalvora::bench::AllocationCount();
        World::Current().Step(0.02f);
        allocations += kalvora::bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kGraphics);
}
BENCHMARK(BM_CanvasUpdate)->Arg(0)->Arg(1)->ArgName("dirty");

// The same quad fills written by hand into each graphic's reused vertex and index vectors.
void BM_CanvasUpdateBaseline(benchmark::State& state) {
    struct Record {
        float w, h;
        std::vector<UIVertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Record> records(kGraphics);
    for (int i = 0; i < kGraphics; ++i)
        records[size_t(i)].w = float(10 + i % 50), records[size_t(i)].h = 20;
    const bool dirty = state.range(0) != 0;
    for (auto _ : state) {
        if (!dirty) {
            benchmark::DoNotOptimize(records.data());
            continue;
        }
        for (auto& r : records) {
            r.vertices.clear();
            r.indices.clear();
            float x0 = -r.w / 2, y0 = -r.h / 2, x1 = r.w / 2, y1 = r.h / 2;
            const Vector2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
            const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int c = 0; c < 4; ++c) {
                UIVertex v;
                v.position = Vector3(corners[c]);
                v.uv0 = uvs[c];
                r.vertices.push_back(v);
            }
            for (int index : {0, 1, 2, 2, 3, 0})
                r.indices.push_back(index);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGraphics);
}
BENCHMARK(BM_CanvasUpdateBaseline)->Arg(0)->Arg(1)->ArgName("dirty");

constexpr int kQuads = 1000;

void BM_MeshBuilderQuads(benchmark::State& state) {
    MeshBuilder builder;
    UIVertex quad[4];
    long long allocations = 0;
    for (auto _ : state) {
        long long before = kalvora::bench::AllocationCount();
        builder.Clear();
        for (int i = 0; i < kQuads; ++i) {
            for (int c = 0; c < 4; ++c)
                quad[c].position = {float(i), float(c), 0};
            builder.AddQuad(quad);
        }
        allocations += kalvora::bench::AllocationCount() - before;
        benchmark::DoNotOptimize(builder.vertices().data());
    }
    // The first fill grows the builder; every later one allocates nothing.
    state.counters["allocs/fill"] = double(allocations) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_MeshBuilderQuads);

void BM_MeshBuilderQuadsBaseline(benchmark::State& state) {
    std::vector<UIVertex> vertices;
    vertices.reserve(kQuads * 4);
    UIVertex quad[4];
    for (auto _ : state) {
        vertices.clear();
        for (int i = 0; i < kQuads; ++i) {
            for (int c = 0; c < 4; ++c) {
                quad[c].position = {float(i), float(c), 0};
                vertices.push_back(quad[c]);
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_MeshBuilderQuadsBaseline);

} // namespace

BENCHMARK_MAIN();
