#pragma once
// The per-animator bus of named animation events. A dispatcher component on the animator's
// object keeps one signal per event name; state behaviours raise events through
// AnimatorEventAction::Fire, and the animator's own state events (RaiseStateEvent) arrive
// the same way. Listeners get the event's parameter text and the state record, never the name.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/Signal.h"
#include "engine/anim/Animator.h"
#include "engine/data/Field.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class AnimatorEventDispatcher : public engine::Behaviour {
  public:
    using Callback =
        std::function<void(const std::string& parameter, const engine::AnimatorStateInfo& state)>;

    AnimatorEventDispatcher();

    // Appends to the name's listeners (the same callback twice is called twice).
    SignalHandle ListenEvent(const std::string& eventName, Callback callback);
    // One-shot: calls complete once, at the first event of the name. A null complete is an
    // error that is logged; nothing is subscribed.
    void WaitEvent(const std::string& eventName, Callback complete);
    // A wait object that a task can yield; subscribed now, so an event before the yield counts.
    std::shared_ptr<engine::CustomYieldInstruction> WaitEvent(const std::string& eventName);
    // Nothing happens for a name nobody has listened to.
    void DispatchEvent(const std::string& eventName, const std::string& eventParam,
                       const engine::AnimatorStateInfo& stateInfo);

    void Awake() override;
    void OnDestroy() override;

  private:
    void Attach();
    engine::Ref<engine::Animator> animator_;
    int listener_ = 0;
    std::unordered_map<std::string, Signal> events_;
    // One argument array per nesting depth of dispatches, holding pointers to the caller's
    // values: a dispatch allocates nothing once its depth has been reached.
    std::deque<SignalArgs> args_;
    size_t depth_ = 0;
};

// One configured event of a state behaviour.
class AnimatorEventAction {
  public:
    AnimatorEventAction() = default;
    AnimatorEventAction(std::string eventName, std::string eventParam)
        : eventName(std::move(eventName)), eventParam(std::move(eventParam)) {}

    const std::string& EventName() const { return eventName; }
    const std::string& EventParam() const { return eventParam; }
    // To the dispatcher of the animator's object, if it has one (none is added).
    void Fire(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo) const;
    static void DeclareFields(engine::FieldList<AnimatorEventAction>& f);

    std::string eventName;
    std::string eventParam;
};

class AnimatorExtensions {
  public:
    // These three add the dispatcher on demand (not saved with the scene). A dead animator:
    // an empty handle (a null wait object) and nothing subscribed.
    static SignalHandle ListenEvent(engine::Animator* animator, const std::string& eventName,
                                    AnimatorEventDispatcher::Callback callback);
    static std::shared_ptr<engine::CustomYieldInstruction> WaitEvent(engine::Animator* animator,
                                                                     const std::string& eventName);
    static void WaitEvent(engine::Animator* animator, const std::string& eventName,
                          AnimatorEventDispatcher::Callback complete);
    // By exact name: the override's clip on an override controller, else the first of the
    // controller's clips; null without a controller or a match.
    static std::shared_ptr<engine::AnimationClip> GetAnimationClip(engine::Animator* animator,
                                                                   const std::string& name);

  private:
    static AnimatorEventDispatcher* Dispatcher(engine::Animator* animator);
};

} // namespace Kalvora
