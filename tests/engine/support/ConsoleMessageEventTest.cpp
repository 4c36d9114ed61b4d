/*
 * Checks who hears a console message. Two listeners record what reaches them while the test logs
 * from its own thread, from inside a handler and from a worker thread; the captured output shows
 * that the lines which were not raised were still written.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/support/Console.h"

using engine::Console;
using engine::LogType;

namespace {

struct Heard {
    std::string message;
    LogType type;
};

TEST(ConsoleMessageEvent, ReachesEverySubscriberOnceWithoutRecursionOrOtherThreads) {
    Console::Reset();
    std::vector<Heard> a, b;
    int ida = Console::AddMessageListener([&](const std::string& m, const std::string& st, LogType t) {
        EXPECT_TRUE(st.empty());
        a.push_back({m, t});
        Console::Log("logged by a handler"); // written, not raised again
    });
    int idb = Console::AddMessageListener([&](const std::string& m, const std::string&, LogType t) {
        b.push_back({m, t});
    });
    Console::LogWarning("w");
    Console::LogException(std::runtime_error("boom"));
    // Joined at once, so the line is in the capture before the checks below run.
    std::thread([] { Console::LogError("from a worker"); }).join();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].message, "w");
    EXPECT_EQ(a[0].type, LogType::Warning);
    EXPECT_EQ(a[1].type, LogType::Exception);
    EXPECT_NE(a[1].message.find("boom"), std::string::npos);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_TRUE(Console::CapturedContains("logged by a handler"));
    EXPECT_TRUE(Console::CapturedContains("from a worker"));
    Console::RemoveMessageListener(ida);
    Console::Log("after");
    EXPECT_EQ(a.size(), 2u);
    // Only b is left, so "after" is its third message.
    EXPECT_EQ(b.size(), 3u);
    // Both handlers capture local vectors by reference, so they are removed before those go out of
    // scope.
    Console::RemoveMessageListener(idb);
    Console::Reset();
}

} // namespace
