/*
 * Sends messages from a logger through the shared appender list to the engine console and a log
 * file, and checks text, severity, order and timing on the way. With an empty appender list the
 * bare message goes straight to the console; once appenders are added they receive the item
 * instead. Recorder is such an appender and keeps the items it gets for inspection. The appender
 * list and the trace mask are static state of LogSystem, so the tests run inside the framework
 * fixture. The file tests add a temporary folder and step game time, because the file is written
 * at one-second marks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/LogConsole.h"
#include "core/LogFile.h"
#include "core/LogSystem.h"
#include "engine/content/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;
namespace fs = std::filesystem;

namespace {

// Matches the shape of a timestamp by digit groups alone, so the tests do not depend on the
// current date or hour.
const char* const kTime = R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)";

// Keeps each item it receives and can write its name into an order list shared by several
// recorders. The mutex guards one recorder's own items; the shared order list has no lock of its
// own, so it is used just where a single thread logs.
class Recorder : public ILogAppender {
  public:
    explicit Recorder(std::string name, std::vector<std::string>* order = nullptr)
        : name_(std::move(name)), order_(order) {}
    void AppendLog(const LogItem& item) override {
        std::lock_guard lock(mutex_);
        items.push_back(item);
        if (order_) order_->push_back(name_);
        // Runs after the item and name are stored, so a hook that raises still leaves its recorder
        // in the order list. The mutex is held here and is not recursive: a hook must not call
        // Count() on this recorder or log back into it.
        if (onAppend) onAppend();
    }
    // Takes the lock, unlike direct reads of items, which suit tests where no other thread is
    // logging.
    std::size_t Count() {
        std::lock_guard lock(mutex_);
        return items.size();
    }
    std::vector<LogItem> items;
    std::function<void()> onAppend;

  private:
    std::mutex mutex_;
    std::string name_;
    std::vector<std::string>* order_;
};

// Binary mode keeps line ends as they are on disk, so the text can be compared byte for byte. A
// file that cannot be opened yields an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using LogTest = kalvora::test::FrameworkFixture;

TEST_F(LogTest, WithoutAnAppenderTheBareMessageGoesToTheConsoleBySeverity) {
    auto logger = LogSystem::GetLogger("NetClient");
    auto* context = engine::GameObject::Create("Context");
    struct Case {
        LogSeverity severity;
        engine::LogType type;
    };
    const Case cases[] = {{LogSeverity::Debug, engine::LogType::Log},
                          {LogSeverity::Info, engine::LogType::Log},
                          {LogSeverity::Warning, engine::LogType::Warning},
                          {LogSeverity::Error, engine::LogType::Error},
                          {LogSeverity(7), engine::LogType::Log}};
    for (const auto& c : cases) {
        // Each case needs an empty capture, since the check below expects exactly one line.
        ClearLog();
        logger->Log(c.severity, context, "bare message");
        auto lines = engine::Console::Captured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, c.type);
        EXPECT_EQ(lines[0].message, "bare message");
        // The context object travels with the line as its instance id, which ties the console
        // entry to the object.
        EXPECT_EQ(lines[0].contextId, context->GetInstanceID());
    }
}

TEST_F(LogTest, ConsoleAndFileLinesHaveTheirFormats) {
    auto file = std::make_shared<LogFile>("unused.txt");
    LogSystem::AddAppender(std::make_shared<LogConsole>());
    LogSystem::AddAppender(file);
    auto logger = LogSystem::GetLogger("NetClient");
    struct Case {
        LogSeverity severity;
        engine::LogType consoleType;
        const char* fileName;
    };
    const Case cases[] = {{LogSeverity::Debug, engine::LogType::Log, "Debug"},
                          {LogSeverity::Info, engine::LogType::Log, "Info"},
                          {LogSeverity::Warning, engine::LogType::Warning, "Warning"},
                          {LogSeverity::Error, engine::LogType::Error, "Error"},
                          {LogSeverity(7), engine::LogType::Error, "7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        ClearLog();
        logger->Log(c.severity, "x");
        auto lines = engine::Console::Captured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, c.consoleType);
        EXPECT_TRUE(std::regex_match(lines[0].message,
                                     std::regex(std::string(R"(\[NetClient\]\[)") + kTime + R"(\]: x)")))
            << lines[0].message;
        // The file appender gathers lines across the cases and ClearLog does not empty it, so the
        // newest line is the one to match.
        EXPECT_TRUE(std::regex_match(
            file->Lines().back(),
            std::regex("\\[" + std::string(c.fileName) + R"(\]\[NetClient\]\[)" + kTime + R"(\]: x)")))
            << file->Lines().back();
    }
}

TEST_F(LogTest, MessagesAreFormattedWithTheirArgumentsAndBadFormatsLogNothing) {
    auto recorder = std::make_shared<Recorder>("r");
    LogSystem::AddAppender(recorder);
    auto logger = LogSystem::GetLogger("Fmt");
    logger->LogWarning("{0} of {1:F1}", 3, 4.25);
    const engine::FormatArg args[] = {engine::FormatArg("a"), engine::FormatArg(2)};
    // The span overload takes ready-made arguments; index 1 is the number 2 and index 0 is "a",
    // hence "2a".
    logger->LogInfo("{1}{0}", std::span<const engine::FormatArg>(args));
    logger->LogError(engine::ArgumentException("bad value"));
    ASSERT_EQ(recorder->items.size(), 3u);
    // 4.25 is exact in binary, so this is a true tie. The formatter rounds it away from zero to
    // 4.3, where printf with its default rounding would give 4.2.
    EXPECT_EQ(recorder->items[0].Message, "3 of 4.3");
    EXPECT_EQ(recorder->items[0].Severity, LogSeverity::Warning);
    EXPECT_EQ(recorder->items[0].ModuleName, "Fmt");
    EXPECT_EQ(recorder->items[1].Message, "2a");
    EXPECT_NE(recorder->items[2].Message.find("System.ArgumentException"), std::string::npos);
    EXPECT_EQ(recorder->items[2].Severity, LogSeverity::Error);

    // Index 1 does not exist when one argument is passed, and the next format never closes its
    // brace. Formatting fails before an appender is called, so the recorder still holds three
    // items.
    EXPECT_THROW(logger->LogError("{1}", 1), engine::FormatException);
    EXPECT_THROW(logger->LogError("{0", 1), engine::FormatException);
    EXPECT_THROW(logger->LogError("", 1), engine::FormatException);
    EXPECT_EQ(recorder->items.size(), 3u);
}

TEST_F(LogTest, GetLoggerGivesOneLoggerPerOrdinalName) {
    EXPECT_EQ(LogSystem::GetLogger("NetClient"), LogSystem::GetLogger("NetClient"));
    // Names are compared with their case, so these two spellings get separate loggers, each
    // keeping its own spelling.
    EXPECT_NE(LogSystem::GetLogger("NetClient"), LogSystem::GetLogger("netclient"));
    EXPECT_EQ(LogSystem::GetLogger("netclient")->moduleName(), "netclient");
    EXPECT_THROW(LogSystem::GetLogger(""), engine::ArgumentException);
}

TEST_F(LogTest, AppendersRunInOrderAndChangingTheListInsideADispatchRaises) {
    std::vector<std::string> order;
    auto a = std::make_shared<Recorder>("a", &order);
    auto b = std::make_shared<Recorder>("b", &order);
    LogSystem::AddAppender(a);
    LogSystem::AddAppender(b);
    // The list accepts duplicates, and an appender added twice is called twice per message.
    LogSystem::AddAppender(a);
    auto logger = LogSystem::GetLogger("Order");
    logger->LogInfo("one");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
    // Recorder writes nothing to the console, so an empty capture shows that the direct console
    // path is off while appenders exist.
    EXPECT_TRUE(engine::Console::Captured().empty());

    order.clear();
    EXPECT_TRUE(LogSystem::RemoveAppender(a)); // the first occurrence
    logger->LogInfo("two");
    // Taking the first "a" out of a, b, a leaves b, a; removing the last one would have left a, b.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));

    order.clear();
    auto c = std::make_shared<Recorder>("c", &order);
    b->onAppend = [&] { LogSystem::AddAppender(c); };
    EXPECT_THROW(logger->LogInfo("three"), engine::InvalidOperationException);
    // The list is b, a at this point. b notes its name and then changes the list, and the dispatch
    // raises before it reaches a.
    EXPECT_EQ(order, (std::vector<std::string>{"b"}));
    b->onAppend = nullptr;

    LogSystem::ClearAppenders();
    // Removing an appender that is not in the list reports false and does not raise.
    EXPECT_FALSE(LogSystem::RemoveAppender(a));
    logger->LogInfo("four");
    // With the list empty again, messages return to the console.
    EXPECT_TRUE(LogContains("four"));
}

// Main adds and removes an appender while three workers log. Unlike a change made inside a
// dispatch, a change from another thread must not raise or cost the steady appender a message.
TEST_F(LogTest, AppendersMayChangeWhileOtherThreadsLog) {
    auto logger = LogSystem::GetLogger("Threads");
    auto steady = std::make_shared<Recorder>("steady");
    LogSystem::AddAppender(steady);
    std::atomic<bool> stop{false};
    std::atomic<int> logged{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                logger->LogInfo("from worker");
                // Counted after LogInfo returns, so once the threads are joined the counter equals
                // the number of worker messages delivered.
                ++logged;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        auto extra = std::make_shared<Recorder>("extra");
        LogSystem::AddAppender(extra);
        logger->LogInfo("from main");
        EXPECT_TRUE(LogSystem::RemoveAppender(extra));
    }
    // The main loop may finish before the workers have done much; waiting for 300 messages makes
    // sure they took a real part.
    while (logged.load() < 300)
        std::this_thread::yield();
    stop = true;
    for (auto& th : threads)
        th.join();
    // The added 300 are the main thread's own messages: with 450 from the workers, steady must
    // hold 750.
    EXPECT_EQ(steady->Count(), size_t(logged.load()) + 300);
}

TEST_F(LogTest, TraceCategoriesAreBitsOfTheMask) {
    EXPECT_FALSE(LogSystem::IsLogAct(LogActType::LoadAsset));
    LogSystem::SetLogAct(LogActType::LoadAsset, true);
    LogSystem::SetLogAct(LogActType::AsyncLoadPrefabComplete, true);
    EXPECT_TRUE(LogSystem::IsLogAct(LogActType::LoadAsset));
    EXPECT_TRUE(LogSystem::IsLogAct(LogActType::AsyncLoadPrefabComplete));
    EXPECT_FALSE(LogSystem::IsLogAct(LogActType::UnloadAssetBundle));
    // 34 modulo 32 is 2, so this value tests the same bit as category value 2.
    EXPECT_TRUE(LogSystem::IsLogAct(LogActType(2 + 32))); // modulo 32
    // Clearing one category must leave the bits of the others alone.
    LogSystem::SetLogAct(LogActType::LoadAsset, false);
    EXPECT_FALSE(LogSystem::IsLogAct(LogActType::LoadAsset));
    EXPECT_TRUE(LogSystem::IsLogAct(LogActType::AsyncLoadPrefabComplete));
    LogSystem::UnActAllLog();
    EXPECT_FALSE(LogSystem::IsLogAct(LogActType::AsyncLoadPrefabComplete));
}

// Gives each test its own data folder, named by process id and test name so that parallel runs do
// not share files. The paths and platform are set before a test creates its LogFile, whose default
// location depends on them.
class LogFileTest : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        root = fs::temp_directory_path() / ("corea-logfile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that ended early may have left files behind, which would upset the checks
        // for a missing file.
        fs::remove_all(root);
        fs::create_directories(root);
        engine::AppPaths::SetPersistentDataPath(root.string());
        engine::Application::SetPlatform("Android");
    }
    void TearDown() override {
        // The framework goes down while the folder and path settings still exist; they are removed
        // afterwards.
        FrameworkFixture::TearDown();
        engine::AppPaths::Reset();
        fs::remove_all(root);
    }
    // Builds the text the file should hold from the lines in memory, each ended by one newline.
    std::string Expected(const LogFile& file) {
        std::string text;
        for (auto& line : file.Lines())
            text += line + "\n";
        return text;
    }
    // Steps until the game time reaches `time`.
    void StepTo(float time) {
        // Needs game time to move: with a time scale of 0 this loop would never end. A time
        // already reached takes no step.
        while (engine::Time::time() < time)
            Step();
    }
    fs::path root;
};

TEST_F(LogFileTest, TheFileIsWrittenOnceASecondOfGameTimeWithEveryLine) {
    auto file = std::make_shared<LogFile>(true);
    EXPECT_EQ(file->path(), (root / "Log" / "DiagnosisLog.txt").string());
    LogSystem::AddAppender(file);
    auto logger = LogSystem::GetLogger("NetClient");
    logger->LogWarning("first");
    StepTo(0.96875f);
    // At 31/32 of a second the message exists in memory alone; the file itself appears with the
    // first write at 1.0.
    EXPECT_FALSE(fs::exists(file->path()));
    StepTo(1.0f);
    EXPECT_EQ(ReadFile(file->path()), Expected(*file));
    EXPECT_EQ(file->Lines().size(), 1u);

    logger->LogInfo("second");
    StepTo(1.96875f);
    EXPECT_EQ(file->Lines().size(), 2u);
    EXPECT_NE(ReadFile(file->path()), Expected(*file)); // not yet a second later
    StepTo(2.0f);
    EXPECT_EQ(ReadFile(file->path()), Expected(*file));

    // Paused game: no write however much real time passes.
    engine::Time::SetTimeScale(0);
    logger->LogInfo("paused");
    // A fixed number of steps, because StepTo cannot make progress while game time stands still.
    Step(100);
    EXPECT_NE(ReadFile(file->path()), Expected(*file));
    engine::Time::SetTimeScale(1);
    StepTo(3.0f);
    EXPECT_EQ(ReadFile(file->path()), Expected(*file));

    // Cleared: empty at once, every line back at the next write.
    file->ClearLog();
    EXPECT_EQ(ReadFile(file->path()), "");
    StepTo(4.0f);
    EXPECT_EQ(ReadFile(file->path()), Expected(*file));
    // Clearing touches the file and not the lines in memory: "first", "second" and "paused" are
    // all still there to be written.
    EXPECT_EQ(file->Lines().size(), 3u);

    // Changed behind its back: written whole again.
    { std::ofstream(file->path(), std::ios::trunc) << "junk"; }
    logger->LogInfo("after junk");
    StepTo(5.0f);
    // Appending the new line to what is on disk would have kept "junk" in front, so a match proves
    // that the content was replaced.
    EXPECT_EQ(ReadFile(file->path()), Expected(*file));
}

TEST_F(LogFileTest, AFailedWriteIsLoggedAndRetriedASecondLater) {
    auto file = std::make_shared<LogFile>(true);
    LogSystem::AddAppender(file);
    auto logger = LogSystem::GetLogger("NetClient");
    logger->LogInfo("kept");
    // A plain file where the folder was: the write fails.
    fs::remove_all(root / "Log");
    { std::ofstream(root / "Log") << "in the way"; }
    StepTo(1.0f);
    // One local copy, so that begin and end belong to the same vector.
    const auto lines = file->Lines();
    // The failure is logged under the module name LogFile and comes back through this same
    // appender as a line. rfind with position 0 tests for a prefix.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("[Error][LogFile]", 0) == 0; }));
    fs::remove(root / "Log");
    fs::create_directories(root / "Log");
    // Removing the obstacle does not trigger a write; the next try waits for the following
    // one-second mark.
    StepTo(1.96875f);
    EXPECT_FALSE(fs::exists(file->path()));
    StepTo(2.0f);
    // The retry writes the whole text, both "kept" and the error line about the failed attempt.
    EXPECT_EQ(ReadFile(file->path()), Expected(*file));
}

TEST_F(LogFileTest, ClearLogOnAFileThatCannotBeWrittenRaises) {
    LogFile file((root / "missing" / "x.txt").string());
    // The parent folder does not exist and ClearLog does not create it, so the failure reaches the
    // caller, unlike a failed timed write, which is logged.
    EXPECT_THROW(file.ClearLog(), engine::IOException);
    LogFile ok((root / "x.txt").string());
    // With the folder present, clearing a file that does not exist yet creates it.
    ok.ClearLog();
    EXPECT_TRUE(fs::exists(root / "x.txt"));
}

} // namespace
