/*
 * Builds a stamped line for each message and passes it to the engine console. Line reads the local
 * clock and the frame number, FormatLine joins them with the message, and Log and LogError differ
 * only in severity. The frame source is shared by the threads that log, so a mutex guards it.
 */
#include "lua/LuaDebugLog.h"

#include "engine/runtime/Time.h"
#include "engine/support/Console.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace Kalvora {

namespace {
std::mutex providerMutex;
std::function<int64_t()>& Provider() {
    static std::function<int64_t()> provider;
    return provider;
}
} // namespace

void LuaDebugLog::SetFrameCountProvider(std::function<int64_t()> provider) {
    std::lock_guard lock(providerMutex);
    Provider() = std::move(provider);
}

std::string LuaDebugLog::FormatLine(int hours, int minutes, int seconds, int milliseconds, int64_t frame,
                                    std::string_view message) {
    // Holds the stamp alone; the message is appended afterwards, so its length is not bound by
    // this buffer.
    char head[64];
    std::snprintf(head, sizeof head, "%02d:%02d:%02d.%d-%lld: ", hours, minutes, seconds, milliseconds,
                  static_cast<long long>(frame));
    std::string line(head);
    line.append(message);
    return line;
}

namespace {
std::string Line(std::string_view message) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    int64_t frame = 0;
    {
        std::lock_guard lock(providerMutex);
        // The provider runs with providerMutex held, so it must not log through this class or
        // replace itself.
        frame = Provider() ? Provider()() : engine::Time::frameCount();
    }
    return LuaDebugLog::FormatLine(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms), frame,
                                   message);
}
} // namespace

void LuaDebugLog::Log(std::string_view message) {
    engine::Console::Log(Line(message));
}

void LuaDebugLog::LogError(std::string_view message) {
    engine::Console::LogError(Line(message));
}

} // namespace Kalvora
