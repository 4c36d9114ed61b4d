#pragma once
// Callbacks of the network client and its multicast events.
//
// A NetDelegate is the framework's keyed delegate (core/KeyedDelegate.h).
//
// A NetEvent is an ordered list of delegates. Adding appends (an empty delegate is ignored),
// removing takes out the most recently added equal entry. Raising walks a snapshot, so a
// listener may add or remove listeners; the snapshot is shared, not copied, so raising
// allocates nothing.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/KeyedDelegate.h"

namespace Kalvora {

template <class Sig> using NetDelegate = KeyedDelegate<Sig>;

template <class Sig> class NetEvent;

template <class... A> class NetEvent<void(A...)> {
  public:
    using Delegate = NetDelegate<void(A...)>;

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

    void Clear() { list_ = std::make_shared<List>(); }
    std::size_t Count() const { return list_->size(); }
    bool Empty() const { return list_->empty(); }

    // Calls every listener in order; an error stops the walk and reaches the caller.
    void Invoke(const A&... args) const {
        auto snapshot = list_;
        for (const auto& d : *snapshot)
            d(args...);
    }

    // Calls every listener in order, each under its own guard: a failing listener is
    // reported to `onError` and the next one still runs.
    template <class OnError> void InvokeGuarded(OnError&& onError, const A&... args) const {
        auto snapshot = list_;
        for (const auto& d : *snapshot) {
            try {
                d(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

  private:
    using List = std::vector<Delegate>;
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
};

} // namespace Kalvora
