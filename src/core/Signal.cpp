/*
 * Connects a signal's shared listener list to handles that hold both the list and their node, so a
 * handle can still remove its listener after the signal is gone.
 */
#include "core/Signal.h"

#include "engine/support/Errors.h"

namespace Kalvora {

void SignalHandle::Dispose() {
    if (!list_ || !node_) return;
    // Runs before the resets, so if it throws the handle keeps both pointers and does not count as
    // disposed.
    list_->Remove(node_);
    list_.reset();
    node_.reset();
}

Signal::~Signal() = default;

SignalHandle Signal::Add(SignalDelegate listener) {
    if (!listeners_) listeners_ = std::make_shared<SignalList>();
    auto node = listeners_->AddLast(std::move(listener));
    return SignalHandle(listeners_, std::move(node));
}

void Signal::Clear() {
    if (listeners_) listeners_->Clear();
}

void Signal::Invoke(const SignalArgs& args) {
    if (!listeners_) return;
    // Held for the call: a listener may drop the last reference to this signal.
    std::shared_ptr<SignalList> list = listeners_;
    list->Walk([&args](const SignalDelegate& callback) {
        if (!callback)
            throw engine::NullReferenceException("Object reference not set to an instance of an object.");
        callback(args);
    });
}

} // namespace Kalvora
