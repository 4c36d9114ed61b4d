/*
 * Declares three behaviours that are attached to animator states and driven by the state
 * callbacks. Two of them pass the animator and state info to AnimatorEventAction objects; the
 * third calls the animator directly. The timeline and reset behaviours keep running state next to
 * their authored fields, so one instance carries progress from one callback to the next.
 */
#pragma once
// State behaviours that raise animation events: on entering and leaving a state, at points of
// its normalised time once per loop, and resetting triggers on entering or leaving.
#include <string>
#include <vector>

#include "core/AnimatorExtensions.h"
#include "engine/anim/Animator.h"
#include "engine/data/Field.h"

namespace Kalvora {

class AnimatorStateBehaviour : public engine::StateMachineBehaviourOf<AnimatorStateBehaviour> {
  public:
    std::vector<AnimatorEventAction> enterActions;
    std::vector<AnimatorEventAction> exitActions;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    static void DeclareFields(engine::FieldList<AnimatorStateBehaviour>& f);
};

// One timed point: the action, the place in the loop where it fires, and its progress. lastLoop
// and fired belong together, as fired speaks only of the loop in lastLoop.
class TimelineEvent {
  public:
    TimelineEvent() = default;
    TimelineEvent(float normalizedTime, AnimatorEventAction action)
        : normalizedTime(normalizedTime), action(std::move(action)) {}

    float NormalizedTime() const { return normalizedTime; }
    // Moves the point but leaves fired as it is, so an event that has already fired in this loop
    // does not fire again until the next.
    void SetNormalizedTime(float t) { normalizedTime = t; }
    const std::string& EventName() const { return action.EventName(); }
    const std::string& EventParam() const { return action.EventParam(); }
    int LastLoop() const { return lastLoop; }
    void SetLastLoop(int loop) { lastLoop = loop; }
    bool Fired() const { return fired; }
    void SetFired(bool f) { fired = f; }
    void Fire(engine::Animator* animator, const engine::AnimatorStateInfo& info) const {
        action.Fire(animator, info);
    }
    static void DeclareFields(engine::FieldList<TimelineEvent>& f);

    float normalizedTime = 0;
    AnimatorEventAction action;
    int lastLoop = 0;
    bool fired = false;
};

class AnimatorTimelineBehaviour : public engine::StateMachineBehaviourOf<AnimatorTimelineBehaviour> {
  public:
    // Handed out by reference so that callers can retime events in place. Adding or removing
    // entries while OnStateUpdate walks the list would break the reference it holds.
    std::vector<TimelineEvent>& TimelineEvents() { return timelineEvents; }

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    static void DeclareFields(engine::FieldList<AnimatorTimelineBehaviour>& f);

    std::vector<TimelineEvent> timelineEvents;
};

class AnimatorResetBehaviour : public engine::StateMachineBehaviourOf<AnimatorResetBehaviour> {
  public:
    // Trigger names as authored. Each list is emptied on its first use, after which only the
    // hashes below tell what is reset.
    std::vector<std::string> enterResets;
    std::vector<std::string> exitResets;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    static void DeclareFields(engine::FieldList<AnimatorResetBehaviour>& f);

  private:
    static void Reset(engine::Animator& animator, std::vector<std::string>& names, std::vector<int>& hashes,
                      bool& hashed);
    std::vector<int> enterHashes;
    std::vector<int> exitHashes;
    // One flag per list, since entering and leaving first happen at different times. A flag also
    // marks an empty list as done, which its empty hash list could not show.
    bool enterHashed_ = false, exitHashed_ = false;
};

} // namespace Kalvora
