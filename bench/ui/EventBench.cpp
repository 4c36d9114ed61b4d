// UI event paths against plain baselines in the same run:
// - a click through UIEventBindClick with five script listeners, against invoking the same
//   Signal directly (allocations per click counted: the argument array is allowed);
// - a pass-through click over N graphics, against one raycast of all hits over the same ones;
// - the weighted trim of a text of N units, against a plain loop summing the same weights.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/CountingNew.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "lua/LuaFileReader.h"
#include "lua/LuaState.h"
#include "script_api/LuaBinder.h"
#include "ui/PassEvent.h"
#include "ui/UIEventBind.h"
#include "ui/WidgetHelpers.h"

using namespace Kalvora;

namespace {

struct ClickScene {
    std::unique_ptr<LuaPlainFileReader> reader;
    std::unique_ptr<LuaState> state;
    UIEventBindClick* bind = nullptr;
    UIEventTable* table = nullptr;

    ClickScene() {
        engine::World::Create();
        auto* root = engine::GameObject::Create("Screen");
        table = root->AddComponent<UIEventTable>();
        table->events = {"click"};
        auto* go = engine::GameObject::Create("Button");
        go->transform()->SetParent(root->transform());
        bind = go->AddComponent<UIEventBindClick>();
        bind->eventName = "click";
        auto scripts = (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal();
        reader = std::make_unique<LuaPlainFileReader>(std::vector<std::string>{scripts.string()});
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        LuaPushObject(state->L(), table);
        lua_setglobal(state->L(), "t");
        state->DoString(R"(
            n = 0
            for i = 1, 5 do t:ListenEvent('click', function(args) n = n + #args + 1 end) end
        )");
    }
    ~ClickScene() {
        state.reset();
        engine::World::Destroy();
    }
};

void BM_ClickThroughBind(benchmark::State& st) {
    ClickScene scene;
    engine::PointerEventData data;
    scene.bind->OnPointerClick(data); // the signal is cached from here on
    kalvora::bench::AllocationCounter allocs(st);
    for (auto _ : st)
        scene.bind->OnPointerClick(data);
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_ClickThroughBind);

// Baseline: the same signal with the same five script listeners, invoked directly.
void BM_SignalInvokeDirect(benchmark::State& st) {
    ClickScene scene;
    Signal* signal = scene.table->FindEvent("click");
    kalvora::bench::AllocationCounter allocs(st);
    for (auto _ : st)
        signal->Invoke(SignalArgs{});
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_SignalInvokeDirect);

struct StackScene {
    PassPointerClickEvent* pass = nullptr;
    engine::PointerEventData data{nullptr};
    engine::GameObject* front = nullptr;

    explicit StackScene(int graphics) {
        engine::World::Create();
        engine::CanvasUpdate::ResetForTest();
        engine::Camera::ResetForTest();
        engine::Screen::SetResolution(1280, 720);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* canvas = engine::CreateUIObject("Canvas", nullptr)->AddComponent<engine::Canvas>();
        canvas->gameObject()->AddComponent<engine::GraphicRaycaster>();
        for (int i = 0; i < graphics; ++i) {
            auto* go = engine::CreateUIObject("g", canvas->transform());
            dynamic_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({100, 100});
            go->AddComponent<engine::Image>();
            front = go;
        }
        pass = front->AddComponent<PassPointerClickEvent>();
        engine::World::Current().Step(1.0f / 32);
        data = engine::PointerEventData(engine::EventSystem::current());
        data.position = {640, 360};
        data.pointerCurrentRaycast.gameObject = engine::Ref<engine::GameObject>(front);
    }
    ~StackScene() {
        engine::World::Destroy();
        engine::CanvasUpdate::ResetForTest();
        engine::Camera::ResetForTest();
    }
};

void BM_PassThroughClick(benchmark::State& st) {
    StackScene scene(int(st.range(0)));
    scene.pass->OnPointerClick(scene.data);
    kalvora::bench::AllocationCounter allocs(st);
    for (auto _ : st)
        scene.pass->OnPointerClick(scene.data);
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_PassThroughClick)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Baseline: one raycast of all hits over the same graphics into a reused list.
void BM_RaycastAllOnce(benchmark::State& st) {
    StackScene scene(int(st.range(0)));
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::current()->RaycastAll(scene.data, hits);
    kalvora::bench::AllocationCounter allocs(st);
    for (auto _ : st) {
        engine::EventSystem::current()->RaycastAll(scene.data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_RaycastAllOnce)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Mixed text: three ASCII letters then one CJK character, repeated to N units.
std::string MixedText(int units) {
    std::string s;
    for (int i = 0; i < units; ++i)
        s += (i % 4 == 3) ? std::string("\xE4\xB8\xAD") : std::string(1, char('a' + i % 26));
    return s;
}

void BM_TrimWeightedText(benchmark::State& st) {
    const std::string text = MixedText(int(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(TextInputLimitChar::KeptLength(text, 1 << 30));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_TrimWeightedText)->Arg(10)->Arg(1000)->Arg(100000);

// Baseline: the same weights summed by a plain loop over the bytes' lead bytes.
void BM_PlainWeightSum(benchmark::State& st) {
    const std::string text = MixedText(int(st.range(0)));
    for (auto _ : st) {
        float sum = 0;
        for (unsigned char c : text) {
            if ((c & 0xC0) == 0x80) continue;
            sum += c < 0x80 ? 0.65f : 1.0f;
        }
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_PlainWeightSum)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
