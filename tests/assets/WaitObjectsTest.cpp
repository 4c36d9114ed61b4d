/*
 * Checks the wait objects that coroutines and loaders poll: when they report done, which error
 * they give and what they hand out. Small fakes take the place of pool entries, loaded objects and
 * the file info table, so a test can change their state between two polls. Most waits are polled
 * directly; one runs inside a coroutine on the Scheduler to count its polls per frame, and the
 * file info wait reads from a local HTTP server.
 */
#include <gtest/gtest.h>

#include "assets/BundleTask.h"
#include "assets/WaitObjects.h"
#include "core/Scheduler.h"
#include "engine/assets/TextAsset.h"
#include "engine/runtime/Time.h"
#include "support/FrameworkFixture.h"
#include "support_http/HttpTestServer.h"

namespace {

using engine::NString;

// Done from a given frame on; counts its polls.
class FrameWait : public engine::CustomYieldInstruction {
  public:
    // doneAt is an absolute frame number, not a number of frames to wait.
    explicit FrameWait(int doneAt) : doneAt_(doneAt) {}
    bool keepWaiting() override {
        // Counted before the answer is worked out, so the last poll, the one that says done, is
        // included.
        ++polls;
        return engine::Time::frameCount() < doneAt_;
    }
    int polls = 0;

  private:
    int doneAt_;
};

class WaitObjectsTest : public kalvora::test::FrameworkFixture {};

TEST_F(WaitObjectsTest, TaskResumesInTheFirstFrameTheWaitIsDone) {
    Step();
    const int start = engine::Time::frameCount();
    auto wait = std::make_shared<FrameWait>(start + 3);
    int resumedAt = -1;
    // The wait and the result pointer are parameters, not captures. The lambda object is gone
    // after this statement while the coroutine is still suspended, and only parameters are copied
    // into the coroutine's own frame.
    Kalvora::Scheduler::RunCoroutine([](std::shared_ptr<FrameWait> w, int* out) -> engine::Routine {
        co_await w;
        *out = engine::Time::frameCount();
    }(wait, &resumedAt));
    // These two steps reach frames start + 1 and start + 2, both before the frame in which the
    // wait is done.
    for (int i = 0; i < 2; ++i) {
        Step();
        EXPECT_EQ(resumedAt, -1) << "resumed before the wait was done";
    }
    Step();
    EXPECT_EQ(resumedAt, start + 3);
    const int polls = wait->polls;
    Step(3);
    EXPECT_EQ(wait->polls, polls) << "a finished task polls no more";
    // One poll when the coroutine starts and one in each of the three frames makes four at most.
    EXPECT_LE(polls, 4) << "polled more than once per frame";
}

// Has just the members the pool wait is tested through: Error, IsLoaded and Asset. IsLoaded asks
// whether the object is alive, since the pointer stays set after the object has been destroyed.
struct FakeEntry {
    NString error;
    std::shared_ptr<engine::TextAsset> asset;
    const NString& Error() const { return error; }
    bool IsLoaded() const { return engine::IsAlive(asset.get()); }
    std::shared_ptr<engine::TextAsset> Asset() const { return asset; }
};
using FakeWait = Kalvora::PoolEntryWait<FakeEntry, engine::TextAsset>;

TEST_F(WaitObjectsTest, PoolWaitTestsTheErrorFirstAndLatchesNothing) {
    auto entry = std::make_shared<FakeEntry>();
    FakeWait wait(entry);
    EXPECT_TRUE(wait.keepWaiting());
    EXPECT_FALSE(wait.LoadedObject());
    EXPECT_FALSE(wait.Error());

    // The error now holds a value, but an empty one, and the wait goes on as before.
    entry->error = std::string();
    EXPECT_TRUE(wait.keepWaiting()) << "an empty error is no error";

    entry->asset = engine::New<engine::TextAsset>("hello");
    // The same wait now gives another answer, as it reads the entry at each call and stores no
    // result.
    EXPECT_FALSE(wait.keepWaiting());
    EXPECT_EQ(wait.LoadedObject(), entry->asset);
    EXPECT_FALSE(wait.Error());

    FakeWait failed(entry);
    // The asset is still loaded here, so this shows which of the two is tested first.
    entry->error = std::string("boom");
    EXPECT_FALSE(failed.keepWaiting());
    EXPECT_EQ(failed.Error(), std::string("boom"));
    EXPECT_FALSE(failed.LoadedObject()) << "the error wins over a loaded object";

    entry->error.reset();
    // Destroys the object while entry->asset still points to it, which is the case a plain null
    // test would miss.
    engine::Object::DestroyImmediate(entry->asset.get());
    FakeWait destroyed(entry);
    EXPECT_TRUE(destroyed.keepWaiting()) << "a destroyed object counts as none";
}

class FakeWaitObject : public Kalvora::WaitLoadObject {
  public:
    bool keepWaiting() override { return false; }
    bool UpdatePending() override { return false; }
    // Overriding this name hides the typed GetObject template of the base class, so the using line
    // below brings it back.
    std::shared_ptr<engine::Object> GetObject() override { return object; }
    using WaitLoadObject::GetObject;
    std::shared_ptr<engine::Object> object;
};

TEST_F(WaitObjectsTest, TypedGetObjectGivesNullForAnotherType) {
    FakeWaitObject wait;
    EXPECT_EQ(wait.GetObject<engine::TextAsset>(), nullptr);
    wait.object = engine::New<engine::Object>();
    // An object of another type gives null like a missing one and sets no error, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(wait.GetObject<engine::TextAsset>(), nullptr);
    EXPECT_FALSE(wait.Error());
    auto text = engine::New<engine::TextAsset>("x");
    wait.object = text;
    EXPECT_EQ(wait.GetObject<engine::TextAsset>(), text);
}

TEST_F(WaitObjectsTest, UpdateWaitForms) {
    // Without a task or an error the wait is done from the start and its numbers read 0.
    Kalvora::WaitUpdateAssetBundle nothing;
    EXPECT_FALSE(nothing.keepWaiting());
    EXPECT_FALSE(nothing.Error());
    EXPECT_EQ(nothing.Progress(), 0.0f);
    EXPECT_EQ(nothing.BytesDownloaded(), 0);
    EXPECT_EQ(nothing.ContentLength(), 0);

    Kalvora::WaitUpdateAssetBundle failed(std::string("Bundle hash is invalid."));
    EXPECT_FALSE(failed.keepWaiting());
    EXPECT_EQ(failed.Error(), std::string("Bundle hash is invalid."));

    // A failed task is finished when it is made, so a wait on it ends at the first poll and passes
    // on the task's error.
    auto task = Kalvora::BundleTask::Failed("b", {}, "task error");
    Kalvora::WaitUpdateAssetBundle onTask(task);
    EXPECT_FALSE(onTask.keepWaiting());
    EXPECT_EQ(onTask.Error(), std::string("task error"));
}

class FakeTable : public Kalvora::IFileInfoTable {
  public:
    bool IsLoaded() const override { return loaded; }
    void EndFetch() override { ++endFetches; }
    bool ParseFileInfo(const std::string& text) override {
        parsed = text;
        // Any text with "bad" in it fails to parse, so the served body picks the outcome.
        loaded = text.find("bad") == std::string::npos;
        return loaded;
    }
    int32_t GetSize(const std::string&) const override { return 0; }
    bool loaded = false;
    int endFetches = 0;
    std::string parsed;
};

TEST_F(WaitObjectsTest, FileInfoWaitOutcomes) {
    engine::test::HttpTestServer server;
    server.Serve("/ok/file_info.txt", std::string_view("a 10\nb 20\n"));
    server.Serve("/bad/file_info.txt", std::string_view("bad"));
    server.Start();

    struct Case {
        std::string url;
        NString error;
        bool loaded;
    };
    // The third address is not served, which gives the 404. The second arrives without trouble and
    // fails only in parsing.
    const Case cases[] = {
        {server.Url("/ok/file_info.txt"), std::nullopt, true},
        {server.Url("/bad/file_info.txt"), std::string("Parse file info file failed."), false},
        {server.Url("/missing/file_info.txt"), std::string("Http error code: 404"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto table = std::make_shared<FakeTable>();
        auto request = engine::WebRequest::Get(c.url);
        auto operation = request->SendWebRequest();
        Kalvora::WaitLoadFileInfo wait(table, request, operation);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The transfer moves on without frame steps, so sleeping between polls is enough. If the
        // deadline passes, the loop ends and the checks below fail instead of hanging.
        while (wait.keepWaiting() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(wait.Error(), c.error);
        EXPECT_EQ(table->loaded, c.loaded);
        // EndFetch has to run once on every outcome, failed ones too. The second check comes after
        // another poll and shows that it is not called again.
        EXPECT_EQ(table->endFetches, 1);
        EXPECT_FALSE(wait.keepWaiting()) << "a finished wait stays finished";
        EXPECT_EQ(table->endFetches, 1);
        // The table is handed out even if loading failed, so callers have to look at the error
        // first.
        EXPECT_EQ(wait.FileInfo(), table);
    }

    // A network failure carries the request's own text.
    const std::string closed = server.Url("/x");
    server.Stop();
    auto table = std::make_shared<FakeTable>();
    auto request = engine::WebRequest::Get(closed);
    Kalvora::WaitLoadFileInfo wait(table, request, request->SendWebRequest());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (wait.keepWaiting() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(wait.Error());
    // The wording of a network error depends on the system, so the test only asks for some text
    // that is not the HTTP status message.
    EXPECT_FALSE(wait.Error()->empty());
    EXPECT_EQ(wait.Error()->find("Http error code"), std::string::npos);

    // A loaded table finishes at the first poll.
    auto loaded = std::make_shared<FakeTable>();
    loaded->loaded = true;
    // No request is passed in, so a table that is already loaded needs none.
    EXPECT_FALSE(Kalvora::WaitLoadFileInfo(loaded).keepWaiting());
}

} // namespace
