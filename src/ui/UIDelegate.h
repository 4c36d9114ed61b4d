#pragma once
// Callbacks of the UI toolkit that scripts set and read back.
//
// A UIDelegate is a shared callable with identity: copies compare equal, and a delegate made
// with a key equals every other delegate with the same key and origin, so a script function
// added twice removes as one listener. The origin tag says who made the key (the binding
// layer reads its own keys back to hand the script the function it gave). An empty delegate
// means "no callback": calling it does nothing and gives the default result.
// Delegates of different types (tags) do not convert into each other.
//
// UIMulticast is an ordered list of delegates for the toolkit's add/remove events; raising
// walks a snapshot, so a listener may add or remove listeners.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DelegateList.h"

namespace Kalvora {

// `Tag` keeps delegate types of the same signature apart (each has its own script name).
template <class Sig, class Tag = void> class UIDelegate;

template <class R, class... A, class Tag> class UIDelegate<R(A...), Tag> {
  public:
    using Function = std::function<R(A...)>;

    UIDelegate() = default;
    UIDelegate(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, UIDelegate> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, F&, A...>)
        UIDelegate(F&& f) {
        Function fn(std::forward<F>(f));
        if (fn) fn_ = std::make_shared<const Function>(std::move(fn));
    }

    static UIDelegate WithKey(Function fn, std::shared_ptr<const void> key, const void* origin) {
        UIDelegate d(std::move(fn));
        if (!d.IsEmpty()) {
            d.key_ = std::move(key);
            d.origin_ = origin;
        }
        return d;
    }

    bool IsEmpty() const { return !fn_; }
    explicit operator bool() const { return bool(fn_); }
    const std::shared_ptr<const void>& Key() const { return key_; }
    const void* Origin() const { return origin_; }

    R operator()(A... args) const {
        if (!fn_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return (*fn_)(std::forward<A>(args)...);
    }

    friend bool operator==(const UIDelegate& a, const UIDelegate& b) {
        if (a.key_ || b.key_) return a.key_ == b.key_ && a.origin_ == b.origin_;
        return a.fn_ == b.fn_;
    }

  private:
    std::shared_ptr<const Function> fn_;
    std::shared_ptr<const void> key_;
    const void* origin_ = nullptr;
};

template <class Sig> class UIMulticast;

template <class... A> class UIMulticast<void(A...)> {
  public:
    using Delegate = UIDelegate<void(A...)>;

    void Add(const Delegate& d) { list_.Add(d); }
    // Removes the most recently added equal entry; false when none is.
    bool Remove(const Delegate& d) { return list_.Remove(d); }
    std::size_t Count() const { return list_.Count(); }
    void operator()(A... args) const {
        auto snapshot = list_.Snapshot();
        for (const auto& d : *snapshot)
            d(args...);
    }

  private:
    DelegateList<Delegate> list_;
};

} // namespace Kalvora
