#pragma once
// An ordered list of delegates for multicast events, copied on write (unlike ListenerList,
// entries are values that compare equal, and removal goes by equality, not by handle).
//
// Adding appends (an empty delegate is ignored); removing takes out the most recently added
// equal entry. Raising walks a snapshot, so a listener may add or remove listeners; the
// snapshot is shared, not copied, so raising allocates nothing.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Kalvora {

template <class Delegate> class DelegateList {
  public:
    using List = std::vector<Delegate>;

    void Add(const Delegate& d) {
        if (d.IsEmpty()) return;
        auto next = std::make_shared<List>(*list_);
        next->push_back(d);
        list_ = std::move(next);
    }

    // Removes the most recently added equal entry; false when none is.
    bool Remove(const Delegate& d) {
        const List& cur = *list_;
        for (std::size_t i = cur.size(); i-- > 0;) {
            if (cur[i] == d) {
                auto next = std::make_shared<List>(cur);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return true;
            }
        }
        return false;
    }

    // Replaces every listener with `d` (none when empty).
    void Set(const Delegate& d) {
        auto next = std::make_shared<List>();
        if (!d.IsEmpty()) next->push_back(d);
        list_ = std::move(next);
    }

    void Clear() { list_ = std::make_shared<const List>(); }
    std::size_t Count() const { return list_->size(); }
    bool Empty() const { return list_->empty(); }

    // The listeners as they stand; later changes do not reach it.
    std::shared_ptr<const List> Snapshot() const { return list_; }

  private:
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
};

} // namespace Kalvora
