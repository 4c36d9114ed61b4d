// The recycling lists and the flow layout against plain baselines in the same run:
// - BM_ScrollFrame: a vertical linear list and a 4-column grid (cells 40 high in a 600 high
//   view, about 15 rows) scrolled at 1000 px/s, per frame, against BM_ScrollFrameBare, the same
//   scroll rect and content with no list. Counters: cells in use, cells ever created, cells
//   created and recycled per frame, heap allocations per frame.
// - BM_Reload: a reload of n cells with C++ or script delegates against a loop calling the
//   same size delegate n times (BM_SizeLoop); ns per cell.
// - BM_FlowPass: the four flow passes over n children against a hand-written loop placing the
//   same rectangles (BM_FlowByHand).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "lua/LuaFileReader.h"
#include "script_api/LuaBinder.h"
#include "support/CountingNew.h"
#include "ui/FlowLayoutGroup.h"
#include "ui/GridView.h"
#include "ui/LinearView.h"

using namespace engine;
using namespace Kalvora;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 1000; // px per second
constexpr float kRow = 40;

RectTransform* RT(GameObject* go) {
    return dynamic_cast<RectTransform*>(go->transform());
}

enum Kind { Bare = 0, Linear = 1, Grid = 2 };

// A 400 x 600 view over a content of n cells; the list (if any) takes its cells from a free
// list and gives them back to it, so the scene makes a cell only when none is free.
struct ListScene {
    ListScene(Kind kind, int n) : count(n) {
        World::Create();
        Screen::SetResolution(1280, 720);
        GameObject* canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* listObject = CreateUIObject("List", canvas->transform());
        RT(listObject)->SetSizeDelta({400, 600});
        GameObject* viewport = CreateUIObject("Viewport", listObject->transform());
        RT(viewport)->SetSizeDelta({400, 600});
        content = CreateUIObject("Content", viewport->transform());
        scroll = listObject->AddComponent<ScrollRect>();
        scroll->viewport = RT(viewport);
        scroll->content = RT(content);
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        free.reserve(256);
        if (kind == Linear) {
            auto* linear = listObject->AddComponent<LinearView>();
            linear->scrollDirection = LinearView::ScrollDirectionEnum::Vertical;
            linear->SetGetCellSizeDel([](int32_t) { return Vector2{400, kRow}; });
            list = linear;
        } else if (kind == Grid) {
            auto* grid = listObject->AddComponent<GridView>();
            grid->scrollDirection = GridView::ScrollDirectionEnum::Vertical;
            grid->arrangeCount = 4;
            grid->cellSize = {100, kRow};
            list = grid;
        }
        if (list) {
            list->SetCellCountDel([this] { return count; });
            list->SetGetCellDel([this](int32_t) -> GameObject* {
                ++created;
                if (!free.empty()) {
                    GameObject* go = free.back();
                    free.pop_back();
                    return go;
                }
                ++made;
                return CreateUIObject("Cell", content->transform());
            });
            list->SetRecycleCellDel([this](int32_t, GameObject* go) {
                ++recycled;
                free.push_back(go);
            });
            list->Reload();
        } else {
            // The content the linear list would make.
            RT(content)->SetSizeDelta({400, std::max(600.0f, float(n) * kRow)});
        }
        World::Current().Step(kDt);
        scroll->SetVerticalNormalizedPosition(1);
        World::Current().Step(kDt);
    }
    ~ListScene() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
    }
    void Frame() {
        const float range = RT(content)->rect().height - 600;
        if (range > 0) {
            p += direction * kSpeed * kDt;
            if (p > range || p < 0) {
                direction = -direction;
                p = std::clamp(p, 0.0f, range);
            }
            scroll->SetVerticalNormalizedPosition(1 - p / range);
        }
        World::Current().Step(kDt);
    }
    int32_t count;
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    ListView* list = nullptr;
    std::vector<GameObject*> free;
    long long made = 0, created = 0, recycled = 0;
    float p = 0, direction = 1;
};

void ScrollFrames(benchmark::State& state, Kind kind) {
    ListScene scene(kind, int(state.range(0)));
    for (int i = 0; i < 240; ++i) // warm-up: the free list and the lists' storage reach their size
        scene.Frame();
    const long long created0 = scene.created, recycled0 = scene.recycled;
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state)
            scene.Frame();
    }
    const double frames = double(state.iterations());
    state.counters["createdPerFrame"] = double(scene.created - created0) / frames;
    state.counters["recycledPerFrame"] = double(scene.recycled - recycled0) / frames;
    if (scene.list) {
        state.counters["inUse"] = double(scene.list->ActiveCells().size());
        state.counters["cellsMade"] = double(scene.made);
    }
}

void BM_ScrollFrameBare(benchmark::State& state) {
    ScrollFrames(state, Bare);
}
void BM_ScrollFrameLinear(benchmark::State& state) {
    ScrollFrames(state, Linear);
}
void BM_ScrollFrameGrid(benchmark::State& state) {
    ScrollFrames(state, Grid);
}
BENCHMARK(BM_ScrollFrameBare)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFrameLinear)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFrameGrid)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// ---- reload ----

// The script delegates of a bound state: the size delegate returns a new vector each call.
struct ScriptSide {
    ScriptSide() {
        auto scripts = (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal();
        reader = std::make_unique<LuaPlainFileReader>(std::vector<std::string>{scripts.string()});
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
    }
    ~ScriptSide() {
        state.reset();
        LuaFileReader::Install(nullptr);
    }
    std::unique_ptr<LuaPlainFileReader> reader;
    std::unique_ptr<LuaState> state;
};

void UseScriptSizes(ListScene& scene, ScriptSide& lua) {
    LuaPushObject(lua.state->L(), scene.list);
    lua.state->LuaSetGlobal("list");
    lua.state->DoString("local v = Vector2.New(400, 40) list.GetCellSizeDel = function(i) return v end");
}

void Reload(benchmark::State& state, bool script) {
    ListScene scene(Linear, int(state.range(0)));
    std::unique_ptr<ScriptSide> lua;
    if (script) {
        lua = std::make_unique<ScriptSide>();
        UseScriptSizes(scene, *lua);
    }
    for (auto _ : state) {
        scene.list->Reload();
        scene.list->Update();
    }
    state.counters["ns/cell"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    lua.reset();
}

void SizeLoop(benchmark::State& state, bool script) {
    ListScene scene(Linear, int(state.range(0)));
    std::unique_ptr<ScriptSide> lua;
    if (script) {
        lua = std::make_unique<ScriptSide>();
        UseScriptSizes(scene, *lua);
    }
    const auto size = scene.list->GetCellSizeDel();
    const int32_t n = int32_t(state.range(0));
    for (auto _ : state) {
        float sum = 0;
        for (int32_t i = 0; i < n; ++i)
            sum += size(i).y;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns/cell"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    lua.reset();
}

void BM_ReloadCpp(benchmark::State& state) {
    Reload(state, false);
}
void BM_SizeLoopCpp(benchmark::State& state) {
    SizeLoop(state, false);
}
void BM_ReloadLua(benchmark::State& state) {
    Reload(state, true);
}
void BM_SizeLoopLua(benchmark::State& state) {
    SizeLoop(state, true);
}
BENCHMARK(BM_ReloadCpp)->Arg(10)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SizeLoopCpp)->Arg(10)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReloadLua)->Arg(10)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SizeLoopLua)->Arg(10)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// ---- flow layout ----

// n children of widths 30 to 70 and height 20 in a 1000 wide group with spacing 4 x 6.
struct FlowScene {
    explicit FlowScene(int n) {
        World::Create();
        Screen::SetResolution(1280, 720);
        GameObject* canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        group = CreateUIObject("Flow", canvas->transform());
        RT(group)->SetSizeDelta({1000, 600});
        flow = group->AddComponent<FlowLayoutGroup>();
        flow->spacing = {4, 6};
        for (int i = 0; i < n; ++i) {
            GameObject* child = CreateUIObject("Item", group->transform());
            auto* e = child->AddComponent<LayoutElement>();
            widths.push_back(30 + float(i % 41));
            e->SetPreferredWidth(widths.back());
            e->SetPreferredHeight(20);
            children.push_back(RT(child));
        }
        World::Current().Step(kDt);
    }
    ~FlowScene() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
    }
    GameObject* group = nullptr;
    FlowLayoutGroup* flow = nullptr;
    std::vector<RectTransform*> children;
    std::vector<float> widths;
};

void BM_FlowPass(benchmark::State& state) {
    FlowScene scene(int(state.range(0)));
    kalvora::bench::AllocationCounter allocs(state, "allocs/pass");
    for (auto _ : state) {
        scene.flow->CalculateLayoutInputHorizontal();
        scene.flow->CalculateLayoutInputVertical();
        scene.flow->SetLayoutHorizontal();
        scene.flow->SetLayoutVertical();
    }
}

// Rows wrapped at the group's width, each child anchored top-left and placed.
void BM_FlowByHand(benchmark::State& state) {
    FlowScene scene(int(state.range(0)));
    const float W = 1000;
    for (auto _ : state) {
        float x = 0, y = 0;
        for (size_t i = 0; i < scene.children.size(); ++i) {
            const float w = std::min(scene.widths[i], W);
            if (x > 0 && x + w > W) {
                x = 0;
                y += 20 + 6;
            }
            RectTransform* rect = scene.children[i];
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({0, 1});
            rect->SetSizeDelta({w, 20});
            rect->SetAnchoredPosition({x + w * rect->pivot().x, -y - 20 * (1 - rect->pivot().y)});
            x += w + 4;
        }
    }
}
BENCHMARK(BM_FlowPass)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlowByHand)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
