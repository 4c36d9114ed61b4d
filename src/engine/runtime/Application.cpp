#include "engine/runtime/Application.h"

#include <mutex>
#include <vector>

#include "engine/runtime/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

namespace {
struct AppState {
    bool playing = true;
    std::string version = "1.0.0";
    std::string platform = "Linux";
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> lowMemory;
    struct FocusListener {
        int id;
        std::function<void(bool)> fn;
    };
    std::vector<FocusListener> focus;
    int nextId = 1;
    bool quit = false;
    int exitCode = 0;
    int targetFrameRate = -1;
    int width = 1280, height = 720;
    float dpi = 96.0f;
    bool fullScreen = true;
};
AppState& S() {
    static AppState s;
    return s;
}
template <class F> void ForLive(F&& f) {
    if (auto* w = World::TryCurrent()) w->ForEachLiveBehaviour(f);
}
} // namespace

bool Application::isPlaying() {
    return S().playing;
}
void Application::SetPlaying(bool playing) {
    S().playing = playing;
}
const std::string& Application::version() {
    return S().version;
}
void Application::SetVersion(std::string v) {
    S().version = std::move(v);
}
const std::string& Application::platform() {
    return S().platform;
}
void Application::SetPlatform(std::string p) {
    S().platform = std::move(p);
}

void Application::RaiseFocus(bool focus) {
    auto listeners = S().focus;
    for (auto& l : listeners)
        lifecycle::Guard(nullptr, [&] { l.fn(focus); });
    ForLive([&](Behaviour* b) { lifecycle::Guard(b, [&] { b->OnApplicationFocus(focus); }); });
}
int Application::AddFocusListener(std::function<void(bool)> listener) {
    S().focus.push_back({S().nextId, std::move(listener)});
    return S().nextId++;
}
void Application::RemoveFocusListener(int id) {
    std::erase_if(S().focus, [&](auto& l) { return l.id == id; });
}
void Application::RaisePause(bool pause) {
    ForLive([&](Behaviour* b) { lifecycle::Guard(b, [&] { b->OnApplicationPause(pause); }); });
}
void Application::RaiseQuit() {
    ForLive([&](Behaviour* b) { lifecycle::Guard(b, [&] { b->OnApplicationQuit(); }); });
}
int Application::AddLowMemoryListener(std::function<void()> listener) {
    S().lowMemory.push_back({S().nextId, std::move(listener)});
    return S().nextId++;
}
void Application::RemoveLowMemoryListener(int id) {
    std::erase_if(S().lowMemory, [&](auto& l) { return l.id == id; });
}
void Application::RaiseLowMemory() {
    auto listeners = S().lowMemory;
    for (auto& l : listeners)
        lifecycle::Guard(nullptr, [&] { l.fn(); });
}
void Application::Quit(int exitCode) {
    S().quit = true;
    S().exitCode = exitCode;
}
bool Application::quitRequested() {
    return S().quit;
}
int Application::exitCode() {
    return S().exitCode;
}
int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
void Application::Reset() {
    S() = AppState{};
}

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}
void Screen::SetResolution(int width, int height, bool fullScreen) {
    S().width = width;
    S().height = height;
    S().fullScreen = fullScreen;
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}

} // namespace engine
