/*
 * Filters log lines, stores and echoes those that pass, and forwards them to callbacks. The
 * logging helpers end in Write, which makes the keep-or-drop decision and updates the capture
 * under a single mutex. The single listener and the subscribers of RaiseMessage run only after
 * that mutex is released, so a callback may use the console again without deadlocking. State lives
 * in one function-local static, while a thread-local flag stops subscribers from being raised
 * recursively.
 */
#include "engine/support/Console.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>

#include "engine/support/Errors.h"

namespace engine {

namespace {
constexpr size_t kDefaultCaptureLimit = 100000;
struct ConsoleState {
    std::mutex lock;
    LogType filter = LogType::Log;
    std::deque<ConsoleLine> captured;
    size_t captureLimit = kDefaultCaptureLimit;
    bool echo = false;
    Console::Listener listener;
    struct Subscriber {
        int id;
        std::thread::id thread;
        Console::MessageListener fn;
    };
    // Copied on change, so raising walks a snapshot without a copy per line.
    std::shared_ptr<const std::vector<Subscriber>> subscribers = std::make_shared<std::vector<Subscriber>>();
    int nextSubscriber = 1;
};
// Per thread, so a handler running on one thread does not suppress events on another.
thread_local bool t_raising = false;
const std::string kNoStackTrace;
// Built on first use, which C++ makes thread-safe, so the first caller may be any thread.
ConsoleState& State() {
    static ConsoleState state;
    return state;
}
// Lower is more severe. The enum values cannot be compared directly because Exception is 4 yet
// ranks with Error. With a Warning filter (2), Assert (1) passes and Log (3) is dropped.
int Severity(LogType type) {
    switch (type) {
    case LogType::Error:
    case LogType::Exception:
        return 0;
    case LogType::Assert:
        return 1;
    case LogType::Warning:
        return 2;
    case LogType::Log:
        return 3;
    }
    return 3;
}
} // namespace

static std::atomic<int (*)(const Object*)> g_contextResolver{nullptr};
static int ContextId(const Object* context) {
    // Loaded once, so the null test and the call see the same pointer even if another thread
    // installs a resolver meanwhile.
    auto resolver = g_contextResolver.load();
    return context && resolver ? resolver(context) : 0;
}
void Console::InstallContextResolver(int (*resolver)(const Object*)) {
    g_contextResolver = resolver;
}

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

void Console::Write(LogType type, std::string_view message, const Object* context) {
    auto& s = State();
    // The context id is resolved before the lock is taken, so the resolver never runs while the
    // console mutex is held.
    ConsoleLine line{type, std::string(message), ContextId(context)};
    Listener listener;
    {
        std::lock_guard guard(s.lock);
        if (Severity(type) > Severity(s.filter)) return;
        if (s.captureLimit > 0) {
            // Makes room before adding: with a limit of 3 and three lines held, the oldest goes
            // and the size stays 3.
            if (s.captured.size() >= s.captureLimit) s.captured.pop_front();
            s.captured.push_back(line);
        }
        if (s.echo) std::fprintf(stderr, "%s\n", line.message.c_str());
        // Copied so that SetListener on another thread cannot destroy the function while it is
        // being called below.
        listener = s.listener;
    }
    if (listener) listener(line);
    RaiseMessage(line);
}

void Console::RaiseMessage(const ConsoleLine& line) {
    auto& s = State();
    if (t_raising) return;
    std::shared_ptr<const std::vector<ConsoleState::Subscriber>> subscribers;
    {
        std::lock_guard guard(s.lock);
        if (s.subscribers->empty()) return;
        // Holding the old list lets handlers add or remove subscribers during the walk. Such a
        // change takes effect from the next line raised.
        subscribers = s.subscribers;
    }
    const auto self = std::this_thread::get_id();
    t_raising = true;
    for (const auto& sub : *subscribers) {
        if (sub.thread != self) continue;
        try {
            sub.fn(line.message, kNoStackTrace, line.type);
        } catch (...) {
            // A failing handler must not lose the line for the others.
        }
    }
    t_raising = false;
}

int Console::AddMessageListener(MessageListener listener) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    // The published vector is never modified; a changed copy replaces it, leaving walks in
    // progress untouched.
    auto next = std::make_shared<std::vector<ConsoleState::Subscriber>>(*s.subscribers);
    int id = s.nextSubscriber++;
    next->push_back({id, std::this_thread::get_id(), std::move(listener)});
    s.subscribers = std::move(next);
    return id;
}

void Console::RemoveMessageListener(int id) {
    auto& s = State();
    std::lock_guard guard(s.lock);
    auto next = std::make_shared<std::vector<ConsoleState::Subscriber>>(*s.subscribers);
    // An unknown id removes nothing.
    std::erase_if(*next, [id](const auto& sub) { return sub.id == id; });
    s.subscribers = std::move(next);
}

void Console::Log(std::string_view m, const Object* c) {
    Write(LogType::Log, m, c);
}
void Console::LogWarning(std::string_view m, const Object* c) {
    Write(LogType::Warning, m, c);
}
void Console::LogError(std::string_view m, const Object* c) {
    Write(LogType::Error, m, c);
}
void Console::LogAssertion(std::string_view m, const Object* c) {
    Write(LogType::Assert, m, c);
}
void Console::LogException(const std::exception& e, const Object* c) {
    Write(LogType::Exception, FullText(e), c);
}

void Console::SetFilter(LogType filter) {
    std::lock_guard guard(State().lock);
    State().filter = filter;
}
LogType Console::Filter() {
    std::lock_guard guard(State().lock);
    return State().filter;
}
std::vector<ConsoleLine> Console::Captured() {
    std::lock_guard guard(State().lock);
    return {State().captured.begin(), State().captured.end()};
}
void Console::SetCaptureLimit(size_t lines) {
    std::lock_guard guard(State().lock);
    // A lower limit trims the oldest lines at once, and 0 also empties the buffer.
    State().captureLimit = lines;
    while (State().captured.size() > lines)
        State().captured.pop_front();
}
void Console::ClearCapture() {
    std::lock_guard guard(State().lock);
    State().captured.clear();
}
bool Console::CapturedContains(std::string_view fragment) {
    std::lock_guard guard(State().lock);
    // An empty fragment matches the first captured line, so the result is then false only for an
    // empty capture.
    for (auto& l : State().captured)
        if (l.message.find(fragment) != std::string::npos) return true;
    return false;
}
void Console::SetEcho(bool echo) {
    std::lock_guard guard(State().lock);
    State().echo = echo;
}
void Console::SetListener(Listener listener) {
    std::lock_guard guard(State().lock);
    State().listener = std::move(listener);
}
void Console::Reset() {
    // The subscriber id counter and the context resolver are left alone too, so ids handed out
    // earlier stay distinct from new ones.
    std::lock_guard guard(State().lock);
    State().filter = LogType::Log;
    State().captured.clear();
    State().captureLimit = kDefaultCaptureLimit;
    State().echo = false;
    State().listener = nullptr;
}

void Assert(bool condition, std::string_view message) {
    if (!condition) Console::LogAssertion(message);
}

} // namespace engine
