// A scroll rect's frame during inertia with 1,000 children on its content, against moving the
// same content by the same step directly. Report the ratio and the allocations per frame.
#include <benchmark/benchmark.h>

#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "support/CountingNew.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 600; // units per second: 10 per frame

// A 400 x 300 view whose content holds 1,000 rows of 400 x 20.
struct ScrollScene {
    ScrollScene() {
        Application::Reset();
        World::Create();
        CanvasUpdate::ResetForTest();
        Screen::SetResolution(1280, 720);
        GameObject* canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* view = CreateUIObject("View", canvas->transform());
        static_cast<RectTransform*>(view->transform())->SetSizeDelta({400, 300});
        GameObject* c = CreateUIObject("Content", view->transform());
        content = static_cast<RectTransform*>(c->transform());
        content->SetSizeDelta({400, 20000});
        for (int i = 0; i < 1000; ++i) {
            auto* row = static_cast<RectTransform*>(CreateUIObject("Row", c->transform())->transform());
            row->SetSizeDelta({400, 20});
            row->SetAnchoredPosition({0, 10000 - 20.0f * float(i)});
        }
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        scroll->onValueChanged.AddListener([this](Vector2 v) { last = v; });
        World::Current().Step(kDt); // started; the frame time is now kDt
    }
    ~ScrollScene() {
        World::Destroy();
        CanvasUpdate::ResetForTest();
    }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Vector2 last;
};

// The scroll rect's late update with a fling under way; the direction flips every frame so the
// content stays in place over the run.
void BM_ScrollRectInertiaFrame(benchmark::State& state) {
    ScrollScene scene;
    float sign = 1;
    scene.scroll->SetVelocity({0, kSpeed});
    scene.scroll->LateUpdate(); // warm-up
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            sign = -sign;
            scene.scroll->SetVelocity({0, sign * kSpeed});
            scene.scroll->LateUpdate();
            benchmark::DoNotOptimize(scene.last);
        }
    }
}

// The same step written straight to the content's anchored position.
void BM_ContentMovedDirectly(benchmark::State& state) {
    ScrollScene scene;
    float sign = 1;
    const float step = kSpeed * kDt;
    {
        kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
        for (auto _ : state) {
            sign = -sign;
            scene.content->SetAnchoredPosition(scene.content->anchoredPosition() + Vector2{0, sign * step});
            benchmark::DoNotOptimize(scene.content);
        }
    }
}

} // namespace

BENCHMARK(BM_ScrollRectInertiaFrame);
BENCHMARK(BM_ContentMovedDirectly);
