/*
 * Runs WebRequest against a real HTTP server on the local machine that can be told to delay, cut,
 * throttle or oversize its answers. Transfers proceed in the background while the test polls
 * isDone, and results are read after that. The fixture starts a server for each test and insists
 * at the end that no transfer is left active. Waits are bounded, so a transfer that hangs shows up
 * as a failed check. The last test exercises the server itself.
 */
#include "engine/http/WebRequest.h"
#include "engine/support/Errors.h"
#include "support_http/HttpTestServer.h"
#include "support_http/RawHttp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace engine;
using namespace engine::test;
using namespace std::chrono_literals;

namespace {

// Polls like the engine does each frame, bounded so a hang fails instead of blocking.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool WaitDone(const std::shared_ptr<WebRequest>& request) {
    return WaitUntil([&] { return request->isDone(); });
}

// The i / 256 term keeps the data from repeating every 256 bytes, as 31 * 256 is a multiple of
// 256. Byte 0 is 0 while byte 256 is 1, so a lost or swapped block does not go unnoticed.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 31 + i / 256) & 0xFF);
    return bytes;
}

// Copies the view into a vector, which can be compared with == and stays valid without the
// request.
std::vector<uint8_t> Bytes(std::span<const uint8_t> span) {
    return {span.begin(), span.end()};
}

class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override { server.Start(); }
    void TearDown() override {
        // Nothing may be left running between tests.
        EXPECT_TRUE(WaitUntil([] { return WebRequest::ActiveTransfers() == 0; }));
        // Comes after the wait, so that closing the server cannot be what ended a transfer that
        // should have finished by itself.
        server.Stop();
    }

    // Returns the request even when the wait ran out; that failure is recorded and the caller's
    // checks still run.
    std::shared_ptr<WebRequest> Fetch(const std::string& url) {
        auto request = WebRequest::Get(url);
        request->SendWebRequest();
        EXPECT_TRUE(WaitDone(request)) << url;
        return request;
    }

    HttpTestServer server;
};

// An HTTP error is an answer that arrived: it keeps its code and body, sets isHttpError and leaves
// isNetworkError false. The error text is then the status line.
TEST_F(WebRequestTest, ResponsesMapToCodeFlagsErrorAndBody) {
    server.Serve("/ok", std::string_view("\xEF\xBB\xBFhello"), "text/plain; charset=utf-8");
    server.Serve("/missing-kept", std::string_view("gone body"));
    // The fault replaces the status but keeps the served body, so the test can see that the body
    // of an error answer is still readable.
    server.SetFault("/missing-kept", HttpFault::Status(404));
    server.Serve("/broken", std::string_view("oops"));
    server.SetFault("/broken", HttpFault::Status(503));
    server.Serve("/final", std::string_view("landed"));
    server.Redirect("/moved", server.Url("/final"));

    struct Case {
        std::string path;
        int64_t code;
        bool httpError;
        std::string text;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"/ok", 200, false, "hello", std::nullopt},
        {"/missing-kept", 404, true, "gone body", "HTTP/1.1 404 Not Found"},
        {"/broken", 503, true, "oops", "HTTP/1.1 503 Service Unavailable"},
        {"/nothing-here", 404, true, "Not Found", "HTTP/1.1 404 Not Found"},
        {"/moved", 200, false, "landed", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = Fetch(server.Url(c.path));
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->isHttpError(), c.httpError);
        EXPECT_FALSE(request->isNetworkError());
        EXPECT_EQ(request->text(), c.text);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->downloadProgress(), 1.0f);
        EXPECT_EQ(request->downloadedBytes(), request->data().size());
    }
    auto ok = Fetch(server.Url("/ok"));
    // Three bytes of mark and five letters make 8.
    EXPECT_EQ(ok->data().size(), 8u) << "data keeps the byte-order mark, text drops it";
    EXPECT_EQ(ok->GetResponseHeader("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(ok->GetResponseHeader("X-Absent"), std::nullopt);
    // The path /final is reached through the redirect alone, so one hit on each path means the
    // redirect was followed without a repeat.
    EXPECT_EQ(server.Hits("/moved"), 1);
    EXPECT_EQ(server.Hits("/final"), 1) << "redirect followed once";
}

// When no complete answer arrives, the request must report a network error with a message that is
// not empty, whatever the cause.
TEST_F(WebRequestTest, TransportFailuresAreNetworkErrors) {
    const std::vector<uint8_t> body = Pattern(100000);
    server.Serve("/cut", body);
    server.SetFault("/cut", HttpFault::Truncate(1000));
    server.Serve("/dropped", body);
    server.SetFault("/dropped", HttpFault::Drop());

    // Covers failure before a connection, during the body, without an answer, and for addresses
    // that cannot be fetched at all.
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x", // refused
        server.Url("/cut"),
        server.Url("/dropped"),
        "",                    // an empty base address makes an empty URL: it fails, it does not throw
        "gopher://127.0.0.1/", // not a web protocol
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        auto request = Fetch(url);
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_FALSE(request->isHttpError());
        ASSERT_TRUE(request->error().has_value());
        EXPECT_FALSE(request->error()->empty());
    }
    auto cut = Fetch(server.Url("/cut"));
    EXPECT_EQ(cut->responseCode(), 200) << "the status arrived before the body was cut";
    // The server stops after 1000 of the 100000 bytes, and the count must show what came in, not
    // what was announced.
    EXPECT_LT(cut->downloadedBytes(), body.size());
}

TEST_F(WebRequestTest, PutDeliversExactBytesAndHeaders) {
    std::vector<uint8_t> payload = Pattern(300000);
    // Zero bytes at both ends would shorten the upload if any step treated the body as a C string.
    payload[0] = 0;
    payload[1] = 0;
    payload[payload.size() - 1] = 0;
    auto request = WebRequest::Put(server.Url("/upload/file.bin?token=7"), payload);
    request->SetRequestHeader("X-Kind", "bundle");
    request->SendWebRequest();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->error(), std::nullopt);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->uploadProgress(), 1.0f);
    EXPECT_EQ(request->uploadedBytes(), payload.size());

    auto records = server.Requests();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].method, "PUT");
    // The server records the path and the query separately, without the question mark.
    EXPECT_EQ(records[0].path, "/upload/file.bin");
    EXPECT_EQ(records[0].query, "token=7");
    EXPECT_EQ(records[0].Header("X-Kind"), "bundle");
    EXPECT_EQ(records[0].body, payload);

    // An empty body is a valid upload too.
    auto empty = WebRequest::Put(server.Url("/upload/empty"), std::string_view());
    empty->SendWebRequest();
    ASSERT_TRUE(WaitDone(empty));
    EXPECT_EQ(empty->error(), std::nullopt);
    EXPECT_TRUE(server.Requests().back().body.empty());
}

TEST_F(WebRequestTest, ThrottledDownloadReportsGrowingProgress) {
    const std::vector<uint8_t> body = Pattern(48000);
    server.Serve("/slow", body);
    server.SetFault("/slow", HttpFault::Throttle(96000)); // about half a second
    auto request = WebRequest::Get(server.Url("/slow"));
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    request->SendWebRequest();

    bool sawPartial = false;
    uint64_t last = 0;
    // Counts separate increases. A body handed over in one lump would give a single one and fail
    // the check for three.
    int growths = 0;
    ASSERT_TRUE(WaitUntil([&] {
        // Read the progress before the done flag, so a partial figure is really partial.
        float progress = request->downloadProgress();
        uint64_t bytes = request->downloadedBytes();
        bool done = request->isDone();
        // Records the failure without leaving the lambda, so polling goes on until the request is
        // done.
        EXPECT_GE(bytes, last) << "downloaded bytes never shrink";
        if (bytes > last) ++growths;
        last = bytes;
        if (!done && progress > 0.0f && progress < 1.0f) sawPartial = true;
        return done;
    }));
    EXPECT_TRUE(sawPartial);
    EXPECT_GE(growths, 3);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(Bytes(request->data()), body);
}

// Ends one transfer by Dispose and one by dropping the last pointer, and checks that a third one
// still works.
TEST_F(WebRequestTest, DisposeInFlightLeavesOtherTransfersRunning) {
    server.Serve("/endless", Pattern(4 << 20));
    // 4 MiB at 100000 bytes a second takes about 42 seconds, so neither transfer can finish by
    // itself during the test.
    server.SetFault("/endless", HttpFault::Throttle(100000));
    server.Serve("/quick", std::string_view("fine"));

    auto disposed = WebRequest::Get(server.Url("/endless"));
    auto dropped = WebRequest::Get(server.Url("/endless"));
    disposed->SendWebRequest();
    dropped->SendWebRequest();
    // Waits until both have received bytes, so that the aborts hit running transfers and not
    // queued ones.
    ASSERT_TRUE(WaitUntil([&] { return disposed->downloadedBytes() > 0 && dropped->downloadedBytes() > 0; }));

    disposed->Dispose();
    EXPECT_TRUE(disposed->isDone()) << "a disposed request reads as finished";
    EXPECT_TRUE(disposed->isNetworkError());
    EXPECT_TRUE(disposed->data().empty());
    disposed->Dispose(); // twice is harmless
    dropped.reset();     // the destructor aborts too

    auto quick = Fetch(server.Url("/quick"));
    EXPECT_EQ(quick->text(), "fine");
    EXPECT_TRUE(WaitUntil([] { return WebRequest::ActiveTransfers() == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return server.OpenConnections() == 0; }))
        << "aborted transfers close their sockets";
    // Dispose is final: the request cannot be sent again.
    EXPECT_THROW(disposed->SendWebRequest(), InvalidOperationException);
}

TEST_F(WebRequestTest, FileUrlsReadLocalFiles) {
    // The process id keeps test runs at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("webrequest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "with space");
    // A byte-order mark followed by text with a zero in the middle: data must return all six
    // bytes, text the last three.
    const std::vector<uint8_t> bytes = {0xEF, 0xBB, 0xBF, 'a', 0, 'b'};
    {
        // The inner scope closes the stream, so the content is on disk before the first request
        // reads it.
        std::ofstream out(dir / "with space" / "f.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string base = "file://" + dir.string();
    // A space may be written as it is or as %20, and both must find the same file.
    for (const std::string& url :
         std::vector<std::string>{base + "/with space/f.bin", base + "/with%20space/f.bin"}) {
        auto request = Fetch(url);
        EXPECT_FALSE(request->isNetworkError()) << url;
        EXPECT_EQ(request->error(), std::nullopt);
        EXPECT_EQ(Bytes(request->data()), bytes);
        // The explicit length is needed, because a string built from the literal alone would end
        // at the zero after "a".
        EXPECT_EQ(request->text(), std::string("a\0b", 3));
    }
    // A missing file and a folder both count as network errors, since file addresses have no
    // status code to report.
    for (const std::string& url : std::vector<std::string>{base + "/nope.bin", base + "/with space"}) {
        auto request = Fetch(url);
        EXPECT_TRUE(request->isNetworkError()) << url;
        EXPECT_TRUE(request->error().has_value());
    }
    std::filesystem::remove_all(dir);
}

TEST_F(WebRequestTest, ManyConcurrentRequestsAllComplete) {
    constexpr int kCount = 60;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < kCount; ++i) {
        std::string path = "/item/" + std::to_string(i);
        // Sizes run from 1000 to 1000 + 59 * 997 = 59823 and no two are equal, so a body delivered
        // to the wrong request is noticed.
        server.Serve(path, Pattern(1000 + static_cast<size_t>(i) * 997));
        // Delaying every third answer makes requests finish in a different order from the one they
        // were sent in.
        if (i % 3 == 0) server.SetFault(path, HttpFault::Delay(50ms));
        requests.push_back(WebRequest::Get(server.Url(path)));
        requests.back()->SendWebRequest();
    }
    // One limit covers all sixty requests together, not each in turn.
    ASSERT_TRUE(WaitUntil(
        [&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->isDone(); }); }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(requests[i]->error(), std::nullopt) << i;
        EXPECT_EQ(Bytes(requests[i]->data()), Pattern(1000 + static_cast<size_t>(i) * 997)) << i;
    }
}

// Both ways of ending a transfer early must look like any other network error to the caller.
TEST_F(WebRequestTest, TimeoutAndShutdownEndTransfersAsNetworkErrors) {
    server.Serve("/late", std::string_view("late"));
    server.SetFault("/late", HttpFault::Delay(5s));

    auto timed = WebRequest::Get(server.Url("/late"));
    // The time-out is well below the 5 second delay. If it were ignored, the answer would arrive
    // inside the 10 second wait and the network error check would fail.
    timed->set_timeout(1);
    timed->SendWebRequest();
    ASSERT_TRUE(WaitDone(timed));
    EXPECT_TRUE(timed->isNetworkError());

    auto pending = WebRequest::Get(server.Url("/late"));
    pending->SendWebRequest();
    WebRequest::Shutdown();
    // Checked without waiting: Shutdown must have finished open requests by the time it returns.
    EXPECT_TRUE(pending->isDone());
    EXPECT_TRUE(pending->isNetworkError());

    server.Serve("/after", std::string_view("again"));
    EXPECT_EQ(Fetch(server.Url("/after"))->text(), "again") << "the worker restarts on demand";
}

// The stall time-out measures silence, not total time, so a slow transfer may run past it as long
// as bytes keep coming.
TEST_F(WebRequestTest, StallTimeoutEndsASilentTransferButNotASlowOne) {
    const auto body = Pattern(6000);
    struct Case {
        const char* what;
        HttpFault fault;
        bool fails;
    };
    // The last case sends 6000 bytes at 2500 a second, about 2.4 seconds in all, which is more
    // than the 1 second time-out.
    const std::vector<Case> cases = {
        {"no byte at all", HttpFault::Stall(0), true},
        // libcurl averages the rate over a few seconds: this one ends some seconds later.
        {"silent after part of the body", HttpFault::Stall(1000), true},
        {"slow but moving for longer than the time-out", HttpFault::Throttle(2500), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Serve("/s", body);
        server.SetFault("/s", c.fault);
        auto request = WebRequest::Get(server.Url("/s"));
        request->set_stallTimeout(1);
        request->SendWebRequest();
        ASSERT_TRUE(WaitDone(request)); // bounded: a stall that is never cut fails here
        EXPECT_EQ(request->isNetworkError(), c.fails) << request->error().value_or("");
        if (!c.fails) {
            EXPECT_EQ(Bytes(request->data()), body);
        }
    }
    // A negative value is rejected by the setter, before anything is sent.
    EXPECT_THROW(WebRequest::Get(server.Url("/s"))->set_stallTimeout(-1), ArgumentOutOfRangeException);
}

// The limit is inclusive: a body of exactly 4096 bytes passes. Beyond it the transfer is cut and
// the data received is dropped.
TEST_F(WebRequestTest, BodyBoundAbortsAtTheBoundAndKeepsNothing) {
    constexpr uint64_t kBound = 4096;
    const auto body = Pattern(kBound);
    struct Case {
        const char* what;
        std::optional<HttpFault> fault;
        int64_t code; // 0: aborted at the bound
    };
    const std::vector<Case> cases = {
        {"exactly the bound", std::nullopt, 200},
        {"announces 10 GiB", HttpFault::Oversized(64u << 20, 10ull << 30), 0},
        {"endless without a length", HttpFault::Oversized(64u << 20, std::nullopt), 0},
        {"the announced length ends the body", HttpFault::Oversized(64u << 20, kBound), 200},
        {"an error page beyond the bound",
         [] {
             // A 404 with an endless body also has to be cut, yet it is reported as the 404 it is
             // and not as a body that is too large.
             HttpFault f = HttpFault::Oversized(64u << 20, std::nullopt);
             f.status = 404;
             return f;
         }(),
         404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Serve("/big", body);
        // The cases share one path, so the records of earlier rounds are cleared first.
        server.ClearRecords();
        // Without a fault the old one has to be removed, or it would still apply to this case.
        if (c.fault)
            server.SetFault("/big", *c.fault);
        else
            server.ClearFault("/big");
        auto request = WebRequest::Get(server.Url("/big"));
        request->set_maxBodyBytes(kBound);
        request->SendWebRequest();
        ASSERT_TRUE(WaitDone(request));
        // Cut within one read of the bound: the server never got to send its 64 MiB.
        EXPECT_LE(request->downloadedBytes(), kBound + (128u << 10));
        // Looser than the client's own figure, because the server can have written bytes into
        // socket buffers that the client never reads.
        EXPECT_LT(server.BodyBytesSent("/big"), uint64_t{16} << 20);
        if (c.code == 0) {
            EXPECT_TRUE(request->isNetworkError());
            EXPECT_TRUE(request->isBodyTooLarge());
            EXPECT_TRUE(request->data().empty());
            EXPECT_EQ(request->error(), "The response body is larger than the expected 4096 bytes");
        } else {
            EXPECT_FALSE(request->isBodyTooLarge());
            EXPECT_EQ(request->responseCode(), c.code);
            // The 404 case matches on its code alone; its body was cut, so there is no full body
            // to compare.
            if (c.code == 200) {
                EXPECT_EQ(Bytes(request->data()), body);
            }
        }
    }
}

// The check runs before isDone turns true, so the caller finds the verdict ready, and it is
// skipped when the answer is an HTTP error.
TEST_F(WebRequestTest, BodyCheckRunsOffTheCallingThreadBeforeDoneOnSuccessfulBodiesOnly) {
    server.Serve("/good", std::string_view("good"));
    server.Serve("/bad", std::string_view("bad"));
    server.SetFault("/missing", HttpFault::Status(404));
    const auto caller = std::this_thread::get_id();
    struct Case {
        const char* path;
        bool checked;
        std::optional<std::string> verdict;
    };
    for (const Case& c : {Case{"/good", true, std::nullopt}, Case{"/bad", true, "refused: bad"},
                          Case{"/missing", false, std::nullopt}}) {
        SCOPED_TRACE(c.path);
        // Atomic because another thread writes it. It stays false both when the check never ran
        // and when it ran on this thread, so a check on the wrong thread fails for /good and /bad.
        std::atomic<bool> elsewhere{false};
        auto request = WebRequest::Get(server.Url(c.path));
        // Captures locals by reference, which holds because the loop waits for the request before
        // they go out of scope.
        request->set_bodyCheck([&](std::span<const uint8_t> body) -> std::optional<std::string> {
            elsewhere = std::this_thread::get_id() != caller;
            std::string text(body.begin(), body.end());
            return text == "bad" ? std::optional<std::string>("refused: " + text) : std::nullopt;
        });
        request->SendWebRequest();
        ASSERT_TRUE(WaitDone(request));
        EXPECT_EQ(request->bodyChecked(), c.checked);
        EXPECT_EQ(elsewhere.load(), c.checked);
        EXPECT_EQ(request->bodyCheckError(), c.verdict);
        EXPECT_FALSE(request->isNetworkError()); // a verdict is the caller's to act on
    }
    // A check that throws still ends the request, with the reason.
    auto throwing = WebRequest::Get(server.Url("/good"));
    // An exception must not escape on the background thread; its text becomes the verdict after a
    // fixed prefix.
    throwing->set_bodyCheck([](std::span<const uint8_t>) -> std::optional<std::string> {
        throw std::runtime_error("out of luck");
    });
    throwing->SendWebRequest();
    ASSERT_TRUE(WaitDone(throwing));
    EXPECT_EQ(throwing->bodyCheckError(), "The body check failed: out of luck");
}

TEST_F(WebRequestTest, MisuseRaisesClearErrors) {
    auto request = WebRequest::Get(server.Url("/x"));
    // An empty name, a space in a name and line breaks in a value are refused, since a line break
    // would let a value start a header of its own.
    for (auto [name, value] :
         {std::pair{"", "v"}, {"Bad Name", "v"}, {"X-Inject", "a\r\nHost: evil"}, {"X-Nul", "a\n"}})
        EXPECT_THROW(request->SetRequestHeader(name, value), ArgumentException) << name;
    EXPECT_THROW(request->set_timeout(-1), ArgumentOutOfRangeException);
    request->SendWebRequest();
    // The second call throws whether or not the first transfer has already finished. Headers are
    // fixed from the moment of sending too.
    EXPECT_THROW(request->SendWebRequest(), InvalidOperationException);
    EXPECT_THROW(request->SetRequestHeader("X-Late", "1"), InvalidOperationException);
    ASSERT_TRUE(WaitDone(request));
}

TEST_F(WebRequestTest, TestServerFolderRefusesEscapesAndIgnoresQuery) {
    auto dir = std::filesystem::temp_directory_path() / ("webroot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "a.txt") << "inside";
    // Lies one level above the served folder, exactly where the /../ targets lead. The file
    // exists, so a 403 proves a refusal and not just a missing file.
    std::ofstream(dir.parent_path() / ("secret-" + std::to_string(::getpid()))) << "outside";
    server.ServeFolder(dir);

    struct Case {
        std::string target;
        int status;
        std::string body;
    };
    const std::string secret = "secret-" + std::to_string(::getpid());
    const Case cases[] = {
        {"/sub/a.txt?v=abc", 200, "inside"},
        {"/sub/../../" + secret, 403, ""},
        {"/sub/%2e%2e/%2E%2E/" + secret, 403, ""},
        {"/sub/missing.txt", 404, "Not Found"},
    };
    for (const Case& c : cases) {
        // Sends the target as written, because an ordinary URL client may fold the /../ parts
        // before the server sees them.
        auto response = RawHttpGet(server.Port(), c.target);
        EXPECT_EQ(response.status, c.status) << c.target;
        EXPECT_EQ(std::string(response.body.begin(), response.body.end()), c.body) << c.target;
    }
    auto records = server.Requests();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].path, "/sub/a.txt");
    EXPECT_EQ(records[0].query, "v=abc");
    // Removed by itself, since it is outside the folder that remove_all deletes.
    std::filesystem::remove(dir.parent_path() / secret);
    std::filesystem::remove_all(dir);
}

TEST(HttpTestServerTest, FaultsApplyForTheGivenNumberOfHitsAndStopIsPrompt) {
    HttpTestServer server;
    server.Start();
    server.Serve("/flaky", std::string_view("ok"));
    // The fault is used up after two hits, so the third request gets the served answer. Hits still
    // counts all three.
    server.SetFault("/flaky", HttpFault::Status(500).Times(2));
    int statuses[3];
    for (int& s : statuses)
        s = RawHttpGet(server.Port(), "/flaky").status;
    EXPECT_EQ(statuses[0], 500);
    EXPECT_EQ(statuses[1], 500);
    EXPECT_EQ(statuses[2], 200);
    EXPECT_EQ(server.Hits("/flaky"), 3);

    // A long delay and a slow stream in progress do not hold up Stop.
    server.Serve("/stuck", Pattern(1 << 20));
    // Left alone, this answer takes 30 seconds, and the other one, 1 MiB at 1000 bytes a second,
    // over 17 minutes. Stop has to interrupt both to return within 5.
    server.SetFault("/stuck", HttpFault::Delay(30s));
    server.Serve("/trickle", Pattern(1 << 20));
    server.SetFault("/trickle", HttpFault::Throttle(1000));
    auto a = WebRequest::Get(server.Url("/stuck"));
    auto b = WebRequest::Get(server.Url("/trickle"));
    a->SendWebRequest();
    b->SendWebRequest();
    // One request must be waiting in its delay and the other in mid-stream before Stop is timed,
    // or there would be nothing to interrupt.
    ASSERT_TRUE(WaitUntil([&] { return server.Hits("/stuck") == 1 && b->downloadedBytes() > 0; }));
    auto start = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    ASSERT_TRUE(WaitDone(a));
    ASSERT_TRUE(WaitDone(b));
    // Stopping the server breaks both connections, so the clients must end with an error rather
    // than wait for the rest.
    EXPECT_TRUE(a->isNetworkError());
    EXPECT_TRUE(b->isNetworkError());
}

} // namespace
