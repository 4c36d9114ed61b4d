/*
 * Drives the static AssetManager through whole loads against an HTTP server and folders on disk,
 * checking which source a bundle comes from and how waits end. A test installs a manifest, asks
 * for an object, level, manifest or file table, and then steps frames until the returned wait or
 * the callback reports a result. Manager state and open bundles outlive a single call, so they are
 * reset between tests and, where one test loops over sources, between passes. Server hit counts
 * and log lines serve as evidence where the returned object alone cannot show what happened.
 */
#include <gtest/gtest.h>

#include "ManagerTestSupport.h"
#include "engine/scene/Scene.h"
#include "support_http/HttpTestServer.h"

namespace {

using namespace Kalvora;
using engine::test::HttpFault;
using kalvora::test::ManagerFixture;

class AssetManagerTest : public ManagerFixture {
  protected:
    // The base fixture goes first here and last in TearDown, because the folder being served comes
    // from it. TearDown resets the manager while the server still runs, so its requests are
    // dropped before their peer goes away.
    void SetUp() override {
        ManagerFixture::SetUp();
        server_.ServeFolder(serverDir());
        server_.Start();
    }
    void TearDown() override {
        AssetManager::ResetForTest();
        server_.Stop();
        ManagerFixture::TearDown();
    }
    engine::test::HttpTestServer server_;
};

// Runs the same load once per source; only the place where a and b can be found differs. The
// manifest also gives a the dependency c, which stays in the package in every pass.
TEST_F(AssetManagerTest, LoadsFromPackageCacheAndByDownload) {
    enum class From { Package, Cache, Download };
    for (From from : {From::Package, From::Cache, From::Download}) {
        SCOPED_TRACE(int(from));
        // The manager and the open bundles are process-wide. A bundle left open by the previous
        // pass could satisfy this load without touching the source under test.
        AssetManager::ResetForTest();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        std::filesystem::remove_all(cacheDir());
        // The listed bundles are taken out of the package. With an empty list everything stays
        // there, so the Package pass needs neither cache nor server.
        Unpack(from == From::Package ? std::vector<std::string>{} : std::vector<std::string>{"a", "b"});
        if (from == From::Cache) {
            // Put them back in the package folder's place just long enough to copy.
            MoveToCache("a");
            MoveToCache("b");
        }
        server_.ClearRecords();
        InstallManifest();
        AssetManager::SetDownloadingURL(server_.BaseUrl());
        auto wait = AssetManager::LoadObject(AssetID("a", "a.txt"), engine::Type::Of<engine::TextAsset>());
        ASSERT_TRUE(Finish(wait));
        EXPECT_FALSE(wait->Error());
        EXPECT_EQ(TextOf(wait->GetObject()), "text of a");
        // Asking for a also pulls in its dependency b, so the Download pass expects one hit for
        // each, 2 in total. Any hit in the other passes would mean a local copy was overlooked.
        const int hits = server_.Hits("/a") + server_.Hits("/b");
        EXPECT_EQ(hits, from == From::Download ? 2 : 0);
        if (from == From::Download) {
            EXPECT_TRUE(AssetManager::IsVersionCached("a"));
            EXPECT_TRUE(AssetManager::IsVersionCached("b"));
        }
        // The synchronous form from the now-open bundle, in the next frame step.
        auto sync = AssetManager::LoadObjectSync("b", "b.txt", nullptr);
        // Even the synchronous form does not finish inside the call: the wait is still pending
        // here and completes in the next frame step.
        EXPECT_TRUE(sync->keepWaiting());
        Step();
        EXPECT_FALSE(sync->keepWaiting());
        EXPECT_EQ(TextOf(sync->GetObject()), "text of b");
        // A missing asset is no error.
        auto missing = AssetManager::LoadObjectSync("b", "nothing.txt", nullptr);
        ASSERT_TRUE(Finish(missing));
        EXPECT_FALSE(missing->Error());
        EXPECT_EQ(missing->GetObject(), nullptr);
    }
}

// A bundle the manifest does not list cannot be acquired, so the wait comes back already finished
// with its error. It is never registered as pending, hence the count of 0 without a single frame
// step.
TEST_F(AssetManagerTest, FailedAcquireGivesAFinishedWaitAtOnce) {
    InstallManifest();
    auto object = AssetManager::LoadObject("nope", "x.txt", "guid", nullptr);
    EXPECT_FALSE(object->keepWaiting());
    EXPECT_EQ(object->Error(), "Load asset bundle nope:x.txt failed.");
    EXPECT_EQ(object->GetObject(), nullptr);
    auto level = AssetManager::LoadLevelSync(AssetID("nope", "Town.unity"), engine::LoadSceneMode::Single);
    EXPECT_FALSE(level->keepWaiting());
    EXPECT_EQ(level->Error(), "Load Level nope:Town.unity failed.");
    EXPECT_EQ(AssetManager::PendingWaitCount(), 0u);
}

TEST_F(AssetManagerTest, CallbackFormsLogFailuresAndCallBackExactlyOnce) {
    InstallManifest();
    struct Case {
        std::string bundle, asset, text, error;
    };
    for (const Case& c : {Case{"solo", "solo.txt", "text of solo", ""},
                          Case{"nope", "x.txt", "<none>", "Load asset bundle nope:x.txt failed."}}) {
        SCOPED_TRACE(c.bundle);
        ClearLog();
        // Both locals are captured by reference, so the callback must have run before this pass
        // ends.
        int calls = 0;
        std::shared_ptr<engine::Object> got;
        AssetManager::LoadObject(c.bundle, c.asset, nullptr, [&](const std::shared_ptr<engine::Object>& o) {
            ++calls;
            got = o;
        });
        ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
        // Extra frames after the first call give a repeated callback the chance to show up in the
        // count.
        Step(4);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(TextOf(got), c.text);
        size_t logged = 0; // the cause (from the bundle manager) comes on a line of its own
        // find reports position 0 for an empty text, so without the first test every logged line
        // would count in the case that expects no error.
        for (const std::string& line : ErrorLines())
            logged += !c.error.empty() && line.find(c.error) != std::string::npos;
        EXPECT_EQ(logged, c.error.empty() ? 0u : 1u);
        if (c.error.empty()) {
            EXPECT_TRUE(ErrorLines().empty());
        }
    }
}

TEST_F(AssetManagerTest, LevelLoadReportsProgressAndCompletesOnce) {
    InstallManifest();
    int completed = 0;
    std::vector<float> progress;
    AssetManager::LoadLevel(
        "scenes/town", "assets/game/scenes/Town.unity", engine::LoadSceneMode::Single, [&] { ++completed; },
        [&](float p) { progress.push_back(p); });
    ASSERT_TRUE(StepUntil([&] { return completed > 0; }));
    // Runs past completion before the reports are counted below, so that the second batch of
    // frames compares against a settled number.
    Step(3);
    EXPECT_EQ(completed, 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0.0f);
    const size_t reports = progress.size();
    Step(3);
    EXPECT_EQ(progress.size(), reports); // the listener is gone
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Town");
    EXPECT_TRUE(ErrorLines().empty());

    auto sync = AssetManager::LoadLevelSync("scenes/town", "Town.unity", engine::LoadSceneMode::Additive);
    // The synchronous level wait reports full progress from the start, before it has finished.
    EXPECT_EQ(sync->GetProgress(), 1.0f);
    ASSERT_TRUE(Finish(sync));
    EXPECT_EQ(sync->GetProgress(), 1.0f);
}

TEST_F(AssetManagerTest, ManifestWaitLeavesTheManifestInstalledAndItsBundleGone) {
    InstallManifest();
    // Checked in both places, since a bundle could be gone from the manager's table and still be
    // open in the engine.
    EXPECT_EQ(AssetManager::BundleManager().Find("AssetBundle"), nullptr);
    EXPECT_EQ(engine::AssetBundle::FindLoaded("AssetBundle"), nullptr);
    EXPECT_EQ(AssetManager::GetDependBundles("a"), AssetManager::Manifest()->GetAllDependencies("a"));
    EXPECT_EQ(AssetManager::GetDependBundles("a").size(), 2u);
    EXPECT_EQ(AssetBundleManifestExtension::CalculateVersion(*AssetManager::Manifest()), built_.version);
    // A manifest bundle found nowhere: null and logged; the frame step stays hooked.
    EXPECT_EQ(AssetManager::LoadLocalManifest("elsewhere"), nullptr);
    EXPECT_TRUE(LogContains("Can not load local manifest: elsewhere"));
}

TEST_F(AssetManagerTest, CalculateVersionFoldsEveryHashAndPrintsAtLeastFourDigits) {
    // With no bundles the fold leaves its start value 397, which is 18D in hex, padded to four
    // digits.
    EXPECT_EQ(AssetBundleManifestExtension::CalculateVersion(engine::AssetBundleManifest()), "018D");
    engine::AssetBundleManifest one({{"x", engine::Hash128(1, 2, 4, 8), {}, false}});
    // 397 * 397 ^ (1 ^ 2 ^ 4 ^ 8) = 157609 ^ 15
    EXPECT_EQ(AssetBundleManifestExtension::CalculateVersion(one), "267A6");
    engine::AssetBundleManifest variant({{"x", engine::Hash128(0xFFFFFFFFu, 0, 0, 0), {}, true}});
    // Folded twice (in both lists); wraps into the negative range: eight digits.
    const uint32_t h1 = (397u * 397u) ^ 0xFFFFFFFFu;
    // Unsigned arithmetic makes the wrap well defined: h1 is FFFD9856, and multiplying by 397
    // modulo 2^32 and flipping all bits gives 3BAC2A1.
    const uint32_t h2 = (h1 * 397u) ^ 0xFFFFFFFFu;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04X", h2);
    EXPECT_EQ(AssetBundleManifestExtension::CalculateVersion(variant), expected);
}

TEST_F(AssetManagerTest, DisposeDropsPendingWorkAndOpensNothingAfterwards) {
    Unpack({"a"});
    InstallManifest();
    AssetManager::SetDownloadingURL(server_.BaseUrl());
    // The delay keeps the download of a in flight when Dispose is called.
    server_.SetFault("/a", HttpFault::Delay(std::chrono::milliseconds(300)));
    auto object = AssetManager::LoadObject("a", "a.txt", nullptr);
    auto queued = AssetManager::LoadObject("solo", "solo.txt", nullptr);
    Step();
    auto done = AssetManager::Dispose();
    // Dispose ends both waits within the call itself; only its own wait needs further frames.
    EXPECT_FALSE(object->keepWaiting());
    EXPECT_FALSE(queued->keepWaiting());
    EXPECT_EQ(object->Error(), "The asset manager is disposed.");
    ASSERT_TRUE(Finish(done));
    EXPECT_FALSE(AssetManager::IsFrameStepHooked());
    EXPECT_TRUE(AssetManager::BundleManager().Bundles().empty());
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    // After disposal even a bundle that is in the package is refused, with the same message as an
    // unknown one.
    EXPECT_EQ(AssetManager::LoadObject("solo", "solo.txt", nullptr)->Error(),
              "Load asset bundle solo:solo.txt failed.");
    // The restart's start-up: the download that was in flight reaches the cache.
    InstallManifest();
    ASSERT_TRUE(StepUntil([&] { return AssetManager::IsVersionCached("a"); }));
    // Further frames leave time for an unwanted open to happen before checking that there was
    // none.
    Step(8);
    EXPECT_EQ(engine::AssetBundle::FindLoaded("a"), nullptr); // written, never opened
}

TEST_F(AssetManagerTest, DisposeDoesNotHangOnARemoteManifestDownload) {
    InstallManifest();
    AssetManager::SetDownloadingURL(server_.BaseUrl());
    AssetManager::SetAssetVersion(std::string("7"));
    server_.SetFault("/AssetBundle", HttpFault::Delay(std::chrono::milliseconds(200)));
    auto remote = AssetManager::LoadRemoteManifest("AssetBundle");
    Step();
    auto done = AssetManager::Dispose();
    // Dispose has to finish although the response is still delayed. It also unhooks the frame
    // step, which is why the loop below is given UpdateLoading to call.
    ASSERT_TRUE(Finish(done));
    EXPECT_FALSE(remote->keepWaiting());
    EXPECT_TRUE(remote->Error());
    // The next start-up opens the downloaded manifest from the cache.
    ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(cacheDir() + "/AssetBundle"); },
                          [] { AssetManager::UpdateLoading(); }));
}

TEST_F(AssetManagerTest, RemoteManifestInstallsAndCallsBackWithNoError) {
    InstallManifest();
    AssetManager::SetDownloadingURL(server_.BaseUrl());
    AssetManager::SetAssetVersion(std::string("7"));
    int calls = 0;
    // Starts with a value so that the empty error at the end can only have come from the callback.
    engine::NString error = std::string("unset");
    AssetManager::LoadRemoteManifest("AssetBundle", [&](const engine::NString& e) {
        ++calls;
        error = e;
    });
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error);
    EXPECT_EQ(server_.Requests().back().query, "v=7");
    EXPECT_TRUE(std::filesystem::exists(cacheDir() + "/AssetBundle"));
}

TEST_F(AssetManagerTest, UpdateBundleOfACachedVersionCompletesAtOnceWithoutDownload) {
    InstallManifest();
    AssetManager::SetDownloadingURL(server_.BaseUrl());
    // Puts the version named by the manifest into the cache, so the update finds nothing to fetch
    // and the server must see no request.
    MoveToCache("solo");
    int calls = 0;
    engine::NString error = std::string("unset");
    AssetManager::UpdateBundle("solo", {}, [&](const engine::NString& e) {
        ++calls;
        error = e;
    });
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(AssetManagerTest, FileInfoTableParsesPairsAndRefusesMalformedText) {
    struct Case {
        std::string text;
        bool ok;
        std::string log;
    };
    // Names and sizes are read as whitespace-separated tokens, so CR and blank lines do no harm
    // and +20 reads as 20. Three tokens cannot form pairs, x2 is not a number, and a second a is
    // refused instead of overwriting the first.
    const Case cases[] = {
        {"a 10\nb 20", true, ""},
        {"a 10\r\nb +20\r\n\n", true, ""},
        {"a 10 b", false, "[AssetBundleInfo] Parse Length Fail1: a 10 b"},
        {"a 10\nb x2", false, "[AssetBundleInfo] Parse Token Fail: x2"},
        {"a 10\na 20", false, "[AssetBundleInfo] Parse Repeated Name: a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearLog();
        AssetBundleFileInfo info;
        EXPECT_EQ(info.ParseFileInfo(c.text), c.ok);
        // A refused text leaves the table unloaded, while an accepted one answers 0 for a name it
        // does not hold.
        EXPECT_EQ(info.IsLoaded(), c.ok);
        if (c.ok) {
            EXPECT_EQ(info.GetSize("a"), 10);
            EXPECT_EQ(info.GetSize("b"), 20);
            EXPECT_EQ(info.GetSize("c"), 0);
        } else {
            EXPECT_TRUE(LogContains(c.log));
        }
    }
}

TEST_F(AssetManagerTest, FileInfoIsFetchedOnceAndARefusedTextIsFetchedAgain) {
    AssetManager::SetDownloadingURL(server_.BaseUrl());
    // The repeated name makes the parser refuse this text although the download itself succeeds.
    server_.Serve("/file_info.txt", std::string_view("a 10\na 11"));
    auto first = AssetManager::LoadFileInfo();
    EXPECT_EQ(AssetManager::LoadFileInfo(), first); // joined while in flight
    ASSERT_TRUE(Finish(first));
    EXPECT_EQ(first->Error(), "Parse file info file failed.");
    server_.Serve("/file_info.txt", std::string_view("a 10\nb 20"));
    int calls = 0;
    AssetManager::LoadFileInfo(
        [&](const engine::NString& error, const std::shared_ptr<AssetBundleFileInfo>& info) {
            ++calls;
            EXPECT_FALSE(error);
            EXPECT_EQ(info->GetSize("b"), 20);
        });
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    auto again = AssetManager::LoadFileInfo();
    EXPECT_FALSE(again->keepWaiting());
    // One hit for the refused text and one for the accepted text. Neither the joined call nor the
    // last one, which finds the table already loaded, adds a request.
    EXPECT_EQ(server_.Hits("/file_info.txt"), 2);
}

} // namespace
