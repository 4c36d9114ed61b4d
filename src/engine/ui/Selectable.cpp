/*
 * Holds the common behaviour of the interactive widgets and registers their types and fields.
 * Pointer and selection events only set flags; currentSelectionState turns the flags and the
 * interactable setting into one state, and DoStateTransition shows it on the target graphic as a
 * tint or a sprite. Because the state is derived afresh each time, events may come in any order. A
 * new event handler should change its flag first and then evaluate.
 */
#include "engine/ui/Selectable.h"

#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ColorBlock::DeclareFields(FieldList<ColorBlock>& f) {
    f.Add("normalColor", &ColorBlock::normalColor)
        .Add("highlightedColor", &ColorBlock::highlightedColor)
        .Add("pressedColor", &ColorBlock::pressedColor)
        .Add("selectedColor", &ColorBlock::selectedColor)
        .Add("disabledColor", &ColorBlock::disabledColor)
        .Add("colorMultiplier", &ColorBlock::colorMultiplier)
        .Add("fadeDuration", &ColorBlock::fadeDuration);
}

void SpriteState::DeclareFields(FieldList<SpriteState>& f) {
    f.Add("highlightedSprite", &SpriteState::highlightedSprite)
        .Add("pressedSprite", &SpriteState::pressedSprite)
        .Add("selectedSprite", &SpriteState::selectedSprite)
        .Add("disabledSprite", &SpriteState::disabledSprite);
}

// The last two go through their accessors and not straight to a member, so setting interactable by
// field also drops the selection and updates the look, as a call from code does.
void DeclareSelectableFields(FieldList<Selectable>& f) {
    f.Add("transition", &Selectable::transition)
        .Add("colors", &Selectable::colors)
        .Add("spriteState", &Selectable::spriteState)
        .Property("targetGraphic", &Selectable::targetGraphicRef, &Selectable::SetTargetGraphicRef)
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
}

namespace {
void ToggleGroupFields(FieldList<ToggleGroup>& f) {
    f.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}
} // namespace

// Each entry names the type's base and, where it has fields of its own, the function that declares
// them. Button passes none.
void RegisterWidgetTypes() {
    constexpr const char* ns = "engine";
    Type::Register<Selectable, UIBehaviour>("Selectable", ns, &DeclareSelectableFields);
    Type::Register<Button, Selectable>("Button", ns);
    Type::Register<Toggle, Selectable>("Toggle", ns, &DeclareToggleFields);
    Type::Register<ToggleGroup, UIBehaviour>("ToggleGroup", ns, &ToggleGroupFields);
    Type::Register<Slider, Selectable>("Slider", ns, &DeclareSliderFields);
    Type::Register<Dropdown, Selectable>("Dropdown", ns, &DeclareDropdownFields);
    Type::Register<InputField, Selectable>("InputField", ns, &DeclareInputFieldFields);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = Ref<Graphic>(graphic);
}

void Selectable::SetInteractable(bool interactable) {
    // Setting the same value again leaves the selection and the graphic alone.
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    if (!interactable_) {
        // A disabled widget gives up the selection.
        if (auto* system = EventSystem::current();
            system && system->currentSelectedGameObject() == gameObject())
            system->SetSelectedGameObject(nullptr);
    }
    // An inactive widget only stores the setting; OnEnable evaluates it later.
    if (IsActive()) EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
    // The widget's own switch is not enough: the canvas groups must allow interaction as well, so
    // a widget can read as disabled while interactable_ is true.
    return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject());
}

// The order of the tests is the priority. A selected widget under the pointer shows as selected,
// not highlighted, and a held one shows as pressed only while the pointer is inside: dragging off
// drops the pressed look, coming back restores it, as pointerDown_ stays set until the release.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
    if (!IsActive()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool /*instant*/) {
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    switch (transition) {
    case Transition::None:
        return;
    case Transition::ColorTint: {
        // Starts at the normal colour, so the Normal case has nothing to assign and the pointer is
        // never null.
        const Color* tint = &colors.normalColor;
        switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            tint = &colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = &colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = &colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = &colors.disabledColor;
            break;
        }
        // The product is computed from the colour block each time and not from the graphic's
        // present colour, so repeated transitions do not build up.
        graphic->SetColor(*tint * colors.colorMultiplier);
        return;
    }
    case Transition::SpriteSwap: {
        auto* image = dynamic_cast<Image*>(graphic);
        // Swapping needs an Image; with another kind of graphic this transition does nothing.
        if (!image) return;
        // Stays null for Normal and for a state without a sprite, so the override set by an
        // earlier state is replaced by null and does not linger.
        std::shared_ptr<Sprite> sprite;
        switch (state) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            sprite = spriteState.highlightedSprite;
            break;
        case SelectionState::Pressed:
            sprite = spriteState.pressedSprite;
            break;
        case SelectionState::Selected:
            sprite = spriteState.selectedSprite;
            break;
        case SelectionState::Disabled:
            sprite = spriteState.disabledSprite;
            break;
        }
        image->SetOverrideSprite(std::move(sprite));
        return;
    }
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}
void Selectable::OnPointerDown(PointerEventData& data) {
    // Other buttons do not press the widget. The release has the same test, so letting go of the
    // right button cannot end a left press.
    if (data.button != PointerButton::Left) return;
    pointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}
void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}
void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}
void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
    // A target that is already set wins; otherwise the graphic on the same object is used.
    if (!targetGraphic_) SetTargetGraphic(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    // The object may have been selected while this widget was disabled, so the flag is read from
    // the event system and not left to a later select event.
    if (auto* system = EventSystem::current())
        hasSelection_ = system->currentSelectedGameObject() == gameObject();
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable() {
    // Pointer and selection flags do not survive a disable: a re-enabled widget starts normal.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    // Called directly, since evaluating would stop at an inactive widget, or choose the disabled
    // look for one that is not interactable. The graphic is left in its normal look.
    DoStateTransition(SelectionState::Normal, true);
}

} // namespace engine
