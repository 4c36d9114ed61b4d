#pragma once
// A shared callable with identity: copies compare equal, and a delegate made with a key (the
// binding layer passes the script function's target) equals every other delegate made with
// the same key, so removing "the same function" from a list works as scripts expect. An
// empty delegate means "no callback" and calling it does nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Kalvora {

template <class Sig> class KeyedDelegate;

template <class... A> class KeyedDelegate<void(A...)> {
  public:
    using Function = std::function<void(A...)>;

    KeyedDelegate() = default;
    KeyedDelegate(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, KeyedDelegate> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_v<F&, A...>)
        KeyedDelegate(F&& f) {
        Function fn(std::forward<F>(f));
        if (fn) fn_ = std::make_shared<const Function>(std::move(fn));
    }

    // A delegate whose identity is `key`: two delegates with the same key compare equal.
    static KeyedDelegate WithKey(Function fn, std::shared_ptr<const void> key) {
        KeyedDelegate d(std::move(fn));
        if (!d.IsEmpty()) d.key_ = std::move(key);
        return d;
    }

    bool IsEmpty() const { return !fn_; }
    explicit operator bool() const { return bool(fn_); }

    void operator()(A... args) const {
        if (fn_) (*fn_)(std::forward<A>(args)...);
    }

    friend bool operator==(const KeyedDelegate& a, const KeyedDelegate& b) {
        if (a.key_ || b.key_) return a.key_ == b.key_;
        return a.fn_ == b.fn_;
    }

  private:
    std::shared_ptr<const Function> fn_;
    std::shared_ptr<const void> key_;
};

} // namespace Kalvora
