/*
 * Holds process-wide application and screen state and passes application events on to listeners
 * and live behaviours. Nearly all values sit in one state object, which Reset replaces as a whole.
 * Screen and focus listeners live outside it and survive a reset, while low-memory listeners are
 * inside and are dropped. Setters only store values, except that a changed resolution also
 * notifies the screen listeners.
 */
#include "engine/runtime/Application.h"

#include <mutex>
#include <vector>

#include "engine/runtime/World.h"
#include "engine/scene/Component.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

namespace {
// Listeners by id, raised in the order they were added; a listener may remove itself.
template <class... Args> struct ListenerList {
    struct Listener {
        int id;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> list;
    int nextId = 1;
    int Add(std::function<void(Args...)> fn) {
        list.push_back({nextId, std::move(fn)});
        // Ids count up from 1 and are not reused within a list, so a removed listener's id cannot
        // match a later one.
        return nextId++;
    }
    void Remove(int id) {
        // An unknown id removes nothing.
        std::erase_if(list, [&](auto& l) { return l.id == id; });
    }
    void Raise(Args... args) const {
        // Iterates over a copy because a listener may add or remove entries while running. A
        // listener removed during the round is still called in it, and one added waits for the
        // next.
        auto listeners = list;
        for (auto& l : listeners)
            lifecycle::Guard(nullptr, [&] { l.fn(args...); });
    }
};
struct AppState {
    bool playing = true;
    std::string version = "1.0.0";
    std::string platform = "Linux";
    // A reset also restarts this list's numbering at 1, so an id obtained before Reset must not be
    // used to remove a listener afterwards.
    ListenerList<> lowMemory;
    bool quit = false;
    int exitCode = 0;
    int targetFrameRate = -1;
    int width = 1280, height = 720;
    float dpi = 96.0f;
    bool fullScreen = true;
#ifdef KALVORA_DEBUG_BUILD
    bool debugBuild = true;
#else
    bool debugBuild = false;
#endif
    SystemLanguage language = SystemLanguage::Unknown;
};
// Created on first use, so it is ready even for calls made during static initialization.
AppState& S() {
    static AppState s;
    return s;
}
// Kept apart from the state a reset restores: their owners remove them.
ListenerList<>& ScreenListeners() {
    static ListenerList<> l;
    return l;
}
// Engine services that follow the focus (input cancels its touches); kept apart like the screen's.
ListenerList<bool>& FocusListeners() {
    static ListenerList<bool> l;
    return l;
}
void RaiseResolutionChanged() {
    ScreenListeners().Raise();
}
template <class F> void ForLive(F&& f) {
    // Without a current world there are no behaviours to tell, and the event ends here.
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
    // Engine services hear of the change before the behaviours do, and hear of it even when no
    // world exists.
    FocusListeners().Raise(focus);
    ForLive([&](Behaviour* b) { lifecycle::Guard(b, [&] { b->OnApplicationFocus(focus); }); });
}
void Application::RaisePause(bool pause) {
    ForLive([&](Behaviour* b) { lifecycle::Guard(b, [&] { b->OnApplicationPause(pause); }); });
}
void Application::RaiseQuit() {
    ForLive([&](Behaviour* b) { lifecycle::Guard(b, [&] { b->OnApplicationQuit(); }); });
}
int Application::AddFocusListener(std::function<void(bool)> listener) {
    return FocusListeners().Add(std::move(listener));
}
void Application::RemoveFocusListener(int id) {
    FocusListeners().Remove(id);
}
int Application::AddLowMemoryListener(std::function<void()> listener) {
    return S().lowMemory.Add(std::move(listener));
}
void Application::RemoveLowMemoryListener(int id) {
    S().lowMemory.Remove(id);
}
void Application::RaiseLowMemory() {
    S().lowMemory.Raise();
}
void Application::Quit(int exitCode) {
    // Only records the request and code for others to read; behaviours get OnApplicationQuit from
    // RaiseQuit.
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
bool Application::isDebugBuild() {
    return S().debugBuild;
}
void Application::SetDebugBuild(bool debug) {
    S().debugBuild = debug;
}
SystemLanguage Application::systemLanguage() {
    return S().language;
}
void Application::SetSystemLanguage(SystemLanguage language) {
    S().language = language;
}

void Application::Reset() {
    // Compared before the state is replaced, as the old size is gone afterwards.
    bool resized = S().width != AppState{}.width || S().height != AppState{}.height;
    S() = AppState{};
    // Raised last, so listeners that read the size get the restored 1280 by 720.
    if (resized) RaiseResolutionChanged();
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
    // Only a new size counts: from the defaults, SetResolution(1280, 720, false) leaves full
    // screen without calling the listeners.
    bool resized = S().width != width || S().height != height;
    S().width = width;
    S().height = height;
    S().fullScreen = fullScreen;
    // All three values are stored by now, so listeners see a consistent state.
    if (resized) RaiseResolutionChanged();
}
int Screen::AddResolutionChangedListener(std::function<void()> listener) {
    return ScreenListeners().Add(std::move(listener));
}
void Screen::RemoveResolutionChangedListener(int id) {
    ScreenListeners().Remove(id);
}
void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}

} // namespace engine
