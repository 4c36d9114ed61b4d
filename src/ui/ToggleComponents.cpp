/*
 * Pushes the on/off state of a toggle into other UI objects: their active state, an animator
 * boolean, a colour, interactability or a sprite. A component looks its toggle up once in Awake
 * through FindToggle, applies the current state by hand, then subscribes so that later changes
 * arrive through the virtual Apply. The colour and sprite components record the original look
 * before that first Apply, which would otherwise overwrite it. Changes that take several frames
 * run as coroutines in the activator and animator, and through Update in the colour component.
 * ToggleClickHandler stands apart and relays pointer clicks to its own listeners.
 */
#include "ui/ToggleComponents.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::ToggleActivator, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ToggleAnimator, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ToggleColor, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ToggleInteractable, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ToggleSprite, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::UIToggleSprite, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ToggleClickHandler, "Kalvora", engine::Behaviour);

namespace Kalvora {

// ---- ToggleDriven ----

engine::Toggle* ToggleDriven::FindToggle(bool required) {
    // The result is cached, a miss included: toggle() then gives null and Subscribe does nothing.
    toggle_ = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
    if (!toggle_.get() && required)
        engine::Console::LogAssertion(std::string("Assertion failed: ") + "a toggle is needed on " +
                                          (gameObject() ? gameObject()->name() : std::string()),
                                      this);
    return toggle_.get();
}

void ToggleDriven::Subscribe() {
    // One handle is kept, so a second call without Unsubscribe in between would lose the first and
    // leave that listener impossible to remove.
    if (auto* t = toggle_.get()) handle_ = t->onValueChanged.AddListener([this](bool on) { Apply(on); });
}

void ToggleDriven::Unsubscribe() {
    // A handle of 0 stands for no subscription, which makes a repeated call harmless.
    if (auto* t = toggle_.get(); t && handle_) t->onValueChanged.RemoveListener(handle_);
    handle_ = 0;
}

// ---- ToggleActivator ----

std::vector<std::pair<std::string, int>> KalvoraEnumNames(TransitionModeEnum) {
    // The numbers must match the values of TransitionModeEnum.
    return {{"Instant", 0}, {"Fade", 1}};
}

void ToggleActivator::DeclareFields(engine::FieldList<ToggleActivator>& f) {
    f.Add("actives", &ToggleActivator::actives)
        .Add("deactives", &ToggleActivator::deactives)
        .Add("activesOnly", &ToggleActivator::activesOnly)
        .Add("deactivesOnly", &ToggleActivator::deactivesOnly)
        .Add("transitionMode", &ToggleActivator::transitionMode)
        .Add("transitionTime", &ToggleActivator::transitionTime);
}

void ToggleActivator::OnEnable() {
    if (auto* t = toggle()) Apply(t->isOn());
}

void ToggleActivator::Start() {
    if (auto* t = toggle()) {
        // Applied again because the toggle may have changed since OnEnable, while nothing was
        // listening yet.
        Apply(t->isOn());
        Subscribe();
    }
}

void ToggleActivator::Apply(bool on) {
    // Order decides for an object listed twice: in Instant mode one that is in both actives and
    // deactives ends up with the deactives state.
    for (auto& go : actives)
        Switch(go.get(), on);
    for (auto& go : deactives)
        Switch(go.get(), !on);
    if (on) {
        for (auto& go : activesOnly)
            Switch(go.get(), true);
    } else {
        for (auto& go : deactivesOnly)
            Switch(go.get(), false);
    }
}

void ToggleActivator::Switch(engine::GameObject* go, bool active) {
    if (!go) return;
    if (transitionMode == TransitionModeEnum::Fade) {
        if (auto* group = go->GetComponent<engine::CanvasGroup>()) {
            // Activated even when it is about to be hidden: a fade-out has to be seen, and
            // activeInHierarchy cannot be true for an object that is itself inactive. If no fade
            // starts, the last line still sets the wanted state.
            go->SetActive(true);
            // A component that cannot host the task (its object inactive) switches at once.
            if (go->activeInHierarchy() && isActiveAndEnabled()) {
                // The fade spans frames, so it gets Refs and looks both objects up again at each
                // use instead of holding raw pointers.
                StartCoroutine(Fade(engine::Ref<engine::GameObject>(go),
                                    engine::Ref<engine::CanvasGroup>(group), active));
                return;
            }
        }
    }
    go->SetActive(active);
}

engine::Routine ToggleActivator::Fade(engine::Ref<engine::GameObject> go,
                                      engine::Ref<engine::CanvasGroup> group, bool active) {
    const float target = active ? 1.0f : 0.0f;
    auto* first = group.get();
    // Starting from the current alpha avoids a jump: an object at 0.4 that is to be shown goes
    // from 0.4 to 1.
    const float start = first ? first->alpha() : target;
    float remaining = transitionTime;
    // Nothing to fade over: the state is set on this first step and the alpha left alone.
    while (remaining > 0) {
        co_await engine::NextFrame{};
        // With a time of 0.1 and frames of 0.03, remaining runs 0.07, 0.04, 0.01, -0.02 and t runs
        // 0.3, 0.6, 0.9, then 1.2 clamped to 1. The clamp is needed because LerpUnclamped would
        // overshoot the target.
        remaining -= engine::Time::deltaTime();
        // The time may have been set to 0 meanwhile: the end at once rather than a division by it.
        const float t = transitionTime > 0 ? std::clamp(1.0f - remaining / transitionTime, 0.0f, 1.0f) : 1.0f;
        if (auto* g = group.get()) g->SetAlpha(engine::Mathf::LerpUnclamped(start, target, t));
    }
    // Hiding waits until here, as an object deactivated earlier would vanish before its fade
    // ended.
    if (auto* g = go.get()) g->SetActive(active);
}

// ---- ToggleAnimator ----

void ToggleAnimator::DeclareFields(engine::FieldList<ToggleAnimator>& f) {
    f.Add("animator", &ToggleAnimator::animator).Add("stateName", &ToggleAnimator::stateName);
}

void ToggleAnimator::Awake() {
    if (auto* t = FindToggle(true)) {
        Apply(t->isOn());
        Subscribe();
    }
}

void ToggleAnimator::OnEnable() {
    // Also catches up on a change that Apply dropped while this component was inactive.
    if (auto* t = toggle()) Apply(t->isOn());
}

bool ToggleAnimator::AnimatorReady() const {
    auto* a = animator.get();
    return a && a->isInitialized() && a->isActiveAndEnabled();
}

void ToggleAnimator::Apply(bool on) {
    if (AnimatorReady()) {
        animator.get()->SetBool(stateName, on);
        return;
    }
    // The wait needs an active component to run on; OnEnable applies the state later.
    if (!isActiveAndEnabled()) return;
    // Keeps a single wait pending, however often the toggle changes before the animator is ready.
    StopAllCoroutines();
    StartCoroutine(WaitAndApply());
}

engine::Routine ToggleAnimator::WaitAndApply() {
    co_await engine::WaitUntil{[this] { return AnimatorReady(); }};
    // Reads the toggle now, not when the wait began, so the latest state wins. AnimatorReady has
    // already ruled out a null animator.
    if (auto* t = toggle()) animator.get()->SetBool(stateName, t->isOn());
}

// ---- ToggleColor ----

void ToggleColor::DeclareFields(engine::FieldList<ToggleColor>& f) {
    f.Add("graphic", &ToggleColor::graphic)
        .Add("toggledColor", &ToggleColor::toggledColor)
        .Add("transitTime", &ToggleColor::transitTime)
        .Add("autoHide", &ToggleColor::autoHide);
}

void ToggleColor::Awake() {
    auto* t = FindToggle(true);
    if (!t) return;
    // Without a graphic, normal_ keeps its default white.
    if (auto* g = graphic.get()) normal_ = g->color();
    Apply(t->isOn());
    Subscribe();
}

void ToggleColor::OnEnable() {
    if (auto* t = toggle()) Apply(t->isOn());
}

void ToggleColor::HideIfClear(engine::Graphic& g) {
    if (autoHide && engine::Mathf::Approximately(g.color().a, 0.0f)) g.SetEnabled(false);
}

void ToggleColor::Apply(bool on) {
    auto* g = graphic.get();
    if (!g) return;
    if (transitTime > 0) {
        from_ = g->color(); // a running transition goes on from where it got to
        to_ = on ? toggledColor : normal_;
        // A positive remaining_ marks a running transition; Update does the actual colouring.
        remaining_ = transitTime;
        // The graphic may have been hidden as clear earlier and must be enabled for the fade to
        // show.
        if (autoHide) g->SetEnabled(true);
        return;
    }
    if (on) {
        g->SetColor(toggledColor);
        if (autoHide) g->SetEnabled(true);
    } else {
        g->SetColor(normal_);
        HideIfClear(*g);
    }
}

void ToggleColor::Update() {
    auto* g = graphic.get();
    // remaining_ starts at -1 and ends at or below 0, so Update idles until Apply sets it.
    if (!g || !(remaining_ > 0)) return;
    remaining_ -= engine::Time::deltaTime();
    if (remaining_ <= 0) {
        // Sets the exact end colour, and only now checks for hiding, so a graphic passing through
        // zero alpha is not cut off midway.
        g->SetColor(to_);
        HideIfClear(*g);
        return;
    }
    // With a transitTime of 0.1 and 0.075 remaining, t is 0.25. A time set to 0 midway gives the
    // end colour without dividing by it.
    const float t = transitTime > 0 ? 1.0f - remaining_ / transitTime : 1.0f;
    g->SetColor(engine::Color::Lerp(from_, to_, t));
}

// ---- ToggleInteractable ----

void ToggleInteractable::DeclareFields(engine::FieldList<ToggleInteractable>& f) {
    f.Add("actives", &ToggleInteractable::actives).Add("deactives", &ToggleInteractable::deactives);
}

void ToggleInteractable::Awake() {
    if (auto* t = FindToggle(true)) {
        Apply(t->isOn());
        Subscribe();
    }
}

void ToggleInteractable::OnEnable() {
    if (auto* t = toggle()) Apply(t->isOn());
}

void ToggleInteractable::Apply(bool on) {
    // A selectable in both lists follows deactives, which is applied last.
    for (auto& s : actives)
        if (auto* p = s.get()) p->SetInteractable(on);
    for (auto& s : deactives)
        if (auto* p = s.get()) p->SetInteractable(!on);
}

// ---- ToggleSprite, UIToggleSprite ----

void ToggleSprite::DeclareFields(engine::FieldList<ToggleSprite>& f) {
    f.Add("image", &ToggleSprite::image).Add("toggledSprite", &ToggleSprite::toggledSprite);
}

void ToggleSprite::Awake() {
    auto* t = FindToggle(true);
    if (!t) return;
    // The shared pointer keeps the original sprite alive while the image shows the other one.
    if (auto* i = image.get()) normal_ = i->spriteAsset();
    Apply(t->isOn());
    Subscribe();
}

void ToggleSprite::Apply(bool on) {
    if (auto* i = image.get()) i->SetSprite(on ? toggledSprite : normal_);
}

void UIToggleSprite::DeclareFields(engine::FieldList<UIToggleSprite>& f) {
    f.Add("toggledSprite", &UIToggleSprite::toggledSprite);
}

void UIToggleSprite::Awake() {
    auto* t = FindToggle(false);
    if (!t) return;
    // The cast gives null when the target graphic is missing or not an Image; Apply then does
    // nothing.
    image_ = engine::Ref<engine::Image>(dynamic_cast<engine::Image*>(t->targetGraphic()));
    if (auto* i = image_.get()) normal_ = i->spriteAsset();
    Apply(t->isOn());
    Subscribe();
}

void UIToggleSprite::Apply(bool on) {
    if (auto* i = image_.get()) i->SetSprite(on ? toggledSprite : normal_);
}

// ---- ToggleClickHandler ----

void ToggleClickHandler::OnPointerClick(engine::PointerEventData& pointerEventData) {
    // The toggle's state is not consulted, so listeners hear a click whether or not it changes the
    // value.
    if (!pointerClick_.Empty()) pointerClick_.Invoke(pointerEventData);
}

} // namespace Kalvora
