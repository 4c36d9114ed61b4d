#pragma once
// The running application as the engine presents it: playing flag, version, events raised
// from outside (the player, tests), and the screen.
#include <functional>
#include <string>

#include "engine/runtime/SystemLanguage.h"

namespace engine {

class Application {
  public:
    static bool isPlaying();
    static void SetPlaying(bool playing); // true in the running program; tests may clear it
    static const std::string& version();
    static void SetVersion(std::string version);
    static const std::string& platform(); // "Linux" headless, "Android" on phones
    static void SetPlatform(std::string platform);

    // Raised to every live behaviour.
    static void RaiseFocus(bool focus);
    static void RaisePause(bool pause);
    static void RaiseQuit();
    // Engine services that follow the focus (input cancels its touches); called before the
    // behaviours hear of it.
    static int AddFocusListener(std::function<void(bool)> listener);
    static void RemoveFocusListener(int id);
    // The engine's low-memory event.
    static int AddLowMemoryListener(std::function<void()> listener);
    static void RemoveLowMemoryListener(int id);
    static void RaiseLowMemory();

    // Quit requests reach the program that runs the frames.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // A debug build (the CMake Debug configuration); tests may set it.
    static bool isDebugBuild();
    static void SetDebugBuild(bool debug);
    // The device's language; Unknown until the player or a test sets it.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);

    // Back to the defaults (tests).
    static void Reset();
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height, bool fullScreen = true);
    static void SetDpi(float dpi);
    static bool fullScreen();

    // The change notification: raised after SetResolution (or a reset) changed the pixel size,
    // in the order the listeners were added. Listeners outlive Application::Reset; each
    // owner removes its own.
    static int AddResolutionChangedListener(std::function<void()> listener);
    static void RemoveResolutionChangedListener(int id);
};

} // namespace engine
