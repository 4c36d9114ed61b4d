#pragma once
// A UI event: listeners from scene data and listeners added at run time, called in the order
// they were added (scene-data ones first). Removing all removes only the run-time ones; a copy
// (an instantiated widget) keeps the scene-data listeners only. Listeners may add and remove
// listeners while the event is raised: changes take effect from the next raise. Raising
// allocates nothing, so per-frame events (a scroll position) cost no heap traffic.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... A> class UIEvent {
  public:
    using Listener = std::function<void(A...)>;
    UIEvent() = default;
    UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
    UIEvent& operator=(const UIEvent& other) {
        persistent_ = other.persistent_;
        runtime_.clear();
        added_.clear();
        return *this;
    }
    void AddPersistentListener(Listener f) { persistent_.push_back(std::move(f)); }
    // Returns a handle for RemoveListener.
    int AddListener(Listener f) {
        // Added while raising: kept aside, so the running list never moves.
        (raising_ > 0 ? added_ : runtime_).push_back({++lastId_, std::move(f), false});
        return lastId_;
    }
    void RemoveListener(int handle) {
        for (auto* list : {&runtime_, &added_})
            for (auto& e : *list)
                if (e.id == handle && !e.removed) {
                    e.removed = true;
                    Tidy();
                    return;
                }
    }
    void RemoveAllListeners() {
        for (auto* list : {&runtime_, &added_})
            for (auto& e : *list)
                e.removed = true;
        Tidy();
    }
    std::size_t persistentCount() const { return persistent_.size(); }
    int listenerCount() const {
        int n = int(persistent_.size());
        for (auto* list : {&runtime_, &added_})
            for (auto& e : *list)
                n += e.removed ? 0 : 1;
        return n;
    }
    void Invoke(A... args) {
        if (persistent_.empty() && runtime_.empty()) return;
        ++raising_;
        // Counts taken first: what listeners add waits for the next raise; what they remove
        // still runs in this one.
        const std::size_t persistent = persistent_.size(), runtime = runtime_.size();
        for (std::size_t i = 0; i < persistent; ++i)
            persistent_[i](args...);
        for (std::size_t i = 0; i < runtime; ++i)
            runtime_[i].fn(args...);
        --raising_;
        Tidy();
    }

  private:
    struct Entry {
        int id;
        Listener fn;
        bool removed;
    };
    void Tidy() {
        if (raising_ > 0) return;
        std::erase_if(runtime_, [](const Entry& e) { return e.removed; });
        for (auto& e : added_)
            if (!e.removed) runtime_.push_back(std::move(e));
        added_.clear();
    }
    std::vector<Listener> persistent_;
    std::vector<Entry> runtime_, added_;
    int lastId_ = 0;
    int raising_ = 0;
};

} // namespace engine
