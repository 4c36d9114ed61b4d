#pragma once
// Components that let screen designers wire a toggle to other UI objects: each works with
// the toggle on its own object, found on creation, and applies the toggle's state when it
// runs (see each class). Without a toggle the first five report an assertion and do nothing.
// Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/data/Field.h"
#include "engine/runtime/Coroutine.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/EventTriggerListener.h"

namespace Kalvora {

// The base of the toggle-driven components: finds the toggle and (un)subscribes Apply.
class ToggleDriven : public engine::Behaviour {
  protected:
    // The toggle of the object; asserts when `required` and there is none.
    engine::Toggle* FindToggle(bool required);
    void Subscribe();
    void Unsubscribe();
    virtual void Apply(bool on) = 0;
    engine::Toggle* toggle() const { return toggle_.get(); }

  private:
    engine::Ref<engine::Toggle> toggle_;
    int handle_ = 0;
};

enum class TransitionModeEnum { Instant = 0, Fade = 1 };
std::vector<std::pair<std::string, int>> KalvoraEnumNames(TransitionModeEnum);

// Shows `actives` and hides `deactives` while on (the reverse while off); `activesOnly` are
// only ever shown (when on), `deactivesOnly` only ever hidden (when off). In Fade mode an
// object with a canvas group fades its alpha over transitionTime first; a later change does
// not stop a running fade.
class ToggleActivator : public ToggleDriven {
  public:
    std::vector<engine::Ref<engine::GameObject>> actives, deactives, activesOnly, deactivesOnly;
    TransitionModeEnum transitionMode = TransitionModeEnum::Instant;
    float transitionTime = 0.1f;

    void Awake() override { FindToggle(true); }
    void OnEnable() override;
    void Start() override;
    static void DeclareFields(engine::FieldList<ToggleActivator>& f);

  protected:
    void Apply(bool on) override;

  private:
    void Switch(engine::GameObject* go, bool active);
    engine::Routine Fade(engine::Ref<engine::GameObject> go, engine::Ref<engine::CanvasGroup> group,
                         bool active);
};

// Sets the animator's boolean `stateName` to the toggle's state, waiting for the animator to
// be initialised, active and enabled when it is not yet.
class ToggleAnimator : public ToggleDriven {
  public:
    engine::Ref<engine::Animator> animator;
    std::string stateName;

    void Awake() override;
    void OnEnable() override;
    static void DeclareFields(engine::FieldList<ToggleAnimator>& f);

  protected:
    void Apply(bool on) override;

  private:
    bool AnimatorReady() const;
    engine::Routine WaitAndApply();
};

// Tints the graphic to toggledColor while on (its colour on creation while off), over
// transitTime; with autoHide the graphic shows while it has any alpha.
class ToggleColor : public ToggleDriven {
  public:
    engine::Ref<engine::Graphic> graphic;
    engine::Color toggledColor = engine::Color::white;
    float transitTime = 0.1f;
    bool autoHide = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override { Unsubscribe(); }
    static void DeclareFields(engine::FieldList<ToggleColor>& f);

  protected:
    void Apply(bool on) override;

  private:
    void HideIfClear(engine::Graphic& g);
    engine::Color normal_ = engine::Color::white;
    engine::Color from_ = engine::Color::white;
    engine::Color to_ = engine::Color::white;
    float remaining_ = -1.0f;
};

// Makes `actives` interactable while on and `deactives` while off.
class ToggleInteractable : public ToggleDriven {
  public:
    std::vector<engine::Ref<engine::Selectable>> actives, deactives;

    void Awake() override;
    void OnEnable() override;
    static void DeclareFields(engine::FieldList<ToggleInteractable>& f);

  protected:
    void Apply(bool on) override;
};

// Shows toggledSprite on the image while on, the image's sprite on creation while off.
class ToggleSprite : public ToggleDriven {
  public:
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> toggledSprite;

    void Awake() override;
    void OnDestroy() override { Unsubscribe(); }
    static void DeclareFields(engine::FieldList<ToggleSprite>& f);

  protected:
    void Apply(bool on) override;

  private:
    std::shared_ptr<engine::Sprite> normal_;
};

// The same on the image that is the toggle's target graphic; silent without a toggle.
class UIToggleSprite : public ToggleDriven {
  public:
    std::shared_ptr<engine::Sprite> toggledSprite;

    void Awake() override;
    void OnDestroy() override { Unsubscribe(); }
    static void DeclareFields(engine::FieldList<UIToggleSprite>& f);

  protected:
    void Apply(bool on) override;

  private:
    engine::Ref<engine::Image> image_;
    std::shared_ptr<engine::Sprite> normal_;
};

// The click listener list of a toggle (ToggleExtensions::AddClickListener keeps one).
class ToggleClickHandler : public engine::Behaviour, public engine::IPointerClickHandler {
  public:
    using PointerEventDelegate = EventTriggerListener::PointerEventDelegate;

    void OnPointerClick(engine::PointerEventData& pointerEventData) override;
    void AddClickListener(PointerEventDelegate call) { pointerClick_.Add(call); }
    void RemoveAllListeners() { pointerClick_.Clear(); }
    std::size_t ListenerCount() const { return pointerClick_.Count(); }

  private:
    EventTriggerListener::PointerEvent pointerClick_;
};

} // namespace Kalvora
