#pragma once
// The scripts' utility library: a process-wide key/value cache, the console filter, HTTP
// requests run as tasks of the application root, timing of a function, voice handle queries,
// a screenshot with a one-second limit, file deletion, a camera reset and the cap on other
// actors' skill sounds. Main thread only.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"

namespace Kalvora {
class IAudioPlayer;
class IAudioController;
} // namespace Kalvora

class UtilGame {
  public:
    using Complete = std::function<void(bool ok, const std::string& text)>;
    using PrefabCallback = std::function<void(engine::GameObject*)>;
    using IAudioPlayer = Kalvora::IAudioPlayer;
    using IAudioController = Kalvora::IAudioController;

    // An empty value stands for null; DelCacheData keeps the key with it.
    static void CacheData(const std::string& key, std::any value);
    static void DelCacheData(const std::string& key);
    // Null when the key is absent; the stored (possibly empty) value otherwise.
    static const std::any* GetCacheData(const std::string& key);

    static void SetFilterLogType(engine::LogType logType);

    // Loads the template and hands one new instance to `complete` ("(Clone)" removed, the
    // load's pool reference already given back); null after one error line on failure.
    static void PrefabLoad(const std::string& bundleName, const std::string& fileName,
                           PrefabCallback complete, bool isSync = false);

    // Fire-and-forget GET.
    static void RequestGet(const std::string& url);
    // Any response, whatever its status, is (true, body); a transport failure (false, error).
    static void RequestGet(const std::string& url, Complete complete);
    // The body goes beside the target under a temporary name and is renamed over it, so a
    // failed write keeps the previous file.
    static void Download(const std::string& url, const std::string& path, Complete complete);
    // Reads the whole file now; true when the PUT was started. A status of 400 or more is a
    // failure with the error text.
    static bool Upload(const std::string& url, const std::string& path, Complete complete);

    static float WatchFunRunTime(const std::function<void()>& action, float log_time = 0,
                                 const std::string& format = {});

    static bool AudioPlayerIsPlaying(IAudioPlayer* player);
    static void StopAudioPlayer(IAudioPlayer* player);
    static float AudioPlayerLeftTime(IAudioController* player);

    // A capture left by an earlier one of the same name is deleted first, so only the new
    // picture counts.
    static void Screenshot(const std::string& path, Complete callback, int32_t size = 1);
    static void DeleteFile(const std::string& path);
    static void ForceReSetCamera();
    static void SetOtherRoleSkillSoundMaxCount(int32_t maxCount);

    static constexpr const char* kScreenshotFailed = "截屏出错！";
    static constexpr float kScreenshotTimeLimit = 1.0f;

    static void ResetForTest();

  private:
    static std::unordered_map<std::string, std::any>& Cache();
};
