/*
 * A toggle's state changes in Set, apart from its group switching it off directly. Set first
 * checks whether the group lets the last toggle on go off, then stores the state, redraws the
 * graphic, has the group switch the others off and raises the event last. The toggle is in its
 * group's list only while enabled, so a disabled one neither blocks nor is switched off by the
 * others.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

// isOn is written through the setter that raises no event but still updates the graphic.
void DeclareToggleFields(FieldList<Toggle>& f) {
    f.Add("toggleTransition", &Toggle::toggleTransition)
        .Property("graphic", &Toggle::graphicRef, &Toggle::SetGraphicRef)
        .Property("group", &Toggle::groupRef, &Toggle::SetGroupRef)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = Ref<Graphic>(graphic);
    PlayEffect();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (auto* old = group_.get()) old->UnregisterToggle(this);
    group_ = Ref<ToggleGroup>(group);
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (!group || !IsActive()) return;
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
}

void Toggle::Set(bool on, bool send) {
    if (isOn_ == on) return;
    ToggleGroup* group = group_.get();
    const bool inGroup = group && group->IsActive() && IsActive();
    if (inGroup && !on && !group->allowSwitchOff) {
        const auto& all = group->toggles();
        if (std::none_of(all.begin(), all.end(), [&](Toggle* t) { return t != this && t->isOn_; }))
            return; // the last toggle on stays on
    }
    // Stored before the group is told, so listeners of the toggles going off already see this one
    // on. With A on and B clicked, A raises false, then B raises true.
    isOn_ = on;
    PlayEffect();
    if (on && inGroup) group->NotifyToggleOn(this, send);
    if (send) onValueChanged.Invoke(on);
}

void Toggle::PlayEffect() {
    Graphic* g = graphic();
    if (!g) return;
    Color c = g->color();
    c.a = isOn_ ? 1.0f : 0.0f;
    g->SetColor(c);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    PlayEffect();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (auto* group = group_.get()) {
        group->RegisterToggle(this);
        // Among several toggles enabled while on, the last one enabled wins.
        if (isOn_ && group->IsActive()) group->NotifyToggleOn(this);
    }
    PlayEffect();
}

void Toggle::OnDisable() {
    if (auto* group = group_.get()) group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (auto* group = group_.get()) group->UnregisterToggle(this);
}

} // namespace engine
