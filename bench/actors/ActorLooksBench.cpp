// Skin rebinding, per-frame flashes and fades, and attached-object asset switches, each
// against a hand-written version of the same work in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "actors/ActorEffects.h"
#include "actors/AttachSkin.h"
#include "assets/InstanceSource.h"
#include "core/Scheduler.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/CountingNew.h"
#include "ui/GameObjectAttach.h"

namespace {

using engine::GameObject;
using engine::Transform;

// A frame step of 1/32 is a power of two, so a float holds it exactly and adding it up brings in
// no rounding at first.
constexpr float kDt = 1.0f / 32.0f;

// Gives a benchmark a fresh world and tears it down on leaving. A world left from an earlier run
// is destroyed first, so objects and components from one run can't weigh on the next. Declare it
// before anything that uses the world: locals die in reverse order, so the world then goes last.
struct WorldScope {
    WorldScope() {
        if (engine::World::TryCurrent()) engine::World::Destroy();
        engine::World::Create();
        engine::Application::SetPlaying(true);
        // The scheduler is asked for once the new world is current and the application counts as
        // playing, before any component is made.
        Kalvora::Scheduler::EnsureInstance();
    }
    ~WorldScope() { engine::World::Destroy(); }
};

// The skeleton and the part both name their bones through this function, and rebinding matches by
// name, so the two sides must keep sharing it.
std::string BoneName(int i) {
    return "bone" + std::to_string(i);
}

// A skeleton of n bones, four children per bone, under the character's root.
GameObject* MakeSkeleton(int n) {
    auto* character = GameObject::Create("Character");
    std::vector<Transform*> bones;
    for (int i = 0; i < n; ++i) {
        auto* b = GameObject::Create(BoneName(i));
        // The parent index (i - 1) / 4 is smaller than i, so the parent is already in the list.
        // Bones 1 to 4 hang under bone 0 and bones 5 to 8 under bone 1; 1000 bones make six
        // levels.
        b->transform()->SetParent(i == 0 ? character->transform() : bones[size_t((i - 1) / 4)], false);
        bones.push_back(b->transform());
    }
    return character;
}

// A part whose one skinned mesh uses `n` bones named like the character's (spread over it).
GameObject* MakePart(int n, int characterBones, engine::SkinnedMeshRenderer** out) {
    auto* part = GameObject::Create("Part");
    auto* r = part->AddComponent<engine::SkinnedMeshRenderer>();
    std::vector<engine::Ref<Transform>> list;
    for (int i = 0; i < n; ++i) {
        // The stride spreads the names over the character: with n = 10 and 1000 bones it is 100,
        // giving bone0, bone100 up to bone900. Keep n at or below characterBones, since a larger n
        // makes the stride 0 and names each bone bone0.
        auto* b = GameObject::Create(BoneName(i * (characterBones / n)));
        // The part's bones lie flat under its root. They are objects of their own that share just
        // the names with the character's bones.
        b->transform()->SetParent(part->transform(), false);
        list.emplace_back(b->transform());
    }
    r->SetBones(list);
    *out = r;
    return part;
}

// Times attaching a part to a character of 1000 bones; the argument is the number of bones the
// part's mesh uses, and items are bones rebound.
void BM_SkinRebind(benchmark::State& state) {
    WorldScope world;
    constexpr int kCharacter = 1000;
    auto* character = MakeSkeleton(kCharacter);
    auto* skin = character->AddComponent<Game::AttachSkin>();
    engine::SkinnedMeshRenderer* r = nullptr;
    auto* part = MakePart(int(state.range(0)), kCharacter, &r);
    // Taken before the first attach, while the renderer still points at the part's own bones.
    const auto own = r->GetBones();
    for (auto _ : state) {
        // Puts the part's own bones back, so each pass rebinds from the same start; without it,
        // passes after the first would begin with bones that were already rebound. This call is
        // inside the timed loop.
        r->SetBones(own);
        skin->AttachMesh(part);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SkinRebind)->Arg(10)->Arg(100)->Arg(1000);

// Baseline: the same name lookups in a hand-filled hash map, written into a new bone array.
void BM_SkinRebindBaseline(benchmark::State& state) {
    WorldScope world;
    constexpr int kCharacter = 1000;
    auto* character = MakeSkeleton(kCharacter);
    std::unordered_map<std::string, Transform*> table;
    character->VisitHierarchy([&](const GameObject* go) {
        // The table is filled before timing starts, so the loop pays for lookups alone. emplace
        // keeps the first transform met under a name and ignores later ones.
        table.emplace(go->name(), go->transform());
        return false;
    });
    engine::SkinnedMeshRenderer* r = nullptr;
    MakePart(int(state.range(0)), kCharacter, &r);
    const auto own = r->GetBones();
    for (auto _ : state) {
        std::vector<engine::Ref<Transform>> bones(own.size());
        for (size_t i = 0; i < own.size(); ++i) {
            // Names are read from the part's saved bones and not from the renderer, so the loop
            // needs no reset between passes.
            auto it = table.find(own[i]->gameObject()->name());
            // A name missing from the table would leave a null bone. With these names each lookup
            // hits, as the highest index asked for is 999.
            bones[i] = it == table.end() ? nullptr : it->second;
        }
        r->SetBones(std::move(bones));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SkinRebindBaseline)->Arg(10)->Arg(100)->Arg(1000);

// Half blinkers in their fade-in, half fades: one renderer each, every frame's update. The
// world's time stands still, so each stays in its phase.
void BM_FlashAndFadeFrame(benchmark::State& state) {
    WorldScope world;
    const int n = int(state.range(0));
    std::vector<engine::Behaviour*> running;
    for (int i = 0; i < n; ++i) {
        auto* actor = GameObject::Create("Actor");
        auto* renderer = actor->AddComponent<Kalvora::KalvoraRenderer>();
        if (i % 2 == 0) {
            auto* b = actor->AddComponent<ActorBlinker>();
            b->Blink(1, 1, 1);
            running.push_back(b);
        } else {
            auto* f = actor->AddComponent<ActorFadeout>();
            // The item list is filled before the explicit Awake call below, so that Awake runs
            // with the renderer already in place.
            f->items.push_back({});
            f->items[0].Renderer = renderer;
            f->Awake();
            f->Fadeout(1, nullptr);
            running.push_back(f);
        }
    }
    for (auto* c : running) // the first frame makes each renderer's block
        c->Update();
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    // Update is called directly and the world isn't stepped, so the time measured is that of the
    // components and not of a whole frame.
    for (auto _ : state)
        for (auto* c : running)
            c->Update();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FlashAndFadeFrame)->Arg(10)->Arg(1000)->Arg(10000);

// Baseline: a plain loop writing the same values into the same blocks.
void BM_FlashAndFadeBaseline(benchmark::State& state) {
    WorldScope world;
    const int n = int(state.range(0));
    std::vector<std::shared_ptr<engine::MaterialPropertyBlock>> blocks;
    for (int i = 0; i < n; ++i)
        blocks.push_back(std::make_shared<engine::MaterialPropertyBlock>());
    // The property ids are fetched once, outside the timed loop.
    const int rim = ShaderProperty::RimIntensity(), color = ShaderProperty::MainColor();
    // Stands for a fixed point in the phase: with t = 1 the rim value is (1 - 1) * 3.5 = 0 and the
    // colour's alpha is 1.
    float t = 1;
    for (int i = 0; i < n; ++i) // the first write makes each block's storage
        blocks[size_t(i)]->SetFloat(i % 2 == 0 ? rim : color, 0);
    kalvora::bench::AllocationCounter allocs(state, "allocs/frame");
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            if (i % 2 == 0)
                blocks[size_t(i)]->SetFloat(rim, (1 - t / 1) * 3.5f);
            else
                blocks[size_t(i)]->SetColor(color, engine::Color(1, 1, 1, t / 1));
        // Makes the compiler treat t as used and possibly changed, so it can't work the written
        // values out ahead of time.
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FlashAndFadeBaseline)->Arg(10)->Arg(1000)->Arg(10000);

// An instance source answering at once, counting what is out.
class ReadyPool final : public Kalvora::InstanceSource {
  public:
    // A request that is ready from the start. Each Instance call takes another object and counts
    // it, so call it once per spawn. It holds a plain pointer to its pool and must not outlive it.
    struct Spawn final : Kalvora::InstanceSpawn {
        ReadyPool* pool;
        std::string name;
        bool keepWaiting() override { return false; }
        GameObject* Instance() override {
            ++pool->out;
            return pool->Take(name);
        }
        engine::NString Error() const override { return {}; }
    };
    // The pool makes itself the installed instance source for its lifetime, and the destructor
    // takes it out again.
    ReadyPool() { Install(this); }
    ~ReadyPool() override { Install(nullptr); }
    std::shared_ptr<Kalvora::InstanceSpawn> Spawn(const Kalvora::AssetID& id, bool) override {
        // The word struct is needed because the method Spawn hides the nested type of the same
        // name.
        auto s = std::make_shared<struct Spawn>();
        s->pool = this;
        // Reads the asset name without a check, so the id must carry one. Nothing is taken or
        // counted until Instance is called.
        s->name = *id.assetName;
        return s;
    }
    void Free(GameObject* instance) override {
        --out;
        instance->SetActive(false);
        // Detached from its holder, so that a pooled object doesn't stay in the holder's hierarchy
        // while it waits for reuse.
        instance->transform()->SetParent(nullptr, false);
        free_.push_back(instance);
    }
    // Freeing by number only lowers the count; no object goes back on the free list.
    void Free(int32_t) override { --out; }
    GameObject* Take(const std::string& name) {
        if (free_.empty()) return GameObject::Create(name);
        // The object freed last is handed out first, whatever name is asked for, and it keeps the
        // name it was created with.
        GameObject* g = free_.back();
        free_.pop_back();
        g->SetActive(true);
        return g;
    }
    // Objects taken minus objects freed. The benchmarks report it as "outstanding", so a run that
    // fails to give objects back shows up as a growing number.
    long out = 0;

  private:
    // Plain pointers to inactive objects; the pool never destroys them.
    std::vector<GameObject*> free_;
};

void BM_AttachSwitch(benchmark::State& state) {
    WorldScope world;
    ReadyPool pool;
    constexpr int kCount = 1000;
    std::vector<Kalvora::GameObjectAttach*> attaches;
    for (int i = 0; i < kCount; ++i)
        attaches.push_back(GameObject::Create("Owner")->AddComponent<Kalvora::GameObjectAttach>());
    const Kalvora::AssetID a("b", "a"), b("b", "b");
    bool flip = false;
    for (auto _ : state) {
        // Alternates between the two ids, so each pass asks every component for a different asset
        // from the one before.
        flip = !flip;
        for (auto* g : attaches)
            g->SetAsset(flip ? a : b);
        for (int f = 0; f < 3; ++f) // start, arrive, give the old one back
            engine::World::Current().Step(kDt);
    }
    state.counters["outstanding"] = double(pool.out);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_AttachSwitch)->Unit(benchmark::kMicrosecond);

// Baseline: the same spawn and free calls made directly, no components and no frames.
void BM_AttachSwitchBaseline(benchmark::State& state) {
    WorldScope world;
    ReadyPool pool;
    constexpr int kCount = 1000;
    std::vector<GameObject*> held(kCount, nullptr);
    auto* parent = GameObject::Create("Owner")->transform();
    const Kalvora::AssetID a("b", "a"), b("b", "b");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        for (auto& h : held) {
            auto spawn = pool.Spawn(flip ? a : b, true);
            GameObject* next = spawn->Instance();
            // The old object is freed after the new one is taken, so none is swapped for itself.
            // The first pass creates 1000 objects and frees none; the second creates one more and
            // from then on reuses, so 1001 objects serve the whole run with 1000 outstanding.
            if (h) pool.Free(h);
            next->transform()->SetParent(parent, false);
            h = next;
        }
    }
    state.counters["outstanding"] = double(pool.out);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_AttachSwitchBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
