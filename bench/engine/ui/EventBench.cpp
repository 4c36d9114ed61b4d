// Raycasting a canvas and the input module's frame, against plain loops over the same data.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"

using namespace engine;

namespace {

// n images of 8 x 8 on a grid filling the screen; the point lies on one of them.
struct Scene {
    // Needs a world and a screen size before any UI object is made. The event system comes first,
    // and the benchmarks later reach it through EventSystem::current().
    explicit Scene(int n) {
        World::Create();
        Screen::SetResolution(1280, 720);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        int columns = 1;
        // Finds the smallest square grid that holds n images: 4 columns for 10, 32 for 1,000 and
        // 317 for 100,000.
        while (columns * columns < n)
            ++columns;
        const float cell = 1280.0f / float(columns);
        for (int i = 0; i < n; ++i) {
            GameObject* go = CreateUIObject("g", canvas->transform());
            auto* rt = dynamic_cast<RectTransform*>(go->transform());
            // Positions count from the middle of the 1280 x 720 screen. With 32 columns a cell is
            // 40 wide, so image 0 is centred at -620, -340.
            const Vector2 centre{-640 + cell * (float(i % columns) + 0.5f),
                                 -360 + cell * (float(i / columns) + 0.5f)};
            rt->SetAnchoredPosition(centre);
            rt->SetSizeDelta({8, 8});
            go->AddComponent<Image>();
            // The same image as a screen rect counted from the corner: image 0 becomes 16, 16 with
            // size 8 x 8. The plain loop tests these, so they must follow any change to the layout
            // above.
            rects.push_back({640 + centre.x - 4, 360 + centre.y - 4, 8, 8});
        }
        // Half of the 8-pixel size is added to get from the corner of the middle image to its
        // centre.
        point = {rects[size_t(n / 2)].x + 4, rects[size_t(n / 2)].y + 4};
        // One frame before any measuring, so the work of the first frame after setup is not timed.
        World::Current().Step(1.0f / 60.0f);
    }
    ~Scene() {
        // The world goes first, with all its canvases, and then the update state kept outside it
        // is reset for the next scene.
        World::Destroy();
        CanvasUpdate::ResetForTest();
    }
    std::vector<Rect> rects;
    Vector2 point;
};

void BM_RaycastAll(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    PointerEventData p(EventSystem::current());
    p.position = scene.point;
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll(p, hits); // grows the buffer
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/raycast");
        for (auto _ : state) {
            EventSystem::current()->RaycastAll(p, hits);
            benchmark::DoNotOptimize(hits.data());
        }
    }
    // Checks the last cast's result after timing; any count but one marks the run as an error.
    if (hits.size() != 1) state.SkipWithError("expected one hit");
}

void BM_RectContainsLoop(benchmark::State& state) {
    // Builds the full scene although only its rects and point are used, so both benchmarks test
    // the same data.
    Scene scene(int(state.range(0)));
    const Vector2 point = scene.point;
    std::vector<int> hits;
    hits.reserve(4);
    for (auto _ : state) {
        hits.clear();
        // Goes through every rect without stopping at a hit, so the cost does not depend on where
        // the point lies.
        for (size_t i = 0; i < scene.rects.size(); ++i)
            if (scene.rects[i].Contains(point)) hits.push_back(int(i));
        benchmark::DoNotOptimize(hits.data());
    }
}

// One finger held still over 1,000 graphics: the whole frame of the input module.
void BM_InputModuleFrameHeldFinger(benchmark::State& state) {
    Scene scene(1000);
    // The touch begins before two untimed steps, so the timed ticks see a finger already down and
    // not a new press.
    Input::InjectTouch(0, TouchPhase::Began, scene.point);
    World::Current().Step(1.0f / 60.0f);
    World::Current().Step(1.0f / 60.0f);
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        // Calls the event system directly instead of stepping the world, which leaves the rest of
        // the frame out of the time.
        for (auto _ : state)
            EventSystem::current()->Tick();
    }
}

// Uses the same 1,000 images and the same point as the held finger, so the difference between the
// two is what the input module adds to a raycast.
void BM_OneRaycastAllAt1000(benchmark::State& state) {
    Scene scene(1000);
    PointerEventData p(EventSystem::current());
    p.position = scene.point;
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll(p, hits);
    for (auto _ : state) {
        EventSystem::current()->RaycastAll(p, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}

// The raycast and the plain loop take the same three sizes, so their results can be compared row
// by row.
BENCHMARK(BM_RaycastAll)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectContainsLoop)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InputModuleFrameHeldFinger)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneRaycastAllAt1000)->Unit(benchmark::kMicrosecond);

} // namespace
