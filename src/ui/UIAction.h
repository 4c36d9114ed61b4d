#pragma once
// A multicast callback of the UI widgets, with identity, as scripts expect of a delegate
// field: combining appends the other's callbacks, removing takes out the last run of equal
// callbacks, and a callback made with a key (the binding layer passes the script function's
// target) equals every other one made with that key. Calling walks a shared snapshot, so a
// callback may change the field it was called from, and a call allocates nothing.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kalvora {

template <class... A> class UIAction {
  public:
    using Function = std::function<void(A...)>;
    struct Entry {
        std::shared_ptr<const Function> fn;
        std::shared_ptr<const void> key;
        const void* keyKind = nullptr; // what the key is, for code that looks into it
        friend bool operator==(const Entry& a, const Entry& b) {
            if (a.key || b.key) return a.key == b.key;
            return a.fn == b.fn;
        }
    };

    UIAction() = default;
    UIAction(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, UIAction> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_v<F&, A...>)
        UIAction(F&& f) {
        Function fn(std::forward<F>(f));
        if (fn)
            list_ = std::make_shared<const std::vector<Entry>>(
                std::vector<Entry>{Entry{std::make_shared<const Function>(std::move(fn)), nullptr}});
    }
    static UIAction WithKey(Function fn, std::shared_ptr<const void> key, const void* keyKind = nullptr) {
        UIAction d(std::move(fn));
        if (d.list_)
            d.list_ = std::make_shared<const std::vector<Entry>>(
                std::vector<Entry>{Entry{d.list_->front().fn, std::move(key), keyKind}});
        return d;
    }

    bool IsEmpty() const { return !list_; }
    explicit operator bool() const { return bool(list_); }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    const std::vector<Entry>* entries() const { return list_.get(); }

    void operator()(A... args) const {
        if (!list_) return;
        auto keep = list_; // the field may be replaced while its callbacks run
        for (const auto& e : *keep)
            (*e.fn)(args...);
    }

    UIAction& operator+=(const UIAction& other) {
        if (!other.list_) return *this;
        if (!list_) {
            list_ = other.list_;
            return *this;
        }
        auto joined = *list_;
        joined.insert(joined.end(), other.list_->begin(), other.list_->end());
        list_ = std::make_shared<const std::vector<Entry>>(std::move(joined));
        return *this;
    }
    // Removes the last occurrence of the other's whole list; nothing when it is not there.
    UIAction& operator-=(const UIAction& other) {
        if (!list_ || !other.list_) return *this;
        const auto& a = *list_;
        const auto& b = *other.list_;
        if (b.size() > a.size()) return *this;
        for (std::size_t start = a.size() - b.size() + 1; start-- > 0;) {
            if (!std::equal(b.begin(), b.end(), a.begin() + static_cast<std::ptrdiff_t>(start))) continue;
            std::vector<Entry> rest(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(start));
            rest.insert(rest.end(), a.begin() + static_cast<std::ptrdiff_t>(start + b.size()), a.end());
            list_ = rest.empty() ? nullptr : std::make_shared<const std::vector<Entry>>(std::move(rest));
            return *this;
        }
        return *this;
    }

    friend bool operator==(const UIAction& a, const UIAction& b) {
        if (a.list_ == b.list_) return true;
        if (!a.list_ || !b.list_) return false;
        return *a.list_ == *b.list_;
    }

  private:
    std::shared_ptr<const std::vector<Entry>> list_;
};

} // namespace Kalvora
