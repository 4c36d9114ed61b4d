/*
 * Keeps the reported values in one process-wide state, with a single mutex around each read and
 * write of it. The setters are independent: none checks that another ran first, and text is
 * copied, so the caller's buffers need not outlive the call. BuildAppID returns a compile-time
 * string and takes no lock.
 */
#include "engine/platform/CrashReport.h"

#include <mutex>

#ifndef KALVORA_CRASH_APP_ID
// Used only when the build does not define its own value.
#define KALVORA_CRASH_APP_ID "a8c0d2e6f1"
#endif

namespace engine {

namespace {

std::mutex lock;
CrashReportState& S() {
    static CrashReportState state;
    return state;
}

} // namespace

std::string_view CrashReport::BuildAppID() {
    return KALVORA_CRASH_APP_ID;
}

void CrashReport::Configure(std::string_view channel, std::string_view version, std::string_view user,
                            int64_t delay) {
    std::lock_guard g(lock);
    auto& s = S();
    s.configured = true;
    s.channel = channel;
    s.version = version;
    s.user = user;
    s.delay = delay;
}

void CrashReport::Initialize(std::string_view appID) {
    std::lock_guard g(lock);
    S().initialized = true;
    S().appID = appID;
}

void CrashReport::EnableExceptionHandler() {
    std::lock_guard g(lock);
    S().exceptionHandlerEnabled = true;
}

void CrashReport::SetUserID(std::string_view userID) {
    std::lock_guard g(lock);
    S().userID = userID;
}

void CrashReport::SetSceneID(int32_t sceneID) {
    std::lock_guard g(lock);
    S().sceneIDSet = true;
    S().sceneID = sceneID;
}

// The copy is made while the lock is held, so later setters do not change what the caller got.
CrashReportState CrashReport::State() {
    std::lock_guard g(lock);
    return S();
}

void CrashReport::Reset() {
    std::lock_guard g(lock);
    S() = CrashReportState{};
}

} // namespace engine
