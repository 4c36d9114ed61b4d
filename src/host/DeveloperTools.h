#pragma once
// Tools for a development window around the running game: a GM command line with a
// remembered history, hot reload of changed script sources, a quick restart that names the
// changed modules, and stored quick-login settings. Not script-visible; they reach the scripts
// only through the application root. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kalvora {

class DeveloperGm {
  public:
    static const std::string& GmContent() { return gmContent_; }
    static void SetGmContent(std::string content) { gmContent_ = std::move(content); }
    // Up and Down walk the history, Return executes; true when the key was one of those.
    static bool OnKeyUp();
    static std::string GetLastGm();
    static void ExecuteGm();

    static constexpr size_t kMaxHistory = 21;
    static const std::vector<std::string>& History() { return historyList_; }
    static int32_t HistoryIndex() { return history_index_; }
    static void ResetForTest();

  private:
    static void EnsureLoaded();

    static inline int32_t history_index_ = 0;
    static inline std::vector<std::string> historyList_;
    static inline std::string gmContent_;
    static inline bool is_reloaded_ = false;
};

class DeveloperHotupdate {
  public:
    // The root of the script sources: application data folder + "/Game/Lua".
    static std::string LuaDir();
    static void StartHotupdate();
    // Module paths ("ui/login") of the script files changed since last seen.
    static void GetNeedUpdateList(std::vector<std::string>& list);
    // Full names of the changed ".lua" files under entry, their new times recorded.
    static void GetAllLuaFiles(const std::filesystem::path& entry, std::vector<std::string>& list);
    static void CacheAllFileModifyTime();

    static void ResetForTest() { fileModifyTimeDic_.clear(); }

  private:
    static inline std::unordered_map<std::string, int64_t> fileModifyTimeDic_;
};

class DeveloperQuickRestart {
  public:
    static void Restart();
};

class DeveloperQuickLogin {
  public:
    static std::string UserName();
    static void SetUserName(const std::string& value);
    // "1" when nothing or the empty text is stored.
    static std::string ServerId();
    static void SetServerId(const std::string& value);
    static std::string Path();
    static void SetPath(const std::string& value);
};

} // namespace Kalvora
