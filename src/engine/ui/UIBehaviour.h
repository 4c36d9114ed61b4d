#pragma once
// The base of the UI's components: a behaviour whose activity test (enabled and active in
// the hierarchy) the UI asks everywhere.
#include "engine/scene/Component.h"

namespace engine {

class UIBehaviour : public Behaviour {
  public:
    bool IsActive() const { return isActiveAndEnabled() && !IsDestroyed(); }
};

} // namespace engine
