#pragma once
// Button-side components for screen designers (activator, button with state events, grey
// transition, click sound, press scale, collapsing row) and the script-visible listener
// helpers of buttons and toggles. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetID.h"
#include "engine/data/Field.h"
#include "engine/platform/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "net/NetDelegate.h"
#include "ui/ToggleComponents.h"
#include "ui_visuals/UIGrayscale.h"

namespace Kalvora {

// Flips the own active flag of each of `objects` on every click of the object's button, or
// on every change to on of its toggle.
class ButtonActivator : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> objects;
    void Awake() override;
    static void DeclareFields(engine::FieldList<ButtonActivator>& f);

  private:
    void Flip();
};

// A button that tells of each selection state it moves to, after its own tint was applied.
class ButtonEx : public engine::Button {
  public:
    using StateEvent = NetEvent<void()>;
    StateEvent& ToNormalEvent() { return toNormal_; }
    StateEvent& ToHighlightedEvent() { return toHighlighted_; }
    StateEvent& ToPressedEvent() { return toPressed_; }
    StateEvent& ToDisabledEvent() { return toDisabled_; }

  protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

  private:
    StateEvent toNormal_, toHighlighted_, toPressed_, toDisabled_;
};

// Writes the grey amount of each selection state of the object's ButtonEx.
class ButtonTransition : public engine::Behaviour {
  public:
    engine::Ref<UIGrayscale> gryascale;
    int32_t normalGray = 255, highlightedGray = 255, pressedGray = 255, disabledGray = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<ButtonTransition>& f);

  private:
    void Set(int32_t gray);
    engine::Ref<ButtonEx> button_;
    NetDelegate<void()> listeners_[4];
};

// Plays its sound on every click of its object through the audio manager's fire-and-forget
// play by address; an empty identity plays nothing.
class ClickSound : public engine::Behaviour, public engine::IPointerClickHandler {
  public:
    AssetID audioAsset;
    void OnPointerClick(engine::PointerEventData&) override;
    static void DeclareFields(engine::FieldList<ClickSound>& f);
};

} // namespace Kalvora

// Press feedback: grows to maxScale while pressed and back to defScale on release, 0.2 s each.
class ButtonClickScale : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
  public:
    float maxScale = 1.1f;
    float defScale = 1.0f;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnDisable() override;
    static void DeclareFields(engine::FieldList<ButtonClickScale>& f);
};

// One entry of a collapsing row: the entry (resized), its sliding part and its own red dot.
struct ShrinkTransList {
    engine::Ref<engine::GameObject> gameObj;
    engine::Ref<engine::GameObject> move;
    engine::Ref<engine::GameObject> redPoint;
    engine::GameObject* GetGameObj() const { return gameObj.get(); }
    engine::GameObject* GetMoveObj() const { return move.get(); }
    engine::GameObject* GetRedPointObj() const { return redPoint.get(); }
    static void DeclareFields(engine::FieldList<ShrinkTransList>& f);
};

// A toggle that expands (on) and collapses (off) a row of entries with tweens on unscaled time.
class ShrinkButton : public engine::Behaviour {
  public:
    int32_t normalWidth = 0;
    int32_t spaceing = 0;
    float changeTime = 0.5f;
    engine::Ref<engine::GameObject> redPoint;
    std::vector<ShrinkTransList> transList;

    void Start() override;
    // Kills the running tweens without completing them.
    void ClearTween();
    void CheckRedPoint();
    // 1 when an entry shows its own red dot (the entry active in the hierarchy), else 0.
    int32_t GetRedPoint() const;
    std::size_t RunningTweenCount() const { return tweens_.size(); }
    static void DeclareFields(engine::FieldList<ShrinkButton>& f);

  private:
    void ShrinkOrUnShrink(bool expand);
    std::vector<engine::TweenPtr> tweens_;
};

class ButtonExtensions {
  public:
    // Drops the listeners added at run time (scene-data ones stay), then adds `call`.
    static void SetClickListener(engine::Button* button, std::function<void()> call);
    static void AddClickListener(engine::Button* button, std::function<void()> call);
};

class ToggleExtensions {
  public:
    static void AddValueChangedListener(engine::Toggle* toggle, std::function<void(bool)> call);
    // Replaces the toggle's click listener (kept by a ToggleClickHandler); null only clears.
    static void AddClickListener(engine::Toggle* toggle,
                                 Kalvora::ToggleClickHandler::PointerEventDelegate call);
};
