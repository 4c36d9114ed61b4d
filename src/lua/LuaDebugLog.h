#pragma once
// The binding layer's debug log: "HH:MM:SS.<ms>-<frame count>: <message>" at information
// severity on the engine console, local time of day.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Kalvora {

class LuaDebugLog {
  public:
    static void Log(std::string_view message);
    // The same line at error severity.
    static void LogError(std::string_view message);
    // Where the frame count comes from; empty (the default) reads engine::Time::frameCount().
    static void SetFrameCountProvider(std::function<int64_t()> provider);
    static std::string FormatLine(int hours, int minutes, int seconds, int milliseconds, int64_t frame,
                                  std::string_view message);
};

} // namespace Kalvora
