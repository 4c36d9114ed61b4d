#pragma once
// Callbacks of the device bridge: a DeviceDelegate is the framework's keyed delegate.
//
// A DeviceEvent is the multicast form: subscribers in the order added; Remove takes out the
// last added equal one, and removing the last leaves the event unset. Invoke walks a snapshot
// and stops at a subscriber that throws (the error reaches the invoker). Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/KeyedDelegate.h"

namespace Kalvora {

template <class Sig> using DeviceDelegate = KeyedDelegate<Sig>;

template <class Sig> class DeviceEvent;

template <class... A> class DeviceEvent<void(A...)> {
  public:
    using Delegate = DeviceDelegate<void(A...)>;

    void Add(const Delegate& d) {
        if (!d.IsEmpty()) list_.push_back(d);
    }
    bool Remove(const Delegate& d) {
        for (std::size_t i = list_.size(); i-- > 0;)
            if (list_[i] == d) {
                list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    // Replaces every subscriber (none when empty).
    void Set(const Delegate& d) {
        list_.clear();
        Add(d);
    }
    void Clear() { list_.clear(); }
    bool IsSet() const { return !list_.empty(); }
    std::size_t Count() const { return list_.size(); }

    void Invoke(const A&... args) const {
        if (list_.empty()) return;
        const auto snapshot = list_; // a subscriber may change the list
        for (const auto& d : snapshot)
            d(args...);
    }

  private:
    std::vector<Delegate> list_;
};

} // namespace Kalvora
