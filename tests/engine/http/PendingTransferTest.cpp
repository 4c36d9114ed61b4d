#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/http/WebRequest.h"
#include "engine/runtime/PendingWork.h"
#include "support_http/HttpTestServer.h"

using namespace engine;
using namespace engine::test;
using namespace std::chrono_literals;

namespace {

// A file read is the engine's own work: the frame waits for it whole. A transfer from a
// server is owed by a peer: waited for up to the bound.
TEST(PendingTransferTest, FileReadsAreWaitedForAndServerAnswersUpToTheBound) {
    auto file = std::filesystem::temp_directory_path() / ("pending-" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(1 << 20, 'x');
    }
    for (int round = 0; round < 20; ++round) {
        auto request = WebRequest::Get("file://" + file.string());
        request->SendWebRequest();
        EXPECT_TRUE(PendingWork::WaitBeforeFrame(10s, 0ms).localDone);
        ASSERT_TRUE(request->isDone()) << "round " << round;
        EXPECT_EQ(request->data().size(), size_t(1) << 20);
    }
    std::filesystem::remove(file);

    HttpTestServer server;
    server.Start();
    server.Serve("/slow", "late");
    server.SetFault("/slow", HttpFault::Delay(300ms));
    auto slow = WebRequest::Get(server.Url("/slow"));
    slow->SendWebRequest();
    auto first = PendingWork::WaitBeforeFrame(10s, 1ms);
    EXPECT_TRUE(first.localDone);
    EXPECT_FALSE(first.peerDone);
    EXPECT_FALSE(slow->isDone());
    EXPECT_TRUE(PendingWork::WaitBeforeFrame(10s, 10s).peerDone);
    EXPECT_TRUE(slow->isDone());
    EXPECT_EQ(slow->text(), "late");
}

} // namespace
