// The demo's screen (demo/screen/DemoScreen.prefab) in a world stepped whole, as the player
// steps it: a frame while the list of 10, 10^3 and 10^4 rows is dragged back and forth by
// injected pointer moves, against the idle frame of the same screen (the baseline), with the
// allocations per frame; and the resident memory after 10^4 and after 10^5 such frames. The
// cells are filled from C++ through each cell's variable, as the demo's script does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/data/AssetResolver.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasUpdate.h"
#include "support/CountingNew.h"
#include "ui/ListViewAdapters.h"
#include "ui/SorvaneScroller.h"
#include "ui/UIVariableTable.h"
#include "ui_visuals/I18N.h"
#include "ui_visuals/TextI18N.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 30.0f;

// The template names the translated label's type by name alone: referencing it links the
// object file that registers it.
[[maybe_unused]] void (*const volatile g_contentTypes[])(engine::FieldList<Kalvora::TextI18N>&) = {
    &Kalvora::TextI18N::DeclareFields,
};

std::string ReadScreen() {
    namespace fs = std::filesystem;
    for (fs::path p : {fs::path(__FILE__).parent_path() / "../../demo/screen/DemoScreen.prefab",
                       fs::path("demo/screen/DemoScreen.prefab")}) {
        std::ifstream in(p);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return {};
}

struct DemoScreen {
    explicit DemoScreen(int32_t rows) {
        Application::Reset();
        World::Create(std::make_shared<ManualClock>());
        CanvasUpdate::ResetForTest();
        engine::Screen::SetResolution(1280, 720);
        MapAssetResolver fonts;
        fonts.Add("ui/screen", "DemoFont.font", Font::GetDefault());
        fonts.Add("ui/screen", "DemoFonts.asset", std::make_shared<Kalvora::I18NFont>());
        tpl = LoadTemplate(ReadScreen(), "DemoScreen.prefab", &fonts);
        if (!tpl) return;
        root = Instantiate(tpl.get());
        auto* list = root->transform()->Find("Inventory")->gameObject();
        auto* adapter = list->GetComponent<ListViewSimpleDelegate>();
        for (int32_t i = 0; i < rows; ++i) {
            char label[32];
            std::snprintf(label, sizeof label, "Item %05d", int(i + 1));
            data.emplace_back(label);
        }
        adapter->NumberOfCellsDel = [rows] { return rows; };
        adapter->CellRefreshDel = [this](ListViewCell* cell, int32_t, int32_t index) {
            cell->GetComponent<Kalvora::UIVariableTable>()->FindVariable("label")->SetString(
                engine::NString(data[size_t(index)]));
        };
        scroller = list->GetComponent<SorvaneUI::SorvaneScroller::SorvaneScroller>();
        scroller->ReloadData();
        for (int i = 0; i < 4; ++i)
            Step();
    }
    ~DemoScreen() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
    }
    void Step() { World::Current().Step(kDt); }
    // One drag frame: the pointer sweeps 300 pixels up and back in steps of 30, pressed once.
    void DragFrame() {
        if (!pressed) {
            Input::InjectPointerDown({900, 150});
            pressed = true;
        } else {
            y += dy;
            if (y >= 450 || y <= 150) dy = -dy;
            Input::InjectPointerMove({900, y});
        }
        Step();
    }
    std::shared_ptr<GameObject> tpl;
    GameObject* root = nullptr;
    SorvaneUI::SorvaneScroller::SorvaneScroller* scroller = nullptr;
    std::vector<std::string> data;
    bool pressed = false;
    float y = 150, dy = 30;
};

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_DemoScreenDragFrame(benchmark::State& state) {
    DemoScreen screen(int32_t(state.range(0)));
    if (!screen.root) {
        state.SkipWithError("demo/screen/DemoScreen.prefab did not load");
        return;
    }
    for (int i = 0; i < 64; ++i) // warm-up: the cells of both ends made
        screen.DragFrame();
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state)
            screen.DragFrame();
    }
    state.counters["cells"] =
        double(screen.scroller->ActiveCellViews().Count + screen.scroller->RecycledCellViews().Count);
}

void BM_DemoScreenIdleFrame(benchmark::State& state) {
    DemoScreen screen(int32_t(state.range(0)));
    if (!screen.root) {
        state.SkipWithError("demo/screen/DemoScreen.prefab did not load");
        return;
    }
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        screen.Step();
}

// Resident memory after 10^4 and 10^5 drag frames of 10^4 rows; it must not grow between.
void BM_DemoScreenResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        DemoScreen screen(10000);
        if (!screen.root) {
            state.SkipWithError("demo/screen/DemoScreen.prefab did not load");
            return;
        }
        for (int i = 0; i < 10000; ++i)
            screen.DragFrame();
        state.counters["kB after 1e4"] = double(ResidentKb());
        for (int i = 0; i < 90000; ++i)
            screen.DragFrame();
        state.counters["kB after 1e5"] = double(ResidentKb());
    }
}

} // namespace

BENCHMARK(BM_DemoScreenIdleFrame)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoScreenDragFrame)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoScreenResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
