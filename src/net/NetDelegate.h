#pragma once
// Callbacks of the network client and its multicast events.
//
// A NetDelegate is a shared callable with identity: copies compare equal, and a delegate made
// with a key (the binding layer passes the script function's target) equals every other
// delegate made with the same key, so removing "the same function" works as scripts expect.
// An empty delegate means "no callback" and calling it does nothing.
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

namespace Kalvora {

template <class Sig> class NetDelegate;

template <class... A> class NetDelegate<void(A...)> {
  public:
    using Function = std::function<void(A...)>;

    NetDelegate() = default;
    NetDelegate(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, NetDelegate> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_v<F&, A...>)
        NetDelegate(F&& f) {
        Function fn(std::forward<F>(f));
        if (fn) fn_ = std::make_shared<const Function>(std::move(fn));
    }

    // A delegate whose identity is `key`: two delegates with the same key compare equal.
    static NetDelegate WithKey(Function fn, std::shared_ptr<const void> key) {
        NetDelegate d(std::move(fn));
        if (!d.IsEmpty()) d.key_ = std::move(key);
        return d;
    }

    bool IsEmpty() const { return !fn_; }
    explicit operator bool() const { return bool(fn_); }

    void operator()(A... args) const {
        if (fn_) (*fn_)(std::forward<A>(args)...);
    }

    friend bool operator==(const NetDelegate& a, const NetDelegate& b) {
        if (a.key_ || b.key_) return a.key_ == b.key_;
        return a.fn_ == b.fn_;
    }

  private:
    std::shared_ptr<const Function> fn_;
    std::shared_ptr<const void> key_;
};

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
