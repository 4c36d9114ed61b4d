/*
 * Runs BundleUpdater, BundleDownloader and BundleTask against a local HTTP server, from the
 * request to the checked file in the cache and the opened bundle. A test publishes a bundle, asks
 * the updater for it and gets a wait object; the fixture then steps frames and calls Update until
 * that wait is done. Server faults such as bad status codes, cut bodies and stalls drive the retry
 * rule, and the started and finished events record the order of attempts. The write budget and the
 * stall timeout are static and shared by all tasks, so the fixture sets them back around each
 * test.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "assets/BundleUpdater.h"
#include "engine/runtime/Time.h"
#include "support_http/HttpTestServer.h"

namespace {

using namespace Kalvora;
using engine::test::HttpFault;

// Stands in for the file list with a size for one name, "sized". Other names get 0, which sets no
// limit: the "flaky" download below passes with it.
class FixedSizes : public IFileInfoTable {
  public:
    bool IsLoaded() const override { return true; }
    void EndFetch() override {}
    bool ParseFileInfo(const std::string&) override { return true; }
    int32_t GetSize(const std::string& name) const override { return name == "sized" ? size : 0; }
    int32_t size = 0;
};

class BundleDownloadTest : public kalvora::test::AssetsFixture {
  protected:
    // The empty package list means no bundle is packed, so a load has to use the cache folder or
    // the server. The updater is built after the cache because it takes the cache's address.
    void SetUp() override {
        AssetsFixture::SetUp();
        WritePackage("file_list.txt", "");
        cache_ = std::make_unique<BundleCache>();
        updater_ = std::make_unique<BundleUpdater>(cache_.get(), &downloader_);
        server_.Start();
        updater_->SetBaseUrl(server_.Url("/cdn"));
        // Both events go into one list, with a two-character mark before the URL. SlotsAndQueues
        // cuts that mark off with substr(2).
        downloader_.AddDownloadStarted([this](const std::string& url) { events_.push_back("S " + url); });
        downloader_.AddDownloadFinished([this](const std::string& url) { events_.push_back("F " + url); });
        BundleTask::SetMaxWritesPerFrame(5);
        // The budget is static, so writes done by an earlier test could otherwise use up part of
        // this one's.
        BundleTask::ResetWriteBudget();
    }
    void TearDown() override {
        // The updater holds plain pointers to cache_ and downloader_, so it is destroyed while
        // both still exist, and before the server stops.
        updater_.reset();
        server_.Stop();
        BundleTask::SetMaxWritesPerFrame(5);
        // Set here as well as in the stall test, because a failed ASSERT leaves that test before
        // its own line runs.
        BundleTask::SetStallTimeout(60);
        AssetsFixture::TearDown();
    }
    // Serves a fresh bundle under name; returns its hash.
    engine::Hash128 Publish(const std::string& name, size_t padding = 0) {
        // The name is also used as content, so bundles with different names have different
        // digests.
        auto bytes = MakeBundle(name, padding);
        server_.Serve("/cdn/" + name, bytes);
        return HashOf(bytes);
    }
    // The updater belongs to the test, so Update has to be called by hand in each frame for
    // downloads to move on.
    bool Run(const std::function<bool()>& done) {
        return StepUntil(done, [this] { updater_->Update(); });
    }
    bool Finished(const std::shared_ptr<engine::CustomYieldInstruction>& wait) {
        return Run([&] { return !wait->keepWaiting(); });
    }
    // The hash goes into the query, so two versions of one bundle have different URLs.
    std::string Url(const std::string& name, const engine::Hash128& hash) {
        return server_.Url("/cdn/" + name) + "?v=" + hash.ToString();
    }

    engine::test::HttpTestServer server_;
    BundleDownloader downloader_;
    std::unique_ptr<BundleCache> cache_;
    std::unique_ptr<BundleUpdater> updater_;
    std::vector<std::string> events_;
};

TEST_F(BundleDownloadTest, LoadDownloadsChecksAndOpens) {
    const auto hash = Publish("ui/main");
    auto wait = updater_->LoadBundle("ui/main", hash, false);
    ASSERT_TRUE(wait && wait->Task());
    EXPECT_EQ(wait->Task()->Url(), Url("ui/main", hash));
    ASSERT_TRUE(Finished(wait));
    EXPECT_FALSE(wait->Error());
    ASSERT_TRUE(wait->Bundle());
    EXPECT_TRUE(wait->Bundle()->Contains("assets/game/ui/main.txt"));
    EXPECT_TRUE(updater_->IsCached("ui/main", hash));
    // ContentLength stays 0 even for a finished download; the arrived bytes show only in
    // BytesDownloaded.
    EXPECT_EQ(wait->Task()->ContentLength(), 0);
    EXPECT_GT(wait->Task()->BytesDownloaded(), 0);
    // The task leaves the list in Update, so one more call is made before the list is checked.
    updater_->Update();
    EXPECT_TRUE(updater_->NormalTasks().empty()) << "an opened task leaves the list";
    // No temporary file is left beside it.
    EXPECT_EQ(engine::Files::ListFiles(cacheDir() + "/ui", "*").size(), 1u);
}

TEST_F(BundleDownloadTest, JoinRules) {
    const auto hash = Publish("a");
    // The order matters here: the update comes first and makes a download-only task, which the two
    // loads then join.
    auto update = updater_->UpdateBundle("a", hash, false);
    ASSERT_TRUE(update->task());
    EXPECT_TRUE(update->task()->DownloadOnly());
    auto load1 = updater_->LoadBundle("a", hash, false);
    // An urgent load joins the running task too and does not start a second one.
    auto load2 = updater_->LoadBundle("a", hash, true);
    EXPECT_EQ(load1->Task(), update->task());
    EXPECT_EQ(load2->Task(), update->task());
    EXPECT_FALSE(update->task()->DownloadOnly()) << "a load upgrades a download-only task";
    EXPECT_EQ(updater_->NormalTasks().size(), 1u);
    ASSERT_TRUE(Finished(load1));
    EXPECT_TRUE(load1->Bundle());
    // The update waits on the same task as the loads, so it is done when they are.
    EXPECT_FALSE(update->keepWaiting());
    EXPECT_FALSE(update->Error());
    // Three callers shared one request.
    EXPECT_EQ(server_.Hits("/cdn/a"), 1);

    // Once cached, an update finishes at once without a task; an invalid hash fails at once.
    auto cached = updater_->UpdateBundle("a", hash, false);
    EXPECT_FALSE(cached->task());
    EXPECT_FALSE(cached->keepWaiting());
    // A default-made hash counts as invalid, and the error is there without any Update.
    auto invalid = updater_->UpdateBundle("a", {}, false);
    EXPECT_EQ(invalid->Error(), std::string("Bundle hash is invalid."));
}

TEST_F(BundleDownloadTest, SlotsAndQueues) {
    std::vector<engine::Hash128> hashes;
    for (int i = 0; i < 7; ++i)
        hashes.push_back(Publish("b" + std::to_string(i)));
    const auto bg = Publish("bg");
    // Four loads fill the worker slots. They start inside LoadBundle itself, as no frame has been
    // stepped when WorkingCount is read.
    for (int i = 0; i < 4; ++i)
        updater_->LoadBundle("b" + std::to_string(i), hashes[i], false);
    EXPECT_EQ(downloader_.WorkingCount(), 4u);
    // With all slots taken this goes to the background queue. It is asked for before b4, b5 and b6
    // and still has to start after them.
    auto background = updater_->UpdateBundle("bg", bg, true);
    updater_->LoadBundle("b4", hashes[4], false);
    updater_->LoadBundle("b5", hashes[5], false);
    updater_->LoadBundle("b6", hashes[6], true); // urgent: front of the queue
    // The queue is now b6, b4, b5: the urgent load went to the front and the others kept their
    // order.
    ASSERT_EQ(downloader_.NormalQueue().size(), 3u);
    EXPECT_EQ(downloader_.NormalQueue().front()->BundleName(), "b6");
    EXPECT_EQ(downloader_.NormalQueue().back()->BundleName(), "b5");
    ASSERT_EQ(downloader_.BackgroundQueue().size(), 1u);
    EXPECT_EQ(updater_->BackgroundTasks().size(), 1u);

    // The background bundle starts last, so once it is done all eight start events have been
    // recorded. Other downloads may still be running, which is why the lists are waited for at the
    // end.
    ASSERT_TRUE(Finished(background));
    std::vector<std::string> started;
    for (const auto& e : events_)
        if (e[0] == 'S') started.push_back(e.substr(2));
    // b0 to b3 started at once, then the normal queue from the front, and bg only when that queue
    // was empty.
    const std::vector<std::string> expected = {
        Url("b0", hashes[0]), Url("b1", hashes[1]), Url("b2", hashes[2]), Url("b3", hashes[3]),
        Url("b6", hashes[6]), Url("b4", hashes[4]), Url("b5", hashes[5]), Url("bg", bg)};
    EXPECT_EQ(started, expected);
    EXPECT_TRUE(Run([&] { return updater_->NormalTasks().empty() && updater_->BackgroundTasks().empty(); }));
}

TEST_F(BundleDownloadTest, SixFinishedInOneFrameAreWrittenFiveThenOne) {
    // Six workers let all six downloads run together; with the four slots seen above, two would
    // have to wait for an Update.
    downloader_.SetMaxWorkers(6);
    std::vector<std::shared_ptr<WaitLoadBundle>> waits;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "w" + std::to_string(i);
        waits.push_back(updater_->LoadBundle(name, Publish(name), false));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A hit shows that a request has reached the server, and zero active transfers that none is
    // still running. Both are needed, since a hit can be counted before its body has arrived.
    auto allServed = [&] {
        for (int i = 0; i < 6; ++i)
            if (server_.Hits("/cdn/w" + std::to_string(i)) < 1) return false;
        return engine::WebRequest::ActiveTransfers() == 0;
    };
    // This loop sleeps and steps no frames. An Update in here would write some files early and
    // spoil the count below.
    while (!allServed()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto written = [&] {
        int n = 0;
        for (auto& w : waits)
            n += w->Task()->IsDownloadFinished() ? 1 : 0;
        return n;
    };
    // The budget is 5 writes, so the first call finishes five tasks and leaves the sixth for the
    // next. No frame is stepped in between: each Update call brings a fresh budget.
    updater_->Update();
    EXPECT_EQ(written(), 5);
    updater_->Update();
    EXPECT_EQ(written(), 6);
}

TEST_F(BundleDownloadTest, NotFoundSevenTimes) {
    const engine::Hash128 hash = Publish("gone");
    server_.SetFault("/cdn/gone", HttpFault::Status(404));
    auto update = updater_->UpdateBundle("gone", hash, false);
    const std::string url = Url("gone", hash);
    bool sawErrorEarly = false;
    ASSERT_TRUE(Run([&] {
        // Looks at attempts 1 to 6 only. After the seventh failure the error is final and is meant
        // to be there.
        if (update->task()->FailedAttempts() > 0 && update->task()->FailedAttempts() < 7 && update->Error())
            sawErrorEarly = true;
        return !update->keepWaiting();
    }));
    EXPECT_FALSE(sawErrorEarly) << "a retried attempt leaves no error";
    EXPECT_EQ(update->Error(), "http load error: " + url + " 404");
    // One first attempt and six retries.
    EXPECT_EQ(server_.Hits("/cdn/gone"), 7);
    std::vector<std::string> expected;
    // Each attempt raises its own started and finished event, so seven attempts give 14 entries in
    // strict turns.
    for (int i = 0; i < 7; ++i) {
        expected.push_back("S " + url);
        expected.push_back("F " + url);
    }
    EXPECT_EQ(events_, expected);
    EXPECT_FALSE(updater_->IsCached("gone", hash));
}

TEST_F(BundleDownloadTest, BadBodiesAreRefusedAndNotCached) {
    auto good = MakeBundle("bad", 4000);
    const engine::Hash128 hash = HashOf(good);
    auto corrupt = good;
    // Flipping bits in one middle byte changes the content but not the length, so a check of the
    // size alone would not notice it.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    auto sizes = std::make_shared<FixedSizes>();
    // One byte more than the real size, so a correct body still disagrees with the list. Only the
    // name "sized" is affected.
    sizes->size = int32_t(good.size()) + 1;
    updater_->SetFileInfo(sizes);

    struct Case {
        const char* what;
        std::string name;
        std::function<void(const std::string& path)> serve;
        std::string errorPart;
    };
    // The expected texts show the order of the checks. A damaged body fails as "not an asset
    // bundle" before its digest is reported, while a sound bundle with other content gets as far
    // as the digest. A cut body already fails as a transfer error.
    const std::vector<Case> cases = {
        {"not a bundle", "junk", [&](auto& p) { server_.Serve(p, std::string_view("<html>oops</html>")); },
         "is not an asset bundle"},
        {"corrupted", "corrupt", [&](auto& p) { server_.Serve(p, corrupt); }, "is not an asset bundle"},
        {"other content", "other", [&](auto& p) { server_.Serve(p, MakeBundle("different")); },
         "has the digest"},
        {"truncated", "cut",
         [&](auto& p) {
             server_.Serve(p, good);
             server_.SetFault(p, HttpFault::Truncate(good.size() / 2));
         },
         "http load error: "},
        {"listed size differs", "sized", [&](auto& p) { server_.Serve(p, good); }, "the file list says"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.serve("/cdn/" + c.name);
        auto wait = updater_->LoadBundle(c.name, hash, false);
        ASSERT_TRUE(Finished(wait));
        ASSERT_TRUE(wait->Error());
        EXPECT_NE(wait->Error()->find(c.errorPart), std::string::npos) << *wait->Error();
        EXPECT_FALSE(wait->Bundle());
        EXPECT_FALSE(updater_->IsCached(c.name, hash));
        // The pattern has a star on both sides so that it would also find a temporary file with
        // something before or after the name.
        EXPECT_TRUE(engine::Files::ListFiles(cacheDir(), "*" + c.name + "*").empty());
        // Refused content is retried just like a failed transfer, up to seven attempts.
        EXPECT_EQ(server_.Hits("/cdn/" + c.name), 7);
    }

    // A fault that clears before the last attempt ends in a good, cached file.
    server_.Serve("/cdn/flaky", good);
    // Attempts 1 and 2 are cut after 100 bytes and the third gets the whole body, well within the
    // limit of seven.
    server_.SetFault("/cdn/flaky", HttpFault::Truncate(100).Times(2));
    auto wait = updater_->LoadBundle("flaky", hash, false);
    ASSERT_TRUE(Finished(wait));
    EXPECT_FALSE(wait->Error());
    EXPECT_TRUE(wait->Bundle());
    EXPECT_TRUE(updater_->IsCached("flaky", hash));
}

TEST_F(BundleDownloadTest, StalledAttemptFailsAfterTheStallTimeAndTheRetrySucceeds) {
    // Pins the default, which the fixture's TearDown also writes back.
    EXPECT_EQ(BundleTask::StallTimeout, 60);
    // One second keeps the test short; with the default it would have to wait a minute for the
    // first attempt to fail.
    BundleTask::SetStallTimeout(1);
    const auto hash = Publish("stuck");
    // The first attempt connects and never hears a byte; the next one is answered.
    server_.SetFault("/cdn/stuck", HttpFault::Stall(0).Times(1));
    auto wait = updater_->LoadBundle("stuck", hash, false);
    ASSERT_TRUE(Finished(wait));
    BundleTask::SetStallTimeout(60);
    EXPECT_FALSE(wait->Error());
    EXPECT_TRUE(wait->Bundle());
    // The count of failures is kept after a later attempt succeeds.
    EXPECT_EQ(wait->Task()->FailedAttempts(), 1);
    EXPECT_EQ(server_.Hits("/cdn/stuck"), 2);
    const std::string url = Url("stuck", hash);
    // The stalled attempt raises a finished event too, so starts and finishes stay paired.
    EXPECT_EQ(events_, (std::vector<std::string>{"S " + url, "F " + url, "S " + url, "F " + url}));
}

TEST_F(BundleDownloadTest, BodyBeyondTheListedSizeIsCutThereAndNothingIsCached) {
    const auto good = MakeBundle("sized", 300);
    const engine::Hash128 hash = HashOf(good);
    auto sizes = std::make_shared<FixedSizes>();
    // The list names the exact size of the good bundle, so one byte beyond it is already too many.
    sizes->size = int32_t(good.size());
    updater_->SetFileInfo(sizes);
    const std::string said = "the file list says " + std::to_string(good.size()) + ".";
    struct Case {
        const char* what;
        HttpFault fault;
        std::string error;
    };
    // The first case announces 10737418240 bytes, which does not fit in 32 bits, and the error has
    // to name that number in full. The second announces no length, so the excess shows only as
    // bytes arrive, and just the end of the message is compared.
    const std::vector<Case> cases = {
        {"10 GiB announced", HttpFault::Oversized(400u << 20, 10ull << 30),
         "Download of " + Url("sized", hash) + " has " + std::to_string(10ull << 30) + " bytes, " + said},
        {"an endless body", HttpFault::Oversized(400u << 20, std::nullopt), said},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Serve("/cdn/sized", good);
        // Clears the hits and byte counts of the case before, so that the 7 below counts this case
        // alone.
        server_.ClearRecords();
        server_.SetFault("/cdn/sized", c.fault);
        auto wait = updater_->LoadBundle("sized", hash, false);
        uint64_t mostSeen = 0;
        ASSERT_TRUE(Run([&] {
            // Keeps the highest count seen in any frame, as a retry may begin again from a lower
            // one. The cast through uint32_t keeps a count that has turned negative from growing
            // into a huge 64-bit number.
            mostSeen = std::max<uint64_t>(mostSeen, uint32_t(wait->Task()->BytesDownloaded()));
            return !wait->keepWaiting();
        }));
        ASSERT_TRUE(wait->Error());
        EXPECT_NE(wait->Error()->find(c.error), std::string::npos) << *wait->Error();
        EXPECT_EQ(server_.Hits("/cdn/sized"), 7) << "each attempt goes through the retry rule";
        // Cut at the listed size (within one read), never the 400 MB on offer.
        EXPECT_LE(mostSeen, good.size() + (128u << 10));
        // The server may have sent more than the client took, because sockets buffer data. So the
        // bound is loose: 16 MiB for each of seven attempts, 112 MiB in all, against 400 MiB on
        // offer for each one.
        EXPECT_LT(server_.BodyBytesSent("/cdn/sized"), uint64_t{7} * (16u << 20));
        EXPECT_FALSE(updater_->IsCached("sized", hash));
        EXPECT_TRUE(engine::Files::ListFiles(cacheDir(), "*sized*").empty());
    }
    // The listed size itself is no fault.
    server_.ClearFault("/cdn/sized");
    auto wait = updater_->LoadBundle("sized", hash, false);
    ASSERT_TRUE(Finished(wait));
    EXPECT_FALSE(wait->Error());
    EXPECT_TRUE(wait->Bundle());
}

TEST_F(BundleDownloadTest, CachedFileIsDeletedOnlyWhenItsBytesAreNotABundle) {
    // The hash is a valid one that only serves to name the cached file; the text written there is
    // no bundle.
    const auto hash = HashOf(MakeBundle("x"));
    const std::string path = cache_->GetCachedBundlePath("broken", hash);
    WriteText(path, "not a bundle");
    auto wait = updater_->LoadBundle("broken", hash, false);
    ASSERT_TRUE(wait);
    ASSERT_TRUE(Finished(wait));
    EXPECT_EQ(wait->Error(),
              "The asset at: broken with hash " + hash.ToString() + " in cache is not an asset bundle.");
    EXPECT_FALSE(engine::Files::FileExists(path));
    // The cached file was found first, so the load ended with its error and did not turn to the
    // server.
    EXPECT_EQ(server_.Hits("/cdn/broken"), 0);

    // An open refused for another reason (here: the same file is already open) says nothing
    // about the bytes: the good file stays in the cache.
    const auto bytes = MakeBundle("kept");
    const auto keptHash = HashOf(bytes);
    const std::string keptPath = cache_->GetCachedBundlePath("kept", keptHash);
    WriteFile(keptPath, bytes);
    // Holding the bundle open makes the next open of the same file fail while its bytes are good.
    auto open = engine::AssetBundle::LoadFromFile(keptPath);
    ASSERT_TRUE(open);
    auto refused = updater_->LoadBundle("kept", keptHash, false);
    ASSERT_TRUE(refused && Finished(refused));
    EXPECT_EQ(refused->Error(),
              "The asset at: kept with hash " + keptHash.ToString() + " in cache could not be opened.");
    EXPECT_TRUE(engine::Files::FileExists(keptPath));
    // Once the first handle is unloaded the same file opens, which also shows that the refused
    // load left it unchanged.
    open->Unload(true);
    auto again = updater_->LoadBundle("kept", keptHash, false);
    ASSERT_TRUE(again && Finished(again));
    EXPECT_TRUE(again->Bundle());
}

TEST_F(BundleDownloadTest, ErrorsWithoutDownloading) {
    const auto hash = Publish("far");
    updater_->SetIgnoreHashCheck(true);
    // With hash checks off, a bundle that is neither cached nor packed is not downloaded. A plain
    // load then returns null, so callers have to test the wait itself, while an urgent load
    // returns a wait without a bundle.
    EXPECT_EQ(updater_->LoadBundle("far", hash, false), nullptr);
    auto sync = updater_->LoadBundle("far", hash, true);
    ASSERT_TRUE(sync);
    EXPECT_FALSE(sync->Bundle());
    updater_->SetIgnoreHashCheck(false);

    for (const char* bad : {"../far", "/far", "a\\far", "c:/far", "a//far"}) {
        SCOPED_TRACE(bad);
        auto wait = updater_->LoadBundle(bad, hash, false);
        ASSERT_TRUE(wait);
        // The wait is done as soon as it is returned; no Update has run.
        EXPECT_FALSE(wait->keepWaiting());
        ASSERT_TRUE(wait->Error());
        EXPECT_NE(wait->Error()->find("Invalid bundle name"), std::string::npos);
        // Update and manifest calls apply the same name rule as a load.
        EXPECT_TRUE(updater_->UpdateBundle(bad, hash, false)->Error());
        EXPECT_TRUE(updater_->LoadRemoteManifestBundle(bad)->Error());
    }
    // Covers everything above: neither the loads with checks off nor the bad names have reached
    // the server.
    EXPECT_TRUE(server_.Requests().empty());

    updater_->SetBaseUrl(std::nullopt);
    EXPECT_EQ(updater_->MakeUrl("far", "1"), "");
    auto noUrl = updater_->LoadBundle("far", hash, false);
    ASSERT_TRUE(Finished(noUrl));
    ASSERT_TRUE(noUrl->Error());
    // The text has two spaces after the colon because the empty URL stands between them. Searching
    // with rfind from position 0 tests that the error starts with this text.
    EXPECT_EQ(noUrl->Error()->rfind("http load error:  ", 0), 0u) << *noUrl->Error();
    updater_->SetBaseUrl(std::string("http://h/base"));
    // The slash in the path is kept, while the space and the '#' are encoded; an unencoded '#'
    // would end the URL's path and cut off the version.
    EXPECT_EQ(updater_->MakeUrl("ui/a b#", "1 2"), "http://h/base/ui/a%20b%23?v=1%202");
}

TEST_F(BundleDownloadTest, RemoteManifestIsAlwaysFetchedUnhashed) {
    auto bytes = MakeBundle("AssetBundle");
    server_.Serve("/cdn/AssetBundle", bytes);
    // The manifest has no hash, so the version takes its place after "?v=".
    updater_->SetVersion(std::string("1.2.3"));
    auto wait = updater_->LoadRemoteManifestBundle("AssetBundle");
    // A second request while the first is running joins its task.
    EXPECT_EQ(updater_->LoadRemoteManifestBundle("AssetBundle")->Task(), wait->Task());
    EXPECT_EQ(wait->Task()->Url(), server_.Url("/cdn/AssetBundle") + "?v=1.2.3");
    ASSERT_TRUE(Finished(wait));
    EXPECT_FALSE(wait->Error());
    EXPECT_TRUE(wait->Bundle());
    // Stored under the bare name, with no hash added.
    EXPECT_TRUE(engine::Files::FileExists(cacheDir() + "/AssetBundle"));
}

TEST_F(BundleDownloadTest, SpeedWindowsUnderAThrottledServer) {
    Step(); // the first frame's delta is the window's step from here on
    // The padding and the throttle spread the body over many frames, so that several speed windows
    // open and close.
    const auto hash = Publish("slow", 48000);
    server_.SetFault("/cdn/slow", HttpFault::Throttle(40000));
    auto update = updater_->UpdateBundle("slow", hash, false);
    auto task = update->task();
    // Model of the windows, fed with the byte counts the task saw each frame.
    float left = 0.05f, time = 0;
    uint64_t bytes = 0, windowBytes = 0, speed = 0;
    int measured = 0, nonZero = 0;
    // Has to equal the time the fixture steps per frame, or the model drifts away from the task.
    const float dt = 1.0f / 32.0f;
    ASSERT_TRUE(StepUntil([&] { return !update->keepWaiting(); },
                          [&] {
                              // Read before Update, because Update can start or end the download.
                              // Frames in which the task was not yet downloading do not count for
                              // the window.
                              const bool inFlight = task->IsDownloading();
                              updater_->Update();
                              if (!inFlight) return;
                              const uint64_t now = uint64_t(uint32_t(task->BytesDownloaded()));
                              left -= dt;
                              time += dt;
                              // BytesDownloaded is a running total, so the window adds only what
                              // came since the last frame.
                              windowBytes += now - bytes;
                              bytes = now;
                              if (left <= 0) {
                                  speed = uint64_t(float(windowBytes) / time);
                                  left = speed != 0 ? 0.5f : 0.05f;
                                  time = 0;
                                  windowBytes = 0;
                                  ++measured;
                                  nonZero += speed != 0;
                              }
                              // Compared in each frame in flight, not just when a window closes:
                              // in between, the task has to keep showing the last speed.
                              ASSERT_EQ(uint64_t(task->DownloadSpeed()), speed);
                          }));
    EXPECT_FALSE(update->Error());
    EXPECT_GT(measured, 1);
    // Without a speed above 0 the model and the task could agree on 0 all the way and prove
    // nothing.
    EXPECT_GT(nonZero, 0);
    EXPECT_EQ(update->ContentLength(), 0);
}

} // namespace
