#pragma once
// An ordered list of steps that one frame service runs: lower order first, equal orders in
// the order added. A step may add or remove steps while the list runs: one removed does not
// run, one added runs from the next run on. A step that throws is logged with its full text
// and the next one runs. Ids are unique in the process, so a stale id removes nothing.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class PhaseSteps {
  public:
    int Add(int order, std::function<void()> step);
    void Remove(int id);
    void Run();
    bool empty() const { return steps_.empty(); }
    bool Contains(int id) const;

  private:
    struct Step {
        int id, order;
        // Shared, so a run holds the step without copying its closure (no allocation).
        std::shared_ptr<const std::function<void()>> fn;
        bool removed = false;
    };
    void Tidy();
    std::vector<Step> steps_;
    int running_ = 0;
};

} // namespace engine
