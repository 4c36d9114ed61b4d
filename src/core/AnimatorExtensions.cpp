/*
 * Routes named animator state events to subscribers, and finds animation clips by name. The
 * dispatcher component registers one listener on the animator beside it and passes each event to
 * the signal stored under its name. Callers usually come in through AnimatorExtensions, which adds
 * the dispatcher on first use. AnimatorEventAction feeds the same dispatch directly from its own
 * name and parameter. Both WaitEvent forms are subscriptions that end themselves at the first
 * matching event.
 */
#include "core/AnimatorExtensions.h"

#include "core/ComponentExtensions.h"
#include "core/LogSystem.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(Kalvora::AnimatorEventDispatcher, "Kalvora", engine::Behaviour);

namespace Kalvora {

namespace {
const auto& Log() {
    static const auto logger = LogSystem::GetLogger("AnimatorEventDispatcher");
    return logger;
}

// Once set, fired is not cleared, so the event may come between two polls without being missed.
class EventWait final : public engine::CustomYieldInstruction {
  public:
    bool keepWaiting() override { return !fired; }
    bool fired = false;
};
} // namespace

AnimatorEventDispatcher::AnimatorEventDispatcher() {
    events_.reserve(32);
}

void AnimatorEventDispatcher::Awake() {
    Attach();
}

// May be called repeatedly: a held listener makes it return at once, so events are not delivered
// twice. Without an animator it changes nothing, and a later call tries again.
void AnimatorEventDispatcher::Attach() {
    if (listener_) return;
    auto* animator = gameObject() ? gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    animator_ = animator;
    listener_ = animator->AddStateEventListener(
        [this](const std::string& event, const std::string& parameter,
               const engine::AnimatorStateInfo& state) { DispatchEvent(event, parameter, state); });
}

void AnimatorEventDispatcher::OnDestroy() {
    // The listener captures this, so it must come off an animator that outlives the dispatcher.
    if (auto* animator = animator_.get(); animator && listener_)
        animator->RemoveStateEventListener(listener_);
    listener_ = 0;
}

void AnimatorEventDispatcher::DispatchEvent(const std::string& eventName, const std::string& eventParam,
                                            const engine::AnimatorStateInfo& stateInfo) {
    // Uses find rather than indexing, so events nobody listens to add no entries.
    auto it = events_.find(eventName);
    if (it == events_.end()) return;
    // Each nesting level has its own argument slot. If a callback of an event at depth 0 raises
    // another, that one fills slot 1, and the outer event's remaining callbacks still read slot 0.
    if (args_.size() <= depth_) args_.emplace_back(2);
    SignalArgs& args = args_[depth_];
    // The slots hold pointers to the caller's values, valid only during this dispatch; a callback
    // must copy what it wants to keep.
    args[0] = &eventParam;
    args[1] = &stateInfo;
    // Lowers the depth on leaving, also when a callback throws.
    struct Depth {
        size_t& depth;
        ~Depth() { --depth; }
    } guard{++depth_};
    it->second.Invoke(args);
}

SignalHandle AnimatorEventDispatcher::ListenEvent(const std::string& eventName, Callback callback) {
    Attach(); // a dispatcher added to an inactive object has not been woken yet
    return events_[eventName].Add([callback = std::move(callback)](const SignalArgs& args) {
        static const std::string noParam;
        static const engine::AnimatorStateInfo noState;
        // The cast needs the exact pointer type stored by DispatchEvent, const included. On a
        // mismatch or a missing argument the callback gets the empty defaults.
        const auto* const* parameter =
            args.size() > 0 ? std::any_cast<const std::string*>(&args[0]) : nullptr;
        const auto* const* state =
            args.size() > 1 ? std::any_cast<const engine::AnimatorStateInfo*>(&args[1]) : nullptr;
        callback(parameter ? **parameter : noParam, state ? **state : noState);
    });
}

void AnimatorEventDispatcher::WaitEvent(const std::string& eventName, Callback complete) {
    if (!complete) {
        Log()->LogError(this, "WaitEvent {0}: the completion callback is null; nothing is subscribed.",
                        eventName);
        return;
    }
    // The callback needs its own subscription, which exists only after ListenEvent returns, so
    // both share this holder.
    auto handle = std::make_shared<SignalHandle>();
    *handle =
        ListenEvent(eventName, [handle, complete = std::move(complete)](
                                   const std::string& parameter, const engine::AnimatorStateInfo& state) {
            if (handle->disposed()) return;
            SignalHandle self = std::move(*handle);
            *handle = SignalHandle();
            // Unsubscribes before completing, so that raising the same event inside complete does
            // not run it again.
            self.Dispose();
            complete(parameter, state);
        });
}

std::shared_ptr<engine::CustomYieldInstruction>
AnimatorEventDispatcher::WaitEvent(const std::string& eventName) {
    auto wait = std::make_shared<EventWait>();
    auto handle = std::make_shared<SignalHandle>();
    *handle = ListenEvent(eventName, [handle, weak = std::weak_ptr<EventWait>(wait)](
                                         const std::string&, const engine::AnimatorStateInfo&) {
        if (auto live = weak.lock()) live->fired = true;
        SignalHandle self = std::move(*handle);
        *handle = SignalHandle();
        self.Dispose();
    });
    return wait;
}

void AnimatorEventAction::DeclareFields(engine::FieldList<AnimatorEventAction>& f) {
    f.Add("eventName", &AnimatorEventAction::eventName).Add("eventParam", &AnimatorEventAction::eventParam);
}

void AnimatorEventAction::Fire(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo) const {
    if (!engine::IsAlive(animator)) return;
    // Only looks for a dispatcher and adds none: without one there are no subscribers to reach.
    if (auto* dispatcher = animator->GetComponent<AnimatorEventDispatcher>())
        dispatcher->DispatchEvent(eventName, eventParam, stateInfo);
}

// Repeated calls for one animator share its dispatcher; a null or destroyed animator gives null.
AnimatorEventDispatcher* AnimatorExtensions::Dispatcher(engine::Animator* animator) {
    if (!engine::IsAlive(animator)) return nullptr;
    return ComponentExtensions::GetOrAddComponentDontSave<AnimatorEventDispatcher>(animator);
}

SignalHandle AnimatorExtensions::ListenEvent(engine::Animator* animator, const std::string& eventName,
                                             AnimatorEventDispatcher::Callback callback) {
    auto* dispatcher = Dispatcher(animator);
    // Without a live animator the caller gets an empty handle and the callback is dropped.
    return dispatcher ? dispatcher->ListenEvent(eventName, std::move(callback)) : SignalHandle();
}

std::shared_ptr<engine::CustomYieldInstruction> AnimatorExtensions::WaitEvent(engine::Animator* animator,
                                                                              const std::string& eventName) {
    auto* dispatcher = Dispatcher(animator);
    return dispatcher ? dispatcher->WaitEvent(eventName) : nullptr;
}

void AnimatorExtensions::WaitEvent(engine::Animator* animator, const std::string& eventName,
                                   AnimatorEventDispatcher::Callback complete) {
    // Without a live animator complete is dropped uncalled, so code that relies on it to continue
    // must check first.
    if (auto* dispatcher = Dispatcher(animator)) dispatcher->WaitEvent(eventName, std::move(complete));
}

std::shared_ptr<engine::AnimationClip> AnimatorExtensions::GetAnimationClip(engine::Animator* animator,
                                                                            const std::string& name) {
    if (!engine::IsAlive(animator) || !animator->runtimeAnimatorController()) return nullptr;
    const auto& controller = animator->runtimeAnimatorController();
    // An override controller is asked through its own index, so the lookup respects its
    // replacements. For other controllers the first clip with the name wins and null entries are
    // skipped.
    if (auto* over = dynamic_cast<const engine::AnimatorOverrideController*>(controller.get()))
        return (*over)[name];
    for (const auto& clip : controller->animationClips())
        if (clip && clip->name == name) return clip;
    return nullptr;
}

} // namespace Kalvora
