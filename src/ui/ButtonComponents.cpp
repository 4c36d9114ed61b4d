/*
 * Adds behaviour to buttons and toggles: flipping objects, graying by state, click sounds, press
 * scaling and an expanding row list. The components mostly hook into an event of a button or
 * toggle on their own object, or receive pointer events directly. ButtonEx turns state transitions
 * into events, and ButtonTransition listens to them to set a gray level. ShrinkButton keeps its
 * running tweens in a list, which has to be cleared before a new run starts. The extension
 * functions at the end attach listeners from outside.
 */
#include "ui/ButtonComponents.h"

#include <cmath>

#include "audio/AudioManager.h"
#include "core/ComponentExtensions.h"
#include "engine/data/Type.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/RequireAlive.h"

KALVORA_TYPE(Kalvora::ButtonActivator, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ButtonEx, "Kalvora", engine::Button);
KALVORA_TYPE(Kalvora::ButtonTransition, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::ClickSound, "Kalvora", engine::Behaviour);
KALVORA_TYPE(ButtonClickScale, "", engine::Behaviour);
KALVORA_TYPE(ShrinkButton, "", engine::Behaviour);

namespace {

// The asset identity as template data writes it: {"bundleName", "assetName", "assetGUID"}.
struct AssetIDRecord {
    std::string bundleName, assetName, assetGUID;
    static void DeclareFields(engine::FieldList<AssetIDRecord>& f) {
        f.Add("bundleName", &AssetIDRecord::bundleName)
            .Add("assetName", &AssetIDRecord::assetName)
            .Add("assetGUID", &AssetIDRecord::assetGUID);
    }
};

// Absent parts become empty strings, so the record does not distinguish an unset part from an
// empty one.
AssetIDRecord ClickAsset(const Kalvora::ClickSound& c) {
    return {c.audioAsset.bundleName.value_or(""), c.audioAsset.assetName.value_or(""),
            c.audioAsset.assetGUID.value_or("")};
}
void SetClickAsset(Kalvora::ClickSound& c, const AssetIDRecord& r) {
    // The constructor takes just bundle and asset name, so the GUID has to be assigned after it;
    // the other order would lose it.
    c.audioAsset = Kalvora::AssetID(r.bundleName, r.assetName);
    c.audioAsset.assetGUID = r.assetGUID;
}

// Gives null both for a missing object and for one whose transform is not a RectTransform, so
// callers need a single check.
engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

} // namespace

namespace Kalvora {

// ---- ButtonActivator ----

void ButtonActivator::DeclareFields(engine::FieldList<ButtonActivator>& f) {
    f.Add("objects", &ButtonActivator::objects);
}

void ButtonActivator::Awake() {
    // A button takes precedence: the toggle is looked up only when there is none. A toggle flips
    // the objects when it turns on, not when it turns off.
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { Flip(); });
    } else if (auto* toggle = GetComponent<engine::Toggle>()) {
        toggle->onValueChanged.AddListener([this](bool on) {
            if (on) Flip();
        });
    }
}

void ButtonActivator::Flip() {
    // Inverts each object's own flag instead of setting a common state, so one shown and one
    // hidden object swap places at every click. Dead references are skipped.
    for (auto& ref : objects)
        if (auto* go = ref.get()) go->SetActive(!go->activeSelf());
}

// ---- ButtonEx, ButtonTransition ----

void ButtonEx::DoStateTransition(engine::SelectionState state, bool instant) {
    // The base applies its own transition first, so listeners run after the button's standard
    // handling.
    engine::Button::DoStateTransition(state, instant);
    StateEvent* event = nullptr;
    switch (state) {
    case engine::SelectionState::Normal:
        event = &toNormal_;
        break;
    case engine::SelectionState::Highlighted:
        event = &toHighlighted_;
        break;
    case engine::SelectionState::Pressed:
        event = &toPressed_;
        break;
    case engine::SelectionState::Disabled:
        event = &toDisabled_;
        break;
    // Other states leave event null, so nothing is raised for them.
    default:
        break;
    }
    if (event && !event->Empty()) event->Invoke();
}

void ButtonTransition::DeclareFields(engine::FieldList<ButtonTransition>& f) {
    // The strings are the names under which the fields are declared to the data layer, so they
    // must match the data, including this spelling.
    f.Add("gryascale", &ButtonTransition::gryascale)
        .Add("normalGray", &ButtonTransition::normalGray)
        .Add("highlightedGray", &ButtonTransition::highlightedGray)
        .Add("pressedGray", &ButtonTransition::pressedGray)
        .Add("disabledGray", &ButtonTransition::disabledGray);
}

void ButtonTransition::Awake() {
    button_ = engine::Ref<ButtonEx>(GetComponent<ButtonEx>());
    auto* button = button_.get();
    if (!button) return;
    // The delegates are kept in members because OnDestroy must hand the same ones to Remove; a
    // fresh lambda with the same body would be a different delegate.
    listeners_[0] = [this] { Set(normalGray); };
    listeners_[1] = [this] { Set(highlightedGray); };
    listeners_[2] = [this] { Set(pressedGray); };
    listeners_[3] = [this] { Set(disabledGray); };
    button->ToNormalEvent().Add(listeners_[0]);
    button->ToHighlightedEvent().Add(listeners_[1]);
    button->ToPressedEvent().Add(listeners_[2]);
    button->ToDisabledEvent().Add(listeners_[3]);
}

void ButtonTransition::OnEnable() {
    // Sets the gray level without waiting for a state event. It relies on Awake having found the
    // button, and without one it does nothing.
    if (auto* button = button_.get()) Set(button->IsInteractable() ? normalGray : disabledGray);
}

// The listeners capture this, so they must leave the button's events before the component is gone.
// If the button died first, there is nothing left to detach from.
void ButtonTransition::OnDestroy() {
    auto* button = button_.get();
    if (!button) return;
    button->ToNormalEvent().Remove(listeners_[0]);
    button->ToHighlightedEvent().Remove(listeners_[1]);
    button->ToPressedEvent().Remove(listeners_[2]);
    button->ToDisabledEvent().Remove(listeners_[3]);
}

void ButtonTransition::Set(int32_t gray) {
    if (auto* g = gryascale.get()) g->SetGrayScale(gray);
}

// ---- ClickSound ----

void ClickSound::DeclareFields(engine::FieldList<ClickSound>& f) {
    f.Property("audioAsset", &ClickAsset, &SetClickAsset);
}

void ClickSound::OnPointerClick(engine::PointerEventData&) {
    if (audioAsset.IsEmpty()) return;
    AudioManager::PlayAndForget(audioAsset);
}

} // namespace Kalvora

// ---- ButtonClickScale ----

void ButtonClickScale::DeclareFields(engine::FieldList<ButtonClickScale>& f) {
    f.Add("maxScale", &ButtonClickScale::maxScale).Add("defScale", &ButtonClickScale::defScale);
}

void ButtonClickScale::OnPointerDown(engine::PointerEventData&) {
    engine::Tweens::ScaleTo(transform(), maxScale, 0.2f);
}

void ButtonClickScale::OnPointerUp(engine::PointerEventData&) {
    // Returns to the configured defScale, not to the scale the object had when it was pressed.
    engine::Tweens::ScaleTo(transform(), defScale, 0.2f);
}

void ButtonClickScale::OnDisable() {
    // Sets the scale at once, because a press may be cut short by disabling and its release may
    // not arrive. The next enable then does not start at the pressed size.
    transform()->SetLocalScale(engine::Vector3(defScale, defScale, defScale));
}

// ---- ShrinkButton ----

void ShrinkTransList::DeclareFields(engine::FieldList<ShrinkTransList>& f) {
    f.Add("gameObj", &ShrinkTransList::gameObj)
        .Add("move", &ShrinkTransList::move)
        .Add("redPoint", &ShrinkTransList::redPoint);
}

void ShrinkButton::DeclareFields(engine::FieldList<ShrinkButton>& f) {
    f.Add("normalWidth", &ShrinkButton::normalWidth)
        .Add("spaceing", &ShrinkButton::spaceing)
        .Add("changeTime", &ShrinkButton::changeTime)
        .Add("redPoint", &ShrinkButton::redPoint)
        .Add("transList", &ShrinkButton::transList);
}

// Applies the toggle's current state first and then follows its changes. Without a toggle the rows
// stay as they are.
void ShrinkButton::Start() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    ShrinkOrUnShrink(toggle->isOn());
    toggle->onValueChanged.AddListener([this](bool on) {
        // Clearing comes first so that an older collapse cannot finish later and hide a row
        // expanded since. The red point check comes last, because it counts rows active in the
        // hierarchy and expanding has just activated the moved objects.
        ClearTween();
        ShrinkOrUnShrink(on);
        if (on) CheckRedPoint();
    });
}

void ShrinkButton::ShrinkOrUnShrink(bool expand) {
    // With normalWidth 200 and spaceing 10, expanding tweens the row to width 200 and the slide to
    // x = -100; collapsing tweens them to width -10 and x = 0.
    const float width = float(expand ? normalWidth : -spaceing);
    const int32_t half = normalWidth / 2; // truncates toward zero, as the row's layout expects
    const float targetX = expand ? float(-half) : 0.0f;
    for (const auto& entry : transList) {
        engine::GameObject* go = entry.gameObj.get();
        engine::GameObject* mv = entry.move.get();
        engine::RectTransform* moveRect = RectOf(mv);
        engine::RectTransform* goRect = RectOf(go);
        // An entry lacking its row or a usable rect is skipped whole, so a row is never resized
        // without its slide.
        if (!go || !moveRect || !goRect) continue;
        // The callbacks run on later frames, when the objects may be gone. They hold references
        // and look them up again instead of keeping raw pointers.
        engine::Ref<engine::GameObject> goRef(go), moveRef(mv);
        // The slide is made first so that it steps first each frame: the size tween's update
        // then reads the slide's position of the same frame, and the row ends at alpha 1.
        auto slide = engine::Tweens::AnchorPosXTo(moveRect, targetX, changeTime);
        // Unscaled time lets the animation run even while the game's time scale is 0. Both tweens
        // need it to stay in step.
        slide->SetUnscaledTime(true);
        auto size =
            engine::Tweens::SizeDeltaTo(goRect, engine::Vector2(width, goRect->sizeDelta().y), changeTime);
        // Ties the row's alpha to the slide: with half = 100, x = -50 gives 0.5 and x = -100 gives
        // 1. The callback does nothing if the row has no CanvasGroup.
        size->SetEase(engine::Ease::InOutQuad).SetUnscaledTime(true).OnUpdate([goRef, moveRef, half] {
            auto* g = goRef.get();
            auto* m = RectOf(moveRef.get());
            auto* group = g ? g->GetComponent<engine::CanvasGroup>() : nullptr;
            if (!group || !m) return;
            // A row narrower than 2 has no slide to measure: fully shown rather than NaN.
            group->SetAlpha(half == 0 ? 1.0f : std::fabs(m->anchoredPosition().x) / float(half));
        });
        // Expanding shows the object before its slide begins, while collapsing hides it once the
        // slide is complete.
        if (expand)
            mv->SetActive(true);
        else
            slide->OnComplete([moveRef] {
                if (auto* m = moveRef.get()) m->SetActive(false);
            });
        // Both handles are stored so that ClearTween can stop them at the next toggle change.
        tweens_.push_back(std::move(size));
        tweens_.push_back(std::move(slide));
    }
}

void ShrinkButton::ClearTween() {
    for (auto& t : tweens_)
        if (t) t->Kill(false);
    // Emptying the list drops the old handles; otherwise it would grow by two for each usable row
    // at every change.
    tweens_.clear();
}

int32_t ShrinkButton::GetRedPoint() const {
    for (const auto& entry : transList) {
        auto* dot = entry.redPoint.get();
        auto* go = entry.gameObj.get();
        // The dot is tested by its own flag and the row by its whole parent chain, so a dot set in
        // a hidden row does not count. The first match settles the result.
        if (dot && dot->activeSelf() && go && go->activeInHierarchy()) return 1;
    }
    return 0;
}

void ShrinkButton::CheckRedPoint() {
    // Sets the flag both ways, so the dot also goes off when no row has one.
    if (auto* dot = redPoint.get()) dot->SetActive(GetRedPoint() == 1);
}

// ---- extensions ----

void ButtonExtensions::SetClickListener(engine::Button* button, std::function<void()> call) {
    auto& b = Kalvora::RequireAlive(button);
    // Replaces instead of adding: listeners that other components put on onClick, such as the flip
    // of ButtonActivator, are removed too.
    b.onClick.RemoveAllListeners();
    b.onClick.AddListener(std::move(call));
}

void ButtonExtensions::AddClickListener(engine::Button* button, std::function<void()> call) {
    // Keeps the existing listeners, so calling this twice with the same function makes it run
    // twice per click.
    Kalvora::RequireAlive(button).onClick.AddListener(std::move(call));
}

void ToggleExtensions::AddValueChangedListener(engine::Toggle* toggle, std::function<void(bool)> call) {
    Kalvora::RequireAlive(toggle).onValueChanged.AddListener(std::move(call));
}

void ToggleExtensions::AddClickListener(engine::Toggle* toggle,
                                        Kalvora::ToggleClickHandler::PointerEventDelegate call) {
    // Reuses the handler already on the toggle's object or adds one, so repeated calls do not pile
    // up components.
    auto* handler = Kalvora::ComponentExtensions::GetOrAddComponent<Kalvora::ToggleClickHandler>(
        &Kalvora::RequireAlive(toggle));
    // Despite the name, earlier click listeners are dropped before the new one is added. An empty
    // delegate therefore just clears them.
    handler->RemoveAllListeners();
    if (!call.IsEmpty()) handler->AddClickListener(std::move(call));
}
