#pragma once
// The event system of a world: the current one is the first enabled EventSystem component.
// It sorts the raycast hits of every active canvas raycaster, keeps the selection, and runs
// its pointer input module once per frame in the input phase, after injected input was
// applied and after the touch gestures (docs/input.md).
//
// Raycast all: front-most first: overlay canvases first, then canvases seen through a camera
// (higher camera depth first), then by canvas sorting order (higher first), then by draw depth
// (later in the hierarchy first), then nearer first.
#include <vector>

#include "engine/data/Field.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class PointerInputModule;

class EventSystem : public UIBehaviour {
  public:
    static EventSystem* current();

    int pixelDragThreshold = 10;

    // Fills `out` (cleared first); allocates nothing once `out` has grown.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselect to the old selection, then select to the new one (null clears it). A call made
    // by those handlers is ignored.
    void SetSelectedGameObject(GameObject* selected);
    void SetSelectedGameObject(GameObject* selected, BaseEventData& data);

    // The finger (or -1 for the mouse) is over a UI object: its record has an entered object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Runs the input module now (the frame's input step does it for the current system).
    void Tick();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void DeclareFields(FieldList<EventSystem>& f);

  private:
    Ref<GameObject> selected_;
    bool selecting_ = false;
    int step_ = 0;
};

} // namespace engine
