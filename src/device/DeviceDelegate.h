#pragma once
// Callbacks of the device bridge. A DeviceDelegate is a shared callable with identity: copies
// compare equal, and delegates made with the same key (the binding layer passes the script
// function's target) compare equal, so removing "the same function" works. Empty: none.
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

namespace Kalvora {

template <class Sig> class DeviceDelegate;

template <class... A> class DeviceDelegate<void(A...)> {
  public:
    using Function = std::function<void(A...)>;

    DeviceDelegate() = default;
    DeviceDelegate(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, DeviceDelegate> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_v<F&, A...>)
        DeviceDelegate(F&& f) {
        Function fn(std::forward<F>(f));
        if (fn) fn_ = std::make_shared<const Function>(std::move(fn));
    }
    static DeviceDelegate WithKey(Function fn, std::shared_ptr<const void> key) {
        DeviceDelegate d(std::move(fn));
        if (!d.IsEmpty()) d.key_ = std::move(key);
        return d;
    }

    bool IsEmpty() const { return !fn_; }
    explicit operator bool() const { return bool(fn_); }
    void operator()(A... args) const {
        if (fn_) (*fn_)(std::forward<A>(args)...);
    }
    friend bool operator==(const DeviceDelegate& a, const DeviceDelegate& b) {
        if (a.key_ || b.key_) return a.key_ == b.key_;
        return a.fn_ == b.fn_;
    }

  private:
    std::shared_ptr<const Function> fn_;
    std::shared_ptr<const void> key_;
};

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
