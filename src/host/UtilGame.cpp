#include "host/UtilGame.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include "actors/ActorTriggerSound.h"
#include "actors/CameraRig.h"
#include "assets/PrefabInstances.h"
#include "audio/AudioVoice.h"
#include "core/Scheduler.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/http/WebRequest.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Coroutine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Errors.h"
#include "engine/text/Format.h"
#include "host/GameRoot.h"

using namespace Kalvora;

namespace {

constexpr const char* kNoRoot = "Object reference not set to an instance of an object";

// Disposes the request however the task ends: done, failed, or stopped with its root.
struct RequestGuard {
    std::shared_ptr<engine::WebRequest> request;
    ~RequestGuard() {
        if (request) request->Dispose();
    }
};

engine::Routine AwaitDone(std::shared_ptr<engine::WebRequest> request) {
    while (!request->isDone())
        co_await engine::NextFrame{};
}

GameRoot& RequireRoot() {
    GameRoot* root = GameRoot::Instance();
    if (!root) throw engine::NullReferenceException(kNoRoot);
    return *root;
}

engine::Routine GetTask(std::shared_ptr<engine::WebRequest> request, UtilGame::Complete complete) {
    RequestGuard guard{request};
    request->SendWebRequest();
    co_await AwaitDone(request);
    if (!complete) co_return;
    if (request->isNetworkError())
        complete(false, request->error().value_or(""));
    else
        complete(true, request->text());
}

engine::Routine DownloadTask(std::shared_ptr<engine::WebRequest> request, std::string path,
                             UtilGame::Complete complete) {
    RequestGuard guard{request};
    request->SendWebRequest();
    co_await AwaitDone(request);
    if (request->isNetworkError() || request->isHttpError()) {
        complete(false, request->error().value_or(""));
        co_return;
    }
    bool written = false;
    try {
        const std::string folder = engine::Path::GetDirectoryName(path);
        std::string error;
        if (!folder.empty() && !engine::Files::CreateDirectory(folder, &error))
            throw engine::IOException(error);
        if (!engine::Files::WriteAllBytes(path, request->data(), &error)) throw engine::IOException(error);
        written = true;
    } catch (const std::exception& e) {
        engine::Console::LogError(std::string("DownloadHelper Exception:") + e.what());
    }
    if (!written) {
        complete(false, "Exception");
        co_return;
    }
    // The callback's own failure is only logged: the file is in place and it was called.
    try {
        complete(true, "");
    } catch (const std::exception& e) {
        engine::Console::LogError(std::string("DownloadHelper Exception:") + e.what());
    }
}

engine::Routine UploadTask(std::shared_ptr<engine::WebRequest> request, UtilGame::Complete complete) {
    RequestGuard guard{request};
    request->SendWebRequest();
    co_await AwaitDone(request);
    if (request->isNetworkError() || request->isHttpError())
        complete(false, request->error().value_or(""));
    else
        complete(true, "");
}

engine::Routine ScreenshotTask(std::string relative, UtilGame::Complete callback) {
    const std::string file = engine::Path::Combine(engine::AppPaths::persistentDataPath(), relative);
    const float asked = engine::Time::time();
    bool ok = false;
    for (;;) {
        if (engine::Files::FileExists(file)) {
            ok = true;
            break;
        }
        if (engine::Time::time() - asked > UtilGame::kScreenshotTimeLimit) break;
        co_await engine::NextFrame{};
    }
    if (callback) callback(ok, ok ? relative : UtilGame::kScreenshotFailed);
}

std::string RemoveAll(std::string text, const std::string& part) {
    if (part.empty()) return text;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

} // namespace

void UtilGame::PrefabLoad(const std::string& bundleName, const std::string& fileName, PrefabCallback complete,
                          bool isSync) {
    // The asset system's screen loaders call the same body, so it lives below this layer.
    PrefabInstances::Load(bundleName, fileName, std::move(complete), isSync);
}

std::unordered_map<std::string, std::any>& UtilGame::Cache() {
    static std::unordered_map<std::string, std::any> cache;
    return cache;
}

void UtilGame::CacheData(const std::string& key, std::any value) {
    Cache()[key] = std::move(value);
}

void UtilGame::DelCacheData(const std::string& key) {
    Cache()[key] = std::any();
}

const std::any* UtilGame::GetCacheData(const std::string& key) {
    auto& cache = Cache();
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second;
}

void UtilGame::SetFilterLogType(engine::LogType logType) {
    engine::Console::SetFilter(logType);
}

void UtilGame::RequestGet(const std::string& url) {
    RequestGet(url, Complete());
}

void UtilGame::RequestGet(const std::string& url, Complete complete) {
    GameRoot& root = RequireRoot();
    root.StartCoroutine(GetTask(engine::WebRequest::Get(url), std::move(complete)));
}

void UtilGame::Download(const std::string& url, const std::string& path, Complete complete) {
    GameRoot& root = RequireRoot();
    root.StartCoroutine(DownloadTask(engine::WebRequest::Get(url), path, std::move(complete)));
}

bool UtilGame::Upload(const std::string& url, const std::string& path, Complete complete) {
    try {
        std::string error;
        auto bytes = engine::Files::ReadAllBytes(path, &error);
        if (!bytes) throw engine::IOException(error);
        if (bytes->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw engine::IOException(
                "The file is too long. This operation is currently limited to supporting "
                "files less than 2 gigabytes in size.");
        GameRoot& root = RequireRoot();
        root.StartCoroutine(UploadTask(engine::WebRequest::Put(url, std::move(*bytes)), std::move(complete)));
        return true;
    } catch (const std::exception& e) {
        engine::Console::LogError(std::string("Upload Exception:") + e.what());
        return false;
    }
}

float UtilGame::WatchFunRunTime(const std::function<void()>& action, float log_time,
                                const std::string& format) {
    const auto start = std::chrono::steady_clock::now();
    action();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const float ms = static_cast<float>(elapsed.count());
    if (ms >= log_time) engine::Console::Log(engine::Format("{0} WatchFunRunTime :  {1}", format, ms));
    return ms;
}

bool UtilGame::AudioPlayerIsPlaying(IAudioPlayer* player) {
    if (!player) throw engine::NullReferenceException(kNoRoot);
    return player->IsPlaying();
}

void UtilGame::StopAudioPlayer(IAudioPlayer* player) {
    if (!player) throw engine::NullReferenceException(kNoRoot);
    player->Stop();
}

float UtilGame::AudioPlayerLeftTime(IAudioController* player) {
    if (!player) throw engine::NullReferenceException(kNoRoot);
    return player->LeftTime();
}

void UtilGame::Screenshot(const std::string& path, Complete callback, int32_t size) {
    const std::string folder = engine::AppPaths::persistentDataPath();
    const std::string relative = folder.empty() ? path : RemoveAll(path, folder + "/");
    engine::Files::DeleteFile(engine::Path::Combine(folder, relative));
    engine::ScreenCapture::CaptureScreenshot(relative, size);
    Scheduler::RunCoroutine(ScreenshotTask(relative, std::move(callback)));
}

void UtilGame::DeleteFile(const std::string& path) {
    if (engine::Files::FileExists(path)) engine::Files::DeleteFile(path);
}

void UtilGame::ForceReSetCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !camera->gameObject()->activeInHierarchy() || !camera->enabled()) return;
    for (const engine::GameObject* go = camera->gameObject(); go; go = go->Parent()) {
        for (const auto& component : go->components()) {
            if (component->IsDestroyed()) continue;
            if (auto* rig = dynamic_cast<ICameraRig*>(component.get())) {
                rig->SetFieldOfView(0);
                return;
            }
        }
    }
}

void UtilGame::SetOtherRoleSkillSoundMaxCount(int32_t maxCount) {
    ActorTriggerSound::SetOtherRoleMaxCount(maxCount);
}

void UtilGame::ResetForTest() {
    Cache().clear();
}
