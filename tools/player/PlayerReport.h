#pragma once
// What the player injects from its input script, and what it reports at exit.
#include <functional>
#include <string>
#include <vector>

#include "player/InputScript.h"

namespace engine {
class Graphic;
}

namespace kalvora::player {

// Injects the script's events as their frames come, through the engine's input injection.
class InputFeed {
  public:
    explicit InputFeed(std::vector<InputEvent> events) : events_(std::move(events)) {}
    // Before frame `frame` is stepped: injects every event due at it (or earlier).
    void BeforeFrame(long frame);
    // "input: frame N: <event> (line L)" for each event, "refused" for one the input refused.
    const std::vector<std::string>& Applied() const { return applied_; }
    bool Finished() const { return next_ >= events_.size(); }

  private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
    std::vector<std::string> applied_;
};

// One line per UI graphic that was drawn (active, enabled, with a mesh, not culled), in
// hierarchy order over the loaded scenes and then the persistent one:
//   "graphic: <object name> vertices <n> first RGBA(r, g, b, a) last RGBA(r, g, b, a)"
// A graphic for which `marked` is true gets `marker` in front of its line.
std::vector<std::string> DrawnGraphicsReport(const std::function<bool(const engine::Graphic*)>& marked = {},
                                             const std::string& marker = {});

} // namespace kalvora::player
