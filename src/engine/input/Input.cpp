/*
 * Turns injected events into per-frame answers about mouse, touches and keys. Injection checks
 * each event against a projected state, meaning what the devices will look like once the whole
 * queue has been applied, then updates that projection and queues the event. In the input phase,
 * Apply clears last frame's edges, applies the first waiting event of each device and then lets
 * the registered steps run. Queries read only the applied state, so an injected event stays
 * invisible to them until that phase. The state is created by the first injection or added step
 * and is owned by the world's service.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/runtime/PhaseSteps.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {

// GuiKey is separate from Key: injecting one does not produce the other or change its state.
enum class EventKind { PointerDown, PointerMove, PointerUp, Touch, Key, GuiKey };

// One flat record serves all kinds; fields that a kind does not use hold fillers that ApplyOne
// ignores.
struct Event {
    EventKind kind;
    int device;   // which device the event belongs to (one event per device and frame)
    int code = 0; // button, finger id or key code
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    GuiEventType guiType = GuiEventType::KeyDown;
    Vector2 position;
};

constexpr int kMouseDevice = 0;
constexpr int kGuiDevice = 1;
constexpr int kKeyDevice = 2;                                  // + key code
// The ranges are stacked so that ids don't clash: the highest key code, 308, gives device 310, and
// finger 0 gives 311.
constexpr int kFingerDevice = kKeyDevice + int(KeyCode::Last); // + finger id (any int)

// The input state of one world. The world's input service owns it, so it goes with the world.
struct State {
    // What the queries answer this frame.
    std::array<bool, Input::kMouseButtons> held{}, pressed{}, released{};
    Vector2 mouse;
    bool mouseSeen = false;
    std::vector<Touch> touches;
    std::array<bool, size_t(KeyCode::Last)> keyHeld{}, keyDown{}, keyUp{};
    bool hasGuiEvent = false;
    GuiKeyEvent guiEvent;

    // Waiting events, and the device state once they all are applied (for refusals).
    std::vector<Event> queue;
    // Checking against the projection lets a down, an up and another down be injected in one go:
    // after the first two it reads "not held", although nothing has been applied yet.
    std::array<bool, Input::kMouseButtons> projectedHeld{};
    std::vector<int> projectedFingers;
    std::array<bool, size_t(KeyCode::Last)> projectedKeys{};

    PhaseSteps steps;
    // Zero means no listener was registered, and the destructor then has nothing to remove.
    int focusListener = 0;
    std::vector<int> usedDevices; // scratch of one apply pass

    // The listener holds a raw pointer to this state, so it must be removed before the state is
    // gone.
    ~State() {
        if (focusListener) Application::RemoveFocusListener(focusListener);
    }

    void Apply();
    void ApplyOne(const Event& e);
};

// Weak, so that it doesn't prolong the state's life. Once the world's service is released, lock()
// fails and the next Ensure builds a fresh state.
std::weak_ptr<State> current;

// Returns the live state or creates it and hooks it into the current world. Throws when there is
// neither a live state nor a world, so injections and AddInputStep can throw as well as refuse.
std::shared_ptr<State> Ensure() {
    if (auto live = current.lock()) return live;
    World* world = World::TryCurrent();
    if (!world) throw InvalidOperationException("Input needs a running world");
    auto state = std::make_shared<State>();
    current = state;
    // A shared_ptr in the listener would keep the state alive, and the destructor that removes the
    // listener would then never run.
    State* raw = state.get();
    state->focusListener = Application::AddFocusListener([raw](bool focus) {
        if (focus) return;
        // Every finger that is (or will be) down is cancelled at the next input phase.
        const float nowhere = std::nanf("");
        // Each cancel joins the queue behind events already waiting for that finger. If its Began
        // is still queued, the Began applies first and the cancel one frame later.
        for (int finger : raw->projectedFingers)
            raw->queue.push_back({EventKind::Touch,
                                  kFingerDevice + finger,
                                  finger,
                                  TouchPhase::Canceled,
                                  false,
                                  GuiEventType::KeyDown,
                                  {nowhere, nowhere}});
        // Later moves of these fingers are now refused, while a new Began for the same id is
        // accepted and waits its turn behind the cancel.
        raw->projectedFingers.clear();
    });
    // The captured shared_ptr is the reference that keeps the state alive after this function
    // returns.
    world->AddService(FramePhase::Input, [state] {
        state->Apply();
        state->steps.Run();
    });
    return state;
}

// Queries before any input was seen answer "nothing".
const State* Peek() {
    // Static, so references and pointers handed out by touches() and the other queries remain
    // valid without a state.
    static const State empty;
    auto live = current.lock();
    // The local shared_ptr ends here, so the returned pointer relies on the world's service still
    // holding the state.
    return live ? live.get() : &empty;
}

bool Refuse(const std::string& why) {
    Console::LogWarning("Input refused: " + why);
    return false;
}

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::string Where(Vector2 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

bool ValidKey(KeyCode key) {
    // Also guards the array indexing, as the key arrays have Last entries. Unnamed codes inside
    // the range, such as 40, pass; 0 and 309 fail.
    return int(key) > 0 && int(key) < int(KeyCode::Last);
}

void State::Apply() {
    // What happened last frame is over.
    pressed.fill(false);
    released.fill(false);
    keyDown.fill(false);
    keyUp.fill(false);
    hasGuiEvent = false;
    // Removal keeps the order of the remaining touches, but their indices shift down; callers that
    // track a finger across frames need its fingerId.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // This runs before the queue is applied, so an event for the finger in this frame overwrites
    // the resting values.
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // One event per device, in the order injected; the rest wait for the next frame.
    usedDevices.clear();
    size_t kept = 0;
    // Deferred events are compacted to the front in their original order. With mouse down, mouse
    // up and key A down queued, the first and third apply, and the mouse up moves to slot 0 for
    // the next frame. Since kept never exceeds i, no unread event is overwritten.
    for (size_t i = 0; i < queue.size(); ++i) {
        Event e = queue[i];
        if (std::find(usedDevices.begin(), usedDevices.end(), e.device) != usedDevices.end()) {
            queue[kept++] = e;
            continue;
        }
        usedDevices.push_back(e.device);
        ApplyOne(e);
    }
    queue.resize(kept);
}

void State::ApplyOne(const Event& e) {
    if (e.kind == EventKind::PointerDown || e.kind == EventKind::PointerMove ||
        e.kind == EventKind::PointerUp)
        mouseSeen = true;
    switch (e.kind) {
    case EventKind::PointerDown:
        mouse = e.position;
        // A press sets both flags; pressed is cleared by the next Apply, while held lasts until
        // the release.
        held[e.code] = pressed[e.code] = true;
        break;
    case EventKind::PointerMove:
        mouse = e.position;
        break;
    case EventKind::PointerUp:
        mouse = e.position;
        held[e.code] = false;
        released[e.code] = true;
        break;
    case EventKind::Key:
        keyHeld[e.code] = e.down;
        (e.down ? keyDown : keyUp)[e.code] = true;
        break;
    case EventKind::GuiKey:
        hasGuiEvent = true;
        guiEvent = {e.guiType, KeyCode(e.code)};
        break;
    case EventKind::Touch: {
        // Looked up before the push_back below, which can invalidate the iterator; the Began
        // branch doesn't use it.
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.code; });
        if (e.phase == TouchPhase::Began) {
            // No duplicate id can arise: an ended touch is erased at the start of a later Apply,
            // and a finger gets only one event per pass.
            touches.push_back({e.code, e.position, {}, TouchPhase::Began});
        } else if (it != touches.end()) {
            // A cancel from a focus loss has no position of its own: the finger stays put.
            const Vector2 to =
                e.phase == TouchPhase::Canceled && !Finite(e.position) ? it->position : e.position;
            // The delta must be taken before the position is replaced: moving from (10, 20) to
            // (13, 18) gives (3, -2).
            it->deltaPosition = {to.x - it->position.x, to.y - it->position.y};
            it->position = to;
            it->phase = e.phase;
        }
        break;
    }
    }
}

// Shared path of the three pointer injections. Bad arguments are refused before Ensure, so they
// neither create a state nor need a world.
bool QueuePointer(EventKind kind, Vector2 screen, int button) {
    if (!Finite(screen)) return Refuse("pointer position is not finite " + Where(screen));
    // Must precede the projectedHeld lookups, which index by button. A move carries a button that
    // nothing reads.
    if (kind != EventKind::PointerMove && !ValidButton(button))
        return Refuse("unknown mouse button " + std::to_string(button));
    auto state = Ensure();
    if (kind == EventKind::PointerDown) {
        if (state->projectedHeld[button])
            return Refuse("mouse button " + std::to_string(button) + " is already down");
        state->projectedHeld[button] = true;
    } else if (kind == EventKind::PointerUp) {
        if (!state->projectedHeld[button])
            return Refuse("mouse button " + std::to_string(button) + " released without a press");
        state->projectedHeld[button] = false;
    }
    state->queue.push_back(
        {kind, kMouseDevice, button, TouchPhase::Began, false, GuiEventType::KeyDown, screen});
    return true;
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    // The range check short-circuits the lookup, so an unknown button answers false instead of
    // reading outside the array.
    return ValidButton(button) && Peek()->pressed[button];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && Peek()->held[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && Peek()->released[button];
}
Vector3 Input::mousePosition() {
    const Vector2 p = Peek()->mouse;
    return {p.x, p.y, 0};
}
bool Input::mousePresent() {
    return Peek()->mouseSeen;
}
int Input::touchCount() {
    return int(Peek()->touches.size());
}
Touch Input::GetTouch(int index) {
    // Returned by value below, so the caller's Touch does not change when the next frame is
    // applied. With no touches, even index 0 throws.
    const auto& list = Peek()->touches;
    if (index < 0 || index >= int(list.size()))
        throw ArgumentOutOfRangeException("touch index " + std::to_string(index) + " is outside 0.." +
                                          std::to_string(int(list.size()) - 1));
    return list[size_t(index)];
}
const std::vector<Touch>& Input::touches() {
    return Peek()->touches;
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && Peek()->keyDown[size_t(key)];
}
bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && Peek()->keyHeld[size_t(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && Peek()->keyUp[size_t(key)];
}
const GuiKeyEvent* Input::currentGuiKeyEvent() {
    const State* s = Peek();
    // The pointer refers into the live state, and a later GUI event overwrites what it points to;
    // copy the event to keep it.
    return s->hasGuiEvent ? &s->guiEvent : nullptr;
}

bool Input::InjectPointerDown(Vector2 screen, int button) {
    return QueuePointer(EventKind::PointerDown, screen, button);
}
bool Input::InjectPointerMove(Vector2 screen) {
    return QueuePointer(EventKind::PointerMove, screen, 0);
}
bool Input::InjectPointerUp(Vector2 screen, int button) {
    return QueuePointer(EventKind::PointerUp, screen, button);
}

// Accepts any phase for a finger that is down, Stationary included, but Began only for one that is
// up.
bool Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 screen) {
    if (!Finite(screen)) return Refuse("touch position is not finite " + Where(screen));
    const int p = int(phase);
    if (p < int(TouchPhase::Began) || p > int(TouchPhase::Canceled))
        return Refuse("unknown touch phase " + std::to_string(p));
    auto state = Ensure();
    auto& fingers = state->projectedFingers;
    const auto it = std::find(fingers.begin(), fingers.end(), fingerId);
    const bool down = it != fingers.end();
    const std::string finger = "finger " + std::to_string(fingerId);
    if (phase == TouchPhase::Began) {
        if (down) return Refuse(finger + " is already down");
        fingers.push_back(fingerId);
    } else {
        if (!down) return Refuse(finger + " is not down");
        // The id is freed as soon as the end is queued, so a new Began can be injected at once; it
        // applies a frame after the end.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) fingers.erase(it);
    }
    state->queue.push_back(
        {EventKind::Touch, kFingerDevice + fingerId, fingerId, phase, false, GuiEventType::KeyDown, screen});
    return true;
}

bool Input::InjectKey(KeyCode key, bool down) {
    if (!ValidKey(key)) return Refuse("unknown key code " + std::to_string(int(key)));
    auto state = Ensure();
    // A reference, so the assignment below updates the projection itself.
    bool& projected = state->projectedKeys[size_t(key)];
    if (projected == down)
        return Refuse("key " + std::to_string(int(key)) +
                      (down ? " is already down" : " released without a press"));
    projected = down;
    state->queue.push_back(
        {EventKind::Key, kKeyDevice + int(key), int(key), TouchPhase::Began, down, {}, {}});
    return true;
}

bool Input::InjectGuiKey(GuiEventType type, KeyCode key) {
    if (!ValidKey(key)) return Refuse("unknown key code " + std::to_string(int(key)));
    if (type != GuiEventType::KeyDown && type != GuiEventType::KeyUp)
        return Refuse("unknown GUI event type " + std::to_string(int(type)));
    // There is no projection for this channel: repeated downs, or an up without a down, are
    // accepted and applied one per frame.
    Ensure()->queue.push_back({EventKind::GuiKey, kGuiDevice, int(key), TouchPhase::Began, false, type, {}});
    return true;
}

int Input::pendingCount() {
    // Uses Peek, so asking creates no state and gives 0 without one.
    return int(Peek()->queue.size());
}

int Input::AddInputStep(int order, std::function<void()> step) {
    return Ensure()->steps.Add(order, std::move(step));
}

void Input::RemoveInputStep(int id) {
    // Does not create a state: with none alive there are no steps, and the call does nothing.
    if (auto live = current.lock()) live->steps.Remove(id);
}

} // namespace engine
