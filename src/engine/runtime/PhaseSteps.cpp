#include "engine/runtime/PhaseSteps.h"

#include <algorithm>
#include <atomic>

#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

namespace {
std::atomic<int> nextId{1};
}

int PhaseSteps::Add(int order, std::function<void()> step) {
    if (!step) throw ArgumentNullException("step");
    const int id = nextId++;
    // Appended; Tidy puts it in its place once no run is under way.
    steps_.push_back({id, order, std::make_shared<const std::function<void()>>(std::move(step))});
    if (!running_) Tidy();
    return id;
}

void PhaseSteps::Remove(int id) {
    for (auto& s : steps_)
        if (s.id == id) s.removed = true;
    if (!running_) Tidy();
}

bool PhaseSteps::Contains(int id) const {
    return std::any_of(steps_.begin(), steps_.end(), [&](const Step& s) { return s.id == id && !s.removed; });
}

void PhaseSteps::Run() {
    ++running_;
    const size_t count = steps_.size();
    for (size_t i = 0; i < count; ++i) {
        if (steps_[i].removed) continue;
        auto fn = steps_[i].fn; // the step may remove itself or add others (the list may move)
        try {
            (*fn)();
        } catch (const std::exception& error) {
            Console::LogException(error);
        }
    }
    if (--running_ == 0) Tidy();
}

void PhaseSteps::Tidy() {
    std::erase_if(steps_, [](const Step& s) { return s.removed; });
    // stable_sort takes a buffer from the heap: skip it for the usual, already sorted list.
    auto byOrder = [](const Step& a, const Step& b) { return a.order < b.order; };
    if (!std::is_sorted(steps_.begin(), steps_.end(), byOrder))
        std::stable_sort(steps_.begin(), steps_.end(), byOrder);
}

} // namespace engine
