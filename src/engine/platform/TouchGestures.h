#pragma once
// The touch-gesture package, headless: it reads the engine's touches (engine/input) once per
// frame, in the input phase before the UI input module, and raises gesture events with a
// gesture record.
//
// Per finger: touch start (the frame it goes down), touch down (every later frame while it
// stays down), touch up (released), simple tap (released within kTapMaxSeconds of real time
// without having swiped), swipe start (the frame it first lies farther than kSwipeStartPixels
// from where it went down; a swipe event follows in the same frame), swipe (every later
// frame it moves), swipe end (released after a swipe start), cancel (its touch was cancelled,
// which also happens to every finger when the application loses focus). With exactly two
// fingers down, pinch is raised in each frame their distance changes. One finger's events
// come in the order listed; fingers in the order they went down.
//
// Recognition runs from the first subscription or TouchGestures component of a world, and
// belongs to that world. Handlers may subscribe and unsubscribe while events are raised
// (changes count from the next event). A handler that throws is logged; the others still run.
#include <functional>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

enum class SwipeDirection { None, Left, Right, Up, Down };

enum class GestureEvent {
    TouchStart,
    TouchDown,
    TouchUp,
    SimpleTap,
    SwipeStart,
    Swipe,
    SwipeEnd,
    Cancel,
    Pinch,
};

struct Gesture {
    int fingerIndex = -1;
    int touchCount = 0;                          // fingers down this frame
    Vector2 startPosition;                       // where the finger went down (screen pixels)
    Vector2 position;                            // where it is now
    Vector2 deltaPosition;                       // moved since last frame
    Vector2 swipeVector;                         // the swipe's step this frame (= deltaPosition)
    SwipeDirection swipe = SwipeDirection::None; // from the start to now, by the longer axis
    float actionTime = 0;                        // real seconds since the finger went down
    float deltaPinch = 0;                        // pinch: change of the two fingers' distance this frame
};

class TouchGestures : public Behaviour {
  public:
    static constexpr float kSwipeStartPixels = 10;
    static constexpr float kTapMaxSeconds = 1;

    using Handler = std::function<void(const Gesture&)>;
    // Returns an id for Unsubscribe. Raises InvalidOperationException when no world exists.
    static int Subscribe(GestureEvent event, Handler handler);
    static void Unsubscribe(int id);

    void Awake() override;
};

} // namespace engine
