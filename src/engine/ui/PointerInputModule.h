#pragma once
// The input module: turns the frame's mouse and touches into event-system deliveries, one
// record per pointer (the mouse's left button is pointer -1, a finger its id). The rules, per
// pointer, each frame (docs/input.md):
// - press: the entered object is updated first; the selection moves to the nearest select
//   handler above the hit (none: cleared); pointer down goes to the nearest down handler up the
//   hierarchy, else the nearest click handler takes the press without a call; that object is
//   remembered as pressed, eligible for a click; the nearest drag handler gets
//   initialise-potential-drag and is remembered for the drag;
// - move: past the event system's drag threshold from the press position the drag handler
//   gets begin drag (once), then drag on every frame the pointer moves; a drag that begins on
//   another object than the pressed one sends pointer up to the pressed object and cancels its
//   click (a cell inside a scrolling list does not click);
// - release: pointer up to the pressed object; click when released over the same click
//   handler while still eligible; when a drag was under way, drop to the nearest drop handler
//   under the pointer, then end drag;
// - enter and exit follow the hovered object (exits up to the common ancestor, then enters);
//   a finger's hover ends with its release; the mouse keeps hovering;
// - update-selected to the selection every frame.
#include <memory>
#include <vector>

#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class EventSystem;

class PointerInputModule : public UIBehaviour {
  public:
    void Process(EventSystem& system);
    // The record of a pointer, null when it is not tracked.
    const PointerEventData* Pointer(int pointerId) const;

  private:
    PointerEventData& Record(EventSystem& system, int pointerId, bool& created);
    void ProcessPointer(EventSystem& system, int pointerId, Vector2 position, bool pressed, bool released,
                        bool touch);
    void Press(EventSystem& system, PointerEventData& p, GameObject* over);
    void Release(PointerEventData& p, GameObject* over);
    void Drag(EventSystem& system, PointerEventData& p);
    void ExitAndEnter(PointerEventData& p, GameObject* over);

    std::vector<std::unique_ptr<PointerEventData>> pointers_;
    std::vector<RaycastResult> hits_;
    std::vector<GameObject*> chain_; // scratch for enter and exit
};

} // namespace engine
