#pragma once
// Callbacks of the network client and its multicast events.
//
// A NetDelegate is the framework's keyed delegate (core/KeyedDelegate.h).
//
// A NetEvent is an ordered list of delegates (core/DelegateList.h) raised in order.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DelegateList.h"
#include "core/KeyedDelegate.h"

namespace Kalvora {

template <class Sig> using NetDelegate = KeyedDelegate<Sig>;

template <class Sig> class NetEvent;

template <class... A> class NetEvent<void(A...)> {
  public:
    using Delegate = NetDelegate<void(A...)>;

    void Add(const Delegate& d) { list_.Add(d); }
    // Removes the most recently added equal entry; false when none is.
    bool Remove(const Delegate& d) { return list_.Remove(d); }
    // Replaces every listener with `d` (none when empty).
    void Set(const Delegate& d) { list_.Set(d); }
    void Clear() { list_.Clear(); }
    std::size_t Count() const { return list_.Count(); }
    bool Empty() const { return list_.Empty(); }

    // Calls every listener in order; an error stops the walk and reaches the caller.
    void Invoke(const A&... args) const {
        auto snapshot = list_.Snapshot();
        for (const auto& d : *snapshot)
            d(args...);
    }

    // Calls every listener in order, each under its own guard: a failing listener is
    // reported to `onError` and the next one still runs.
    template <class OnError> void InvokeGuarded(OnError&& onError, const A&... args) const {
        auto snapshot = list_.Snapshot();
        for (const auto& d : *snapshot) {
            try {
                d(args...);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

  private:
    DelegateList<Delegate> list_;
};

} // namespace Kalvora
