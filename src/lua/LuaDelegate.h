#pragma once
// Delegates built from script functions, with or without a self table passed first. A state
// keeps one target per function (and per function-and-self pair) while the target lives, so
// two delegates made from the same function (and self) compare equal. Invocation is a
// protected call; a script error reaches the invoker as LuaException. An empty delegate (made
// from nil) does nothing and returns the result type's default.
#include "lua/LuaRef.h"

#include <memory>
#include <vector>

namespace Kalvora {

struct LuaDelegateTarget {
    LuaFunction function;
    LuaRef self;
    bool hasSelf = false;
};

class LuaDelegate {
  public:
    LuaDelegate() = default;
    explicit LuaDelegate(std::shared_ptr<LuaDelegateTarget> target) : target_(std::move(target)) {}

    bool IsEmpty() const { return !target_; }
    const std::shared_ptr<LuaDelegateTarget>& Target() const { return target_; }

    template <class R = void, class... A> R Invoke(const A&... args) const {
        if (!target_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return target_->function.CallWithSelf<R>(&target_->self, target_->hasSelf, args...);
    }

    friend bool operator==(const LuaDelegate& a, const LuaDelegate& b) { return a.target_ == b.target_; }

  private:
    std::shared_ptr<LuaDelegateTarget> target_;
};

// An ordered list of delegates invoked in turn; a subscriber that throws stops the
// invocation and the exception reaches the invoker.
class LuaMulticastDelegate {
  public:
    void Add(const LuaDelegate& d) { list_.push_back(d); }
    // Removes the last subscriber equal to d; false when none is.
    bool Remove(const LuaDelegate& d) {
        for (auto it = list_.rbegin(); it != list_.rend(); ++it)
            if (*it == d) {
                list_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    size_t Count() const { return list_.size(); }
    void Clear() { list_.clear(); }

    template <class... A> void Invoke(const A&... args) const {
        auto snapshot = list_; // subscribers may change the list while it runs
        for (const auto& d : snapshot)
            d.Invoke(args...);
    }

  private:
    std::vector<LuaDelegate> list_;
};

} // namespace Kalvora
