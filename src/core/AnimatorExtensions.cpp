#include "core/AnimatorExtensions.h"

#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(Kalvora::AnimatorEventDispatcher, "Kalvora", engine::Behaviour);

namespace Kalvora {

void AnimatorEventDispatcher::Awake() {
    Attach();
}

void AnimatorEventDispatcher::Attach() {
    if (listener_) return;
    auto* animator = gameObject() ? gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    animator_ = animator;
    listener_ = animator->AddStateEventListener(
        [this](const std::string& event, const std::string& parameter,
               const engine::AnimatorStateInfo& state) { Raise(event, parameter, state); });
}

void AnimatorEventDispatcher::OnDestroy() {
    if (auto* animator = animator_.get(); animator && listener_)
        animator->RemoveStateEventListener(listener_);
    listener_ = 0;
}

void AnimatorEventDispatcher::Raise(const std::string& event, const std::string& parameter,
                                    const engine::AnimatorStateInfo& state) {
    auto it = events_.find(event);
    if (it == events_.end()) return;
    it->second.Invoke({parameter, state});
}

SignalHandle AnimatorEventDispatcher::ListenEvent(const std::string& eventName, Callback callback) {
    Attach(); // a dispatcher added to an inactive object has not been woken yet
    return events_[eventName].Add([callback = std::move(callback)](const SignalArgs& args) {
        const auto* parameter = args.size() > 0 ? std::any_cast<std::string>(&args[0]) : nullptr;
        const auto* state = args.size() > 1 ? std::any_cast<engine::AnimatorStateInfo>(&args[1]) : nullptr;
        callback(parameter ? *parameter : std::string(), state ? *state : engine::AnimatorStateInfo{});
    });
}

SignalHandle AnimatorExtensions::ListenEvent(engine::Animator* animator, const std::string& eventName,
                                             AnimatorEventDispatcher::Callback callback) {
    if (!engine::IsAlive(animator)) return {};
    auto* go = animator->gameObject();
    auto* dispatcher = go->GetComponent<AnimatorEventDispatcher>();
    if (!dispatcher) {
        dispatcher = go->AddComponent<AnimatorEventDispatcher>();
        dispatcher->SetHideFlags(engine::HideFlags::DontSave);
    }
    return dispatcher->ListenEvent(eventName, std::move(callback));
}

} // namespace Kalvora
