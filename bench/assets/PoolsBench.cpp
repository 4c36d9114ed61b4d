// The instance pool and the instantiate queue over templates built into real bundles:
// - spawn + free through the pool against a fresh Instantiate + Destroy of the same template;
// - the frame cost of the pool's sweep with 1,000 caches of 16 idle instances, against the
//   same world's frame without them (and the bare sweep call);
// - heap allocations per frame of that idle pool (the shared counting operator new),
//   against the empty frame's;
// - the worst frame of 50 spawns of a ~200-object template through a queue with a budget of
//   one per frame, against the same 50 made in one frame without a queue.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/AssetPools.h"
#include "assets/GameObjectPool.h"
#include "assets/InstantiateQueue.h"
#include "assets/ReferenceDict.h"
#include "assets/StreamingAssets.h"
#include "core/Scheduler.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/data/Instantiate.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlayerActivity.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "support/CountingNew.h"

using kalvora::bench::AllocationCount;
using kalvora::bench::AllocationCounter;

namespace {

namespace fs = std::filesystem;
using namespace Kalvora;
using Clock = std::chrono::steady_clock;

// A power of two, so the step is exact in binary and 32 frames add up to exactly one second.
constexpr float kDt = 1.0f / 32.0f;

// A template document: a root with `children` children of `grandchildren` children each.
std::string TemplateText(const std::string& name, int children, int grandchildren) {
    // The object count is 1 + children + children * grandchildren: (4, 0) gives 5, and (10, 19)
    // gives 1 + 10 + 190 = 201. The text is assembled by hand, so brackets opened in one literal
    // are closed in a later one.
    std::string text =
        R"({"kalvora": "template", "version": 1, "root": {"name": ")" + name +
        R"(", "components": [{"type": "Transform", "fields": {"localPosition": [1, 2, 3]}}], "children": [)";
    for (int c = 0; c < children; ++c) {
        text +=
            std::string(c ? "," : "") + R"({"name": "c)" + std::to_string(c) +
            R"(", "components": [{"type": "Transform", "fields": {"localPosition": [0, 1, 0], "localScale": [2, 2, 2]}}], "children": [)";
        for (int g = 0; g < grandchildren; ++g)
            text += std::string(g ? "," : "") + R"({"name": "g)" + std::to_string(g) +
                    R"(", "components": [{"type": "Transform", "fields": {"localPosition": [1, 0, 0]}}]})";
        // Closes this child's own "children" array and then the child. It is needed with no
        // grandchildren as well, where the array is simply empty.
        text += "]}";
    }
    // Closes, in order, the root's "children" array, the root object and the document.
    return text + "]}}";
}

// Works from the users of loaded assets down to the asset manager that supplies them. PoolsEnv
// runs it on both ends of its life, each time while a world exists.
void ResetPools() {
    InstantiateQueue::SetGlobal(nullptr);
    GameObjectPool::ResetForTest();
    AssetPools::ResetForTest();
    ::ReferenceDict::ResetForTest();
    AssetManager::ResetForTest();
}

// A fresh world with the scheduler, the deferred-release step and a package holding the
// bundle "benchprefabs": "small" (5 objects) and "heavy" (201 objects), both loaded through
// the template pool.
struct PoolsEnv {
    fs::path root;
    // Shared ownership keeps both templates alive for the whole benchmark. The destructor drops
    // them before the pools are reset.
    std::shared_ptr<engine::GameObject> small, heavy;
    // Turns true only when both templates have arrived. A constructor that returns early leaves it
    // false, with the reason in error.
    bool ok = false;

    PoolsEnv() {
        // A world left by an earlier benchmark would bring its objects into the frame timings, so
        // it is destroyed rather than reused.
        if (engine::World::TryCurrent()) engine::World::Destroy();
        engine::Console::Reset();
        root = fs::temp_directory_path() / ("kalvora-pools-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "package");
        fs::create_directories(root / "data");
        fs::create_directories(root / "content/prefabs");
        engine::AppPaths::SetStreamingAssetsPath((root / "package").string());
        engine::AppPaths::SetPersistentDataPath((root / "data").string());
        engine::JavaHost::Reset();
        engine::PlayerActivity::Reset();
        StreamingAssets::Reset();
        engine::World::Create();
        Scheduler::EnsureInstance();
        ResetPools();
        ::ReferenceDict::Install();
        // A delay this long keeps freed instances parked for the whole run, so the sweep has idle
        // instances to visit but none that is due for release.
        GameObjectPool::Instance().SetDefaultReleaseAfterFree(1e9f);

        const auto content = root / "content";
        engine::Files::WriteAllText((content / "prefabs/small.prefab").string(), TemplateText("Small", 4, 0));
        engine::Files::WriteAllText((content / "prefabs/heavy.prefab").string(),
                                    TemplateText("Heavy", 10, 19));
        // The wildcard puts both prefab files into the single bundle that Load later asks for.
        engine::Files::WriteAllText((content / "description.json").string(),
                                    R"({"bundles": [{"name": "benchprefabs", "files": ["prefabs/*"]}]})");
        engine::ContentBuildOptions o;
        o.contentFolder = content.string();
        o.descriptionPath = (content / "description.json").string();
        o.packageFolder = (root / "package").string();
        auto built = engine::ContentBuilder::Build(o);
        if (!built.ok) {
            Fail("content build failed: " + (built.errors.empty() ? std::string() : built.errors[0]));
            return;
        }
        auto manifest = AssetManager::LoadLocalManifest("AssetBundle");
        // The order of the tests matters: a null manifest is caught before it is used, and the
        // error is read only after the wait has ended. Running out of frames counts as a failure
        // too.
        if (!manifest || !FramesUntil([&] { return !manifest->keepWaiting(); }) || manifest->Error()) {
            Fail("manifest did not load");
            return;
        }
        AssetManager::SetIgnoreHashCheck(true);
        small = Load("small");
        heavy = Load("heavy");
        ok = small && heavy;
        if (!ok) Fail("templates did not load");
    }
    // Teardown runs from users to providers: templates, pools, pending reads, bundles, and only
    // then the world. The paths are reset after that, and the folder is deleted last, without
    // throwing if that fails.
    ~PoolsEnv() {
        small.reset();
        heavy.reset();
        ResetPools();
        engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(5));
        engine::AssetBundle::UnloadAllAssetBundles(true);
        StreamingAssets::Reset();
        engine::JavaHost::Reset();
        engine::World::Destroy();
        engine::AppPaths::Reset();
        engine::Console::Reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Steps the world without waiting for reads, unlike FramesUntil, so that timed frames contain
    // nothing but the step.
    static void Frame() { engine::World::Current().Step(kDt); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // Tests before stepping, so a condition that already holds costs no frame. The limit of 2000
    // frames, 62.5 simulated seconds, keeps a load that never finishes from hanging the run, and
    // the last call to done() tells success from running out.
    template <class Done> static bool FramesUntil(Done done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Frame();
            engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(5));
        }
        return done();
    }
    // Turns the callback load into a blocking one. A separate flag marks the arrival because the
    // callback may deliver null: a failed load then ends the wait at once and comes back as null.
    std::shared_ptr<engine::GameObject> Load(const char* name) {
        std::shared_ptr<engine::GameObject> got;
        bool arrived = false;
        PrefabPool::Instance().Load(AssetID("benchprefabs", name),
                                    [&](const std::shared_ptr<engine::GameObject>& go) {
                                        got = go;
                                        arrived = true;
                                    });
        FramesUntil([&] { return arrived; });
        return got;
    }
    void Fail(const std::string& why) { error = why; }
    std::string error;
};

// A macro because it must declare env in the caller's scope and return from the caller. It expands
// to complete statements, hence no semicolon at the places of use.
#define POOLS_ENV_OR_SKIP(env, state)                                                                        \
    PoolsEnv env;                                                                                            \
    if (!env.ok) {                                                                                           \
        state.SkipWithError(env.error.c_str());                                                              \
        return;                                                                                              \
    }

// Frames are stepped every kOpsPerFrame operations in both spawn loops, so destroyed copies
// are freed at the rate a game would free them.
constexpr int kOpsPerFrame = 64;

// Idle instances parked in the pool: `total` of them, in caches of 16 (one template each).
constexpr int kCaches = 1000;
// With kCaches this makes 1000 * 16 = 16,000 idle instances for the filled pool.
constexpr int kIdlePerCache = 16;

struct IdlePool {
    // Owns the templates. The pool is handed raw pointers to them, and MeasureFrames looks its
    // caches up by the same pointers, so they have to outlive the measurement.
    std::vector<std::shared_ptr<engine::GameObject>> templates;
    // True stands for 16,000 instances and false for none. Callers with a count must cast it to
    // int, because the int64_t from state.range would be ambiguous between the two constructors.
    explicit IdlePool(bool fill) : IdlePool(fill ? kCaches * kIdlePerCache : 0) {}
    explicit IdlePool(int total) {
        auto& pool = GameObjectPool::Instance();
        std::vector<engine::GameObject*> live;
        live.reserve(kIdlePerCache);
        // The inner loop counts total down, which also ends this one, and the last cache may be
        // partly filled. 1000 gives 62 caches of 16 and one of 8, 100000 gives 6250 full ones, and
        // 10 gives a single cache of 10.
        for (int c = 0; total > 0; ++c) {
            std::string name = std::to_string(c);
            name.insert(name.begin(), 'T');
            auto tpl = engine::GameObject::CreateDetached(name);
            for (int i = 0; i < kIdlePerCache && total > 0; ++i, --total)
                live.push_back(pool.Spawn(tpl.get(), nullptr));
            // Freed only after the whole batch has been spawned. Freeing each one straight away
            // would let the next Spawn take it back, and the cache would not grow to 16.
            for (auto* go : live)
                pool.Free(go);
            live.clear();
            templates.push_back(std::move(tpl));
        }
    }
};

// Spawn + Free of one template with `range(0)` other instances idle in the pool, against a
// fresh Instantiate + Destroy in the same world (same idle instances).
void BM_PoolSpawnFree(benchmark::State& state) {
    // The environment is declared before the idle pool, so it is destroyed after it, and the idle
    // templates are released while the world still exists.
    POOLS_ENV_OR_SKIP(env, state)
    IdlePool idle(int(state.range(0)));
    auto& pool = GameObjectPool::Instance();
    auto* tpl = env.small.get();
    // Warms up the cache for this template, so the first timed Spawn can reuse an instance instead
    // of creating one.
    pool.Free(pool.Spawn(tpl, nullptr));
    PoolsEnv::Frames(2);
    // Drops lines logged during setup, so that log_lines counts what the measurement itself
    // produced.
    engine::Console::Reset();
    int n = 0;
    {
        // The enclosing block ends the counter's life right after the loop, which keeps the
        // reporting below out of its count.
        AllocationCounter allocs(state, "allocs/op");
        for (auto _ : state) {
            auto* go = pool.Spawn(tpl, nullptr);
            benchmark::DoNotOptimize(go);
            pool.Free(go);
            // Every 64th operation also pays for a frame, so the reported time includes 1/64 of a
            // frame with all the idle instances in it. The baseline below carries the same share.
            if (++n == kOpsPerFrame) {
                n = 0;
                PoolsEnv::Frame();
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Lines logged while measuring would mean an error path was timed.
    state.counters["log_lines"] = double(engine::Console::Captured().size());
}
BENCHMARK(BM_PoolSpawnFree)->Arg(10)->Arg(1000)->Arg(100000);

void BM_Baseline_InstantiateDestroy(benchmark::State& state) {
    POOLS_ENV_OR_SKIP(env, state)
    IdlePool idle(int(state.range(0)));
    // The same template as in the pooled run, but copied directly, so the parked instances matter
    // here only through the frames stepped in the loop.
    auto* tpl = env.small.get();
    int n = 0;
    {
        AllocationCounter allocs(state, "allocs/op");
        for (auto _ : state) {
            auto* go = engine::Instantiate(tpl);
            benchmark::DoNotOptimize(go);
            engine::Object::Destroy(go);
            if (++n == kOpsPerFrame) {
                n = 0;
                PoolsEnv::Frame();
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Baseline_InstantiateDestroy)->Arg(10)->Arg(1000)->Arg(100000);

void MeasureFrames(benchmark::State& state, bool fill) {
    POOLS_ENV_OR_SKIP(env, state)
    IdlePool idle(fill);
    auto& pool = GameObjectPool::Instance();
    // Without this check, a pool that failed to fill would be reported as a very cheap one.
    if (fill && pool.PrefabCacheCount() < size_t(kCaches)) {
        state.SkipWithError("the idle caches were not made");
        return;
    }
    // Lets work left over from setup run before the allocation count is read, so it is not charged
    // to the measured frames.
    PoolsEnv::Frames(16);
    const long long before = AllocationCount();
    for (auto _ : state)
        PoolsEnv::Frame();
    const long long allocs = AllocationCount() - before;
    // The lower bound of 1 guards the division in case no iteration ran.
    state.counters["allocs/frame"] = double(allocs) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["caches"] = double(pool.PrefabCacheCount());
    // Counted after the run to show that the instances were still parked: 16,000 is expected when
    // filled, and 0 otherwise because there are no templates to visit.
    int64_t kept = 0;
    for (const auto& tpl : idle.templates)
        if (auto cache = pool.FindPrefabCache(tpl.get())) kept += cache->CacheCount();
    state.counters["idle"] = double(kept);
}

void BM_IdlePoolFrame_1000x16(benchmark::State& state) {
    MeasureFrames(state, true);
}
BENCHMARK(BM_IdlePoolFrame_1000x16)->Unit(benchmark::kMicrosecond);

void BM_Baseline_EmptyFrame(benchmark::State& state) {
    MeasureFrames(state, false);
}
BENCHMARK(BM_Baseline_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The sweep alone, called directly.
void BM_Sweep_1000x16(benchmark::State& state) {
    POOLS_ENV_OR_SKIP(env, state)
    IdlePool idle(true);
    auto& pool = GameObjectPool::Instance();
    const long long before = AllocationCount();
    for (auto _ : state)
        pool.Sweep();
    state.counters["allocs/sweep"] =
        double(AllocationCount() - before) / double(std::max<int64_t>(1, state.iterations()));
    // Rate and invert together give elapsed time divided by instances visited. A sweep of 1.6 ms
    // over 16,000 instances would show as 1e-7, or 100 ns each.
    state.counters["s/instance"] =
        benchmark::Counter(double(state.iterations()) * kCaches * kIdlePerCache,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Sweep_1000x16)->Unit(benchmark::kMicrosecond);

// 50 copies of the heavy template; the iteration's time is its worst frame.
constexpr int kHeavySpawns = 50;

// Floating-point seconds, the unit SetIterationTime expects.
double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Skips null results and then steps two frames, so the destroyed copies are gone before the next
// round. It needs no PauseTiming, since with manual time only the value passed to SetIterationTime
// counts.
void DestroyAll(std::vector<engine::GameObject*>& made) {
    for (auto* go : made)
        if (go) engine::Object::Destroy(go);
    made.clear();
    PoolsEnv::Frames(2);
}

void BM_HeavySpawnWorstFrame_Queue1(benchmark::State& state) {
    POOLS_ENV_OR_SKIP(env, state)
    auto queue = std::make_shared<InstantiateQueue>();
    queue->InstantiateCountPerFrame = 1;
    std::vector<engine::GameObject*> made;
    // Room for every copy up front, so the callback's push_back does not reallocate inside a timed
    // frame. Clearing the vector between rounds keeps that capacity.
    made.reserve(kHeavySpawns);
    double frames = 0, total = 0;
    PoolsEnv::Frame();
    for (auto _ : state) {
        // The first sample covers the 50 Enqueue calls as well as the frame after them, so the
        // cost of queueing can also become the worst frame.
        auto start = Clock::now();
        for (int i = 0; i < kHeavySpawns; ++i)
            queue->Enqueue(env.heavy, 0, [&made](engine::GameObject* go) { made.push_back(go); });
        PoolsEnv::Frame();
        double worst = Seconds(Clock::now() - start), sum = worst;
        int count = 1;
        // At one spawn per frame about 50 frames are needed. The cap of 200 ends the loop if the
        // queue stalls, and the size check further down then reports an error.
        while (made.size() < size_t(kHeavySpawns) && count < 4 * kHeavySpawns) {
            start = Clock::now();
            PoolsEnv::Frame();
            const double t = Seconds(Clock::now() - start);
            worst = std::max(worst, t);
            sum += t;
            ++count;
        }
        state.SetIterationTime(worst);
        frames += count;
        total += sum;
        if (made.size() != size_t(kHeavySpawns)) {
            state.SkipWithError("the queue did not serve every spawn");
            break;
        }
        DestroyAll(made);
    }
    state.counters["frames"] = frames / double(std::max<int64_t>(1, state.iterations()));
    // The summed time of all frames in a round, which shows what spreading the spawns costs
    // overall beside the worst frame.
    state.counters["total_ms"] = 1e3 * total / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_HeavySpawnWorstFrame_Queue1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Baseline_HeavySpawnWorstFrame_NoQueue(benchmark::State& state) {
    POOLS_ENV_OR_SKIP(env, state)
    std::vector<engine::GameObject*> made;
    made.reserve(kHeavySpawns);
    PoolsEnv::Frame();
    for (auto _ : state) {
        // All 50 copies, 50 * 201 = 10,050 objects, and the frame that follows are timed as one,
        // because without a queue they land in the same frame.
        const auto start = Clock::now();
        for (int i = 0; i < kHeavySpawns; ++i)
            made.push_back(PrefabPool::Instance().Instantiate(env.heavy.get()));
        PoolsEnv::Frame();
        state.SetIterationTime(Seconds(Clock::now() - start));
        DestroyAll(made);
    }
    // Fixed at one, to set beside the frame count reported by the queued run.
    state.counters["frames"] = 1;
}
BENCHMARK(BM_Baseline_HeavySpawnWorstFrame_NoQueue)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
