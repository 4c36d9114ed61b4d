// References, the instance pool and the instantiate queue over real template bundles.
#include <stdexcept>
#include <thread>

#include "assets/pools/PoolsTestSupport.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;

// Works on the shared pool singletons. A template from LoadTemplate keeps the reference its load
// took, so the counts in these tests start at 1 and not at 0.
class InstancePoolTest : public PoolsFixture {
  protected:
    std::shared_ptr<engine::GameObject> LoadTemplate(const char* name) {
        std::shared_ptr<engine::GameObject> got;
        PrefabPool::Instance().Load(AssetID("prefabs", name),
                                    [&](const std::shared_ptr<engine::GameObject>& go) { got = go; });
        EXPECT_TRUE(StepUntil([&] { return got != nullptr; }));
        return got;
    }
    // Looks the name up as given, without normalising it: "p0.prefab" finds the entry that
    // LoadTemplate("p0") made. A result of -1 means there is no entry.
    static int Refs(const char* name) {
        auto e = PrefabPool::Instance().FindEntry(AssetID("prefabs", name));
        return e ? e->ReferenceCount() : -1;
    }
};

TEST_F(InstancePoolTest, EachInstanceCountsAReferenceGivenBackAfterItIsDestroyed) {
    auto prefab = LoadTemplate("p0");
    auto* a = PrefabPool::Instance().Instantiate(prefab.get());
    auto* b = PrefabPool::Instance().Instantiate(prefab.get());
    ASSERT_TRUE(a && b);
    // One reference from the load and one for each of the two instances.
    EXPECT_EQ(Refs("p0.prefab"), 3);
    engine::Object::Destroy(a);
    // The reference does not come back inside Destroy; the steps let the destruction and the
    // release that follows it take place.
    Step(2);
    EXPECT_EQ(Refs("p0.prefab"), 2);
    engine::Object::Destroy(b);
    Step(2);
    EXPECT_EQ(Refs("p0.prefab"), 1);
    // A template the pool does not count gives an idle reference.
    auto stranger = engine::GameObject::CreateDetached("Stranger");
    auto* c = PrefabPool::Instance().Instantiate(stranger.get());
    // The instance gets its reference holder even so, but nothing is retained, so destroying it
    // takes no count from the pool.
    EXPECT_FALSE(c->GetComponent<PrefabReferenceHolder>()->Reference()->Retained());
    ClearLog();
    PrefabPool::Instance().Instantiate(nullptr);
    EXPECT_TRUE(LogContains("Try to Instantiate a null Prefab."));
}

TEST_F(InstancePoolTest, ReleasesFromAnotherThreadAreFreedAtTheNextPassSpritesFirstNewestFirst) {
    auto name = [](const char* n) {
        auto s = engine::New<engine::Sprite>();
        s->SetName(n);
        return s;
    };
    // Neither the template nor the sprites came from a pool, so freeing each of them logs a "not
    // allocated" line. The test reads the order of the frees from those lines.
    auto go = engine::GameObject::CreateDetached("t1");
    auto s1 = name("s1"), s2 = name("s2");
    std::thread worker([&] {
        ::ReferenceDict::ReleasePrefab(go);
        ::ReferenceDict::ReleaseSprite(s1);
        ::ReferenceDict::ReleaseSprite(s2);
    });
    // Joining first guarantees that all three releases are queued before the step handles them.
    worker.join();
    ::ReferenceDict::Install();
    ClearLog();
    Step();
    std::vector<std::string> order;
    for (const auto& line : LogLines())
        for (const char* n : {"s1", "s2", "t1"})
            if (line.find(std::string("instance ") + n + " ") != std::string::npos) order.push_back(n);
    // t1 was released first but comes last, because sprites go before prefabs. Within the sprites
    // the order is reversed: s1 then s2 went in, s2 then s1 come out.
    EXPECT_EQ(order, (std::vector<std::string>{"s2", "s1", "t1"}));
    EXPECT_EQ(::ReferenceDict::QueuedSpriteCount(), 0u);
}

TEST_F(InstancePoolTest, TheWeakTablesArePrunedEveryFiveSecondsOfGameTime) {
    ::ReferenceDict::Install();
    Step();
    // The first step does not prune: the time of the last prune is still 0, and the five seconds
    // count from there.
    EXPECT_EQ(::ReferenceDict::LastPruneTime(), 0.0f);
    Advance(5.1f);
    EXPECT_GE(::ReferenceDict::LastPruneTime(), 5.0f);
    EXPECT_LT(::ReferenceDict::LastPruneTime(), 5.1f);
}

TEST_F(InstancePoolTest, AFreedInstanceIsReusedWithTheTemplatePlacementUnderTheNewParent) {
    auto prefab = LoadTemplate("p1");
    auto& pool = GameObjectPool::Instance();
    auto* parent = engine::GameObject::Create("Parent");
    // An offset parent makes it visible whether placement is local or world. The reused instance
    // must show the template's local (1, 2, 3), with neither the parent's 10 added nor the (-5,
    // -5, -5) left over from its earlier use.
    parent->transform()->SetLocalPosition({10, 0, 0});
    auto* a = pool.Spawn(prefab.get(), nullptr);
    a->transform()->SetLocalPosition({-5, -5, -5});
    pool.Free(a);
    EXPECT_FALSE(a->activeSelf());
    // A freed instance is switched off and parked under the pool's root instead of being
    // destroyed, which is why the next Spawn can return the same pointer.
    EXPECT_EQ(a->transform()->parent(), pool.Root());
    auto* b = pool.Spawn(prefab.get(), parent->transform());
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(b->transform()->parent(), parent->transform());
    EXPECT_EQ(b->transform()->localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(b->transform()->localScale(), engine::Vector3(2, 2, 2));
}

TEST_F(InstancePoolTest, TheStrategyCapsKeptInstancesWhichExpireStrictlyAfterTheDelayOnRealTime) {
    auto hero = LoadTemplate("hero");
    auto& pool = GameObjectPool::Instance();
    engine::GameObject* spawned[3];
    for (auto*& go : spawned)
        go = pool.Spawn(hero.get(), nullptr);
    // Turns false once the object is destroyed, so it can be tested later, when the raw pointer in
    // spawned[2] must no longer be used.
    engine::Ref<engine::GameObject> extra(spawned[2]);
    for (auto* go : spawned)
        pool.Free(go);
    auto cache = pool.FindPrefabCache(hero.get());
    EXPECT_EQ(cache->CacheCount(), 2); // the strategy keeps 2 for 2 s
    EXPECT_FLOAT_EQ(cache->ReleaseAfterFree(), 2.0f);
    Step();
    EXPECT_FALSE(extra);              // beyond the cap: destroyed at once
    engine::Time::SetTimeScale(0.5f); // the keep time runs on real time
    // The first kept instance is the oldest, so its free time marks the earliest moment at which
    // the sweep may destroy anything.
    const float freedAt = cache->CacheObjects()[0].LastFreeTime;
    while (engine::Time::realtimeSinceStartup() < freedAt + 2.0f) {
        EXPECT_EQ(cache->CacheCount(), 2) << engine::Time::realtimeSinceStartup() - freedAt;
        Step();
    }
    // At exactly 2 s the instances are kept; the sweep after that destroys them.
    EXPECT_EQ(cache->CacheCount(), 2);
    Step();
    EXPECT_EQ(cache->CacheCount(), 0);
    // With no instance kept and none in use, the cache for the prefab is removed as well.
    EXPECT_EQ(pool.PrefabCacheCount(), 0u);
    engine::Time::SetTimeScale(1);
}

// The sweep expires the oldest free instances without walking the rest, yet a free instance
// destroyed by someone else is still met by the next sweep: one error line, dropped from the
// list, the others kept in order.
TEST_F(InstancePoolTest, AFreeInstanceDestroyedElsewhereIsMetByTheNextSweep) {
    auto tpl = engine::GameObject::CreateDetached("Loose");
    auto& pool = GameObjectPool::Instance();
    pool.SetDefaultReleaseAfterFree(1.0f);
    engine::GameObject* go[4];
    for (auto*& g : go)
        g = pool.Spawn(tpl.get(), nullptr);
    // Two instances are freed now and two half a second later, so with a delay of 1 s they expire
    // in pairs.
    pool.Free(go[0]);
    pool.Free(go[1]);
    Advance(0.5f);
    pool.Free(go[2]);
    pool.Free(go[3]);
    auto cache = pool.FindPrefabCache(tpl.get());
    ASSERT_EQ(cache->CacheCount(), 4);
    ClearLog();
    // Destroys the third of the four free instances. It is not at the old end of the list, where
    // expiry looks first, and its own delay has barely begun.
    engine::Object::DestroyImmediate(go[2]);
    Step();
    EXPECT_EQ(ErrorLines(),
              std::vector<std::string>{"The instance of prefab 'Loose'in the pool has been destroy."});
    ASSERT_EQ(cache->CacheCount(), 3);
    // Dropping the dead instance moves go[3] from index 2 + 1 to index 2, behind the two older
    // ones.
    EXPECT_EQ(cache->CacheObjects()[2].CacheObject.get(), go[3]);
    ClearLog();
    Advance(0.6f); // the first two expire; the last stays
    // About 1.1 s have passed for the first pair but only about 0.6 s for go[3], so a single
    // instance is left. Another half second takes it past its delay too.
    ASSERT_EQ(cache->CacheCount(), 1);
    EXPECT_EQ(cache->CacheObjects()[0].CacheObject.get(), go[3]);
    EXPECT_TRUE(ErrorLines().empty());
    Advance(0.5f);
    EXPECT_EQ(pool.PrefabCacheCount(), 0u);
    // The pool is a singleton, so the shortened delay would otherwise stay in force.
    pool.SetDefaultReleaseAfterFree(30.0f);
}

TEST_F(InstancePoolTest, IdentitySpawnsShareOneLoadAndEachWaitSpawnsItsOwnInstance) {
    auto& pool = GameObjectPool::Instance();
    auto w1 = pool.SpawnAsset("prefabs", "p2");
    auto w2 = pool.SpawnAsset("prefabs", "p2");
    // Both requests join one cache entry, which loads the template once; the waits differ only in
    // the instance each of them will own.
    EXPECT_EQ(w1->Cache(), w2->Cache());
    EXPECT_EQ(w1->Instance(), nullptr); // before the load: none, nothing spawned
    EXPECT_EQ(w1->Cache()->SpawnCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return !w1->keepWaiting() && !w2->keepWaiting(); }));
    // The instance is created on the first call after the load has finished. Later calls on the
    // same wait return that instance again, so asking twice does not spawn twice.
    auto* i1 = w1->Instance();
    auto* i2 = w2->Instance();
    ASSERT_TRUE(i1 && i2);
    EXPECT_NE(i1, i2);
    EXPECT_EQ(w1->Instance(), i1);
    EXPECT_EQ(Refs("p2.prefab"), 3); // the cache's, and one per instance
    // A late wait on the resolved cache still protects it from the sweep.
    pool.Free(i1);
    pool.Free(i2);
    auto w3 = pool.SpawnAsset("prefabs", "p2");
    // Both instances are back in the pool, so the unresolved claim of w3 is what keeps the cache
    // from being cleared here.
    pool.ClearAllUnused();
    EXPECT_EQ(pool.AssetCacheCount(), 1u);
    ASSERT_NE(w3->Instance(), nullptr);
}

TEST_F(InstancePoolTest, FailuresAndMessages) {
    auto& pool = GameObjectPool::Instance();
    auto w = pool.SpawnAsset("prefabs", "missing");
    ASSERT_TRUE(StepUntil([&] { return !w->keepWaiting(); }));
    // The text comes from the prefab pool: a failed template load passes its error on to the
    // waiting spawn. The failed cache is then dropped within one step.
    EXPECT_EQ(*w->Error(), "This asset: prefabs: missing is not a GameObject");
    Step();
    EXPECT_EQ(pool.AssetCacheCount(), 0u);
    ClearLog();
    pool.Free(nullptr);
    EXPECT_TRUE(LogContains("Try to free a null GameObject."));
    auto* stray = engine::GameObject::Create("Stray");
    pool.Free(stray);
    EXPECT_TRUE(LogContains("Try to free an instance Stray not allocated by this pool."));
    pool.Free(12345678);
    EXPECT_TRUE(LogContains("Try to free an instanceId 12345678 not allocated by this pool."));
    // The generic form gives the instance back when the component is missing.
    auto prefab = LoadTemplate("p3");
    EXPECT_EQ(pool.Spawn(prefab->GetComponent<PoolStrategy>() ? nullptr : prefab->transform(), nullptr)
                  ->GetComponent<PoolStrategy>(),
              nullptr);
    auto* t = pool.Spawn<engine::Transform>(prefab->transform(), nullptr);
    ASSERT_NE(t, nullptr);
    pool.Free(t->gameObject());
    // Two instances were spawned from this template and one was freed, which leaves one in use.
    EXPECT_EQ(pool.FindPrefabCache(prefab.get())->SpawnCount(), 1);
}

TEST_F(InstancePoolTest, TheQueueServesHighestPriorityFirstWithinItsBudgetAndSurvivesErrors) {
    auto prefab = LoadTemplate("p4");
    auto queue = std::make_shared<InstantiateQueue>();
    std::vector<int> served;
    Step(); // a fresh budget
    // Runs inside Enqueue, because the budget of this step is still unused. That uses it up, so
    // the three requests that follow have to wait.
    queue->Enqueue(prefab, 0, [&](engine::GameObject*) { served.push_back(0); });
    // The callbacks run in later steps, after the loop has ended, so p is captured by value.
    for (int p : {1, 5, 3})
        queue->Enqueue(prefab, p, [&, p](engine::GameObject*) { served.push_back(p); });
    EXPECT_EQ(served, (std::vector<int>{0}));
    Step(); // the first used this step's budget
    EXPECT_EQ(served, (std::vector<int>{0}));
    // One request is served in each step, by priority and not by arrival: 1, 5, 3 went in and 5,
    // 3, 1 come out.
    Step(3);
    EXPECT_EQ(served, (std::vector<int>{0, 5, 3, 1}));
    // A budget of 0 pauses the queue without losing anything: the request stays counted until the
    // budget is raised.
    queue->InstantiateCountPerFrame = 0;
    queue->Enqueue(prefab, 9, [&](engine::GameObject*) { served.push_back(9); });
    Step(2);
    EXPECT_EQ(queue->Count(), 1);
    // Two requests fit into the next step. Priority 9 is served first, then the callback of
    // priority 1 throws. The exception is logged and the queue stays registered for further steps.
    queue->InstantiateCountPerFrame = 2;
    queue->Enqueue(prefab, 1, [&](engine::GameObject*) { throw std::runtime_error("callback failed"); });
    Step();
    EXPECT_TRUE(LogContains("callback failed"));
    EXPECT_TRUE(queue->StepRegistered());
    EXPECT_EQ(served.back(), 9);
}

} // namespace
} // namespace kalvora::test
