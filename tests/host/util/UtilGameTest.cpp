// The scripts' utility library through the real binding: cache, HTTP, timing, screenshots,
// console filter, voice handles, camera reset and the sound cap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "actors/ActorTriggerSound.h"
#include "actors/CameraRig.h"
#include "audio/AudioVoice.h"
#include "engine/content/Files.h"
#include "engine/http/WebRequest.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "host/util/UtilFixture.h"
#include "lua/LuaObjects.h"
#include "support_http/RawHttp.h"

using kalvora::test::UtilFixture;

namespace {

class UtilGameTest : public UtilFixture {
  protected:
    // Collects the callbacks of one request into the global "got" as "true:text" entries.
    static constexpr const char* kRecorder = R"(
        got = {}
        function record(ok, text) got[#got + 1] = tostring(ok) .. ":" .. tostring(text) end
    )";
    bool WaitForCalls(int n) {
        return StepUntil([&] { return Text("#got") == std::to_string(n); });
    }
    std::string File(const std::string& name) const { return persistentDir() + "/" + name; }
};

TEST_F(UtilGameTest, CachedValuesComeBackByTheirOwnKind) {
    Start();
    Kalvora::LuaPushObject(Lua().L(), engine::GameObject::Create("cached"));
    lua_setglobal(Lua().L(), "go");
    Run(R"(
        local t, f = {x = 1}, function() return 7 end
        UtilGame.CacheData("b", true)
        UtilGame.CacheData("n", 2.5)
        UtilGame.CacheData("s", "text")
        UtilGame.CacheData("t", t)
        UtilGame.CacheData("f", f)
        UtilGame.CacheData("o", go)
        assert(UtilGame.GetCacheData("b") == true)
        assert(UtilGame.GetCacheData("n") == 2.5)
        assert(UtilGame.GetCacheData("s") == "text")
        assert(UtilGame.GetCacheData("t") == t)
        assert(UtilGame.GetCacheData("f")() == 7)
        assert(UtilGame.GetCacheData("o") == go)
        assert(UtilGame.GetCacheData("missing") == nil)
        UtilGame.DelCacheData("s", "ignored")
        assert(UtilGame.GetCacheData("s") == nil)
    )");
    const std::any* deleted = UtilGame::GetCacheData("s");
    ASSERT_NE(deleted, nullptr) << "the key stays";
    EXPECT_FALSE(deleted->has_value());
    EXPECT_EQ(UtilGame::GetCacheData("missing"), nullptr);
    // A 64-bit integer keeps its kind, and host values outlive the state that stored them.
    UtilGame::CacheData("i", int64_t{1} << 40);
    Run("assert(tostring(UtilGame.GetCacheData('i')) == '1099511627776')");
    EXPECT_THROW(Run("UtilGame.CacheData(nil, 1)"), Kalvora::LuaException);
}

TEST_F(UtilGameTest, HttpOperationsReportAsTheirRulesSay) {
    server_.Serve("/ok", "body");
    server_.Serve("/missing", "not here");
    server_.SetFault("/missing", engine::test::HttpFault::Status(404));
    server_.Serve("/rejected", "");
    server_.SetFault("/rejected", engine::test::HttpFault::Status(500));
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(engine::test::UnusedLoopbackPort()) + "/x";
    WriteText(File("upload.bin"), "payload");
    struct Row {
        std::string call;
        std::string expect; // the one callback, "true:..." / "false:..."
    };
    const Row rows[] = {
        {"UtilGame.RequestGet('" + Url("/ok") + "', record)", "true:body"},
        {"UtilGame.RequestGet('" + Url("/missing") + "', record)", "true:not here"},
        {"UtilGame.Download('" + Url("/ok") + "', '" + File("new/dir/out.txt") + "', record)", "true:"},
        {"UtilGame.Download('" + Url("/missing") + "', '" + File("out404.txt") + "', record)", "false:"},
        {"UtilGame.Upload('" + Url("/ok") + "', '" + File("upload.bin") + "', record)", "true:"},
        {"UtilGame.Upload('" + Url("/rejected") + "', '" + File("upload.bin") + "', record)", "false:"},
        {"UtilGame.RequestGet('" + refused + "', record)", "false:"},
    };
    Start(kRecorder);
    for (const Row& row : rows) {
        Run("got = {}; " + row.call);
        ASSERT_TRUE(WaitForCalls(1)) << row.call;
        Step(3);
        EXPECT_EQ(Text("#got"), "1") << row.call << ": one callback";
        EXPECT_EQ(Text("got[1]").rfind(row.expect, 0), 0u) << row.call << " gave " << Text("got[1]");
    }
    EXPECT_EQ(engine::Files::ReadAllText(File("new/dir/out.txt")).value_or(""), "body");
    EXPECT_FALSE(engine::Files::FileExists(File("out404.txt")));
    const auto requests = server_.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(std::string(requests.back().body.begin(), requests.back().body.end()), "payload");
}

TEST_F(UtilGameTest, FailedDownloadsKeepTheOldFileAndCallBackOnce) {
    server_.Serve("/big", std::string(1000, 'n'));
    server_.SetFault("/big", engine::test::HttpFault::Truncate(10));
    server_.Serve("/ok", "fresh");
    WriteText(File("keep.txt"), "old");
    Start(kRecorder);
    Run("UtilGame.Download('" + Url("/big") + "', '" + File("keep.txt") + "', record)");
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ(Text("got[1]").rfind("false:", 0), 0u);
    EXPECT_EQ(engine::Files::ReadAllText(File("keep.txt")).value_or(""), "old");
    // A success callback that raises is logged and never called a second time.
    Run("got = {}; UtilGame.Download('" + Url("/ok") + "', '" + File("keep.txt") +
        "', function(ok, t) record(ok, t) error('boom') end)");
    ASSERT_TRUE(WaitForCalls(1));
    Step(3);
    EXPECT_EQ(Text("#got"), "1");
    EXPECT_EQ(Text("got[1]"), "true:");
    EXPECT_EQ(CountLines("DownloadHelper Exception:"), 1u);
    EXPECT_EQ(engine::Files::ReadAllText(File("keep.txt")).value_or(""), "fresh");
    for (const auto& entry : std::filesystem::directory_iterator(persistentDir()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no temporary file is left";
}

TEST_F(UtilGameTest, UploadOfAMissingFileAndRequestsWithoutARoot) {
    Start(kRecorder);
    Run("ok = UtilGame.Upload('" + Url("/ok") + "', '" + File("none.bin") + "', record)");
    EXPECT_EQ(Text("ok"), "false");
    EXPECT_EQ(CountLines("Upload Exception:"), 1u);
    Step(5);
    EXPECT_EQ(Text("#got"), "0");
}

TEST_F(UtilGameTest, WithoutARootGetAndDownloadRaiseWhileUploadLogs) {
    WriteText(File("upload.bin"), "payload");
    ASSERT_EQ(Kalvora::GameRoot::Instance(), nullptr);
    EXPECT_THROW(UtilGame::RequestGet(Url("/ok")), engine::NullReferenceException);
    EXPECT_THROW(UtilGame::Download(Url("/ok"), File("x"), {}), engine::NullReferenceException);
    EXPECT_FALSE(UtilGame::Upload(Url("/ok"), File("upload.bin"), {}));
    EXPECT_EQ(CountLines("Upload Exception:"), 1u);
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(UtilGameTest, RestartEndsARequestWithoutItsCallback) {
    server_.Serve("/slow", "late");
    server_.SetFault("/slow", engine::test::HttpFault::Delay(std::chrono::milliseconds(300)));
    Start(kRecorder);
    Kalvora::GameRoot* before = Kalvora::GameRoot::Instance();
    Run("UtilGame.RequestGet('" + Url("/slow") + "', function() UtilGame.CacheData('late', true) end)");
    Step();
    EXPECT_EQ(engine::WebRequest::ActiveTransfers(), 1u);
    before->Restart();
    ASSERT_TRUE(StepUntil([&] { return engine::WebRequest::ActiveTransfers() == 0; }));
    Step(5);
    EXPECT_EQ(UtilGame::GetCacheData("late"), nullptr);
}

TEST_F(UtilGameTest, PrefabLoadFromAScriptWithAndWithoutIsSync) {
    Write(
        "content/ui/panel.prefab",
        R"({"kalvora": "template", "version": 1, "root": {"name": "Panel", "components": [{"type": "Transform"}]}})");
    BuildContent({{"main", "got = {}"}}, R"(, {"name": "ui", "prefix": "Assets/Game", "files": ["ui/*"]})");
    StartUp();
    ASSERT_TRUE(Kalvora::GameRoot::StartupDone()) << Kalvora::GameRoot::StartupError();
    Run("UtilGame.PrefabLoad('ui', 'panel', function(go) got[#got + 1] = tostring(go ~= nil) end, true)");
    Run("UtilGame.PrefabLoad('ui', 'panel', function(go) got[#got + 1] = tostring(go ~= nil) end)");
    Run("UtilGame.PrefabLoad('ui', 'none', function(go) got[#got + 1] = tostring(go ~= nil) end)");
    ASSERT_TRUE(StepUntil([&] { return Text("#got") == "3"; }));
    EXPECT_EQ(Text("got[1]") + Text("got[2]") + Text("got[3]"), "truetruefalse");
    EXPECT_NE(engine::GameObject::Find("Panel"), nullptr) << "no \"(Clone)\" in the name";
    EXPECT_EQ(CountLines("PrefabLoad:Load fail bundleName: ui, fileName: none"), 1u);
    EXPECT_THROW(Run("UtilGame.PrefabLoad('ui')"), Kalvora::LuaException);
}

TEST_F(UtilGameTest, WatchFunRunTimeLogsAtOrAboveItsThreshold) {
    Start();
    Run("t = UtilGame.WatchFunRunTime(function() end)");
    EXPECT_EQ(Text("t"), "0");
    EXPECT_EQ(CountLines(" WatchFunRunTime :  0"), 1u) << "only the action: log_time 0, format empty";
    Run("UtilGame.WatchFunRunTime(function() end, 0, 'login')");
    EXPECT_TRUE(LogContains("login WatchFunRunTime :  0"));
    ClearLog();
    Run("t = UtilGame.WatchFunRunTime(function() end, 1000, 'quiet')");
    EXPECT_FALSE(LogContains("WatchFunRunTime"));
    EXPECT_THROW(Run("UtilGame.WatchFunRunTime()"), Kalvora::LuaException);
}

TEST_F(UtilGameTest, ScreenshotsWaitForTheirOwnFile) {
    Start(kRecorder);
    // Appears after one frame; the path's persistent folder prefix is dropped.
    Run("UtilGame.Screenshot('" + File("shot.png") + "', record)");
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ(Text("got[1]"), "true:shot.png");
    EXPECT_TRUE(engine::Files::FileExists(File("shot.png")));

    // Never: false after more than a second of game time, not before.
    engine::ScreenCapture::SetNeverAppears(true);
    Run("got = {}; UtilGame.Screenshot('never.png', record, 2)");
    Step(32); // exactly 1 s
    EXPECT_EQ(Text("#got"), "0");
    Step(2);
    EXPECT_EQ(Text("got[1]"), "false:截屏出错！");

    // A file left by an earlier capture of that name does not count.
    WriteText(File("old.png"), "old picture");
    Run("got = {}; UtilGame.Screenshot('old.png', record)");
    EXPECT_FALSE(engine::Files::FileExists(File("old.png")));
    Step(40);
    EXPECT_EQ(Text("got[1]"), "false:截屏出错！");

    // With game time stopped only the file ends the wait.
    engine::Time::SetTimeScale(0);
    Run("got = {}; UtilGame.Screenshot('paused.png', record)");
    Step(100);
    EXPECT_EQ(Text("#got"), "0");
    engine::ScreenCapture::SetNeverAppears(false);
    Run("UtilGame.Screenshot('paused.png', nil)");
    Step(3);
    EXPECT_EQ(Text("got[1]"), "true:paused.png");
    engine::Time::SetTimeScale(1);
}

struct FakeVoice : Kalvora::IAudioController {
    bool playing = true;
    bool IsPlaying() const override { return playing; }
    void Stop() override { playing = false; }
    float LeftTime() const override { return 1.5f; }
    void Update() override {}
    void FinshAudio() override {}
    std::shared_ptr<engine::CustomYieldInstruction> WaitFinish() override { return nullptr; }
    void SetPosition(const engine::Vector3&) override {}
    void SetTransform(engine::Transform*) override {}
    void Play() override {}
};

struct FakeRig : engine::Behaviour, Kalvora::ICameraRig {
    float fieldOfView = 60;
    void SetFieldOfView(float value) override { fieldOfView = value; }
};

TEST_F(UtilGameTest, FilterVoicesCameraAndSoundCap) {
    Start();
    const std::pair<const char*, engine::LogType> types[] = {{"Error", engine::LogType::Error},
                                                             {"Assert", engine::LogType::Assert},
                                                             {"Warning", engine::LogType::Warning},
                                                             {"Exception", engine::LogType::Exception},
                                                             {"Log", engine::LogType::Log}};
    for (const auto& [name, type] : types) {
        Run(std::string("UtilGame.SetFilterLogType(Engine.LogType.") + name + ")");
        EXPECT_EQ(engine::Console::Filter(), type) << name;
    }
    EXPECT_THROW(Run("UtilGame.SetFilterLogType(2)"), Kalvora::LuaException);

    auto voice = std::make_shared<FakeVoice>();
    Kalvora::LuaTypes::Declare<FakeVoice, Kalvora::IAudioController>("FakeVoice");
    Kalvora::LuaPushObject(Lua().L(), voice);
    lua_setglobal(Lua().L(), "voice");
    Run("a = UtilGame.AudioPlayerIsPlaying(voice); left = UtilGame.AudioPlayerLeftTime(voice)");
    Run("UtilGame.StopAudioPlayer(voice); b = UtilGame.AudioPlayerIsPlaying(voice)");
    EXPECT_EQ(Text("a"), "true");
    EXPECT_EQ(Text("left"), "1.5");
    EXPECT_EQ(Text("b"), "false");
    EXPECT_THROW(Run("UtilGame.AudioPlayerIsPlaying(nil)"), Kalvora::LuaException);

    Run("UtilGame.SetOtherRoleSkillSoundMaxCount(3)");
    EXPECT_EQ(Kalvora::ActorTriggerSound::OtherRoleMaxCount(), 3);

    // No main camera, a disabled one, one without a rig: nothing; a rig above it: 0.
    Run("UtilGame.ForceReSetCamera()");
    auto* rigObject = engine::GameObject::Create("Rig");
    auto* rig = rigObject->AddComponent<FakeRig>();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    cameraObject->transform()->SetParent(rigObject->transform());
    Run("UtilGame.ForceReSetCamera()");
    EXPECT_EQ(rig->fieldOfView, 60);
    camera->SetEnabled(true);
    Run("UtilGame.ForceReSetCamera()");
    EXPECT_EQ(rig->fieldOfView, 0);
}

} // namespace
