// Screen variables against plain baselines in the same run: an unchanged write against a bare
// comparison of the field, a change heard by five binds against five plain callbacks, a text
// render against formatting the same text directly, and a name look-up against one probe of a
// plain hash map of the same names. Counter: allocs per operation.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/CountingNew.h"
#include "ui/UIVariableBindText.h"
#include "ui/UIVariableBindValues.h"
#include "ui/UIVariableTable.h"

using kalvora::bench::AllocationCounter;
using namespace Kalvora;

namespace {

// A world and a screen root (inactive until shown) with a table.
struct Screen {
    // The world is made only if there is none, and the destructor removes just the root, so one
    // world is shared by every Screen that follows.
    Screen() {
        if (!engine::World::TryCurrent()) engine::World::Create();
        root = engine::GameObject::Create("Screen");
        root->SetActive(false);
        table = root->AddComponent<UIVariableTable>();
        // Var dereferences variables to append to it, so it must hold a list, even an empty one,
        // before the first call.
        table->variables.emplace();
    }
    ~Screen() { engine::Object::DestroyImmediate(root); }
    // The returned reference stays good while more variables are added: the list stores shared
    // pointers, so growing it moves the pointers and not the variables. Names are not checked, so
    // using one twice adds two entries.
    UIVariable& Var(const std::string& name, UIVariableType type) {
        auto v = std::make_shared<UIVariable>();
        v->name = name;
        v->type = type;
        table->variables->push_back(v);
        return *v;
    }
    // The child goes under the root, which callers keep inactive until they have added and set up
    // the components.
    engine::GameObject* Child(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        return go;
    }
    engine::GameObject* root;
    UIVariableTable* table;
};

void BM_UnchangedSetter(benchmark::State& state) {
    UIVariable v;
    v.OnValueChanged().Add(UIVariableAction([] {}));
    float value = 0.5f;
    // Brings the stored value to 0.5 before counting starts, so each timed write repeats what is
    // already there and takes the unchanged path.
    v.SetFloat(value);
    AllocationCounter allocs(state);
    for (auto _ : state) {
        // Hides the value from the compiler, which could otherwise settle the comparison once and
        // drop it from the loop.
        benchmark::DoNotOptimize(value);
        v.SetFloat(value);
    }
}
BENCHMARK(BM_UnchangedSetter);

void BM_UnchangedSetterBaseline(benchmark::State& state) {
    float field = 0.5f, value = 0.5f;
    int raised = 0;
    AllocationCounter allocs(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        // Both sides stay 0.5, so the branch is never taken and raised ends at 0. Printing raised
        // to the optimiser after the loop keeps the branch in the code.
        if (!(field == value)) {
            field = value;
            ++raised;
        }
        benchmark::DoNotOptimize(field);
    }
    benchmark::DoNotOptimize(raised);
}
BENCHMARK(BM_UnchangedSetterBaseline);

// Five slider binds on one variable (tween speed 0: each change moves every slider).
void BM_ChangeWithFiveBinds(benchmark::State& state) {
    Screen s;
    UIVariable& v = s.Var("v", UIVariableType::Float);
    for (int i = 0; i < 5; ++i) {
        auto* go = s.Child("Slider");
        go->AddComponent<engine::Slider>();
        // The bind refers to its variable by name, so this text must match the name given to Var
        // above.
        go->AddComponent<UIVariableBindSlider>()->valueBind = "v";
    }
    s.root->SetActive(true);
    float value = 0.0f;
    AllocationCounter allocs(state);
    for (auto _ : state) {
        // Runs 0.75, 0.25, 0.75 and so on from a start of 0, so every write differs from the one
        // before and counts as a change.
        value = value > 0.5f ? 0.25f : 0.75f;
        v.SetFloat(value);
    }
}
BENCHMARK(BM_ChangeWithFiveBinds);

void BM_ChangeWithFiveBindsBaseline(benchmark::State& state) {
    Screen s;
    std::vector<engine::Slider*> sliders;
    for (int i = 0; i < 5; ++i)
        sliders.push_back(s.Child("Slider")->AddComponent<engine::Slider>());
    s.root->SetActive(true);
    float field = 0.0f;
    std::vector<std::function<void()>> callbacks;
    // Each callback copies its slider pointer but refers to field, so field must outlive the list.
    // It is declared first and therefore does.
    for (auto* slider : sliders)
        callbacks.push_back([slider, &field] { slider->SetValue(field); });
    float value = 0.0f;
    AllocationCounter allocs(state);
    for (auto _ : state) {
        value = value > 0.5f ? 0.25f : 0.75f;
        // True on each pass, because value alternates between 0.75 and 0.25 and field starts at 0.
        // All five callbacks run every time, as the binds do.
        if (field != value) {
            field = value;
            for (auto& cb : callbacks)
                cb();
        }
    }
}
BENCHMARK(BM_ChangeWithFiveBindsBaseline);

void BM_TextRenderTwoParameters(benchmark::State& state) {
    Screen s;
    UIVariable& count = s.Var("count", UIVariableType::Integer);
    // Set straight on the field while the screen is still inactive. It stays 1000, so only count
    // changes during the loop.
    s.Var("total", UIVariableType::Integer).integerValue = 1000;
    auto* go = s.Child("Label");
    auto* text = go->AddComponent<engine::Text>();
    auto* bind = go->AddComponent<UIVariableBindText>();
    bind->format = "{0}/{1}";
    // The order matters: {0} takes count and {1} takes total, so a count of 7 reads 7/1000.
    bind->paramBinds = std::vector<std::string>{"count", "total"};
    s.root->SetActive(true);
    int64_t i = 0;
    AllocationCounter allocs(state);
    // Writes 1 to 999, then 0, then 1 again. Neighbouring values always differ, so no write is
    // skipped as unchanged.
    for (auto _ : state)
        count.SetInteger(++i % 1000);
    benchmark::DoNotOptimize(text->text());
}
BENCHMARK(BM_TextRenderTwoParameters);

void BM_TextRenderBaseline(benchmark::State& state) {
    Screen s;
    auto* text = s.Child("Label")->AddComponent<engine::Text>();
    s.root->SetActive(true);
    int64_t i = 0, total = 1000;
    std::string out;
    AllocationCounter allocs(state);
    for (auto _ : state) {
        // The string lives outside the loop and clearing it leaves its buffer for reuse, so later
        // passes need not grow it again.
        out.clear();
        engine::AppendFormat(out, "{0}/{1}", ++i % 1000, total);
        text->SetText(out);
    }
}
BENCHMARK(BM_TextRenderBaseline);

std::string NameOf(int64_t i) {
    return "variable_" + std::to_string(i);
}

void BM_FindVariable(benchmark::State& state) {
    Screen s;
    const int64_t n = state.range(0);
    for (int64_t i = 0; i < n; ++i)
        s.Var(NameOf(i), UIVariableType::Integer);
    // The middle name, which is always present: n = 10 looks for variable_5 among variable_0 to
    // variable_9.
    const std::string probe = NameOf(n / 2);
    benchmark::DoNotOptimize(s.table->FindVariable(probe)); // builds the look-up
    AllocationCounter allocs(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.table->FindVariable(probe));
}
BENCHMARK(BM_FindVariable)->Arg(10)->Arg(1000)->Arg(100000);

void BM_FindVariableBaseline(benchmark::State& state) {
    const int64_t n = state.range(0);
    // Owns the variables, since the map holds only raw pointers to them.
    std::vector<std::shared_ptr<UIVariable>> owned;
    std::unordered_map<std::string, UIVariable*> map;
    for (int64_t i = 0; i < n; ++i) {
        owned.push_back(std::make_shared<UIVariable>());
        map.emplace(NameOf(i), owned.back().get());
    }
    const std::string probe = NameOf(n / 2);
    AllocationCounter allocs(state);
    for (auto _ : state) {
        auto it = map.find(probe);
        benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
    }
}
BENCHMARK(BM_FindVariableBaseline)->Arg(10)->Arg(1000)->Arg(100000);

} // namespace
