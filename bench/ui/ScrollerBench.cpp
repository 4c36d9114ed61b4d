// The recycling scroller: a fling frame over 10 and 10^6 cells, ReloadData per cell, and a
// tween frame, each against a plain baseline in the same run. Report the ratios, the views in
// use and made, and the allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"
#include "ui/SorvaneScroller.h"

using namespace engine;
using SorvaneUI::SorvaneScroller::ISorvaneScrollerDelegate;
using SorvaneUI::SorvaneScroller::SorvaneScroller;
using SorvaneUI::SorvaneScroller::SorvaneScrollerCellView;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kCell = 100;
constexpr float kView = 450;
constexpr float kSpeed = kCell / kDt; // one cell per frame

struct Cells : ISorvaneScrollerDelegate {
    int32_t count = 0;
    SorvaneScrollerCellView* cellTemplate = nullptr;
    int32_t GetNumberOfCells(SorvaneScroller*) override { return count; }
    float GetCellViewSize(SorvaneScroller*, int32_t) override { return kCell; }
    SorvaneScrollerCellView* GetCellView(SorvaneScroller* s, int32_t, int32_t) override {
        return s->GetCellView(cellTemplate);
    }
};

// A vertical view of 450 on a canvas; with `withScroller` false the same scroll rect holds a
// plain content of the same length.
struct Scene {
    Scene(int32_t cells, bool withScroller) {
        Application::Reset();
        World::Create();
        CanvasUpdate::ResetForTest();
        Screen::SetResolution(1280, 720);
        GameObject* canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* view = CreateUIObject("View", canvas->transform());
        view->SetActive(false);
        static_cast<RectTransform*>(view->transform())->SetSizeDelta({400, kView});
        scroll = view->AddComponent<ScrollRect>();
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        if (withScroller) {
            scroller = view->AddComponent<SorvaneScroller>();
            tpl = std::make_shared<GameObject>("Cell");
            tpl->AttachComponent(std::make_shared<RectTransform>());
            data = std::make_shared<Cells>();
            data->count = cells;
            data->cellTemplate = tpl->AddComponent<SorvaneScrollerCellView>();
        } else {
            auto* c = static_cast<RectTransform*>(CreateUIObject("Content", view->transform())->transform());
            c->SetAnchorMin({0, 1});
            c->SetAnchorMax({1, 1});
            c->SetPivot({0.5f, 1});
            c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, kCell * float(cells));
            scroll->content = c;
            scroll->onValueChanged.AddListener([this](Vector2 v) { last = v; });
        }
        view->SetActive(true);
        if (scroller) {
            scroller->SetDelegate(data);
            scroller->ReloadData();
        }
        World::Current().Step(kDt); // started; the frame time is now kDt
    }
    ~Scene() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
    }
    // One frame of a fling that turns every four frames, so it sways over the same cells.
    void FlingFrame() {
        if (++frame % 4 == 0) sign = -sign;
        scroll->SetVelocity({0, sign * kSpeed});
        scroll->LateUpdate();
        if (scroller) {
            scroller->Update();
            scroller->LateUpdate();
        }
    }
    ScrollRect* scroll = nullptr;
    SorvaneScroller* scroller = nullptr;
    std::shared_ptr<GameObject> tpl;
    std::shared_ptr<Cells> data;
    Vector2 last;
    int frame = 0;
    float sign = 1;
};

void Fling(benchmark::State& state, bool withScroller) {
    const auto cells = static_cast<int32_t>(state.range(0));
    Scene scene(cells, withScroller);
    if (scene.scroller) scene.scroller->SetScrollPosition(kCell * 2);
    for (int i = 0; i < 64; ++i) // warm-up: every view made, every list grown
        scene.FlingFrame();
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            scene.FlingFrame();
            benchmark::DoNotOptimize(scene.last);
        }
    }
    if (scene.scroller) {
        const auto& s = *scene.scroller;
        state.counters["views in use"] = double(s.ActiveCellViews().Count);
        state.counters["views made"] = double(s.ActiveCellViews().Count + s.RecycledCellViews().Count);
        // A 450 view over cells of 100 overlaps 5 or 6 of them; the inclusive range adds the
        // one whose edge touches the view's end.
    }
}

void BM_ScrollerFlingFrame(benchmark::State& state) {
    Fling(state, true);
}
void BM_ScrollRectFlingFrameWithoutScroller(benchmark::State& state) {
    Fling(state, false);
}

// ReloadData: every size asked once, offsets summed, the range rebuilt.
void BM_ScrollerReloadData(benchmark::State& state) {
    const auto cells = static_cast<int32_t>(state.range(0));
    Scene scene(cells, true);
    scene.scroller->loop = state.range(1) != 0;
    scene.scroller->ReloadData();
    for (auto _ : state)
        scene.scroller->ReloadData();
    state.counters["ns/cell"] = benchmark::Counter(
        double(cells), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const auto& s = *scene.scroller;
    state.counters["list bytes"] = double(s.CellViewSizes().Capacity() + s.CellViewOffsets().Capacity()) * 4;
}

// The baseline: the same delegate asked for the same sizes, summed into a reused array.
void BM_DelegateSizeLoop(benchmark::State& state) {
    const auto cells = static_cast<int32_t>(state.range(0));
    Cells data;
    data.count = cells;
    ISorvaneScrollerDelegate* d = &data;
    std::vector<float> sizes(static_cast<size_t>(cells)), offsets(static_cast<size_t>(cells));
    for (auto _ : state) {
        int32_t n = d->GetNumberOfCells(nullptr);
        float sum = 0;
        for (int32_t i = 0; i < n; ++i) {
            sizes[size_t(i)] = d->GetCellViewSize(nullptr, i) + (i > 0 ? 1.0f : 0.0f);
            sum += sizes[size_t(i)];
            offsets[size_t(i)] = sum;
        }
        benchmark::DoNotOptimize(offsets.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns/cell"] = benchmark::Counter(
        double(cells), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A whole frame while a 0.2 s linear tween runs (a new one starts when one ends), against the
// same frame with the position written directly.
void TweenFrames(benchmark::State& state, bool tween) {
    Scene scene(1000, true);
    int frame = 0;
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            ++frame;
            if (tween) {
                if (!scene.scroller->IsTweening())
                    scene.scroller->JumpToDataIndexForce((frame / 12) % 2 == 0 ? 40 : 10, 0, 0, false,
                                                         SorvaneScroller::TweenType::linear, 0.2f);
            } else {
                scene.scroller->SetScrollPosition(float(frame % 12) * 250.0f + ((frame / 12) % 2) * 1000.0f);
            }
            World::Current().Step(kDt);
        }
    }
}
void BM_TweenFrame(benchmark::State& state) {
    TweenFrames(state, true);
}
void BM_DirectPositionFrame(benchmark::State& state) {
    TweenFrames(state, false);
}

} // namespace

BENCHMARK(BM_ScrollerFlingFrame)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollRectFlingFrameWithoutScroller)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollerReloadData)
    ->Args({10, 0})
    ->Args({1000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DelegateSizeLoop)->Arg(10)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectPositionFrame)->Unit(benchmark::kMicrosecond);
