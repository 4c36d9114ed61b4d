#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/runtime/Application.h"

using namespace Kalvora;
using Kind = engine::JavaValue::Kind;
using Target = ChannelAgentHost::Target;

namespace {

class FacadeTest : public kalvora::test::BridgeFixture {
  protected:
    static std::string Kinds(const engine::JavaArgs& args) {
        std::string out;
        for (const auto& a : args)
            out += (out.empty() ? "" : ",") +
                   std::string(a.IsNull() ? "null" : engine::JavaValue::KindName(a.GetKind()));
        return out;
    }
    std::vector<std::string> seen;
};

TEST_F(FacadeTest, EveryOperationIsOneCallWithItsArgumentsAndResult) {
    ChannelAgentHost::SetAnswer("DeviceTool.getScreenBrightness", 0.25f);
    ChannelAgentHost::SetAnswer("AudioRecorder.start", false);
    struct Case {
        const char* call; // "Class.method" of the journal
        std::function<std::string()> run;
        const char* kinds;
        const char* result;
    } cases[] = {
        {"DeviceTool.getDeviceID", [] { return DeviceTool::GetDeviceID().value_or("-"); }, "",
         "standin-device"},
        {"DeviceTool.getVersion", [] { return DeviceTool::GetVersion().value_or("-"); }, "", "1.0.0"},
        {"DeviceTool.finish",
         [] {
             DeviceTool::Quit();
             return std::string();
         },
         "", ""},
        {"DeviceTool.setScreenBrightness",
         [] {
             DeviceTool::SetScreenBrightness(0.75f);
             return std::string();
         },
         "float", ""},
        {"DeviceTool.getScreenBrightness", [] { return std::to_string(DeviceTool::GetScreenBrightness()); },
         "", "0.250000"},
        {"DeviceTool.getUserScreenBrightness",
         [] { return std::to_string(DeviceTool::GetUserScreenBrightness()); }, "", "0.500000"},
        {"DialogManager.showMessage",
         [] {
             DialogManager::ShowMessage(std::string("t"), std::string("m"), std::string("ok"), {});
             return std::string();
         },
         "string,string,string,proxy", ""},
        {"DialogManager.showConfirm",
         [] {
             DialogManager::ShowConfirm(std::string("t"), std::nullopt, std::string("y"), {},
                                        std::string("n"), {});
             return std::string();
         },
         "string,null,string,proxy,string,proxy", ""},
        {"ImagePicker.pickFromCamera",
         [] {
             ImagePicker::PickFromCamera(512, 128, {});
             return std::string();
         },
         "int,int,proxy", ""},
        {"ImagePicker.pickFromPhoto",
         [] {
             ImagePicker::PickFromPhoto(256, 64, {});
             return std::string();
         },
         "int,int,proxy", ""},
        {"GameWebView.open",
         [] {
             WebView::Open(std::string("https://example.org/"));
             return std::string();
         },
         "string", ""},
        {"LocalNotification.SetNotification",
         [] {
             LocalNotification::SendNotification(3, 1LL << 40, std::string("T"), std::string("M"));
             return std::string();
         },
         "int,long,string,string,string", ""},
        {"LocalNotification.SetRepeatingNotification",
         [] {
             LocalNotification::SendRepeatingNotification(4, 9, LocalNotification::CalendarUnit::Week,
                                                          std::string("T"), std::string("M"));
             return std::string();
         },
         "int,long,long,string,string,string", ""},
        {"LocalNotification.CancelNotification",
         [] {
             LocalNotification::CancelNotification(3);
             return std::string();
         },
         "int", ""},
        {"LocalNotification.CancelAllNotifications",
         [] {
             LocalNotification::CancelAllNotifications();
             return std::string();
         },
         "int", ""},
        {"AudioPlayer.play",
         [] {
             AudioPlayer::Play(std::string("a.mp3"));
             return std::string();
         },
         "string", ""},
        {"AudioPlayer.stop",
         [] {
             AudioPlayer::Stop();
             return std::string();
         },
         "", ""},
        {"AudioRecorder.start", [] { return std::string(AudioRecorder::Start() ? "true" : "false"); }, "",
         "false"},
        {"AudioRecorder.stop", [] { return AudioRecorder::Stop().value_or("-"); }, "",
         "standin-recording.amr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ChannelAgentHost::ClearJournal();
        EXPECT_EQ(c.run(), c.result);
        auto journal = ChannelAgentHost::Journal();
        // The first audio-player operation hands the listener over first.
        if (!journal.empty() && journal.front().method == "setListener") journal.erase(journal.begin());
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].className + "." + journal[0].method, c.call);
        EXPECT_EQ(Kinds(journal[0].args), c.kinds);
    }
    auto notes = ChannelAgentHost::Notifications();
    EXPECT_TRUE(notes.empty()) << "cancelled";
}

TEST_F(FacadeTest, ClassesOpenOnceAndAFailedOpenIsRetried) {
    engine::JavaHost::UnregisterClass(WebView::kClassName);
    EXPECT_THROW(WebView::Open(std::string("u")), engine::JavaException);
    ChannelAgentHost::Install(); // the class is back
    WebView::Open(std::string("u"));
    ImagePicker::PickFromCamera(1, 1, {});
    engine::JavaHost::UnregisterClass(ImagePicker::kClassName);
    // The handle is kept, but each call still reaches the host class as it is now.
    EXPECT_THROW(ImagePicker::PickFromPhoto(1, 1, {}), engine::JavaException);
    ChannelAgentHost::FailMethod("AudioRecorder.start", "java.lang.IllegalStateException", "busy");
    try {
        AudioRecorder::Start();
        ADD_FAILURE() << "no exception";
    } catch (const engine::JavaException& e) {
        EXPECT_EQ(e.HostClass(), "java.lang.IllegalStateException");
    }
}

TEST_F(FacadeTest, TheAudioPlayerListenerIsHandedOverOnceEvenWhenThatFails) {
    ChannelAgentHost::FailMethod("setListener", "java.lang.RuntimeException", "no");
    EXPECT_THROW(AudioPlayer::Stop(), engine::JavaException);
    ChannelAgentHost::ClearFailures();
    AudioPlayer::Stop();
    AudioPlayer::Play(std::string("x"));
    EXPECT_EQ(Methods(),
              (std::vector<std::string>{"AudioPlayer.setListener", "AudioPlayer.stop", "AudioPlayer.play"}));
}

TEST_F(FacadeTest, CompletionReadsTheCallbackWhenItsTaskRuns) {
    // Stop before any Play hands the listener over with no callback: a completion does nothing.
    AudioPlayer::Stop();
    HostCalls({Target::AudioPlayer, "", {}, 0});
    Step();
    AudioPlayer::Play(std::string("a"), [this] { seen.push_back("A"); });
    HostCalls({Target::AudioPlayer, "", {}, 0});
    AudioPlayer::Play(std::string("b"), [this] { seen.push_back("B"); });
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"B"}));
    AudioPlayer::Play(std::string("c")); // none
    HostCalls({Target::AudioPlayer, "", {}, 0});
    Step();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(FacadeTest, DialogButtonsAndPickerResultsReachTheirOwnCallbacks) {
    DialogManager::ShowConfirm(
        std::string("t"), std::string("m"), std::string("y"), [this] { seen.push_back("confirm"); },
        std::string("n"), [this] { seen.push_back("cancel"); });
    HostCalls({Target::Dialog, "", {}, 1});
    HostCalls({Target::Dialog, "", {}, 1}); // pressed twice: called twice
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"cancel", "cancel"}));
    seen.clear();
    auto note = [this](engine::NString a, engine::NString b) {
        seen.push_back(a.value_or("<none>") + "|" + b.value_or("<none>"));
    };
    ImagePicker::PickFromPhoto(1, 1, note);
    HostCalls({Target::Picker, "", {ChannelAgentHost::TextObject("/p/a.jpg"), engine::JavaValue()}, 0});
    HostCalls({Target::Picker, "", {engine::JavaValue("/p/b.jpg"), engine::JavaValue("/p/b_s.jpg")}, 0});
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"/p/a.jpg|<none>", "/p/b.jpg|/p/b_s.jpg"}));
}

TEST_F(FacadeTest, VoiceChatCallbacksRunTheirDelegatesWhenSet) {
    auto listener = AudioVoiceChat::Listener();
    HostCalls({Target::VoiceChat, "onPlayerCallback", {}, 0});
    Step(); // unset when its task runs: nothing
    listener->RecorderDelegate = [this](engine::NString a, engine::NString b) {
        seen.push_back("rec " + *a + " " + *b);
    };
    listener->PlayEndDelegate = [this] { seen.push_back("end"); };
    listener->ErrorDelegate = [this](engine::NString a, engine::NString b) {
        seen.push_back("err " + *a + " " + *b);
    };
    HostCalls(
        {Target::VoiceChat, "onRecorderCallback", {engine::JavaValue("f1"), engine::JavaValue("s")}, 0});
    HostCalls({Target::VoiceChat, "onPlayerCallback", {}, 0});
    HostCalls({Target::VoiceChat, "onErrorCallback", {engine::JavaValue("-1"), engine::JavaValue("m")}, 0});
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"rec f1 s", "end", "err -1 m"}));
    listener->RecorderDelegate = {};
    listener->PlayEndDelegate = {};
    listener->ErrorDelegate = {};
}

TEST_F(FacadeTest, NotificationIntervalsAndTheMessagePassedTwice) {
    const int64_t expected[] = {3153600000000, 31536000000, 2592000000, 86400000, 3600000, 60000,
                                1000,          604800000,   900000,     0,        0};
    const int units[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    for (int i = 0; i < 11; ++i) {
        ChannelAgentHost::ClearJournal();
        LocalNotification::SendRepeatingNotification(i, 100,
                                                     static_cast<LocalNotification::CalendarUnit>(units[i]),
                                                     std::string("t"), std::string("msg"));
        auto j = ChannelAgentHost::Journal();
        ASSERT_EQ(j.size(), 1u) << units[i];
        EXPECT_EQ(j[0].args[2].AsLong(), expected[i]) << units[i];
        EXPECT_EQ(j[0].args[4].AsString(), "msg");
        EXPECT_EQ(j[0].args[5].AsString(), "msg");
    }
    ChannelAgentHost::ClearJournal();
    LocalNotification::SendNotification(70, -5, std::string("t"), std::string("only"));
    auto j = ChannelAgentHost::Journal();
    EXPECT_EQ(j[0].args[3].AsString(), "only");
    EXPECT_EQ(j[0].args[4].AsString(), "only");
    LocalNotification::CancelAllNotifications();
    EXPECT_EQ(ChannelAgentHost::Journal().back().args[0].AsInt(), 50);
    auto left = ChannelAgentHost::Notifications();
    ASSERT_EQ(left.size(), 1u) << "ids 0 to 50 cancelled";
    EXPECT_EQ(left[0].id, 70);
    EXPECT_EQ(left[0].triggerAtMillis, -5);
}

TEST_F(FacadeTest, SafeAreaFromTheNotchHeight) {
    engine::Screen::SetResolution(900, 400);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float h;
        engine::Rect area;
    } cases[] = {{50, {50, 0, 800, 400}}, {0, {0, 0, 900, 400}},   {-20, {0, 0, 900, 400}},
                 {600, {450, 0, 0, 400}}, {nan, {0, 0, 900, 400}}, {inf, {0, 0, 900, 400}}};
    for (const auto& c : cases) {
        ChannelAgentHost::SetAnswer("DeviceTool.getNotchScreenHeight", c.h);
        engine::Rect area(9, 9, 9, 9);
        int32_t w = 7, h = 7;
        DeviceTool::GetScreenSafeArea(area, w, h);
        EXPECT_EQ(area, c.area) << c.h;
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
}

TEST_F(FacadeTest, SafeAreaFromTheNotchInfo) {
    struct Case {
        const char* answer;
        bool fails;
        engine::Rect area;
        int w, h;
    } cases[] = {
        {"50_0_800_400_900_400", false, {50, 0, 800, 400}, 900, 400},
        {"50_0_800_400_900_400_7", false, {50, 0, 800, 400}, 900, 400},
        {"50_0_800_400_900", false, {0, 0, 0, 0}, 0, 0},
        {"", false, {0, 0, 0, 0}, 0, 0},
        {"50.5_0_800_400_900_400", false, {50.5f, 0, 800, 400}, 900, 400},
        {"50_x_800_400_900_400", true, {}, 0, 0},
        {"50_0_800_400_9000000000_400", true, {}, 0, 0},
        {"NaN_0_800_400_900_400", true, {}, 0, 0},
        {"50_0_800_400__400", true, {}, 0, 0},
    };
    // A comma-decimal locale must not change how "50.5" reads.
    const char* locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ChannelAgentHost::SetAnswer("DeviceTool.getNotchScreenInfo", engine::JavaValue(c.answer));
        engine::Rect area(9, 9, 9, 9);
        int32_t w = 7, h = 7;
        if (c.fails) {
            EXPECT_THROW(DeviceTool::GetScreenSafeAreaFix(area, w, h), engine::FormatException);
            continue;
        }
        DeviceTool::GetScreenSafeAreaFix(area, w, h);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    if (locale) std::setlocale(LC_NUMERIC, "C");
    ChannelAgentHost::SetAnswer("DeviceTool.getNotchScreenInfo", engine::JavaValue());
    engine::Rect area;
    int32_t w, h;
    EXPECT_THROW(DeviceTool::GetScreenSafeAreaFix(area, w, h), engine::NullReferenceException);
}

TEST_F(FacadeTest, TheStandInRefusesOtherArities) {
    const engine::JavaClass tool(DeviceTool::kClassName);
    EXPECT_THROW(tool.CallStatic("getVersion", 1), engine::JavaException);
    const engine::JavaClass notes(LocalNotification::kClassName);
    EXPECT_THROW(notes.CallStatic("CancelNotification"), engine::JavaException);
    EXPECT_THROW(notes.CallStatic("CancelNotification", std::string("1")), engine::JavaException);
}

TEST_F(FacadeTest, ThePlayerScriptIsCheckedWholeBeforeAnythingApplies) {
    EXPECT_NE(ChannelAgentHost::LoadScript("[1]"), "");
    EXPECT_NE(ChannelAgentHost::LoadScript(R"({"answers": {"DeviceTool.getVersion": "9"},
        "callbacks": [{"at": 1, "target": "nowhere"}]})"),
              "");
    EXPECT_EQ(DeviceTool::GetVersion(), "1.0.0") << "nothing applied";
    ASSERT_EQ(ChannelAgentHost::LoadScript(
                  R"({"answers": {"DeviceTool.getVersion": "9", "DeviceTool.getScreenBrightness": 1},
        "callbacks": [{"at": 0.5, "target": "channel", "method": "onInitialized", "args": [true]}]})"),
              "");
    EXPECT_EQ(DeviceTool::GetVersion(), "9");
    EXPECT_EQ(DeviceTool::GetScreenBrightness(), 1.0f);
    bool initialized = false;
    ChannelAgentEvent::InitializedEvent.Add([&](bool ok) { initialized = ok; });
    ChannelAgent::Initialize();
    ChannelAgentHost::AdvanceClock(0.25);
    ChannelAgentHost::WaitIdle();
    Step();
    EXPECT_FALSE(initialized);
    ChannelAgentHost::AdvanceClock(0.5);
    ChannelAgentHost::WaitIdle();
    Step();
    EXPECT_TRUE(initialized);
}

TEST_F(FacadeTest, ThePlayerScriptAnswersInitializeAndMakesCallsRaise) {
    struct Bad {
        const char* script;
        const char* named;
    };
    const Bad bad[] = {
        {R"({"initialize": {"delay": 1}})", "\"initialize\""},
        {R"({"initialize": {"ok": true, "delay": -1}})", "initialize.delay"},
        {R"({"failures": {"ChannelAgent.login": {"exception": "E"}}})", "ChannelAgent.login"},
        {R"({"failures": []})", "\"failures\""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.script);
        EXPECT_NE(ChannelAgentHost::LoadScript(b.script).find(b.named), std::string::npos);
    }
    ASSERT_EQ(ChannelAgentHost::LoadScript(R"({"initialize": {"ok": true, "delay": 0.5},
        "failures": {"ChannelAgent.login": {"exception": "java.lang.IllegalStateException", "message": "refused"}}})"),
              "");
    int initialized = 0;
    ChannelAgentEvent::InitializedEvent.Add([&](bool ok) { initialized += ok ? 1 : -100; });
    ChannelAgent::Initialize();
    ChannelAgentHost::AdvanceClock(0.25);
    ChannelAgentHost::WaitIdle();
    Step();
    EXPECT_EQ(initialized, 0) << "the answer comes at its time";
    ChannelAgentHost::AdvanceClock(0.5);
    ChannelAgentHost::WaitIdle();
    Step();
    EXPECT_EQ(initialized, 1);
    ChannelUserInfo info;
    try {
        ChannelAgent::Login(&info);
        ADD_FAILURE() << "the refused login did not raise";
    } catch (const engine::JavaException& e) {
        EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ChannelAgentHost::CallCount("login"), 1) << "a refused call is journalled";
}

TEST_F(FacadeTest, TheReportShowsPrivateRecordsByLengthOnly) {
    ChannelUserInfo info;
    info.UserID = std::string("secret-user");
    ChannelAgent::Pay(&info, std::string("order-77"), std::string("gem"), 1);
    LocalNotification::SendNotification(5, 1000, std::string("Come back"), std::string("Energy is full"));
    const auto lines = ChannelAgentHost::ReportLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("secret-user"), std::string::npos);
    EXPECT_EQ(lines[0].find("order-77"), std::string::npos);
    EXPECT_NE(lines[0].find("pay ["), std::string::npos);
    EXPECT_EQ(lines[1], "notification 5 at 1000: Come back / Energy is full");
}

} // namespace
