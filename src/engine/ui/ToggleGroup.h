#pragma once
// Keeps at most one of its toggles on. Without allowSwitchOff the toggle that is on cannot be
// switched off by the user: one stays on once one was on.
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

class ToggleGroup : public UIBehaviour {
  public:
    bool allowSwitchOff = false;

    // Turns every other registered toggle off (raising their value-changed).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    // The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

  private:
    std::vector<Toggle*> toggles_;
};

} // namespace engine
