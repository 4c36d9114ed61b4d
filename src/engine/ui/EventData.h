#pragma once
// The event system's records. They hold handles (Ref), never raw pointers across frames: an
// object destroyed meanwhile reads as null and later steps skip it.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Camera;
class Component;
class EventSystem;

// One raycast hit.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Component> module; // the raycaster that found it
    float distance = 0;    // from the event camera along the ray (0 for overlay canvases)
    int depth = 0;         // draw depth among the graphics of its root canvas (later is higher)
    int sortingOrder = 0;  // of the hit's canvas
    bool overlay = true;   // no event camera (an overlay canvas)
    float cameraDepth = 0; // of the event camera
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
  public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;
    EventSystem* eventSystem;
    // The current selection of the event system.
    GameObject* selectedObject() const;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

  private:
    bool used_ = false;
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
  public:
    using BaseEventData::BaseEventData;
    int pointerId = 0; // the finger id, or -1 for the mouse's left button
    Vector2 position, delta, pressPosition;
    Vector2 scrollDelta;
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // the hovered object
    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the object under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag; // the object that takes the drag
    std::vector<Ref<GameObject>> hovered;
    Ref<Camera> enterEventCamera, pressEventCamera;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    PointerButton button = PointerButton::Left;
    int clickCount = 0;
    float clickTime = 0;
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
  public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

} // namespace engine
