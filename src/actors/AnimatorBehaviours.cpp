/*
 * Turns animator state callbacks into fired actions and trigger resets. Entering or leaving a
 * state fires its actions in list order, while timeline events compare the state's normalised time
 * with their own point on each update. That time counts loops in its whole part and the position
 * within the loop in its fraction.
 */
#include "actors/AnimatorBehaviours.h"

#include <cmath>

namespace Kalvora {

void AnimatorStateBehaviour::DeclareFields(engine::FieldList<AnimatorStateBehaviour>& f) {
    f.Add("enterActions", &AnimatorStateBehaviour::enterActions)
        .Add("exitActions", &AnimatorStateBehaviour::exitActions);
}

void AnimatorStateBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                          int) {
    for (const auto& action : enterActions)
        action.Fire(&animator, info);
}

void AnimatorStateBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                         int) {
    for (const auto& action : exitActions)
        action.Fire(&animator, info);
}

void TimelineEvent::DeclareFields(engine::FieldList<TimelineEvent>& f) {
    f.Add("normalizedTime", &TimelineEvent::normalizedTime).Add("action", &TimelineEvent::action);
}

void AnimatorTimelineBehaviour::DeclareFields(engine::FieldList<AnimatorTimelineBehaviour>& f) {
    f.Add("timelineEvents", &AnimatorTimelineBehaviour::timelineEvents);
}

// Re-arms every event on each entry. There is no matching exit step, so leaving at 0.8 drops an
// event set at 0.9.
void AnimatorTimelineBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    for (auto& e : timelineEvents) {
        e.lastLoop = 0;
        e.fired = false;
    }
}

void AnimatorTimelineBehaviour::OnStateUpdate(engine::Animator& animator,
                                              const engine::AnimatorStateInfo& info, int) {
    const float t = info.normalizedTime;
    const int loop = static_cast<int>(std::floor(t));
    // Index loop: a listener may retime events (never add or remove them) while we walk.
    for (size_t i = 0; i < timelineEvents.size(); ++i) {
        auto& e = timelineEvents[i];
        // An event at 0.9 with updates at 0.85 and 1.05 has not fired when loop 1 begins, so it
        // fires late here. A jump over several loops still gives one late firing, not one per
        // loop.
        if (loop > e.lastLoop) {
            if (e.fired)
                e.fired = false;
            else if (e.normalizedTime >= 0 && e.normalizedTime <= 1)
                e.Fire(&animator, info); // the loop that ended passed its point between updates
            e.lastLoop = loop;
        }
        // The fraction stays below 1, so a point of exactly 1 fires only through the late branch
        // above, and a point over 1 does not fire at all.
        if (!e.fired && t - static_cast<float>(loop) >= e.normalizedTime) {
            // Set before the call, so the event already counts as fired while its listeners run.
            e.fired = true;
            e.Fire(&animator, info);
        }
    }
}

void AnimatorResetBehaviour::DeclareFields(engine::FieldList<AnimatorResetBehaviour>& f) {
    f.Add("enterResets", &AnimatorResetBehaviour::enterResets)
        .Add("exitResets", &AnimatorResetBehaviour::exitResets);
}

// Hashes the names on the first call and then frees them, so later calls go straight to the
// hashes. Names added after that call are ignored.
void AnimatorResetBehaviour::Reset(engine::Animator& animator, std::vector<std::string>& names,
                                   std::vector<int>& hashes, bool& hashed) {
    if (!hashed) {
        hashed = true;
        for (const auto& name : names)
            hashes.push_back(engine::Animator::StringToHash(name));
        names.clear();
        names.shrink_to_fit();
    }
    for (int h : hashes)
        animator.ResetTrigger(h);
}

void AnimatorResetBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    Reset(animator, enterResets, enterHashes, enterHashed_);
}

void AnimatorResetBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    Reset(animator, exitResets, exitHashes, exitHashed_);
}

} // namespace Kalvora
