/*
 * Carries messages from named loggers to the registered appenders on the thread that logs. A
 * Logger formats its message, Emit wraps it in a LogItem, and the dispatcher hands that item to a
 * snapshot of the appender list. The list is copied on every change and never edited in place, so
 * a dispatch needs the mutex only to fetch the pointer. One process-wide LogState holds the
 * dispatcher, the loggers and the mask of trace categories; logging itself does not consult the
 * mask, which callers test through IsLogAct.
 */
#include "core/LogSystem.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <unordered_map>
#include <utility>

#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace {

// Dispatches in progress on this thread and whether one of them saw the list change.
thread_local int t_dispatchDepth = 0;
// Thread-local, so a change made by another thread does not raise the error in a dispatch running
// here.
thread_local bool t_listChanged = false;

struct LogState {
    LogDispatcher dispatcher;
    // Guards only the loggers map; the dispatcher has its own mutex and the mask is atomic.
    std::mutex loggersLock;
    std::unordered_map<std::string, LoggerPtr> loggers;
    std::atomic<uint32_t> actMask{0};
};

// Never destroyed: loggers stay usable from static destructors and late worker threads.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

void NoteListChange() {
    if (t_dispatchDepth > 0) t_listChanged = true;
}

// Gives each dispatch, nested ones included, a fresh change flag and merges it into the outer one
// at the end. If an appender logs and the inner dispatch changes the list, the flag is still set
// when depth falls from 2 to 1, so the outer dispatch raises its error too, even if the appender
// caught the inner one. At depth 0 the flag returns to false, ready for the next dispatch.
struct DispatchScope {
    bool outerChanged;
    DispatchScope() : outerChanged(t_listChanged) {
        ++t_dispatchDepth;
        t_listChanged = false;
    }
    ~DispatchScope() {
        --t_dispatchDepth;
        t_listChanged = outerChanged || (t_dispatchDepth > 0 && t_listChanged);
    }
};

} // namespace

std::string SeverityName(LogSeverity severity) {
    switch (severity) {
    case LogSeverity::Debug:
        return "Debug";
    case LogSeverity::Info:
        return "Info";
    case LogSeverity::Warning:
        return "Warning";
    case LogSeverity::Error:
        return "Error";
    }
    // Reached only by values outside the enumeration: 7 gives "7".
    return std::to_string(static_cast<int32_t>(severity));
}

std::string FormatLogTime(LogClock::time_point time) {
    std::time_t t = LogClock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's struct rather than a shared static one, so several threads
    // can format times at once.
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &local);
    return buffer;
}

// --- LogDispatcher ---

std::shared_ptr<const LogDispatcher::List> LogDispatcher::Snapshot() const {
    std::lock_guard lock(mutex_);
    return appenders_;
}

// The old list is always released outside the lock: its appenders may log while going away.
void LogDispatcher::Replace(std::shared_ptr<const List> list) {
    std::shared_ptr<const List> old;
    {
        std::lock_guard lock(mutex_);
        old = std::exchange(appenders_, std::move(list));
    }
}

void LogDispatcher::Dispatch(const LogItem& item) {
    // Holding the snapshot also keeps its appenders alive until the loop ends, even if another
    // thread removes one meanwhile.
    auto appenders = Snapshot();
    if (appenders->empty()) {
        const engine::Object* context = item.Context.get();
        switch (item.Severity) {
        case LogSeverity::Warning:
            engine::Console::LogWarning(item.Message, context);
            break;
        case LogSeverity::Error:
            engine::Console::LogError(item.Message, context);
            break;
        // Debug, Info and undefined severities all end up here as ordinary lines.
        default:
            engine::Console::Log(item.Message, context);
            break;
        }
        return;
    }
    DispatchScope scope;
    for (auto& appender : *appenders) {
        appender->AppendLog(item);
        // Checked after each call, the last one included, so a change made by the final appender
        // raises the error as well.
        if (t_listChanged)
            throw engine::InvalidOperationException(
                "Collection was modified; enumeration operation may not execute.");
    }
}

void LogDispatcher::Add(LogAppenderPtr appender) {
    if (!appender) throw engine::ArgumentNullException("Value cannot be null.\nParameter name: appender");
    // Declared outside the locked block so that the old list is released after the mutex is.
    std::shared_ptr<const List> old;
    {
        std::lock_guard lock(mutex_);
        // Duplicates are not rejected: an appender added twice receives each item twice.
        auto list = std::make_shared<List>(*appenders_);
        list->push_back(std::move(appender));
        old = std::exchange(appenders_, std::move(list));
    }
    NoteListChange();
}

bool LogDispatcher::Remove(const LogAppenderPtr& appender) {
    std::shared_ptr<const List> old;
    {
        std::lock_guard lock(mutex_);
        // Compares pointers and takes the first match only, so removing A from A, B, A leaves B,
        // A. When nothing matches, the list is left alone and no change is noted.
        auto it = std::find(appenders_->begin(), appenders_->end(), appender);
        if (it == appenders_->end()) return false;
        auto list = std::make_shared<List>();
        list->reserve(appenders_->size() - 1);
        list->insert(list->end(), appenders_->begin(), it);
        list->insert(list->end(), it + 1, appenders_->end());
        old = std::exchange(appenders_, std::move(list));
    }
    NoteListChange();
    return true;
}

void LogDispatcher::Clear() {
    Replace(std::make_shared<const List>());
    NoteListChange();
}

std::size_t LogDispatcher::Count() const {
    return Snapshot()->size();
}

// --- Logger ---

Logger::Logger(LogDispatcher& dispatcher, std::string moduleName)
    : dispatcher_(dispatcher), moduleName_(std::move(moduleName)) {}

std::string Logger::FormatMessage(std::string_view format, std::span<const engine::FormatArg> args) {
    if (format.empty()) throw engine::FormatException("Value cannot be null.\nParameter name: format");
    std::string out;
    engine::AppendFormatArgs(out, format, args);
    return out;
}

void Logger::Emit(LogSeverity severity, const engine::Object* context, std::string message) {
    LogItem item;
    item.ModuleName = moduleName_;
    item.Severity = severity;
    // The time is taken once here, so all appenders see the same value for an item.
    item.RecordTime = LogClock::now();
    item.RecordTimeSinceStart = 0;
    item.Message = std::move(message);
    if (context) item.Context = engine::Ref<const engine::Object>(context);
    dispatcher_.Dispatch(item);
}

void Logger::LogError(const std::exception& e) {
    Emit(LogSeverity::Error, nullptr, engine::FullText(e));
}
void Logger::LogError(const engine::Object* context, const std::exception& e) {
    Emit(LogSeverity::Error, context, engine::FullText(e));
}

// --- LogSystem ---

LoggerPtr LogSystem::GetLogger(std::string_view moduleName) {
    if (moduleName.empty())
        throw engine::ArgumentException("Module name can not be empty.\nParameter name: moduleName");
    auto& state = State();
    // Held from the lookup to the insertion, so two threads asking for a new name cannot create
    // two loggers for it.
    std::lock_guard lock(state.loggersLock);
    auto it = state.loggers.find(std::string(moduleName));
    if (it != state.loggers.end()) return it->second;
    // The logger keeps a reference to the dispatcher, which stays valid because the LogState is
    // never destroyed.
    auto logger = std::make_shared<Logger>(state.dispatcher, std::string(moduleName));
    state.loggers.emplace(std::string(moduleName), logger);
    return logger;
}

LogDispatcher& LogSystem::dispatcher() {
    return State().dispatcher;
}
void LogSystem::AddAppender(LogAppenderPtr appender) {
    State().dispatcher.Add(std::move(appender));
}
bool LogSystem::RemoveAppender(const LogAppenderPtr& appender) {
    return State().dispatcher.Remove(appender);
}
void LogSystem::ClearAppenders() {
    State().dispatcher.Clear();
}

bool LogSystem::IsLogAct(LogActType logType) {
    // The unsigned cast and the remainder keep the shift within 0 to 31, since shifting by 32 or
    // more is undefined. LoadAsset is 2 and tests bit 2; a value of 34 would share that bit, and
    // -1 would give bit 31.
    uint32_t bit = uint32_t(static_cast<int32_t>(logType)) % 32u;
    return (State().actMask.load() >> bit) & 1u;
}

void LogSystem::SetLogAct(LogActType logType, bool act) {
    uint32_t bit = 1u << (uint32_t(static_cast<int32_t>(logType)) % 32u);
    if (act)
        State().actMask.fetch_or(bit);
    else
        State().actMask.fetch_and(~bit);
}

void LogSystem::UnActAllLog() {
    State().actMask.store(0);
}

} // namespace Kalvora
