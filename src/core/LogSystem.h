#pragma once
// Named loggers, the one process-wide dispatcher and its appenders.
//
//   static const auto logger = LogSystem::GetLogger("AssetManager");
//   logger->LogWarning("Load {0} failed: {1}", id, error);
//
// A logger builds one LogItem per call and dispatches it synchronously on the calling thread
// to every appender in the order they were added; with no appender the bare message goes to
// the engine console. Loggers may be used from any thread. Appenders may be added or removed
// while other threads log: a dispatch walks the list as it was when the dispatch began.
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/text/Format.h"

namespace Kalvora {

enum class LogSeverity : int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Bit indices of the switchable trace categories.
enum class LogActType : int32_t {
    PrefabReferenceCount = 0,
    AssetBundleReferenceCount = 1,
    LoadAsset = 2,
    LoadIndependAssetBundle = 3,
    LoadDependAssetBundel = 4,
    UnloadAssetBundle = 5,
    LoadAssetBundleFromCache = 6,
    LoadAssetBundleComplete = 7,
    AsyncLoadPrefab = 8,
    AsyncLoadPrefabComplete = 9,
};

// "Debug", "Info", "Warning", "Error"; any other value as its number.
std::string SeverityName(LogSeverity severity);

using LogClock = std::chrono::system_clock;

// The default date-and-time text of a record time, in local time: "MM/dd/yyyy HH:mm:ss".
std::string FormatLogTime(LogClock::time_point time);

struct LogItem {
    std::string ModuleName;
    LogSeverity Severity = LogSeverity::Debug;
    LogClock::time_point RecordTime;
    float RecordTimeSinceStart = 0; // always 0; no appender reads it
    std::string Message;
    engine::Ref<const engine::Object> Context;
};

class ILogAppender {
  public:
    virtual ~ILogAppender() = default;
    virtual void AppendLog(const LogItem& item) = 0;
};

using LogAppenderPtr = std::shared_ptr<ILogAppender>;

class LogDispatcher {
  public:
    // Every appender in order; with none, the bare message (and context) to the console.
    // Changing the appender list from inside AppendLog on the dispatching thread raises an
    // invalid-operation error after that appender, as the list's enumeration would.
    void Dispatch(const LogItem& item);
    void Add(LogAppenderPtr appender);
    bool Remove(const LogAppenderPtr& appender);
    void Clear();
    std::size_t Count() const;

  private:
    using List = std::vector<LogAppenderPtr>;
    std::shared_ptr<const List> Snapshot() const;
    void Replace(std::shared_ptr<const List> list);

    mutable std::mutex mutex_;
    std::shared_ptr<const List> appenders_ = std::make_shared<const List>();
};

template <class T>
concept LogFormatArgument = std::constructible_from<engine::FormatArg, const T&>;

#define KALVORA_LOGGER_FORMS(Name, Sev)                                                                      \
    void Name(std::string_view message) {                                                                    \
        Log(Sev, message);                                                                                   \
    }                                                                                                        \
    void Name(const engine::Object* context, std::string_view message) {                                     \
        Log(Sev, context, message);                                                                          \
    }                                                                                                        \
    void Name(std::string_view format, std::span<const engine::FormatArg> args) {                            \
        Log(Sev, format, args);                                                                              \
    }                                                                                                        \
    void Name(const engine::Object* context, std::string_view format,                                        \
              std::span<const engine::FormatArg> args) {                                                     \
        Log(Sev, context, format, args);                                                                     \
    }                                                                                                        \
    template <LogFormatArgument A, LogFormatArgument... Rest>                                                \
    void Name(std::string_view format, const A& a, const Rest&... rest) {                                    \
        Log(Sev, format, a, rest...);                                                                        \
    }                                                                                                        \
    template <LogFormatArgument A, LogFormatArgument... Rest>                                                \
    void Name(const engine::Object* context, std::string_view format, const A& a, const Rest&... rest) {     \
        Log(Sev, context, format, a, rest...);                                                               \
    }

class Logger {
  public:
    Logger(LogDispatcher& dispatcher, std::string moduleName);

    const std::string& moduleName() const { return moduleName_; }

    void Log(LogSeverity severity, std::string_view message) {
        Emit(severity, nullptr, std::string(message));
    }
    void Log(LogSeverity severity, const engine::Object* context, std::string_view message) {
        Emit(severity, context, std::string(message));
    }
    // Composite formatting ("{0}"); a malformed or empty format raises FormatException and
    // nothing is logged.
    void Log(LogSeverity severity, std::string_view format, std::span<const engine::FormatArg> args) {
        Emit(severity, nullptr, FormatMessage(format, args));
    }
    void Log(LogSeverity severity, const engine::Object* context, std::string_view format,
             std::span<const engine::FormatArg> args) {
        Emit(severity, context, FormatMessage(format, args));
    }
    template <LogFormatArgument A, LogFormatArgument... Rest>
    void Log(LogSeverity severity, std::string_view format, const A& a, const Rest&... rest) {
        const engine::FormatArg list[] = {engine::FormatArg(a), engine::FormatArg(rest)...};
        Log(severity, format, std::span<const engine::FormatArg>(list));
    }
    template <LogFormatArgument A, LogFormatArgument... Rest>
    void Log(LogSeverity severity, const engine::Object* context, std::string_view format, const A& a,
             const Rest&... rest) {
        const engine::FormatArg list[] = {engine::FormatArg(a), engine::FormatArg(rest)...};
        Log(severity, context, format, std::span<const engine::FormatArg>(list));
    }

    KALVORA_LOGGER_FORMS(LogDebug, LogSeverity::Debug)
    KALVORA_LOGGER_FORMS(LogInfo, LogSeverity::Info)
    KALVORA_LOGGER_FORMS(LogWarning, LogSeverity::Warning)
    KALVORA_LOGGER_FORMS(LogError, LogSeverity::Error)

    // The error's full text (type, message, where).
    void LogError(const std::exception& e);
    void LogError(const engine::Object* context, const std::exception& e);

  private:
    static std::string FormatMessage(std::string_view format, std::span<const engine::FormatArg> args);
    void Emit(LogSeverity severity, const engine::Object* context, std::string message);

    LogDispatcher& dispatcher_;
    std::string moduleName_;
};

#undef KALVORA_LOGGER_FORMS

using LoggerPtr = std::shared_ptr<Logger>;

class LogSystem {
  public:
    // The one logger of that name (names compare ordinally); an empty name raises
    // ArgumentException.
    static LoggerPtr GetLogger(std::string_view moduleName);

    static void AddAppender(LogAppenderPtr appender);
    static bool RemoveAppender(const LogAppenderPtr& appender);
    static void ClearAppenders();
    static LogDispatcher& dispatcher();

    static bool IsLogAct(LogActType logType);
    static void SetLogAct(LogActType logType, bool act);
    static void UnActAllLog();
};

} // namespace Kalvora
