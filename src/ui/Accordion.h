#pragma once
// An accordion: each AccordionElement is a toggle that shows or hides its content block, at
// once or by animating the block's preferred height (settings on the nearest Accordion
// ancestor), and scrolls an enclosing scroll rect so that an opening block comes into view.
#include <cstdint>

#include "engine/data/Field.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace Kalvora {

class Accordion : public engine::Behaviour {
  public:
    enum class Transition : int { Instant = 0, Tween = 1 };

    Transition transitionType = Transition::Instant;
    float transitionDuration = 0.3f; // seconds

    Transition TransitionType() const { return transitionType; }
    void SetTransitionType(Transition t) { transitionType = t; }
    float TransitionDuration() const { return transitionDuration; }
    void SetTransitionDuration(float seconds) { transitionDuration = seconds; }

    static void DeclareFields(engine::FieldList<Accordion>& f);
};

class AccordionElement : public engine::Toggle {
  public:
    engine::Ref<engine::LayoutElement> content;

    // Re-applies the current state as a value change to it.
    void Refresh() { OnValueChanged(isOn()); }

    bool Animating() const { return tweenTimeLeft_ >= 0; }
    float ScrollTarget() const { return scrollTarget_; }

    void Awake() override;
    void Update() override;

    static void DeclareFields(engine::FieldList<AccordionElement>& f);

  private:
    void OnValueChanged(bool on);
    void KeepVisible();
    float Duration() const;

    engine::Ref<engine::HorizontalOrVerticalLayoutGroup> contentLayoutGroup_;
    engine::Ref<Accordion> accordion_;
    engine::Ref<engine::ScrollRect> scrollRect_;
    float fromHeight_ = -1; // below 0: the animation waits for its first frame
    float toHeight_ = 0;
    float contentSpacing_ = 0;
    float fromSpacing_ = 0, toSpacing_ = 0;
    bool opening_ = false;
    float tweenTimeLeft_ = -1; // below 0: no animation
    float scrollTarget_ = -1;  // below 0: no scroll follow
    int32_t startFrame_ = 0;
};

} // namespace Kalvora
