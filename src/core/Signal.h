#pragma once
// The framework's multicast event. Listeners take one array of values of any type; a null
// array arrives as an empty one. Invoke calls the listeners in the order they were added,
// reading each one's successor before calling it, and catches nothing.
//
//   Signal clicked;
//   SignalHandle h = clicked.Add([](const SignalArgs& args) { ... });
//   clicked.Invoke({std::string("ok"), 3});
//   h.Dispose();
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "core/ListenerList.h"

namespace Kalvora {

using SignalArgs = std::vector<std::any>;
using SignalDelegate = std::function<void(const SignalArgs& args)>;
using SignalList = ListenerList<SignalDelegate>;

class SignalHandle {
  public:
    SignalHandle() = default;
    SignalHandle(std::shared_ptr<SignalList> list, std::shared_ptr<ListenerNode<SignalDelegate>> node)
        : list_(std::move(list)), node_(std::move(node)) {}

    // Removes the listener once and forgets it; later calls do nothing. After the signal's
    // Clear the node is no longer in the list: raises InvalidOperationException.
    void Dispose();
    bool disposed() const { return !list_ || !node_; }

  private:
    std::shared_ptr<SignalList> list_;
    std::shared_ptr<ListenerNode<SignalDelegate>> node_;
};

class Signal {
  public:
    Signal() = default;
    ~Signal();
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Appends the listener (an empty one raises NullReferenceException when invoked).
    SignalHandle Add(SignalDelegate listener);
    // Removes every listener; earlier handles become stale.
    void Clear();
    // An error of a listener ends the invocation and reaches the caller.
    void Invoke(const SignalArgs& args);
    void Invoke() { Invoke(SignalArgs{}); }

    std::size_t Count() const { return listeners_ ? listeners_->Count() : 0; }

  private:
    std::shared_ptr<SignalList> listeners_; // made on the first Add
};

} // namespace Kalvora
