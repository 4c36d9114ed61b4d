// The overlay's per-frame cost against the same frame without it, the log capture against the
// console alone, and the frame-rate dock text against one snprintf of the same numbers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "diagnostics/DiagnosticsFPSProfiler.h"
#include "diagnostics/DiagnosticsLog.h"
#include "diagnostics/DiagnosticsSystem.h"
#include "engine/gui/Gui.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"
#include "support/CountingNew.h"

namespace {

using Kalvora::DiagnosticsSystem;

// Sets up a fresh world per run and times two costs of the diagnostics code inside it: a whole
// frame and a batch of console lines. BenchWorld clears the console, application and GUI state
// before it creates the world, and its destructor takes the world down before it clears the GUI
// and the console again, so no run starts from another's captures. The frame benchmark drives the
// host with injected input until the wanted page is up and only then starts to measure. The dock
// text pair needs no world: it compares a pane filled with samples by hand against a bare
// snprintf.
struct BenchWorld {
    BenchWorld() {
        engine::Console::Reset();
        engine::Console::SetCaptureLimit(0);
        engine::Application::Reset();
        engine::Application::SetDebugBuild(true);
        engine::GUI::ResetState();
        engine::World::Create(std::make_shared<engine::ManualClock>());
    }
    ~BenchWorld() {
        engine::World::Destroy();
        engine::GUI::ResetState();
        engine::Console::Reset();
    }
    void Step() { engine::World::Current().Step(1.0f / 60.0f); }
};

// Configures the component while its object is inactive, so the hot spots, the key and the dock
// anchor are all in place before the object is switched on. Setting them after SetActive(true)
// would lose that order.
DiagnosticsSystem* MakeHost() {
    auto* go = engine::GameObject::Create("Diagnostics");
    go->SetActive(false);
    auto* host = go->AddComponent<DiagnosticsSystem>();
    host->hotspot.hotSpots = {engine::Rect(0, 0, 0.1f, 0.1f), engine::Rect(0.9f, 0, 0.1f, 0.1f)};
    host->hotspot.hotKeys = {engine::KeyCode::F1};
    host->fpsProfiler.dockAnchor = Kalvora::DiagnosticsDockAnchor::UpperLeft;
    go->SetActive(true);
    return host;
}

// 0: no host (the baseline), 1: host with the bench closed, 2: bench open on the log page
// over 2,000 captures.
void BM_GuiFrame(benchmark::State& state) {
    BenchWorld world;
    const int mode = int(state.range(0));
    engine::GameObject::Create("scene");
    if (mode > 0) {
        DiagnosticsSystem* host = MakeHost();
        world.Step();
        if (mode == 2) {
            // The lines are logged after the host has had one step and before the bench is opened,
            // so the page under test has its full load from its first frame.
            for (int i = 0; i < 2000; ++i)
                engine::Console::Log("captured line " + std::to_string(i));
            // The key goes down and up with a step after each, so each state is there for a frame
            // of its own.
            engine::Input::InjectKey(engine::KeyCode::F1, true);
            world.Step();
            engine::Input::InjectKey(engine::KeyCode::F1, false);
            world.Step();
            // Select the log page with a click on its toolbar cell.
            for (const auto& r : engine::GUI::recording())
                if (r.kind == engine::GuiRecordKind::ToolbarCell && r.text == "Log") {
                    // The click lands on the middle of the cell: a cell at x 40 with width 60 is
                    // hit at 70. The break that follows matters, because the loop must not go on
                    // over a recording that the click may have changed.
                    engine::GuiDriver driver(1.0f / 60.0f);
                    driver.Click(engine::Vector2(r.rect.x + r.rect.width / 2, r.rect.y + r.rect.height / 2));
                    break;
                }
            // Index 3 is what the selection must read after the click. An error raised here,
            // before the timed loop, keeps that loop from running, so no other page is timed under
            // this mode.
            if (host->bench().selected() != 3) state.SkipWithError("log page not selected");
        }
    }
    for (int i = 0; i < 120; ++i) // warm: the dock text, text measures, the sample window
        world.Step();
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state)
        world.Step();
}
BENCHMARK(BM_GuiFrame)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"mode"});

// 0: the console alone, 1: with the log pane subscribed.
void BM_CaptureLines(benchmark::State& state) {
    BenchWorld world;
    const int lines = int(state.range(0));
    std::unique_ptr<Kalvora::DiagnosticsLog> log;
    // The pane is declared after the world and so is destroyed before it, while the console has
    // not yet been reset.
    if (state.range(1) == 1) {
        log = std::make_unique<Kalvora::DiagnosticsLog>();
        log->Setup();
    }
    const std::string text = "a captured line of usual length for the log pane";
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i)
            engine::Console::Log(text);
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CaptureLines)
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->ArgNames({"lines", "pane"});

// The three rounds make 60, 61 and 62 SampleFrame calls, the last of each with 1 and the others
// with 0. The first DockText call comes before the counter, so its work stays out of the figures.
void BM_FpsDockText(benchmark::State& state) {
    Kalvora::DiagnosticsFPSProfiler pane;
    pane.ResetSamples();
    for (int i = 0; i < 3; ++i) {
        for (int f = 0; f < 59 + i; ++f)
            pane.SampleFrame(0);
        pane.SampleFrame(1);
    }
    pane.DockText();
    kalvora::bench::AllocationCounter allocs(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(pane.DockText().data());
}
BENCHMARK(BM_FpsDockText);

void BM_FpsDockTextSnprintfBaseline(benchmark::State& state) {
    char buf[512];
    int cur = 61, avg = 60, mn = 59, mx = 61, size = 12;
    // Letting the address of cur escape keeps the compiler from treating its value as a known
    // constant in the loop.
    benchmark::DoNotOptimize(&cur);
    kalvora::bench::AllocationCounter allocs(state);
    for (auto _ : state) {
        // With cur at 61 the frame time is 1000 / 61, printed as 16.39344ms.
        std::snprintf(
            buf, sizeof buf,
            "<size=%d><color=#%s><b>FPS: %d [%.5fms] </b></color><color=#%s><b>AVG: %d</b></color>\n"
            "<color=#%s><b>MIN: %d</b></color> <color=#%s><b>MAX: %d</b></color>\n</size>",
            size, "47FF6EFF", cur, 1000.0f / float(cur), "47FF6EFF", avg, "47FF6EFF", mn, "47FF6EFF", mx);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_FpsDockTextSnprintfBaseline);

} // namespace
