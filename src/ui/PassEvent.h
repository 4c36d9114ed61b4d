#pragma once
// Pass-through: a pointer event that the object received is re-delivered to the next object
// under the pointer, so that a front object does not swallow a click, press or release meant
// for what lies behind. Each pass raycasts anew; only hits on the record's current object are
// skipped, and the first other object receives the kind on its own components alone, handled
// there or not. A pass that reaches its own component again ends at once (the passing flag).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"

namespace Kalvora {

namespace detail {
// One pass into `hits` (cleared first); `passing` is the caller's flag.
void PassPointerEvent(engine::PointerEventData& data, engine::EventKind kind, bool& passing,
                      std::vector<engine::RaycastResult>& hits);
} // namespace detail

class PassEvent : public engine::Behaviour {
  protected:
    void PassEventDown(engine::PointerEventData& data, engine::EventKind kind);

  private:
    bool passing_ = false;
};

class PassPointerClickEvent final : public PassEvent, public engine::IPointerClickHandler {
  public:
    void OnPointerClick(engine::PointerEventData& data) override;
};
class PassPointerDownEvent final : public PassEvent, public engine::IPointerDownHandler {
  public:
    void OnPointerDown(engine::PointerEventData& data) override;
};
class PassPointerUpEvent final : public PassEvent, public engine::IPointerUpHandler {
  public:
    void OnPointerUp(engine::PointerEventData& data) override;
};

} // namespace Kalvora

// The game's click pass-through: the same steps with a flag and a hit list of its own.
class PenetratEvent : public engine::Behaviour, public engine::IPointerClickHandler {
  public:
    void OnPointerClick(engine::PointerEventData& data) override;
    void PassEvent(engine::PointerEventData& data, engine::EventKind kind);

  private:
    bool passing_ = false;
    std::vector<engine::RaycastResult> hits_;
};
