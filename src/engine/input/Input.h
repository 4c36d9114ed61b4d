#pragma once
// Headless input: what the devices did this frame, answered as the engine's input queries
// answer it, and an injection API that tests, bots and scripts use in place of devices.
//
// Injected events queue up and are applied at the start of the next frame's input phase,
// before the steps added with AddInputStep run (the touch-gesture recogniser, the UI input
// module), so every "this frame" query is exact for one whole frame. One device (the mouse,
// one finger, one key, the GUI key channel) takes at most one event per frame: a later event
// for it waits for the following frame, so a down and an up injected together give a press in
// one frame and a release in the next. A touch that ended or was cancelled is gone the frame
// after; a finger down with no new event is stationary.
//
// Refused with a warning, never queued: non-finite coordinates, an unknown touch phase or key,
// a release (or move) of a finger or button that is not down, a press of one that is down.
// The application losing focus cancels every finger that is down (applied like an injection).
//
// State belongs to the current world and goes with it. Main thread only.
#include <functional>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // since the finger's last frame
    TouchPhase phase = TouchPhase::Began;
};

// Key codes: printable keys are their lower-case ASCII code.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 304,
    LeftControl = 306,
    LeftAlt = 308,
    Last = 309, // one past the highest code
};

// The immediate-mode GUI's key event: current for the whole frame it was applied in.
enum class GuiEventType { KeyDown, KeyUp };
struct GuiKeyEvent {
    GuiEventType type = GuiEventType::KeyDown;
    KeyCode keyCode = KeyCode::None;
};

class Input {
  public:
    static constexpr int kMouseButtons = 3;

    // --- queries: this frame ---
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition(); // screen pixels, z = 0
    // A mouse event was applied in this world (headless runs have no mouse until one is).
    static bool mousePresent();
    static int touchCount();
    // The touch at index (0 .. touchCount - 1), in the order the fingers went down. Raises
    // ArgumentOutOfRangeException otherwise.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Null when no GUI key event was applied this frame.
    static const GuiKeyEvent* currentGuiKeyEvent();

    // --- injection: applied at the next input phase; false (and a warning) when refused ---
    static bool InjectPointerDown(Vector2 screen, int button = 0);
    static bool InjectPointerMove(Vector2 screen);
    static bool InjectPointerUp(Vector2 screen, int button = 0);
    static bool InjectTouch(int fingerId, TouchPhase phase, Vector2 screen);
    static bool InjectKey(KeyCode key, bool down);
    static bool InjectGuiKey(GuiEventType type, KeyCode key);
    // Events waiting for a later input phase.
    static int pendingCount();

    // Steps of the input phase that run after injected events are applied, lower order first
    // (equal orders in the order added). Returns an id for RemoveInputStep.
    static int AddInputStep(int order, std::function<void()> step);
    static void RemoveInputStep(int id);
};

} // namespace engine
