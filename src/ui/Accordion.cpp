/*
 * Shows and hides an accordion element's content block, either at once or by tweening its
 * preferred height and spacing. A toggle change goes to OnValueChanged, which applies the state or
 * arms a tween; Update then measures the block on a later frame, animates it and deactivates it
 * after closing. While a block opens, KeepVisible picks a scroll target that later Update calls
 * move towards. Negative values of the timer, start height and scroll target mean idle, not yet
 * measured and no target.
 */
#include "ui/Accordion.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

KALVORA_TYPE(Kalvora::Accordion, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::AccordionElement, "Kalvora", engine::Toggle);

namespace Kalvora {

using engine::Mathf;

void Accordion::DeclareFields(engine::FieldList<Accordion>& f) {
    f.Add("transitionType", &Accordion::transitionType)
        .Add("transitionDuration", &Accordion::transitionDuration);
}

void AccordionElement::DeclareFields(engine::FieldList<AccordionElement>& f) {
    f.Add("content", &AccordionElement::content);
}

void AccordionElement::Awake() {
    Toggle::Awake();
    if (auto* block = content.get()) {
        contentLayoutGroup_ = block->GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
        // Read here, before any tween runs: Update animates the group's spacing down to 0, and a
        // later read could take that 0 for the full value.
        if (auto* group = contentLayoutGroup_.get()) contentSpacing_ = group->spacing();
    }
    transition = Transition::None;
    toggleTransition = ToggleTransition::None;
    accordion_ = GetComponentInParent<Accordion>(true);
    scrollRect_ = GetComponentInParent<engine::ScrollRect>(true);
    onValueChanged.AddListener([this](bool on) { OnValueChanged(on); });
    // The listener hears changes only, so the starting state is applied by hand. In Tween mode
    // this arms an animation too.
    OnValueChanged(isOn());
}

// A duration of 0 or less ends on the first animated frame.
float AccordionElement::Duration() const {
    auto* settings = accordion_.get();
    return settings ? std::max(settings->TransitionDuration(), 0.0f) : 0.0f;
}

// Instant mode finishes here. Tween mode only arms the animation, and a change during a running
// tween restarts it with a new measurement.
void AccordionElement::OnValueChanged(bool on) {
    auto* block = content.get();
    if (!block) return;
    auto* settings = accordion_.get();
    if (settings && settings->TransitionType() == Accordion::Transition::Tween) {
        tweenTimeLeft_ = Duration();
        startFrame_ = engine::Time::frameCount();
        fromHeight_ = -1;
        // An opening block must be active to be laid out and measured. A closing block stays
        // active so that its shrinking is visible; Update deactivates it at the end.
        if (on) block->gameObject()->SetActive(true);
        return;
    }
    block->gameObject()->SetActive(on);
    // A preferred height of -1 means no override, so the block takes its natural height, while 0
    // collapses it.
    block->SetPreferredHeight(on ? -1 : 0);
}

void AccordionElement::Update() {
    if (!engine::Application::isPlaying()) return;
    if (auto* scroll = scrollRect_.get(); scroll && scrollTarget_ >= 0) {
        // The normalized position moves 2.5 units a second, so the full range takes 0.4 s. Within
        // one step of the target it snaps, which prevents swinging around it.
        const float step = engine::Time::deltaTime() * 2.5f;
        const float v = scroll->verticalNormalizedPosition();
        if (std::fabs(v - scrollTarget_) <= step) {
            scroll->SetVerticalNormalizedPosition(scrollTarget_);
            scrollTarget_ = -1;
        } else {
            scroll->SetVerticalNormalizedPosition(v + (scrollTarget_ > v ? step : -step));
        }
    }
    auto* block = content.get();
    if (tweenTimeLeft_ < 0 || !block) return;
    if (fromHeight_ < 0) {
        // A change in frame 100 is measured in frame 101 at the earliest. The return comes before
        // the countdown, so waiting costs no animation time.
        if (engine::Time::frameCount() <= startFrame_) return;
        // The natural height: what the block asks for without its own preferred height.
        // Measured with the block's own spacing: a closing run left it at 0.
        const float own = block->preferredHeight();
        auto* group = contentLayoutGroup_.get();
        const float spacingNow = group ? group->spacing() : 0;
        if (group) group->SetSpacing(contentSpacing_);
        // The override must be off before the rebuild, or the query below would return the
        // animated height. Height and spacing are put back afterwards, so measuring leaves no
        // trace.
        block->SetPreferredHeight(-1);
        auto* rect = dynamic_cast<engine::RectTransform*>(block->transform());
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        const float natural = engine::LayoutUtility::GetPreferredHeight(rect);
        block->SetPreferredHeight(own);
        if (group) group->SetSpacing(spacingNow);
        opening_ = isOn();
        fromHeight_ = opening_ ? 0 : natural;
        toHeight_ = opening_ ? natural : 0;
        fromSpacing_ = opening_ ? 0 : contentSpacing_;
        toSpacing_ = opening_ ? contentSpacing_ : 0;
    }
    const float duration = Duration();
    const float t = duration > 0 ? tweenTimeLeft_ / duration : 0;
    // t falls from 1 to 0, which is why the target is the first argument. Opening to 200 over 0.3
    // s gives 0 at the start, 100 with 0.15 s left and 200 at the end.
    block->SetPreferredHeight(Mathf::LerpUnclamped(toHeight_, fromHeight_, t));
    if (auto* group = contentLayoutGroup_.get())
        group->SetSpacing(Mathf::LerpUnclamped(toSpacing_, fromSpacing_, t));
    tweenTimeLeft_ -= engine::Time::deltaTime();
    if (tweenTimeLeft_ <= 0) {
        block->SetPreferredHeight(toHeight_);
        block->gameObject()->SetActive(opening_);
        tweenTimeLeft_ = -1;
    }
    // Runs after the new height is set, so the sums include this frame's size. The target it picks
    // takes effect from the next Update.
    if (opening_ && scrollRect_) KeepVisible();
}

void AccordionElement::KeepVisible() {
    auto* scroll = scrollRect_.get();
    auto* list = scroll->content.get();
    auto* view = scroll->viewRect();
    auto* block = content.get();
    if (!list || !view || !block) return;
    const float gap = contentLayoutGroup_ ? contentLayoutGroup_->spacing() : 0;
    float total = 0, start = 0, end = 0;
    const int n = list->childCount();
    for (int i = 0; i < n; ++i) {
        auto* child = dynamic_cast<engine::RectTransform*>(list->GetChild(i));
        if (!child || !child->gameObject()->activeInHierarchy()) continue;
        // Taken before the element's own height is added, so start is its top edge; end is taken
        // after the block's height.
        if (child == transform()) start = total;
        total += engine::LayoutUtility::GetPreferredHeight(child);
        if (i + 1 < n) total += gap;
        if (child == block->transform()) end = total;
    }
    const float viewHeight = view->rect().height;
    const float overflow = total - viewHeight;
    if (overflow <= 0) return;
    // Position 1 is the top of the list and 0 the bottom. With an overflow of 400, position 0.75
    // puts the view's top edge at 100.
    const float top = overflow * (1 - scroll->verticalNormalizedPosition());
    if (start < top || end > top + viewHeight) {
        // The element and its block fit: bring the block's end to the bottom; else the
        // element to the top.
        const float e = end - start < viewHeight ? (end - viewHeight) / overflow : start / overflow;
        // With a view of 300, a total of 700, start 350 and end 600, the pair fits: e = (600 -
        // 300) / 400 = 0.75 and the target is 0.25, which shows 300 to 600. A block ending above
        // 300 gives a negative e, clamped to the top.
        scrollTarget_ = Mathf::Clamp(1 - e, 0.0f, 1.0f);
    }
}

} // namespace Kalvora
