/*
 * Turns the frame's raw touches into gesture events by keeping one record per finger between
 * frames. The first Subscribe or Awake creates a shared Recogniser through Ensure and hooks its
 * Frame into the input steps. Frame matches touches to finger records, raises events through
 * Raise, then drops the fingers that were lifted and compares the distance of a two-finger pair
 * with the previous frame's. A weak global pointer finds the live Recogniser, so Unsubscribe does
 * nothing once it is gone.
 */
#include "engine/platform/TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/data/Type.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(engine::TouchGestures, "engine", engine::Behaviour);

namespace engine {

namespace {

// Before the UI input module, which reads the same touches.
constexpr int kGestureStepOrder = 100;

struct Subscription {
    int id;
    GestureEvent event;
    TouchGestures::Handler handler;
};

// Lives from the Began phase until the end of the frame in which its touch ends, is cancelled or
// vanishes from the list. Once set, swiping stays set, so a finger that returns to its start still
// ends as a swipe and not as a tap.
struct Finger {
    int id;
    Vector2 start;
    double startTime;
    bool swiping = false;
};

struct Recogniser {
    std::vector<Subscription> subscriptions;
    std::vector<Finger> fingers;
    // Negative means there is no earlier distance to compare with; real distances are zero or
    // more.
    float lastPinchDistance = -1;
    int nextId = 1;

    void Raise(GestureEvent event, const Gesture& g) {
        // A copy: handlers may change the subscriptions.
        const auto subs = subscriptions;
        for (const auto& s : subs) {
            if (s.event != event) continue;
            try {
                s.handler(g);
            } catch (const std::exception& error) {
                Console::LogException(error);
            }
        }
    }

    void Frame();
};

std::weak_ptr<Recogniser> current;

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

SwipeDirection DirectionOf(Vector2 from, Vector2 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0 && dy == 0) return SwipeDirection::None;
    // A tie goes to the horizontal axis: a move of (5, -5) is Right.
    if (std::fabs(dx) >= std::fabs(dy)) return dx > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return dy > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

void Recogniser::Frame() {
    const auto& touches = Input::touches();
    const double now = double(Time::unscaledTime());
    for (const Touch& t : touches) {
        auto it =
            std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            if (it == fingers.end()) it = fingers.insert(fingers.end(), Finger{t.fingerId, t.position, now});
        } else if (it == fingers.end()) {
            continue; // went down before recognition began
        }
        // Taken after the insert above, which can move the vector's elements.
        Finger& f = *it;
        Gesture g;
        g.fingerIndex = t.fingerId;
        g.touchCount = int(touches.size());
        g.startPosition = f.start;
        g.position = t.position;
        g.deltaPosition = g.swipeVector = t.deltaPosition;
        g.swipe = DirectionOf(f.start, t.position);
        g.actionTime = float(now - f.startTime);
        // The comparison is strict: from (100, 100) to (106, 108) is exactly 10 pixels and starts
        // nothing, while (106, 109) is about 10.8 and does.
        const bool farEnough = Distance(f.start, t.position) > TouchGestures::kSwipeStartPixels;
        // Returns true just in the frame the swipe starts, so the cases below don't raise Swipe a
        // second time.
        auto startSwipeIfFar = [&] {
            if (f.swiping || !farEnough) return false;
            f.swiping = true;
            Raise(GestureEvent::SwipeStart, g);
            Raise(GestureEvent::Swipe, g);
            return true;
        };
        switch (t.phase) {
        case TouchPhase::Began:
            Raise(GestureEvent::TouchStart, g);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            Raise(GestureEvent::TouchDown, g);
            const bool started = startSwipeIfFar();
            if (!started && f.swiping && t.phase == TouchPhase::Moved) Raise(GestureEvent::Swipe, g);
            break;
        }
        case TouchPhase::Ended: {
            // A fast flick can cross the threshold in its release frame; it then gets SwipeStart
            // and Swipe here, before TouchUp and SwipeEnd.
            const bool started = startSwipeIfFar();
            if (!started && f.swiping && (t.deltaPosition.x != 0 || t.deltaPosition.y != 0))
                Raise(GestureEvent::Swipe, g);
            Raise(GestureEvent::TouchUp, g);
            if (f.swiping)
                Raise(GestureEvent::SwipeEnd, g);
            else if (g.actionTime <= TouchGestures::kTapMaxSeconds)
                Raise(GestureEvent::SimpleTap, g);
            break;
        }
        case TouchPhase::Canceled:
            Raise(GestureEvent::Cancel, g);
            break;
        }
    }
    // Runs after the loop because the events above still read the finger records. A finger whose
    // touch is missing from the list is dropped without an event.
    std::erase_if(fingers, [&](const Finger& f) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
            return t.fingerId == f.id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
    });
    // Pinch: exactly two fingers down.
    std::vector<const Touch*> down;
    for (const Touch& t : touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) down.push_back(&t);
    if (down.size() != 2) {
        lastPinchDistance = -1;
        return;
    }
    const float d = Distance(down[0]->position, down[1]->position);
    // The first frame with two fingers just stores a baseline. If the distance then goes from 200
    // to 230, deltaPinch is 30.
    if (lastPinchDistance >= 0 && d != lastPinchDistance) {
        Gesture g;
        g.fingerIndex = down[0]->fingerId;
        g.touchCount = 2;
        g.position = down[0]->position;
        g.deltaPinch = d - lastPinchDistance;
        Raise(GestureEvent::Pinch, g);
    }
    lastPinchDistance = d;
}

std::shared_ptr<Recogniser> Ensure() {
    if (auto live = current.lock()) return live;
    if (!World::TryCurrent()) throw InvalidOperationException("Touch gestures need a running world");
    auto r = std::make_shared<Recogniser>();
    current = r;
    // The input step owns the recogniser, so it goes with the world's input state.
    Input::AddInputStep(kGestureStepOrder, [r] { r->Frame(); });
    return r;
}

} // namespace

int TouchGestures::Subscribe(GestureEvent event, Handler handler) {
    if (!handler) throw ArgumentNullException("handler");
    auto r = Ensure();
    const int id = r->nextId++;
    r->subscriptions.push_back({id, event, std::move(handler)});
    return id;
}

void TouchGestures::Unsubscribe(int id) {
    if (auto r = current.lock())
        std::erase_if(r->subscriptions, [&](const Subscription& s) { return s.id == id; });
}

void TouchGestures::Awake() {
    // Starts recognition without a subscriber, so fingers already down are known when a handler
    // subscribes later.
    Ensure();
}

} // namespace engine
