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

namespace engine {

class Sprite;

// A widget event: listeners from scene data and listeners added at run time, called in the
// order they were added (scene-data ones first). Removing all removes only the run-time ones.
template <class... A> class UIEvent {
  public:
    using Listener = std::function<void(A...)>;
    UIEvent() = default;
    // A copy (an instantiated widget) keeps the scene-data listeners only.
    UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
    UIEvent& operator=(const UIEvent& other) {
        persistent_ = other.persistent_;
        runtime_.clear();
        return *this;
    }
    void AddPersistentListener(Listener f) { persistent_.push_back(std::move(f)); }
    // Returns a handle for RemoveListener.
    int AddListener(Listener f) {
        runtime_.push_back({++lastId_, std::move(f)});
        return lastId_;
    }
    void RemoveListener(int handle) {
        for (auto it = runtime_.begin(); it != runtime_.end(); ++it)
            if (it->first == handle) {
                runtime_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { runtime_.clear(); }
    std::size_t persistentCount() const { return persistent_.size(); }
    std::size_t listenerCount() const { return persistent_.size() + runtime_.size(); }
    // Listeners added or removed by a listener take effect from the next invocation.
    void Invoke(A... args) {
        if (persistent_.empty() && runtime_.empty()) return;
        auto persistent = persistent_;
        auto runtime = runtime_;
        for (auto& f : persistent)
            f(args...);
        for (auto& [id, f] : runtime)
            f(args...);
    }

  private:
    std::vector<Listener> persistent_;
    std::vector<std::pair<int, Listener>> runtime_;
    int lastId_ = 0;
};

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
