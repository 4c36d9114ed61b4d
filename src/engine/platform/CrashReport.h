#pragma once
// The crash-report SDK's stand-in: it accepts and keeps what the application gives it
// (configuration, application id, exception handler switch, user and scene ids), so that
// tests and diagnostics can read it back. Nothing is sent anywhere. Thread-safe.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct CrashReportState {
    bool configured = false;
    std::string channel;
    std::string version;
    std::string user;
    int64_t delay = 0;
    bool initialized = false;
    std::string appID;
    bool exceptionHandlerEnabled = false;
    std::string userID;
    bool sceneIDSet = false;
    int32_t sceneID = 0;
};

class CrashReport {
  public:
    // The application identifier of this build (the KALVORA_CRASH_APP_ID build setting).
    static std::string_view BuildAppID();

    // Each call replaces what an earlier call of the same operation gave.
    static void Configure(std::string_view channel, std::string_view version, std::string_view user,
                          int64_t delay);
    static void Initialize(std::string_view appID);
    static void EnableExceptionHandler();
    static void SetUserID(std::string_view userID);
    static void SetSceneID(int32_t sceneID);

    // A copy of everything kept so far.
    static CrashReportState State();
    // Tests: back to the state before any call.
    static void Reset();
};

} // namespace engine
