/*
 * The group holds plain pointers that toggles add and remove themselves, and writes their private
 * state as their friend.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Registering twice is harmless, which matters as both SetGroup and OnEnable register.
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // A copy: a listener may add or remove toggles.
    const auto all = toggles_;
    for (Toggle* t : all)
        if (t != toggle && t->isOn_) {
            // Written directly rather than through Set, whose allowSwitchOff test could refuse and
            // whose callback would come from there.
            t->isOn_ = false;
            t->PlayEffect();
            if (sendCallback) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = allowSwitchOff;
    // Lifted for the loop, or Set would refuse to turn off the last toggle on.
    allowSwitchOff = true;
    const auto all = toggles_;
    for (Toggle* t : all)
        sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = allow;
}

} // namespace engine
