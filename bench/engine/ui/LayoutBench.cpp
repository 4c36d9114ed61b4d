// The layout rebuild of a vertical group against a hand-written loop placing the same
// rectangles through the same rect transform calls.
#include <benchmark/benchmark.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"

using namespace engine;

namespace {

// Both benchmarks build their scene through Rows, so the rows are the same and just the way of
// placing them differs. One asks the rebuilder for a pass over the whole group, the other walks
// the group's children and writes anchors, size and position itself. Rows sets up and tears down
// the global world, so one instance has to be gone before the next is made.
constexpr float kRow = 10, kSpacing = 2, kWidth = 200;

// A vertical group of n rows, each a layout element 10 high, spacing 2, no expansion.
struct Rows {
    explicit Rows(int n) {
        World::Create();
        Screen::SetResolution(1280, 720);
        GameObject* canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = CreateUIObject("Group", canvas->transform());
        group = dynamic_cast<RectTransform*>(go->transform());
        // One spacing is counted per row, one more than there are gaps: 10 rows get 120 units and
        // need 118.
        group->SetSizeDelta({kWidth, float(n) * (kRow + kSpacing)});
        auto* g = go->AddComponent<VerticalLayoutGroup>();
        g->SetSpacing(kSpacing);
        g->SetChildForceExpandHeight(false);
        for (int i = 0; i < n; ++i) {
            GameObject* row = CreateUIObject("Row", go->transform());
            row->AddComponent<LayoutElement>()->SetMinHeight(kRow);
        }
        // One frame runs here so that the new objects' first-frame work stays out of the timings.
        World::Current().Step(1.0f / 60.0f);
    }
    ~Rows() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
    }
    RectTransform* group = nullptr;
};

void BM_VerticalGroupRebuild(benchmark::State& state) {
    Rows rows(int(state.range(0)));
    LayoutRebuilder::ForceRebuildLayoutImmediate(rows.group); // warm-up: buffers grow
    {
        // The inner scope ends the counter with the loop, so set-up and warm-up allocations stay
        // outside it.
        kalvora::bench::AllocationCounter allocs(state, "allocs/rebuild");
        for (auto _ : state)
            LayoutRebuilder::ForceRebuildLayoutImmediate(rows.group);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HandPlacedRows(benchmark::State& state) {
    Rows rows(int(state.range(0)));
    Transform* t = rows.group;
    for (auto _ : state) {
        float top = 0;
        for (int i = 0, n = t->childCount(); i < n; ++i) {
            auto* rt = static_cast<RectTransform*>(t->GetChild(i));
            // With both anchors on the parent's top left corner, the size delta is the size
            // itself.
            rt->SetAnchorMin({0, 1});
            rt->SetAnchorMax({0, 1});
            rt->SetSizeDelta({kWidth, kRow});
            // The position is that of the pivot, with y pointing up. For a pivot of (0.5, 0.5) row
            // 0 lands at (100, -5) and row 1, with top at 12, at (100, -17).
            rt->SetAnchoredPosition({kWidth * rt->pivot().x, -top - kRow * (1 - rt->pivot().y)});
            top += kRow + kSpacing;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_VerticalGroupRebuild)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandPlacedRows)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
