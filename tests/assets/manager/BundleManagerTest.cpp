#include <gtest/gtest.h>

#include "ManagerTestSupport.h"
#include "engine/runtime/Time.h"
#include "support_http/HttpTestServer.h"

namespace {

using namespace Kalvora;
using kalvora::test::ManagerFixture;

class BundleManagerTest : public ManagerFixture {
  protected:
    AssetBundleManager& M() { return AssetManager::BundleManager(); }
    int Count(const std::string& name) {
        auto r = M().Find(name);
        return r ? r->RefCount() : -1;
    }
    bool Open(const std::string& name) { return engine::AssetBundle::FindLoaded(name) != nullptr; }
    // Steps frames until the record is usable (or failed).
    bool Usable(const std::string& name) {
        return StepUntil([&] { return M().GetLoadedBundle(name) != nullptr; });
    }
};

TEST_F(BundleManagerTest, DependenciesAreCountedPerPathAndUnloadGivesBackExactlyWhatWasTaken) {
    InstallManifest();
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "sync" : "async");
        auto a = M().AcquireBundle("a", sync);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(Count("a"), 1);
        EXPECT_EQ(Count("b"), 1);
        EXPECT_EQ(Count("c"), 2); // by a directly and through b
        // Not usable while anything is opening.
        EXPECT_EQ(M().GetLoadedBundle("a"), nullptr);
        ASSERT_TRUE(Usable("a"));
        EXPECT_TRUE(Open("a") && Open("b") && Open("c"));

        EXPECT_TRUE(M().ReleaseBundle("a"));
        EXPECT_EQ(Count("a"), 0);
        // Sweeps close a, then b (released by a), then c (released by a and b).
        ASSERT_TRUE(StepUntil([&] { return !Open("a") && !Open("b") && !Open("c"); }));
        EXPECT_TRUE(M().Bundles().empty());
    }
}

TEST_F(BundleManagerTest, SweepWaitsTheDelayTakesTwoPerSweepAndRunsEveryFifthOfASecond) {
    InstallManifest();
    for (const char* name : {"a", "solo", "scenes/town"})
        ASSERT_NE(M().AcquireBundle(name, true), nullptr);
    ASSERT_TRUE(Usable("a") && Usable("solo") && Usable("scenes/town"));
    // b and c stay held by a; the three released ones compete for the sweep places.
    const float released = engine::Time::time();
    for (const char* name : {"a", "solo", "scenes/town"})
        M().ReleaseBundle(name);
    std::vector<float> goneAt;
    size_t left = 3;
    ASSERT_TRUE(StepUntil([&] {
        size_t now = 0;
        for (const char* name : {"a", "solo", "scenes/town"})
            now += M().Find(name) ? 1 : 0;
        for (; left > now; --left)
            goneAt.push_back(engine::Time::time());
        return now == 0;
    }));
    ASSERT_EQ(goneAt.size(), 3u);
    EXPECT_GE(goneAt[0], released + LoadedBundle::UnloadDelay);
    EXPECT_LT(goneAt[0], released + LoadedBundle::UnloadDelay + 0.25f);
    EXPECT_EQ(goneAt[1], goneAt[0]);                // two in one sweep
    EXPECT_GE(goneAt[2], goneAt[0] + 0.2f - 1e-4f); // the third waits for the next one
    EXPECT_LT(goneAt[2], goneAt[0] + 0.3f);
}

TEST_F(BundleManagerTest, AcquireBeforeTheSweepKeepsTheBundle) {
    InstallManifest();
    ASSERT_NE(M().AcquireBundle("solo", true), nullptr);
    ASSERT_TRUE(Usable("solo"));
    M().ReleaseBundle("solo");
    Step(28); // 0.875 s
    ASSERT_NE(M().AcquireBundle("solo", false), nullptr);
    Step(64);
    EXPECT_TRUE(Open("solo"));
    EXPECT_EQ(Count("solo"), 1);
}

TEST_F(BundleManagerTest, ThrottleStartsBasePlusOnePerTenQueuedMinusInFlight) {
    // Downloads that never advance (the updater is not stepped) stay in the loading list.
    engine::test::HttpTestServer server;
    server.Start();
    AssetManager::SetDownloadingURL(server.Url("/cdn"));
    std::vector<engine::AssetBundleManifest::Record> records;
    for (int i = 0; i < 28; ++i)
        records.push_back({"n" + std::to_string(i), engine::Hash128(uint32_t(i + 1), 2, 3, 4), {}, false});
    M().SetManifest(std::make_shared<engine::AssetBundleManifest>(records));

    M().SetMaxLoadingCount(3);
    for (int i = 0; i < 3; ++i)
        M().AcquireBundle("n" + std::to_string(i), false);
    M().Update();
    ASSERT_EQ(M().LoadingCount(), 3u);
    M().SetMaxLoadingCount(5);
    for (int i = 3; i < 28; ++i)
        M().AcquireBundle("n" + std::to_string(i), false);
    ASSERT_EQ(M().QueuedCount(), 25u);
    M().Update();
    EXPECT_EQ(M().LoadingCount(), 7u); // 5 + 25 / 10 - 3 = 4 started
    EXPECT_EQ(M().QueuedCount(), 21u);
    M().Update();
    EXPECT_EQ(M().LoadingCount(), 7u); // 5 + 2 - 7 < 0: none
    AssetManager::ResetForTest();
    server.Stop();
}

TEST_F(BundleManagerTest, QueuedLoadThatCannotStartFailsItAndItsDependents) {
    Unpack({"c"});
    InstallManifest();
    AssetManager::SetIgnoreHashCheck(true); // no local c in any version: no wait for it
    auto a = M().AcquireBundle("a", false);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(Usable("a"));
    auto record = M().GetLoadedBundle("a");
    const std::string expected = "Load bundle c with hash " + Built("c").hash.ToString() + " is failed.";
    ASSERT_TRUE(record->Error());
    EXPECT_EQ(*record->Error(), expected);
    EXPECT_TRUE(LogContains(expected));
    // A wait on the dependent ends with that error.
    auto wait = AssetManager::LoadObject("b", "b.txt", nullptr);
    ASSERT_TRUE(Finish(wait));
    EXPECT_EQ(wait->Error(), expected);
}

TEST_F(BundleManagerTest, SynchronousAcquireWithoutLocalFileAndHashChecksOffMakesNoRecord) {
    Unpack({"solo"});
    InstallManifest();
    AssetManager::SetIgnoreHashCheck(true);
    EXPECT_EQ(M().AcquireBundle("solo", true), nullptr);
    EXPECT_EQ(M().Find("solo"), nullptr);
    EXPECT_TRUE(LogContains("Load bundle solo with hash " + Built("solo").hash.ToString() + " is failed."));
    EXPECT_EQ(M().AcquireBundle("nope", false), nullptr);
    EXPECT_TRUE(LogContains("The bundle nope is not record in the manifest."));
}

TEST_F(BundleManagerTest, FailedRecordReleasedToZeroIsSweptAndALaterAcquireRetries) {
    Unpack({"solo"});
    InstallManifest();
    AssetManager::SetIgnoreHashCheck(true);
    ASSERT_NE(M().AcquireBundle("solo", false), nullptr);
    ASSERT_TRUE(Usable("solo"));
    ASSERT_TRUE(M().Find("solo")->Error());
    EXPECT_TRUE(M().ReleaseBundle("solo"));
    EXPECT_EQ(Count("solo"), 0);
    ASSERT_TRUE(StepUntil([&] { return M().Find("solo") == nullptr; }));
    // The file turns up (e.g. an update wrote it): the next acquire opens it.
    MoveToCache("solo");
    ASSERT_NE(M().AcquireBundle("solo", false), nullptr);
    ASSERT_TRUE(Usable("solo"));
    EXPECT_FALSE(M().GetLoadedBundle("solo")->Error());
    EXPECT_TRUE(Open("solo"));
}

TEST_F(BundleManagerTest, DependencyReleasedWhileDownloadingIsNotSweptUntilItOpens) {
    engine::test::HttpTestServer server;
    server.ServeFolder(serverDir());
    // b's download must outlast the sweeps below, however fast the frames run.
    server.SetFault("/b", engine::test::HttpFault::Delay(std::chrono::milliseconds(1500)));
    server.Start();
    Unpack({"b"});
    InstallManifest();
    AssetManager::SetDownloadingURL(server.Url(""));
    auto a = M().AcquireBundle("a", false);
    M().Update(); // starts the opens and b's download, without stepping the updater
    ASSERT_TRUE(M().Find("b")->IsLoading());
    // a goes at once: b is released to 0 while its download is in flight.
    M().UnloadBundle("a", true);
    EXPECT_EQ(Count("b"), 0);
    Step(64); // 2 s of sweeps: b is skipped while loading (the frame step runs the download)
    ASSERT_NE(M().Find("b"), nullptr);
    EXPECT_TRUE(M().Find("b")->IsLoading());
    // Once it opens, still at 0, the sweep closes it (possibly in the frame it opened);
    // nothing stays open outside the table.
    ASSERT_TRUE(StepUntil([&] { return M().Bundles().empty(); }));
    EXPECT_FALSE(Open("b"));
    EXPECT_FALSE(Open("c"));
    EXPECT_FALSE(Open("a"));
    AssetManager::ResetForTest();
    server.Stop();
}

TEST_F(BundleManagerTest, ReopenWhileTheFirstOpenIsInFlightOpensTheBundleAndKeepsTheCachedFile) {
    Unpack({"solo"});
    MoveToCache("solo");
    const std::string cached = cacheDir() + "/solo-" + Built("solo").hash.ToString();
    InstallManifest();
    for (bool ignoreHash : {false, true}) {
        SCOPED_TRACE(ignoreHash ? "hash checks off" : "hash checks on");
        AssetManager::SetIgnoreHashCheck(ignoreHash);
        ASSERT_NE(M().AcquireBundle("solo", false), nullptr);
        M().Update(); // the open is now in flight
        ASSERT_TRUE(M().Find("solo")->IsLoading());
        // Unloaded and swept in the same frame, then asked for again.
        M().ReleaseBundle("solo");
        M().UnloadAllUnusedAssetBundle();
        ASSERT_EQ(M().Find("solo"), nullptr);
        ASSERT_NE(M().AcquireBundle("solo", false), nullptr);
        M().Update();
        ASSERT_TRUE(Usable("solo"));
        EXPECT_FALSE(M().GetLoadedBundle("solo")->Error());
        EXPECT_TRUE(Open("solo"));
        EXPECT_TRUE(std::filesystem::exists(cached));
        EXPECT_FALSE(LogContains("is not an asset bundle"));
        M().UnloadBundle("solo", true);
        ASSERT_TRUE(StepUntil([&] { return !Open("solo"); }));
    }
}

TEST_F(BundleManagerTest, ReleaseCountsDownALoadingRecordAndTheSweepClosesItAfterItOpens) {
    InstallManifest();
    ASSERT_NE(M().AcquireBundle("solo", false), nullptr);
    EXPECT_TRUE(M().ReleaseBundle("solo")); // still queued
    EXPECT_EQ(Count("solo"), 0);
    ASSERT_TRUE(StepUntil([&] { return M().Find("solo") == nullptr; }));
    EXPECT_FALSE(Open("solo"));
}

TEST_F(BundleManagerTest, LocalAcquireFailingOnADependencyLeavesNothingOpenOrCounted) {
    Unpack({"c"});
    InstallManifest();
    EXPECT_EQ(M().AcquireLocalBundle("a"), nullptr);
    EXPECT_FALSE(Open("a"));
    // b failed on c too; nothing is left counted.
    for (const auto& [name, record] : M().Bundles())
        EXPECT_LE(record->RefCount(), 0) << name;
    EXPECT_FALSE(Open("b"));
    // The pools' fast path: a local record with one reference, given back with Release.
    auto solo = M().AcquireLocalBundleQuiet("solo");
    ASSERT_NE(solo, nullptr);
    ASSERT_NE(solo->Bundle(), nullptr);
    EXPECT_EQ(solo->RefCount(), 1);
    solo->Release();
    EXPECT_EQ(solo->RefCount(), 0);
}

TEST_F(BundleManagerTest, ReleaseByGenerationOnlyTouchesTheRecordItWasTakenOn) {
    InstallManifest();
    auto first = M().AcquireLocalBundle("solo");
    ASSERT_NE(first, nullptr);
    const uint64_t oldGeneration = first->Generation();
    M().UnloadBundle("solo", true);
    first->Release(); // a gone record ignores it
    EXPECT_EQ(first->RefCount(), 1);
    auto second = M().AcquireLocalBundle("solo");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(M().ReleaseBundle("solo", oldGeneration));
    EXPECT_EQ(second->RefCount(), 1);
    EXPECT_TRUE(M().ReleaseBundle("solo", second->Generation()));
    EXPECT_EQ(second->RefCount(), 0);
}

TEST_F(BundleManagerTest, UnloadAllUnusedIgnoresDelayAndLimitAndDestroysLoadedObjects) {
    InstallManifest();
    for (const char* name : {"solo", "c", "scenes/town"})
        ASSERT_NE(M().AcquireLocalBundle(name), nullptr);
    auto text = M().Find("solo")->Bundle()->LoadAsset("solo.txt");
    ASSERT_NE(text, nullptr);
    for (const char* name : {"solo", "c", "scenes/town"})
        M().ReleaseBundle(name);
    M().UnloadAllUnusedAssetBundle();
    EXPECT_TRUE(M().Bundles().empty());
    EXPECT_FALSE(engine::IsAlive(text.get()));
}

TEST_F(BundleManagerTest, CollectUncachedBundlesListsNameAndDependenciesNotLocal) {
    Unpack({"a", "c"});
    InstallManifest();
    EXPECT_EQ(M().CollectUncachedBundles("a"), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(AssetManager::GetAssetsNamesInBundle("solo"), std::vector<std::string>{"solo.txt"});
    EXPECT_EQ(AssetManager::GetAssetsNamesInBundle("solo", true),
              std::vector<std::string>{"assets/game/solo/solo.txt"});
    EXPECT_EQ(Count("solo"), 0); // listing keeps no reference
    EXPECT_TRUE(AssetManager::GetAssetsNamesInBundle("a").empty());
}

} // namespace
