// Instantiating a 200-object template (objects per second) against a plain C++ deep copy of
// the same data held in vectors of structs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/runtime/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Builds one tree of 200 objects together with a plain vector of structs holding the same data,
// then times copying each. MakeTemplate fills both sides in step, so a change to one must be made
// to the other or the comparison no longer holds. Instantiate and CloneDetached copy the object
// tree, and the baseline copies the vector. All three report objects per second, counting 200 for
// each copy.
constexpr int kObjects = 200;

struct Item {
    std::string label;
    int count = 0;
    Ref<GameObject> target;
    static void DeclareFields(FieldList<Item>& f) {
        f.Add("label", &Item::label).Add("count", &Item::count).Add("target", &Item::target);
    }
};

class Widget : public Behaviour {
  public:
    int value = 0;
    float weight = 0;
    std::string title;
    Vector3 offset;
    std::vector<Item> items;
    Ref<GameObject> link;
    // Pairs each member with a name for the engine's type data. A member added to Widget needs its
    // entry here and a twin in PlainNode.
    static void DeclareFields(FieldList<Widget>& f) {
        f.Add("value", &Widget::value)
            .Add("weight", &Widget::weight)
            .Add("title", &Widget::title)
            .Add("offset", &Widget::offset)
            .Add("items", &Widget::items)
            .Add("link", &Widget::link);
    }
};

// The plain equivalent: one struct per object, parents and references as indices.
struct PlainItem {
    std::string label;
    int count = 0;
    // An index into the node vector takes the place of the object reference, and -1 means none.
    int target = -1;
};
struct PlainNode {
    std::string name;
    // Only the root keeps -1, as the loop that sets parents starts at node 1.
    int parent = -1;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale{1, 1, 1};
    int value = 0;
    float weight = 0;
    std::string title;
    Vector3 offset;
    std::vector<PlainItem> items;
    int link = -1;
};

// Works in two passes: the first makes the whole tree, the second adds the widgets, whose
// references may point at objects further on. The returned root holds the tree, while the list of
// raw pointers is only for use in here.
std::shared_ptr<GameObject> MakeTemplate(std::vector<PlainNode>& plain) {
    auto root = GameObject::CreateDetached("Root");
    std::vector<GameObject*> all{root.get()};
    plain.emplace_back();
    plain.back().name = "Root";
    for (int i = 1; i < kObjects; ++i) {
        // Nodes 1 to 4 get parent 0, nodes 5 to 8 get parent 1, and node 199 gets 49. The parent
        // always has a lower number, so it already exists.
        int parent = (i - 1) / 4; // a tree four wide
        auto go = GameObject::CreateDetached("Node" + std::to_string(i));
        go->transform()->SetLocalPosition(Vector3(float(i), 0, 0));
        all[size_t(parent)]->transform()->AdoptChild(go);
        all.push_back(go.get());
        PlainNode n;
        n.name = go->name();
        n.parent = parent;
        n.position = Vector3(float(i), 0, 0);
        plain.push_back(n);
    }
    for (int i = 0; i < kObjects; ++i) {
        auto* w = all[size_t(i)]->AddComponent<Widget>();
        w->value = i;
        w->weight = 0.5f * float(i);
        w->title = "widget title " + std::to_string(i);
        // Since 7 and 200 share no factor, every object is the target of exactly one link: object
        // 30 links to 210 % 200 = 10, and object 0 to itself.
        w->link = Ref<GameObject>(all[size_t((i * 7) % kObjects)]);
        for (int k = 0; k < 3; ++k)
            w->items.push_back(
                {"item label " + std::to_string(k), k, Ref<GameObject>(all[size_t((i + k) % kObjects)])});
        auto& n = plain[size_t(i)];
        n.value = w->value, n.weight = w->weight, n.title = w->title, n.link = (i * 7) % kObjects;
        for (int k = 0; k < 3; ++k)
            n.items.push_back({"item label " + std::to_string(k), k, (i + k) % kObjects});
    }
    return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    World::Create();
    std::vector<PlainNode> plain;
    auto root = MakeTemplate(plain);
    std::vector<GameObject*> copies;
    for (auto _ : state) {
        copies.push_back(Instantiate(root.get()));
        // Clearing after every 32 copies bounds how many live in the world at once. Up to 31 may
        // be left at the end, and they are left to World::Destroy.
        if (copies.size() == 32) {
            // Destroying is the object model's cost, not the copy's: kept out of the timing.
            state.PauseTiming();
            for (auto* c : copies)
                Object::DestroyImmediate(c);
            copies.clear();
            World::Current().Step(1.0f / 32);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    // Lets go of the template while the world still exists. The other benchmarks here keep the
    // same order.
    root.reset();
    World::Destroy();
}
BENCHMARK(BM_InstantiateTemplate);

void BM_CloneDetached(benchmark::State& state) {
    World::Create();
    std::vector<PlainNode> plain;
    auto root = MakeTemplate(plain);
    for (auto _ : state) {
        // The copy goes out of scope in each pass, so letting go of it is part of the time here,
        // unlike in the benchmark above.
        auto copy = CloneDetached(*root);
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    root.reset();
    World::Destroy();
}
BENCHMARK(BM_CloneDetached);

void BM_PlainDeepCopy(benchmark::State& state) {
    // The world is here for MakeTemplate, which creates engine objects; the timed loop touches
    // only the vector.
    World::Create();
    std::vector<PlainNode> plain;
    auto root = MakeTemplate(plain);
    for (auto _ : state) {
        // Copies every string and item list deeply, and the copy's destruction is timed as well.
        std::vector<PlainNode> copy = plain;
        copy[0].name += "(Clone)";
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    root.reset();
    World::Destroy();
}
BENCHMARK(BM_PlainDeepCopy);

} // namespace

KALVORA_TYPE(Widget, "Bench", engine::Behaviour);

BENCHMARK_MAIN();
