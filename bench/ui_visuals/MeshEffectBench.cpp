// The mesh effects' vertex work per input vertex, each against a hand-written loop that reads
// and writes the same vertex fields of the same list; a canvas rebuild of labels with stream
// effects (allocations once the pool holds its list); the shared material cache's Acquire
// against a plain hash-map find of the same keys.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/assets/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/FontUpdateTracker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"
#include "ui_visuals/UICurvedText.h"
#include "ui_visuals/UIDepthEffect.h"
#include "ui_visuals/UIEffectMaterial.h"
#include "ui_visuals/UIGradient.h"
#include "ui_visuals/UIInnerBevel.h"
#include "ui_visuals/UISkew.h"

using namespace engine;
using Kalvora::UIVertexList;

namespace {

// Fixture for one benchmark run. The world has to exist before the canvas is created, and the
// destructor takes it down before resetting the update queue, font tracker, list pool and material
// cache, which are reached through static calls and would otherwise carry state into the next run.
struct World1 {
    World1() {
        World::Create();
        Screen::SetResolution(1280, 720);
        canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~World1() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
        FontUpdateTracker::Reset();
        Kalvora::UIVertexListPool::ResetForTest();
        Kalvora::UIEffectMaterialCache::ResetForTest();
    }
    // The size matches the area that Quads fills, x from -50 to 50 and y from -25 to 25, so
    // effects and baselines work on the same extent.
    GameObject* Image100x50() {
        GameObject* go = CreateUIObject("Image", canvas->transform());
        dynamic_cast<RectTransform*>(go->transform())->SetSizeDelta({100, 50});
        go->AddComponent<engine::Image>();
        return go;
    }
    GameObject* canvas = nullptr;
};

// n vertices (rounded up to whole quads) of image quads spread over a 100 x 50 rectangle.
UIVertexList Quads(int n) {
    UIVertexList list;
    // Rounds up: 10 asks for 2 quads (12 vertices), 1,000 for 167 (1,002) and 100,000 for 16,667
    // (100,002).
    const int quads = (n + 5) / 6;
    // Two triangles per quad, in the order bottom left, top left, top right, top right, bottom
    // right, bottom left. The baselines depend on it: positions 1 to 3 are the top corners, and 0,
    // 1 and 5 the left ones.
    const Vector2 corners[6] = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int q = 0; q < quads; ++q)
        for (const auto& c : corners) {
            UIVertex v;
            // Unit quads fill 100 columns by 50 rows; after 5,000 quads the grid is full and the
            // next ones lie over the first.
            const float x = -50 + float(q % 100) + c.x, y = -25 + float(q / 100 % 50) + c.y;
            v.position = {x, y, 0};
            v.uv0 = c;
            v.color = {200, 100, 50, 255};
            list.push_back(v);
        }
    return list;
}

void PerVertex(benchmark::State& state, size_t n) {
    // kIsRate divides the vertex total by the run time and kInvert turns that into seconds per
    // vertex, shown with an SI prefix. So 1,000 iterations over 1,002 vertices in 1.002 ms give 1
    // ns.
    state.counters["ns/vertex"] = benchmark::Counter(
        double(state.iterations()) * double(n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs the effect over a fresh copy of the stream each iteration (the copy reuses capacity).
template <class Effect, class Configure> void RunEffect(benchmark::State& state, Configure configure) {
    World1 w;
    GameObject* go = w.Image100x50();
    auto* effect = go->AddComponent<Effect>();
    configure(*effect);
    const UIVertexList source = Quads(int(state.range(0)));
    UIVertexList list;
    // Six times the source is the most a baseline here needs (the outer bevel keeps the original
    // and adds five copies), so their growth does not reallocate inside the timed loop.
    list.reserve(source.size() * 6);
    for (auto _ : state) {
        // Restores the input, as the effects change the list in place; without it, offsets and
        // added vertices would pile up from pass to pass. The baseline pays for the same copy.
        list = source;
        benchmark::DoNotOptimize(effect->ModifyVertices(list));
        // Treats memory as read and written here, so the stores into the list cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    // Uses the real size of the source, not the argument, which Quads may have rounded up.
    PerVertex(state, source.size());
}

// The hand-written loop: the same copy, then `body` over the list.
template <class Body> void RunBaseline(benchmark::State& state, Body body) {
    const UIVertexList source = Quads(int(state.range(0)));
    UIVertexList list;
    list.reserve(source.size() * 6);
    for (auto _ : state) {
        list = source;
        body(list);
        benchmark::ClobberMemory();
    }
    PerVertex(state, source.size());
}

void BM_Gradient(benchmark::State& state) {
    RunEffect<Kalvora::UIGradient>(state, [](auto&) {});
}
void BM_GradientBaseline(benchmark::State& state) {
    const Color32 top(255, 255, 255, 255), bottom(0, 0, 0, 255);
    RunBaseline(state, [&](UIVertexList& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t p = i % 6;
            // Positions 1 to 3 of each six are the top corners, so they turn white and the others
            // black.
            Color32 c = (p >= 1 && p <= 3) ? top : bottom;
            // The gradient replaces the colour but scales the alpha: a vertex alpha of 128 with
            // 255 here stays 128.
            c.a = uint8_t(unsigned(list[i].color.a) * c.a / 255u);
            list[i].color = c;
        }
    });
}

void BM_Skew(benchmark::State& state) {
    RunEffect<Kalvora::UISkew>(state, [](Kalvora::UISkew& s) {
        s.upperLeftOffset = {20, 0};
        s.upperRightOffset = {20, 0};
    });
}
void BM_SkewBaseline(benchmark::State& state) {
    RunBaseline(state, [](UIVertexList& list) {
        for (auto& v : list) {
            // u runs from 0 at the bottom edge (y = -25) to 1 at the top (y = 25), so a vertex at
            // y = 0 moves by 10, half the top offset.
            const float u = (v.position.y + 25) / 50;
            v.position.x += 20 * u;
        }
    });
}

void BM_Curve(benchmark::State& state) {
    RunEffect<Kalvora::UICurvedText>(state, [](auto&) {});
}
void BM_CurveBaseline(benchmark::State& state) {
    RunBaseline(state, [](UIVertexList& list) {
        for (auto& v : list) {
            const float t = (v.position.x + 50) / 100;
            // A parabola that is zero at both ends and highest in the middle: x = 0 gives t = 0.5
            // and lifts the vertex by 0.5.
            v.position.y += 2 * t * (1 - t);
        }
    });
}

void BM_OuterBevel(benchmark::State& state) {
    RunEffect<Kalvora::UIOuterBevel>(state, [](auto&) {});
}
void BM_OuterBevelBaseline(benchmark::State& state) {
    const Vector2 offsets[5] = {{0.75f, -0.75f}, {1, 0.5f}, {-0.5f, -1}, {-1, 0.5f}, {-0.5f, 1}};
    RunBaseline(state, [&](UIVertexList& list) {
        const size_t n = list.size();
        // The size is taken before the resize, so the first n vertices remain the originals and
        // copies go behind them. With n = 12 the list grows to 72, within the reserved capacity.
        list.resize(n * 6);
        for (size_t layer = 0; layer < 5; ++layer)
            for (size_t i = 0; i < n; ++i) {
                UIVertex v = list[i];
                v.position.x += offsets[layer].x;
                v.position.y += offsets[layer].y;
                v.color = {0, 0, 0, v.color.a};
                // Writes start at index n, so the originals read from list[i] are never
                // overwritten while later layers still need them.
                list[layer * n + i + n] = v;
            }
    });
}

void BM_Mirror(benchmark::State& state) {
    RunEffect<Kalvora::UIImageMirror>(state, [](Kalvora::UIImageMirror& m) { m.size = {100, 50}; });
}
void BM_MirrorBaseline(benchmark::State& state) {
    RunBaseline(state, [](UIVertexList& list) {
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            UIVertex v = list[i];
            list.push_back(v);
            // A mask with bits 0, 1 and 5 set, the left corners in the order given by Quads.
            const bool left = (0b100011u >> (i % 6)) & 1u;
            // The copy was pushed before this move, so the second half still has unmoved
            // positions. Here a quad from -50 to 50 shrinks to -50 to 0.
            v.position.x += left ? 0 : -50;
            list[i] = v;
        }
        for (size_t i = n; i < 2 * n; ++i) {
            const bool left = (0b100011u >> (i % 6)) & 1u;
            // The appended half goes the other way: its left corners move from -50 to 50 and its
            // right ones from 50 to 0, which flips the quad beside the first.
            list[i].position.x += left ? 100 : -50;
        }
    });
}

void BM_InnerBevel(benchmark::State& state) {
    RunEffect<Kalvora::UIInnerBevel>(state, [](auto&) {});
}
void BM_InnerBevelBaseline(benchmark::State& state) {
    RunBaseline(state, [](UIVertexList& list) {
        for (size_t i = 0; i + 6 <= list.size(); i += 6) {
            // The UV steps along the quad's two edges, both taken from the top left corner. For
            // these quads u = (0, 1) and w = (-1, 0), so all six vertices get the tangent (0, 1,
            // -1, 0).
            const Vector2 u = list[i + 1].uv0 - list[i].uv0, w = list[i + 1].uv0 - list[i + 2].uv0;
            const Vector4 t(u.x, u.y, w.x, w.y);
            for (size_t j = i; j < i + 6; ++j) {
                list[j].tangent = t;
                // Fills in only a uv1 that is still zero, so a value already set on the vertex is
                // kept.
                if (list[j].uv1.x == 0 && list[j].uv1.y == 0) list[j].uv1 = {1, 1};
            }
        }
    });
}

// One set of sizes for effects and baselines, so each pair can be compared row by row.
#define KALVORA_EFFECT_BENCH(name) BENCHMARK(name)->Arg(10)->Arg(1000)->Arg(100000)
KALVORA_EFFECT_BENCH(BM_Gradient);
KALVORA_EFFECT_BENCH(BM_GradientBaseline);
KALVORA_EFFECT_BENCH(BM_Skew);
KALVORA_EFFECT_BENCH(BM_SkewBaseline);
KALVORA_EFFECT_BENCH(BM_Curve);
KALVORA_EFFECT_BENCH(BM_CurveBaseline);
KALVORA_EFFECT_BENCH(BM_OuterBevel);
KALVORA_EFFECT_BENCH(BM_OuterBevelBaseline);
KALVORA_EFFECT_BENCH(BM_Mirror);
KALVORA_EFFECT_BENCH(BM_MirrorBaseline);
KALVORA_EFFECT_BENCH(BM_InnerBevel);
KALVORA_EFFECT_BENCH(BM_InnerBevelBaseline);

// 1,000 labels; arg 0: no effect, 1: a gradient and an outer bevel, 2: a gradient and the
// depth effect with its initial-characters option (the one effect that builds a list).
void BM_CanvasRebuild(benchmark::State& state) {
    World1 w;
    auto font = Font::CreateFixedAdvance("Fixed");
    std::vector<Text*> labels;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = CreateUIObject("Label", w.canvas->transform());
        dynamic_cast<RectTransform*>(go->transform())->SetSizeDelta({200, 20});
        auto* t = go->AddComponent<Text>();
        t->SetFont(font);
        t->SetFontSize(10);
        t->SetText("Label " + std::to_string(i));
        // Both non-zero arguments get the gradient, and it is added before the second effect.
        if (state.range(0) >= 1) go->AddComponent<Kalvora::UIGradient>();
        if (state.range(0) == 1) go->AddComponent<Kalvora::UIOuterBevel>();
        if (state.range(0) == 2) go->AddComponent<Kalvora::UIDepthEffect>();
        labels.push_back(t);
    }
    CanvasUpdate::Run(); // the pool holds its list from here on
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/rebuild");
        for (auto _ : state) {
            // Marks all 1,000 labels before one Run, so the time and the allocation figure are for
            // the whole canvas and not for one label.
            for (Text* t : labels)
                t->SetVerticesDirty();
            CanvasUpdate::Run();
        }
    }
    // Read from label 0 alone. Its text "Label 0" is shorter than "Label 999", so this is no
    // average over the labels.
    state.counters["vertices/label"] = double(labels[0]->canvasRenderer().vertices.size());
}
BENCHMARK(BM_CanvasRebuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

std::vector<Kalvora::UIEffectMaterialKey> ThousandKeysOverTen() {
    std::vector<Kalvora::UIEffectMaterialKey> keys(1000);
    for (size_t i = 0; i < keys.size(); ++i) {
        // Gives 1 to 10 and then starts over, so the first ten keys are all different and the
        // other 990 repeat them.
        keys[i].grayscale = uint8_t(1 + i % 10);
        keys[i].innerBevel = true;
        keys[i].highlightColor = Color::white;
    }
    return keys;
}

void BM_MaterialAcquire(benchmark::State& state) {
    World1 w;
    // Registered before the first Acquire, so the shader is there by name when materials are asked
    // for.
    Shader::Register(New<Shader>("UI/Effect"));
    const auto keys = ThousandKeysOverTen();
    long long acquires = 0;
    for (auto _ : state) {
        for (const auto& k : keys)
            benchmark::DoNotOptimize(Kalvora::UIEffectMaterialCache::Acquire(k));
        acquires += static_cast<long long>(keys.size());
    }
    state.counters["materials made"] = double(Kalvora::UIEffectMaterialCache::MaterialsMade());
    // Acquires that made no material: five passes are 5,000 acquires, and with 10 materials made
    // that leaves 4,990 hits.
    state.counters["hits"] = double(acquires - Kalvora::UIEffectMaterialCache::MaterialsMade());
    state.counters["ns/acquire"] =
        benchmark::Counter(double(acquires), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MaterialAcquire);

void BM_MaterialAcquireBaseline(benchmark::State& state) {
    const auto keys = ThousandKeysOverTen();
    std::unordered_map<Kalvora::UIEffectMaterialKey, int, Kalvora::UIEffectMaterialKeyHash> map;
    // The first ten keys are all the distinct ones, so each timed find succeeds, and it uses the
    // cache's own key hash.
    for (size_t i = 0; i < 10; ++i)
        map.emplace(keys[i], int(i));
    long long finds = 0;
    for (auto _ : state) {
        for (const auto& k : keys)
            benchmark::DoNotOptimize(map.find(k));
        finds += static_cast<long long>(keys.size());
    }
    state.counters["ns/acquire"] =
        benchmark::Counter(double(finds), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MaterialAcquireBaseline);

} // namespace
