// The ordering manager's group refresh and idle frame, and the world-anchored UI's per-frame
// work, against plain loops over the same data.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/Scheduler.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"
#include "ui/OverrideOrder.h"
#include "ui/UIFollowTarget.h"

using namespace engine;

namespace {

// A group member with next to no cost of its own: it names its own object as the target and stores
// the order it is handed, so a timed refresh is mostly the manager's work and not the member's.
class Probe : public Behaviour, public IOverrideOrder {
  public:
    GameObject* Target() override { return gameObject(); }
    void SetOverrideOrder(int32_t order) override { last = order; }
    int32_t last = 0;
};

// Each benchmark declares this first, so it is destroyed last, after the scene structs and the
// allocation counter. Those structs hold raw pointers into the world and free nothing themselves.
struct WorldScope {
    WorldScope() {
        World::Create();
        Application::SetPlaying(true);
        Kalvora::Scheduler::EnsureInstance();
        Screen::SetResolution(1280, 720);
    }
    ~WorldScope() {
        // The probes are never taken out of their groups one by one, so the manager is reset here
        // while their objects still exist, before the world goes.
        OverrideOrderGroupMgr::ResetForTest();
        World::Destroy();
        CanvasUpdate::ResetForTest();
        Camera::ResetForTest();
    }
};

// A scaled root canvas with n rows of ten objects (a row and a chain of nine below it); the
// last object of each row carries an element.
struct Screen10 {
    explicit Screen10(int n) {
        auto* root = CreateUIObject("Screen");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        for (int i = 0; i < n; ++i) {
            // t starts at the row and moves down one level per pass, so after nine passes it is
            // the deepest object, and that is where the probe goes. With n = 100 the canvas has
            // 1000 objects below it and 100 probes.
            Transform* t = CreateUIObject("row", root->transform())->transform();
            for (int k = 0; k < 9; ++k)
                t = CreateUIObject("o", t)->transform();
            OverrideOrderGroupMgr::Instance().AddToGroup(t->gameObject()->AddComponent<Probe>());
        }
    }
    Canvas* canvas = nullptr;
};

void BM_GroupRefresh(benchmark::State& state) {
    WorldScope world;
    Screen10 screen(int(state.range(0)));
    auto& mgr = OverrideOrderGroupMgr::Instance();
    mgr.Update(); // scratch grown once
    // Counting starts only here, so the allocations of building the rows and of the first Update
    // stay out of the result.
    kalvora::bench::AllocationCounter allocs(state);
    for (auto _ : state) {
        // The canvas has to be marked again on every pass. Without the mark the loop would time
        // the idle Update that BM_IdleOrderingFrame covers.
        mgr.SetGroupCanvasDirty(screen.canvas);
        mgr.Update();
    }
    // An item is a row, not an object: with 100 rows a pass counts 100 items while 1000 objects
    // lie below the canvas. The baseline counts the same way, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroupRefresh)->Arg(10)->Arg(100)->Arg(1000);

// Baseline: the same pre-order walk over the same hierarchy, by hand.
void BM_PlainPreOrderWalk(benchmark::State& state) {
    WorldScope world;
    Screen10 screen(int(state.range(0)));
    std::vector<const Transform*> stack;
    // 64 entries are enough for 10 rows. With 100 or 1000 rows the first pass grows the vector,
    // and it keeps that capacity because it lives outside the timed loop.
    stack.reserve(64);
    for (auto _ : state) {
        int visited = 0;
        const Transform* root = screen.canvas->transform();
        // Children are pushed last to first so that the lowest index is popped first. For rows 0,
        // 1 and 2 the walk takes row 0 and its whole chain before row 1, which is pre-order. The
        // root itself is not pushed, so visited ends at 10 times the row count.
        for (int c = root->childCount(); c-- > 0;)
            stack.push_back(root->GetChild(c));
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            ++visited;
            for (int c = t->childCount(); c-- > 0;)
                stack.push_back(t->GetChild(c));
        }
        benchmark::DoNotOptimize(visited);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainPreOrderWalk)->Arg(10)->Arg(100)->Arg(1000);

void BM_IdleOrderingFrame(benchmark::State& state) {
    WorldScope world;
    // One hundred canvases with one row each, so the manager deals with many canvases holding one
    // probe apiece and not one canvas holding many.
    std::vector<std::unique_ptr<Screen10>> screens;
    for (int i = 0; i < 100; ++i)
        screens.push_back(std::make_unique<Screen10>(1));
    auto& mgr = OverrideOrderGroupMgr::Instance();
    mgr.Update();
    kalvora::bench::AllocationCounter allocs(state);
    // No canvas is marked dirty and no member is added inside the loop, so this is the cost of an
    // Update with no new work.
    for (auto _ : state)
        mgr.Update();
}
BENCHMARK(BM_IdleOrderingFrame);

// Baseline: an empty frame listener called once.
void BM_EmptyFrameListener(benchmark::State& state) {
    std::function<void()> listener = [] {};
    kalvora::bench::AllocationCounter allocs(state);
    for (auto _ : state) {
        listener();
        // Makes the compiler assume that memory may have changed, so the empty call is not merged
        // across passes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyFrameListener);

// n plates on an overlay canvas over n targets in front of the main camera.
struct Plates {
    explicit Plates(int n) {
        auto* camGo = GameObject::Create("cam");
        camGo->SetTag(Camera::kMainCameraTag);
        camera = camGo->AddComponent<Camera>();
        auto* root = CreateUIObject("Screen");
        canvas = root->AddComponent<Canvas>();
        for (int i = 0; i < n; ++i) {
            auto* target = GameObject::Create("t");
            // Spreads the targets over x from -3 to 3, y from -2 to 2 and z from 10 to 20. For
            // example i = 12 gives (2, 0, 11). As 7, 5 and 11 share no factor, positions repeat
            // only after 385 plates.
            target->transform()->SetPosition(Vector3(float(i % 7) - 3, float(i % 5) - 2, 10 + float(i % 11)));
            targets.push_back(target->transform());
            auto* plate = CreateUIObject("plate", root->transform());
            // The plate stays inactive until its target and canvas are set, so nothing that runs
            // on activation meets the follow component without them.
            plate->SetActive(false);
            auto* f = plate->AddComponent<Kalvora::UIFollowTarget>();
            f->SetTarget(target->transform());
            f->SetCanvas(canvas);
            plate->SetActive(true);
            follow.push_back(f);
            auto* d = plate->AddComponent<UIFollowDistance>();
            d->minDistance = 10;
            d->maxDistance = 30;
            d->SetTargetTransform(target->transform());
            distance.push_back(d);
        }
        // One whole frame runs before any timing, so the loops start from a scene that has already
        // been stepped.
        World::Current().Step(1.0f / 60.0f);
    }
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    std::vector<Transform*> targets;
    std::vector<Kalvora::UIFollowTarget*> follow;
    std::vector<UIFollowDistance*> distance;
};

void BM_FollowTargetPlacement(benchmark::State& state) {
    WorldScope world;
    Plates plates(int(state.range(0)));
    kalvora::bench::AllocationCounter allocs(state);
    // LateUpdate is called directly and the world is not stepped, which leaves the rest of the
    // frame out. Neither the targets nor the camera move between passes.
    for (auto _ : state)
        for (auto* f : plates.follow)
            f->LateUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FollowTargetPlacement)->Arg(10)->Arg(1000)->Arg(10000);

// Baseline: projecting the same target points with the camera.
void BM_ProjectWithCamera(benchmark::State& state) {
    WorldScope world;
    Plates plates(int(state.range(0)));
    for (auto _ : state)
        for (auto* t : plates.targets)
            benchmark::DoNotOptimize(plates.camera->WorldToScreenPoint(t->position()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProjectWithCamera)->Arg(10)->Arg(1000)->Arg(10000);

void BM_FollowDistanceStill(benchmark::State& state) {
    WorldScope world;
    Plates plates(int(state.range(0)));
    for (auto* d : plates.distance)
        d->Update(); // record the positions once
    kalvora::bench::AllocationCounter allocs(state);
    // Nothing moves a target or the camera in this loop, so every timed Update sees the positions
    // recorded by the call before it.
    for (auto _ : state)
        for (auto* d : plates.distance)
            d->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FollowDistanceStill)->Arg(10)->Arg(1000)->Arg(10000);

// Baseline: reading the two positions alone.
void BM_ReadTwoPositions(benchmark::State& state) {
    WorldScope world;
    Plates plates(int(state.range(0)));
    const Transform* cam = plates.camera->transform();
    for (auto _ : state)
        for (auto* t : plates.targets) {
            benchmark::DoNotOptimize(t->position());
            benchmark::DoNotOptimize(cam->position());
        }
    // An item is a target, not a read: 10 targets give 20 position reads but 10 items, matching
    // BM_FollowDistanceStill.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadTwoPositions)->Arg(10)->Arg(1000)->Arg(10000);

} // namespace
