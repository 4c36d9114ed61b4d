// The six typed pools as one table: what differs between them is data of each case.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/pools/PoolsTestSupport.h"

namespace kalvora::test {
namespace {

using Kalvora::AssetID;
using Callback = std::function<void(const std::shared_ptr<engine::Object>&)>;

// A type-erased handle that lets one test body run over pools with unrelated asset types. The data
// fields hold what a case expects and the virtuals do the work. Ids come from bundle, stem, index
// and ext: the prefab row turns 0 into "p0" in "prefabs", the material row into "m0.mat" in
// "materials".
struct AnyPool {
    virtual ~AnyPool() = default;
    std::string name, bundle, stem, ext, typeText, nullText, notTypeFormat;
    bool queued = false, realClock = false;
    float delay = 30;
    std::vector<int> sweepSteps; // entries released by successive sweeps of six expired ones
    AssetID Id(int i) const { return AssetID(bundle, stem + std::to_string(i) + ext); }
    // Default arguments are taken from the static type, so sync defaults to false for calls made
    // through AnyPool. The override in PoolOps declares no default of its own.
    virtual void Load(const AssetID& id, Callback cb, bool sync = false) = 0;
    virtual void Free(engine::Object* asset, bool destroy = false) = 0;
    virtual size_t Entries() = 0;
    virtual size_t Objects() = 0;
    virtual int Refs(const AssetID& id) = 0; // -1: no entry
    // Returns -1 when no entry is found, as Refs does, so a missing entry can't be mistaken for
    // one with a zero delay.
    virtual float EntryDelay(const AssetID& id) = 0;
    virtual void SetDefault(float value) = 0;
    virtual void Clear() = 0;
    virtual void ClearAllUnused() = 0;
    virtual std::shared_ptr<engine::Object> Stranger() = 0;
};

// Forwards to the singleton P::Instance() and keeps no pool state of its own. Two PoolOps of the
// same P therefore act on the same entries, and a test may mix this handle with direct calls on
// the pool.
template <class P, class T> struct PoolOps : AnyPool {
    P& pool() { return P::Instance(); }
    // Lookups need the name under which the entry is stored. A prefab loaded as "p0" is found as
    // "p0.prefab", so Refs and EntryDelay normalise the id before calling FindEntry.
    AssetID Key(const AssetID& id) { return pool().Normalise(id); }
    void Load(const AssetID& id, Callback cb, bool sync) override {
        // Widens the typed pointer to engine::Object for the shared callback type. cb is captured
        // by value because the load may finish in a later frame, long after this call has
        // returned.
        auto forward = [cb](const std::shared_ptr<T>& asset) { cb(asset); };
        // The presence of SetMaxLoadingCount picks the pools whose Load takes a sync flag. For the
        // others the flag is dropped without notice, so passing true to them still makes an
        // ordinary load.
        if constexpr (requires { pool().SetMaxLoadingCount(1); })
            pool().Load(id, forward, sync);
        else
            pool().Load(id, forward);
    }
    // An object that is not a T becomes null in the cast and then takes the pool's null path. To
    // reach the "not allocated by this pool" message, a test has to pass an object of the pool's
    // own type, which is what Stranger supplies.
    void Free(engine::Object* asset, bool destroy) override { pool().Free(dynamic_cast<T*>(asset), destroy); }
    size_t Entries() override { return pool().EntryCount(); }
    size_t Objects() override { return pool().ObjectCount(); }
    int Refs(const AssetID& id) override {
        auto e = pool().FindEntry(Key(id));
        return e ? e->ReferenceCount() : -1;
    }
    float EntryDelay(const AssetID& id) override {
        auto e = pool().FindEntry(Key(id));
        return e ? e->ReleaseAfterFree() : -1;
    }
    void SetDefault(float value) override { pool().SetDefaultReleaseAfterFree(value); }
    void Clear() override { pool().Clear(); }
    void ClearAllUnused() override { pool().ClearAllUnused(); }
    // Makes an object of the pool's type that the pool never loaded. An abstract T can't be
    // constructed, so a 1 by 1 Texture2D takes its place. The name set here is the one the tests
    // look for in the log.
    std::shared_ptr<engine::Object> Stranger() override {
        if constexpr (std::is_abstract_v<T>) {
            auto o = engine::New<engine::Texture2D>(1, 1);
            o->SetName("stranger");
            return o;
        } else {
            auto o = engine::New<T>();
            o->SetName("stranger");
            return o;
        }
    }
};

// Template arguments choose the pool and its asset type; the remaining arguments fill the
// expectations of the row. The result is handed out as AnyPool, whose virtual destructor makes
// deletion through the base valid.
template <class P, class T>
std::unique_ptr<AnyPool> Make(std::string name, std::string bundle, std::string stem, std::string ext,
                              std::string typeText, std::string notType, bool queued, float delay, bool real,
                              std::vector<int> steps) {
    auto p = std::make_unique<PoolOps<P, T>>();
    p->name = std::move(name);
    p->bundle = std::move(bundle);
    p->stem = std::move(stem);
    p->ext = std::move(ext);
    // Has to come before typeText is moved from on the next line, or the message would be built
    // from a moved-from string. "Prefab" gives "Try to free a null Prefab."
    p->nullText = "Try to free a null " + typeText + ".";
    p->typeText = std::move(typeText);
    p->notTypeFormat = std::move(notType);
    p->queued = queued;
    p->delay = delay;
    p->realClock = real;
    p->sweepSteps = std::move(steps);
    return p;
}

// The order of the rows matters, because some tests pick them by index: 0 is the prefab pool, 2
// the texture pool and 3 the material pool. In each row queued and realClock are opposites: the
// first three pools are queued and run on game time, the last three are plain and run on real
// time.
std::vector<std::unique_ptr<AnyPool>> Pools() {
    using namespace Kalvora;
    std::vector<std::unique_ptr<AnyPool>> v;
    v.push_back(Make<PrefabPool, engine::GameObject>("PrefabPool", "prefabs", "p", "", "Prefab",
                                                     "This asset: {0} is not a GameObject", true, 30, false,
                                                     {5, 1}));
    v.push_back(Make<SpritePool, engine::Sprite>("SpritePool", "sprites", "s", "", "Sprite",
                                                 "The asset {0} is not a Sprite.", true, 30, false, {5, 1}));
    // Differs from the other queued rows in two ways: a delay of 15 s instead of 30, and one entry
    // released per sweep instead of five, so six expired entries take six sweeps.
    v.push_back(Make<TexturePool, engine::Texture>("TexturePool", "textures", "t", "", "Texture",
                                                   "This asset: {0} is not a Texture", true, 15, false,
                                                   {1, 1, 1, 1, 1, 1}));
    v.push_back(Make<MaterialPool, engine::Material>("MaterialPool", "materials", "m", ".mat", "Material",
                                                     "The asset {0} is not a Material.", false, 30, true,
                                                     {6}));
    v.push_back(Make<FontPool, engine::Font>("FontPool", "fonts", "f", ".font", "Font",
                                             "The asset {0} is not a Font.", false, 30, true, {6}));
    v.push_back(Make<ScriptablePool, engine::ScriptableObject>(
        "ScriptablePool", "datas", "d", ".asset", "ScriptableObject",
        "The asset {0} is not a ScriptableObject.", false, 30, true, {6}));
    return v;
}

// Adds a blocking load to the pool fixture. Every LoadNow takes one reference on the entry, which
// stays counted until the test frees it.
class AssetPoolsTest : public PoolsFixture {
  protected:
    // Loads and waits for the callback.
    std::shared_ptr<engine::Object> LoadNow(AnyPool& p, const AssetID& id) {
        std::shared_ptr<engine::Object> got;
        // Tracked apart from the object because a failed load also calls back, with null. Waiting
        // for a non-null object would never end on such a load.
        bool done = false;
        p.Load(id, [&](const std::shared_ptr<engine::Object>& o) {
            got = o;
            done = true;
        });
        EXPECT_TRUE(StepUntil([&] { return done; })) << p.name;
        return got;
    }
};

TEST_F(AssetPoolsTest, NamesAreNormalisedByTheQueuedPoolsOnly) {
    struct Case {
        std::function<AssetID(const AssetID&)> normalise;
        const char* in;
        const char* out;
    };
    auto prefab = [](const AssetID& id) { return Kalvora::PrefabPool::Instance().Normalise(id); };
    auto sprite = [](const AssetID& id) { return Kalvora::SpritePool::Instance().Normalise(id); };
    auto texture = [](const AssetID& id) { return Kalvora::TexturePool::Instance().Normalise(id); };
    auto material = [](const AssetID& id) { return Kalvora::MaterialPool::Instance().Normalise(id); };
    // The queued pools lower-case the asset name and append their extension unless the name, as it
    // was given, already ends in one they accept. That check is case-sensitive: "Hero.PREFAB" does
    // not match ".prefab", so it becomes "hero.prefab.prefab". The texture pool accepts ".jpg" as
    // well as ".png", while the sprite pool turns "a.jpg" into "a.jpg.png". The material pool
    // returns its input unchanged.
    const Case cases[] = {
        {prefab, "hero", "hero.prefab"},
        {prefab, "Hero.prefab", "hero.prefab"},
        {prefab, "Hero.PREFAB", "hero.prefab.prefab"},
        {sprite, "Icon", "icon.png"},
        {sprite, "a.jpg", "a.jpg.png"},
        {texture, "a.jpg", "a.jpg"},
        {texture, "a.JPG", "a.jpg.png"},
        {texture, "icon.PNG", "icon.png.png"},
        {texture, "B.png", "b.png"},
        {material, "Red.MAT", "Red.MAT"},
    };
    for (const auto& c : cases) {
        auto out = c.normalise(AssetID("Bundle", c.in));
        EXPECT_EQ(*out.assetName, c.out) << c.in;
        // The bundle name keeps its capital letter in the queued pools too; normalising touches
        // the asset name alone.
        EXPECT_EQ(*out.bundleName, "Bundle");
    }
}

TEST_F(AssetPoolsTest, TwoLoadsShareOneEntryAndOneBundleLoadAndAHitCallsBackInsideLoad) {
    for (auto& p : Pools()) {
        SCOPED_TRACE(p->name);
        // BundleRefs can be negative when nothing is counted for the bundle. Raising that to 0
        // lets the later check expect exactly one more reference.
        const int base = BundleRefs(p->bundle) < 0 ? 0 : BundleRefs(p->bundle);
        std::shared_ptr<engine::Object> a, b;
        int calls = 0;
        p->Load(p->Id(0), [&](const std::shared_ptr<engine::Object>& o) { a = o, ++calls; });
        p->Load(p->Id(0), [&](const std::shared_ptr<engine::Object>& o) { b = o, ++calls; });
        // Neither callback may run inside Load while the asset is still missing, not even the
        // second one, which joins the entry made by the first.
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a, b);
        EXPECT_EQ(p->Entries(), 1u);
        // References count the callers, two here, while the bundle is held once for the entry as a
        // whole. Freeing one caller must therefore not let go of the bundle.
        EXPECT_EQ(p->Refs(p->Id(0)), 2);
        EXPECT_EQ(BundleRefs(p->bundle), base + 1);
        bool inside = false;
        // No step runs between this call and the check, so inside can be true only if the callback
        // ran before Load returned. The hit still counts as a reference, which takes the entry
        // from 2 to 3.
        p->Load(p->Id(0), [&](const std::shared_ptr<engine::Object>& o) { inside = o == a; });
        EXPECT_TRUE(inside);
        EXPECT_EQ(p->Refs(p->Id(0)), 3);
    }
}

TEST_F(AssetPoolsTest, AnUnusedEntryIsReleasedStrictlyAfterItsDelayOnItsOwnClock) {
    auto pools = Pools();
    for (auto& p : pools) {
        SCOPED_TRACE(p->name);
        auto asset = LoadNow(*p, p->Id(1));
        ASSERT_NE(asset, nullptr);
        EXPECT_FLOAT_EQ(p->EntryDelay(p->Id(1)), p->delay);
        // Set after the load on purpose: a new default reaches entries that already exist. Set
        // before it, the value would not reach a texture entry made by a request task, which
        // starts at 15 s whatever the pool's default is.
        p->SetDefault(1.0f);
        p->Free(asset.get());
        const float freedAt = p->realClock ? engine::Time::realtimeSinceStartup() : engine::Time::time();
        int frames = 0;
        // The cap of 200 frames is a little over 6 s at 32 frames a second, so an entry that is
        // never released fails the next assertion instead of hanging the test.
        while (p->Entries() > 0 && frames < 200)
            Step(), ++frames;
        ASSERT_EQ(p->Entries(), 0u);
        EXPECT_EQ(BundleRefs(p->bundle), 0);
        // Seconds past the 1 s delay, at 32 frames a second. A plain pool that lets go on frame 33
        // gives 33/32 - 1 = 1/32. A queued pool may just have swept when the delay ends and so may
        // need up to frame 65, which gives 33/32, the upper bound below.
        const float late = frames / 32.0f - 1.0f;
        // The plain pools sweep every frame: the first frame after the delay. The queued ones
        // sweep once a second.
        if (p->realClock)
            EXPECT_FLOAT_EQ(late, 1.0f / 32.0f);
        else
            EXPECT_TRUE(late > 0 && late <= 1.0f + 1.0f / 32.0f) << late;
        (void)freedAt;
    }
}

TEST_F(AssetPoolsTest, QueuedPoolsWaitOnGameTimeAndPlainPoolsOnRealTime) {
    auto pools = Pools();
    std::vector<std::shared_ptr<engine::Object>> assets;
    for (auto& p : pools) {
        assets.push_back(LoadNow(*p, p->Id(2)));
        p->SetDefault(0.5f);
    }
    // Stops game time while real time runs on. After 3 s the plain pools have passed their 0.5 s
    // delay, but for the queued pools no time has gone by since the free.
    engine::Time::SetTimeScale(0);
    for (size_t i = 0; i < pools.size(); ++i)
        pools[i]->Free(assets[i].get());
    Advance(3);
    for (auto& p : pools)
        EXPECT_EQ(p->Entries(), p->realClock ? 0u : 1u) << p->name;
    // Lets the queued pools' delay run out, and also puts back the normal scale for whatever runs
    // next.
    engine::Time::SetTimeScale(1);
    Advance(3);
    for (auto& p : pools)
        EXPECT_EQ(p->Entries(), 0u) << p->name;
}

TEST_F(AssetPoolsTest, SweepsReleaseUpToTheirCap) {
    for (auto& p : Pools()) {
        SCOPED_TRACE(p->name);
        std::vector<std::shared_ptr<engine::Object>> assets;
        for (int i = 0; i < 6; ++i)
            assets.push_back(LoadNow(*p, p->Id(i)));
        // With a delay of 0 all six entries have expired by the next sweep, so the number released
        // in one frame shows the cap of the sweep and not the spread of the free times.
        p->SetDefault(0);
        for (auto& a : assets)
            p->Free(a.get());
        std::vector<int> steps;
        size_t left = 6;
        // Allows 8 s of frames. The slowest case is the texture pool, which needs six sweeps at
        // one a second.
        for (int frame = 0; frame < 32 * 8 && left > 0; ++frame) {
            Step();
            // Notes a step only in frames where the count dropped. A fall from 6 to 1 and then to
            // 0 is recorded as 5, 1, and the idle frames between two sweeps leave no trace.
            if (p->Entries() != left)
                steps.push_back(static_cast<int>(left - p->Entries())), left = p->Entries();
        }
        EXPECT_EQ(steps, p->sweepSteps);
        EXPECT_EQ(BundleRefs(p->bundle), 0);
    }
}

TEST_F(AssetPoolsTest, MessagesOfFreeAndOfAFailedLoad) {
    for (auto& p : Pools()) {
        SCOPED_TRACE(p->name);
        ClearLog();
        p->Free(nullptr);
        EXPECT_TRUE(LogContains(p->nullText));
        auto stranger = p->Stranger();
        p->Free(stranger.get());
        EXPECT_TRUE(LogContains("Try to free an instance stranger not allocated by this pool."));
        const AssetID missing(p->bundle, "zz" + p->ext);
        bool called = false;
        // Starts as a real object so that the null check afterwards proves the callback was handed
        // null, and not merely that got was never assigned.
        std::shared_ptr<engine::Object> got = std::make_shared<engine::Object>();
        p->Load(missing, [&](const std::shared_ptr<engine::Object>& o) { got = o, called = true; });
        ASSERT_TRUE(StepUntil([&] { return called; }));
        EXPECT_EQ(got, nullptr);
        // The message quotes the id under which the entry is stored. In a queued pool "zz" has
        // become "zz.png" for sprites and textures or "zz.prefab" for prefabs; a plain pool quotes
        // the id as requested.
        const auto key = p->queued
                             ? AssetID(p->bundle, p->stem == "t" || p->stem == "s" ? "zz.png" : "zz.prefab")
                             : missing;
        EXPECT_TRUE(LogContains(engine::Format(p->notTypeFormat, key.ToString())))
            << engine::Format(p->notTypeFormat, key.ToString());
        // The failed entry is dropped by the next sweep and gives its bundle reference back.
        Advance(1.5f);
        // The 1.5 s leave room for a sweep of the pools that sweep once a second, yet stay far
        // below the default delays of 15 and 30 s. A failed entry therefore goes without waiting
        // out its delay.
        EXPECT_EQ(p->Entries(), 0u);
        EXPECT_EQ(BundleRefs(p->bundle), 0);
    }
}

TEST_F(AssetPoolsTest, FreeWithDestroyReleasesOnTheLastReference) {
    for (auto& p : Pools()) {
        SCOPED_TRACE(p->name);
        const int base = BundleRefs(p->bundle);
        auto a = LoadNow(*p, p->Id(3));
        auto b = LoadNow(*p, p->Id(3));
        // The destroy flag has no effect while another reference is left: the count falls from 2
        // to 1 and the entry stays.
        p->Free(a.get(), true);
        EXPECT_EQ(p->Refs(p->Id(3)), 1);
        p->Free(b.get(), true);
        // No step has run since the free, so the last reference releases the entry and its bundle
        // reference inside Free itself, without waiting for a sweep.
        EXPECT_EQ(p->Refs(p->Id(3)), -1);
        EXPECT_EQ(BundleRefs(p->bundle), base);
        // An extra free is refused: the pool no longer knows the asset.
        ClearLog();
        // The local b still owns the object, so the pointer passed here is valid even though the
        // pool has let go of it.
        p->Free(b.get());
        EXPECT_TRUE(LogContains("not allocated by this pool."));
    }
}

TEST_F(AssetPoolsTest, ClearForgetsEntriesButALoadInFlightStillDelivers) {
    for (auto& p : Pools()) {
        SCOPED_TRACE(p->name);
        std::shared_ptr<engine::Object> got;
        p->Load(p->Id(4), [&](const std::shared_ptr<engine::Object>& o) { got = o; });
        if (p->queued) Step(); // the queue step starts the load
        ASSERT_EQ(p->Entries(), 1u);
        ASSERT_EQ(got, nullptr);
        p->Clear();
        EXPECT_EQ(p->Entries(), 0u);
        ASSERT_TRUE(StepUntil([&] { return got != nullptr; }));
        EXPECT_EQ(p->Entries(), 0u);
        // The late delivery records the asset as an object of the pool without putting its entry
        // back in the list. That record is why the Free below is accepted and logs no complaint.
        EXPECT_EQ(p->Objects(), 1u);
        ClearLog();
        p->Free(got.get());
        EXPECT_FALSE(LogContains("not allocated"));
        p->ClearAllUnused();
        // The object record survives even though its only reference was freed, because
        // ClearAllUnused works from the listed entries and Clear has removed this one.
        EXPECT_EQ(p->Objects(), 1u);
    }
}

TEST_F(AssetPoolsTest, ClearAllUnusedReleasesOnlyWhatNobodyHolds) {
    for (auto& p : Pools()) {
        SCOPED_TRACE(p->name);
        const int base = BundleRefs(p->bundle);
        auto held = LoadNow(*p, p->Id(0));
        auto freed = LoadNow(*p, p->Id(1));
        p->Free(freed.get());
        // Runs directly after the free, with no time passed, so it does not wait for the release
        // delay. An entry that still has a reference is left alone, together with its hold on the
        // bundle.
        p->ClearAllUnused();
        EXPECT_EQ(p->Entries(), 1u);
        EXPECT_EQ(p->Refs(p->Id(0)), 1);
        EXPECT_EQ(BundleRefs(p->bundle), base + 1);
    }
}

TEST_F(AssetPoolsTest, AnExtraFreeDrivesTheCountNegativeAndTheEntryStays) {
    auto& pool = Kalvora::PrefabPool::Instance();
    auto pools = Pools();
    auto prefab = LoadNow(*pools[0], AssetID("prefabs", "p0"));
    auto* go = dynamic_cast<engine::GameObject*>(prefab.get());
    pool.Free(go, false);
    // The first free brought the count to 0, so this one takes it to -1 and logs the error. Even
    // with destroy set it does not release the entry.
    pool.Free(go, true);
    EXPECT_TRUE(LogContains("[PrefabCache] referenceCount is error prefabs: p0.prefab -1"));
    pool.SetDefaultReleaseAfterFree(0);
    // Two seconds with a delay of 0 give the sweep time to act, yet the entry remains: a count
    // below zero is not treated as unused.
    Advance(2);
    EXPECT_EQ(pool.EntryCount(), 1u);
}

TEST_F(AssetPoolsTest, SynchronousRequests) {
    auto& prefabs = Kalvora::PrefabPool::Instance();
    auto pools = Pools();
    LoadNow(*pools[0], AssetID("prefabs", "p0"));
    // The bundle is open: the direct path answers inside Load.
    bool inside = false;
    prefabs.Load(
        AssetID("prefabs", "p1"),
        [&](const std::shared_ptr<engine::GameObject>& go) { inside = go != nullptr; }, true);
    EXPECT_TRUE(inside);
    // One reference for the entry of p0 and one for p1; the direct path holds the bundle just as
    // the queued path does.
    EXPECT_EQ(BundleRefs("prefabs"), 2);

    // A sprite asked synchronously whose bundle is not open arrives through an asynchronous load.
    auto& sprites = Kalvora::SpritePool::Instance();
    // Starts opening the sprite bundle without finishing it, so the synchronous request that
    // follows finds the bundle on its way but not yet usable.
    auto opening = Kalvora::AssetManager::LoadObject(AssetID("sprites", "s1.png"), nullptr);
    bool got = false;
    sprites.Load(
        AssetID("sprites", "s0"), [&](const std::shared_ptr<engine::Sprite>& s) { got = s != nullptr; },
        true);
    EXPECT_FALSE(got);
    // The entry is marked as asynchronous although the caller asked for sync, so the flag tells
    // how the asset is being loaded and not what was requested.
    EXPECT_FALSE(sprites.FindEntry(AssetID("sprites", "s0.png"))->IsSync());
    ASSERT_TRUE(StepUntil([&] { return got; }));

    // A texture entry made by a request task keeps 15 s; one made on the direct path takes the
    // pool's current default.
    auto& textures = Kalvora::TexturePool::Instance();
    textures.SetDefaultReleaseAfterFree(7);
    bool t0 = false, t1 = false;
    textures.Load(AssetID("textures", "t0"), [&](const std::shared_ptr<engine::Texture>&) { t0 = true; });
    ASSERT_TRUE(StepUntil([&] { return t0; }));
    EXPECT_FLOAT_EQ(textures.FindEntry(AssetID("textures", "t0.png"))->ReleaseAfterFree(), 15.0f);
    textures.Load(
        AssetID("textures", "t1"), [&](const std::shared_ptr<engine::Texture>&) { t1 = true; }, true);
    // Loading t0 has opened the texture bundle, so this request is answered on the direct path,
    // before Load returns.
    EXPECT_TRUE(t1);
    EXPECT_FLOAT_EQ(textures.FindEntry(AssetID("textures", "t1.png"))->ReleaseAfterFree(), 7.0f);
}

TEST_F(AssetPoolsTest, APoolStrategyOverridesTheTemplateDelay) {
    auto& pool = Kalvora::PrefabPool::Instance();
    auto pools = Pools();
    LoadNow(*pools[0], AssetID("prefabs", "hero"));
    auto entry = pool.FindEntry(AssetID("prefabs", "hero.prefab"));
    // The template's own strategy asks for 10 s, which wins over the pool's 30 s. The two values
    // are kept apart: a later change of the default shows in DefaultReleaseAfterFree but leaves
    // the effective delay at 10.
    EXPECT_FLOAT_EQ(entry->ReleaseAfterFree(), 10.0f);
    pool.SetDefaultReleaseAfterFree(3);
    EXPECT_FLOAT_EQ(entry->ReleaseAfterFree(), 10.0f);
    EXPECT_FLOAT_EQ(entry->DefaultReleaseAfterFree(), 3.0f);
}

TEST_F(AssetPoolsTest, TheLoadQueueLimitGrowsWithItsLength) {
    auto& pool = Kalvora::PrefabPool::Instance();
    ASSERT_TRUE(Kalvora::AssetManager::IsVersionCached("prefabs"));
    // A base limit of 0 leaves just the part of the limit that grows with the queue. Four waiting
    // loads are too few to let one start, however many steps run.
    pool.SetMaxLoadingCount(0);
    int delivered = 0;
    auto count = [&](const std::shared_ptr<engine::GameObject>&) { ++delivered; };
    for (int i = 0; i < 4; ++i)
        pool.Load(AssetID("prefabs", "p" + std::to_string(i)), count);
    EXPECT_EQ(pool.QueuedCount(), 4u);
    Step(3);
    EXPECT_EQ(pool.LoadingCount(), 0);
    EXPECT_EQ(pool.QueuedCount(), 4u);
    // The fifth waiting load is enough to allow one start. The next step moves one request from
    // the queue to loading, which leaves four queued again.
    pool.Load(AssetID("prefabs", "p4"), count);
    Step();
    EXPECT_EQ(pool.LoadingCount(), 1);
    EXPECT_EQ(pool.QueuedCount(), 4u);
}

TEST_F(AssetPoolsTest, AReleaseAgainstAWipedBundleRecordTouchesNothing) {
    auto& textures = Kalvora::TexturePool::Instance();
    auto pools = Pools();
    auto t0 = LoadNow(*pools[2], AssetID("textures", "t0"));
    // Drops the bundle records while the pool still holds its entry for t0. The load that follows
    // creates a new record, whose single reference belongs to that load and not to the pool.
    Kalvora::AssetManager::BundleManager().UnloadAllBundles();
    auto w = Kalvora::AssetManager::LoadObject(AssetID("textures", "t1.png"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !w->keepWaiting(); }));
    ASSERT_EQ(BundleRefs("textures"), 1);
    // Freed with destroy, so the entry gives back its bundle reference at once. That reference
    // belonged to the wiped record; taking it from the new one would bring the count to 0 under
    // its real holder.
    textures.Free(dynamic_cast<engine::Texture*>(t0.get()), true);
    EXPECT_EQ(BundleRefs("textures"), 1);
}

TEST_F(AssetPoolsTest, ADestroyedAssetFailsItsEntryWhichTheSweepDrops) {
    auto& pool = Kalvora::MaterialPool::Instance();
    auto pools = Pools();
    auto m = LoadNow(*pools[3], AssetID("materials", "m0.mat"));
    engine::Object::DestroyImmediate(m.get());
    // The entry is still listed, so the request meets the destroyed asset straight away: the wait
    // is over without a step and carries the error.
    auto wait = pool.Load(AssetID("materials", "m0.mat"));
    EXPECT_FALSE(wait->keepWaiting());
    EXPECT_EQ(*wait->Error(), "The asset materials: m0.mat has been destroyed.");
    // One step is enough because the plain pools sweep every frame. The failed entry goes although
    // two loads were counted on it and none was freed.
    Step();
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_EQ(BundleRefs("materials"), 0);
}

TEST_F(AssetPoolsTest, TheWaitFormHandsTheReferenceToTheCaller) {
    auto& pool = Kalvora::ScriptablePool::Instance();
    auto wait = pool.Load(AssetID("datas", "d0.asset"));
    ASSERT_NE(wait, nullptr);
    // The reference is counted when Load returns, before the asset has arrived, so the entry can't
    // be swept as unused while the caller is still waiting.
    EXPECT_EQ(pool.FindEntry(AssetID("datas", "d0.asset"))->ReferenceCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return !wait->keepWaiting(); }));
    ASSERT_NE(wait->LoadedObject(), nullptr);
    EXPECT_FALSE(wait->Error());
    // With the wait form the caller owes one Free for the asset it received. The entry is still
    // found afterwards with a count of 0, since its release delay has only begun.
    pool.Free(wait->LoadedObject().get());
    EXPECT_EQ(pool.FindEntry(AssetID("datas", "d0.asset"))->ReferenceCount(), 0);
}

} // namespace
} // namespace kalvora::test
