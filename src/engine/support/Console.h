#pragma once
// The engine console: every line the engine or the framework writes without an appender of
// its own. Callable from any thread. Tests read the capture; the player echoes to stderr.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Object;

// The engine's log types. The filter keeps a line whose severity is at least the filter's:
// Error (and Exception) < Assert < Warning < Log, so Log keeps everything.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

struct ConsoleLine {
    LogType type;
    std::string message;
    int contextId = 0; // instance id of the context object, 0 when none
};

class Console {
  public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogAssertion(std::string_view message, const Object* context = nullptr);
    // Logs the error's full text (type, message, where) as an exception line.
    static void LogException(const std::exception& error, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    // The console's log-type filter: a line is kept when its severity passes the filter.
    // Exception lines are filtered like errors.
    static void SetFilter(LogType filter);
    static LogType Filter();

    // Capture for tests: kept lines are appended until ClearCapture, up to a limit (the oldest
    // go first), so a long-running program does not grow without bound. 0 turns it off.
    static std::vector<ConsoleLine> Captured();
    static void SetCaptureLimit(size_t lines);
    static void ClearCapture();
    static bool CapturedContains(std::string_view fragment);
    // Echo kept lines to stderr (the player turns this on).
    static void SetEcho(bool echo);
    // An extra listener (e.g. the framework's console bridge); empty removes it.
    using Listener = std::function<void(const ConsoleLine&)>;
    static void SetListener(Listener listener);
    static void Reset(); // filter Log, capture cleared (default limit), no echo, no listener

    // The main-thread log-message event: every kept line written on the thread that subscribed
    // (the main thread), exception lines of uncaught errors included, reaches each subscriber
    // in subscription order with (message, stack trace, type). Lines written while the event
    // is being raised on that thread (a handler that logs) are not raised again. Listeners
    // survive Reset; each owner removes its own.
    using MessageListener =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    static int AddMessageListener(MessageListener listener);
    static void RemoveMessageListener(int id);
    // The object model installs how a context object gives its instance id.
    static void InstallContextResolver(int (*resolver)(const Object*));

  private:
    static void RaiseMessage(const ConsoleLine& line);
};

// Assertion facility: logs an assert line and carries on.
void Assert(bool condition, std::string_view message = "Assertion failed");

} // namespace engine
