// The development window's tools: GM history, hot update, quick restart, quick login.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/content/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "host/util/UtilFixture.h"

using Kalvora::DeveloperGm;
using Kalvora::DeveloperHotupdate;
using kalvora::test::UtilFixture;

namespace {

// Runs the tools against a main script that records its calls, with scripts on disk whose write
// times the tests move by hand. Preferences outlive a test, so they are wiped in SetUp.
class DeveloperToolsTest : public UtilFixture {
  protected:
    // Each function appends a tagged text to calls, so calls[#calls] is the latest call and #calls
    // shows whether anything was sent.
    static constexpr const char* kMain = R"(
        calls = {}
        function ExecuteGm(gm) calls[#calls + 1] = "gm " .. gm end
        function ExecuteHotUpdate(m) calls[#calls + 1] = "hot " .. m end
        function ExecuteQuickRestart(list) calls[#calls + 1] = "restart " .. list end
    )";
    void SetUp() override {
        UtilFixture::SetUp();
        engine::AppPaths::SetDataPath(persistentDir() + "/app");
        engine::PlayerPrefs::DeleteAll();
    }
    void Enter(const std::string& gm) {
        DeveloperGm::SetGmContent(gm);
        DeveloperGm::ExecuteGm();
    }
    // The step makes the injected event the current one. It stays current until the next step, so
    // OnKeyUp can be called on it repeatedly.
    void Key(engine::KeyCode key) {
        engine::Input::InjectGuiKey(engine::GuiEventType::KeyUp, key);
        Step();
    }
    void Touch(const std::string& module, const std::string& text) {
        const std::string path = DeveloperHotupdate::LuaDir() + "/" + module;
        WriteText(path, text);
        // Write times in whole seconds on some file systems: move it on explicitly.
        static int bump = 0;
        // The counter is static and grows with each call, so a file touched twice within one
        // second still gets a later time the second time.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::seconds(++bump));
    }
};

TEST_F(DeveloperToolsTest, GmHistoryKeepsTwentyOneDistinctCommandsInOrder) {
    Start(kMain);
    Enter("a");
    Enter("a");
    EXPECT_EQ(DeveloperGm::History().size(), 1u) << "the same command twice is one entry";
    // With "a" these make 22 distinct commands, one over the limit of 21, so "a" is dropped and
    // cmd1 moves to slot 0.
    for (int i = 1; i <= 21; ++i)
        Enter("cmd" + std::to_string(i));
    ASSERT_EQ(DeveloperGm::History().size(), 21u);
    EXPECT_EQ(DeveloperGm::History().front(), "cmd1") << "the 22nd distinct command dropped the oldest";
    EXPECT_EQ(DeveloperGm::GetLastGm(), "cmd21");
    EXPECT_EQ(Text("calls[#calls]"), "gm cmd21");
    // After the shift the stored slots are the list as it is.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("history_gm_count"), 21);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(engine::PlayerPrefs::GetString("history_gm_" + std::to_string(i)),
                  "cmd" + std::to_string(i + 1));

    // Arrows: up walks back, stops at the oldest; down stops at the newest; both handled.
    DeveloperGm::ResetForTest(); // a new process: the history comes back from preferences
    EXPECT_EQ(DeveloperGm::GetLastGm(), "cmd21");
    // The index counts from 0, so 20 is the newest of 21 entries.
    EXPECT_EQ(DeveloperGm::HistoryIndex(), 20);
    Key(engine::KeyCode::DownArrow);
    EXPECT_TRUE(DeveloperGm::OnKeyUp());
    EXPECT_TRUE(DeveloperGm::GmContent().empty()) << "nothing newer";
    Key(engine::KeyCode::UpArrow);
    EXPECT_TRUE(DeveloperGm::OnKeyUp());
    // One step up from index 20 is index 19, which holds cmd20.
    EXPECT_EQ(DeveloperGm::GmContent(), "cmd20");
    // No frame passes between these calls, so each handles the same up arrow. Going from cmd20 to
    // cmd1 takes 19 calls, and the other six must stay at the oldest.
    for (int i = 0; i < 25; ++i)
        DeveloperGm::OnKeyUp();
    EXPECT_EQ(DeveloperGm::GmContent(), "cmd1");
    Key(engine::KeyCode::A);
    // Keys without a meaning here are reported as not handled.
    EXPECT_FALSE(DeveloperGm::OnKeyUp());
    Key(engine::KeyCode::Return);
    EXPECT_TRUE(DeveloperGm::OnKeyUp());
    // Return sends the text the arrows last put in place.
    EXPECT_EQ(Text("calls[#calls]"), "gm cmd1");
}

TEST_F(DeveloperToolsTest, GmCommandsAreKeptButNotSentWhenNotPlaying) {
    Start(kMain);
    // Outside play the command enters the history in memory, but it is neither passed to the
    // scripts nor written to preferences.
    engine::Application::SetPlaying(false);
    Enter("quiet");
    engine::Application::SetPlaying(true);
    EXPECT_EQ(DeveloperGm::GetLastGm(), "quiet");
    EXPECT_EQ(Text("#calls"), "0");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("history_gm_count"));
    Enter("");
    EXPECT_EQ(Text("#calls"), "0") << "an empty command is not sent";
}

TEST_F(DeveloperToolsTest, HotUpdateSendsTheChangedModules) {
    Touch("ui/login.lua", "return 1");
    // The folder name contains ".lua" on purpose: cutting at the first match would break the
    // module name.
    Touch("a.luax/b.lua", "return 2");
    Touch("readme.txt", "not a script");
    Start(kMain);
    // Records the present write times as the baseline, so the next update finds no change and
    // reports failure.
    DeveloperHotupdate::CacheAllFileModifyTime();
    EXPECT_TRUE(LogContains("[CacheAllFileModifyTime] cost time:0"));
    DeveloperHotupdate::StartHotupdate();
    EXPECT_TRUE(LogContains("Hotupdate Fail")) << "no change";
    ClearLog();
    Touch("ui/login.lua", "return 3");
    DeveloperHotupdate::StartHotupdate();
    // The path becomes a module name by dropping the extension and turning slashes into dots.
    EXPECT_EQ(Text("calls[#calls]"), "hot ui.login");
    EXPECT_TRUE(LogContains("Hotupdate Succ"));
    Touch("a.luax/b.lua", "return 4");
    DeveloperHotupdate::StartHotupdate();
    EXPECT_EQ(Text("calls[#calls]"), "hot a.luax.b") << "only the final extension goes";

    // A missing function fails; the change is recorded all the same.
    Run("ExecuteHotUpdate = nil");
    Touch("ui/login.lua", "return 5");
    ClearLog();
    DeveloperHotupdate::StartHotupdate();
    EXPECT_TRUE(LogContains("Hotupdate Fail"));
    // A raising one logs and reaches the caller.
    Run("function ExecuteHotUpdate(m) error('bad module ' .. m) end");
    Touch("ui/login.lua", "return 6");
    // The error is logged and then passed on, so a caller has to expect an exception.
    EXPECT_THROW(DeveloperHotupdate::StartHotupdate(), Kalvora::LuaException);
    EXPECT_TRUE(LogContains("Hotupdate Error"));
}

TEST_F(DeveloperToolsTest, QuickRestartJoinsTheModulesWithBars) {
    Touch("a/b.lua", "");
    Touch("c/d.lua", "");
    Start(kMain);
    // No baseline was recorded, so both files count as changed. Each name is followed by a bar,
    // the last one too, and either order is accepted.
    Kalvora::DeveloperQuickRestart::Restart();
    const std::string first = Text("calls[#calls]");
    EXPECT_TRUE(first == "restart a.b|c.d|" || first == "restart c.d|a.b|") << first;
    EXPECT_TRUE(LogContains("QuickRestart Succ"));
    Kalvora::DeveloperQuickRestart::Restart();
    // The first restart recorded the write times. Unlike the hot update, a restart with no changes
    // still calls the script, with an empty list.
    EXPECT_EQ(Text("calls[#calls]"), "restart ") << "nothing changed: the empty list";
    Run("ExecuteQuickRestart = nil");
    Kalvora::DeveloperQuickRestart::Restart();
    EXPECT_TRUE(LogContains("QuickRestart Fail"));
}

// Start is not called, so there is no root, and the tools must return before logging their first
// line.
TEST_F(DeveloperToolsTest, NothingHappensWithoutARoot) {
    Touch("x.lua", "");
    DeveloperHotupdate::StartHotupdate();
    Kalvora::DeveloperQuickRestart::Restart();
    EXPECT_FALSE(LogContains("Start Hotupdate"));
}

TEST_F(DeveloperToolsTest, QuickLoginReadsItsPreferences) {
    using Kalvora::DeveloperQuickLogin;
    EXPECT_EQ(DeveloperQuickLogin::ServerId(), "1");
    DeveloperQuickLogin::SetServerId("");
    // An empty server id reads back as the default "1", the same as one that was not set.
    EXPECT_EQ(DeveloperQuickLogin::ServerId(), "1");
    DeveloperQuickLogin::SetServerId("7");
    DeveloperQuickLogin::SetUserName("ann");
    DeveloperQuickLogin::SetPath("shots/a.png");
    EXPECT_EQ(DeveloperQuickLogin::ServerId(), "7");
    EXPECT_EQ(engine::PlayerPrefs::GetString("quick_login_user_name"), "ann");
    EXPECT_EQ(DeveloperQuickLogin::Path(), "shots/a.png");
}

} // namespace
