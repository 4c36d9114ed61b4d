#pragma once
// The base of the interactive widgets. Its selection state (normal, highlighted, pressed,
// selected, disabled) is re-evaluated on pointer enter, exit, down and up, on select and
// deselect, when interactable changes and on enable and disable; each re-evaluation calls
// DoStateTransition, which a subclass may override (calling the base first). Headless, a
// transition is applied at once: the tint colour or the swapped sprite lands on the target
// graphic in the same call.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/data/Field.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Sprite;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static void DeclareFields(FieldList<ColorBlock>& f);
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
    static void DeclareFields(FieldList<SpriteState>& f);
};

class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class Transition { None, ColorTint, SpriteSwap };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* graphic);
    const Ref<Graphic>& targetGraphicRef() const { return targetGraphic_; }
    void SetTargetGraphicRef(Ref<Graphic> graphic) { SetTargetGraphic(graphic.get()); }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag and every canvas group above allowing interaction.
    bool IsInteractable() const;

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    // Re-evaluates the state and runs the transition to it.
    void EvaluateAndTransitionToSelectionState(bool instant = false);

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    // The creation step: takes the object's own graphic as the target when none is set.
    // Subclasses adding a step of their own call it first.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    virtual void DoStateTransition(SelectionState state, bool instant);

  private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

void DeclareSelectableFields(FieldList<Selectable>& f);
// Registers the widget types with their serialized fields.
void RegisterWidgetTypes();

} // namespace engine
