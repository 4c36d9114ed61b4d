/*
 * Connects an actor's triggers to its animation events and ticks them. Awake gives each listed
 * trigger the host, the dispatcher and a target provider; from then on an event goes from the
 * dispatcher to OnAnimatorEvent, which fires the trigger at once or through a delayed coroutine.
 * Separately, ActorTimelineEvent writes per-actor times into the animator's timeline behaviours,
 * which decide when such events are raised.
 */
#include "actors/ActorTriggers.h"

#include <unordered_map>

#include "actors/AnimatorBehaviours.h"
#include "core/ComponentExtensions.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(ActorTriggers, "", engine::Behaviour);
KALVORA_TYPE(ActorTimelineEvent, "", engine::Behaviour);
KALVORA_TYPE(ActorTriggerEffectAsset, "", engine::ScriptableObject);

namespace {

// Holds handles only: a trigger or source gone during the delay is never touched.
engine::Routine DelayedFiring(std::weak_ptr<ActorTriggerBase> trigger, engine::Ref<engine::Transform> source,
                              engine::Ref<engine::Transform> target, engine::AnimatorStateInfo stateInfo,
                              float delay) {
    co_await engine::WaitForSeconds{delay};
    auto self = trigger.lock();
    auto* from = source.get();
    // The source must still be active after the wait, but the target need not exist:
    // OnEventTriggered can get a null target.
    if (!self || !from || !from->gameObject()->activeInHierarchy()) co_return;
    self->OnEventTriggered(from, target.get(), stateInfo);
}

// An absent list and null entries are skipped. The size is read again on each step, so the walk
// follows a list whose length changes.
template <class Fn> void ForEach(ActorTriggerList& list, Fn fn) {
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i)
        if (const auto& t = (*list)[i]) fn(*t);
}

} // namespace

void ActorTriggerBase::Init(ActorTriggers* actorTriggers, Kalvora::AnimatorEventDispatcher* dispatcher,
                            IActorTarget* actorTarget) {
    actorTriggers_ = actorTriggers;
    transform = dispatcher ? dispatcher->transform() : nullptr;
    target = actorTarget;
    // Without a dispatcher the trigger keeps its host and target but has no source transform and
    // hears no events.
    if (!dispatcher) return;
    // The host's lists own their triggers through shared pointers; a trigger gone stays silent.
    signalHandle = dispatcher->ListenEvent(
        eventName, [weak = weak_from_this()](const std::string& p, const engine::AnimatorStateInfo& s) {
            if (auto self = weak.lock()) self->OnAnimatorEvent(p, s);
        });
}

// Ends the subscription only; a delayed firing already under way is cancelled by StopDelayTrigger.
void ActorTriggerBase::Destroy() {
    signalHandle.Dispose();
    signalHandle = {};
}

void ActorTriggerBase::Update() {
    if (enabled) UpdateTrigger();
}

void ActorTriggerBase::OnAnimatorEvent(const std::string&, const engine::AnimatorStateInfo& stateInfo) {
    if (!enabled) return;
    engine::Transform* source = transform.get();
    // The target is read when the event arrives, so a delayed firing acts on the target of that
    // moment even if the host has switched to another since.
    engine::Transform* targetNow = target ? target->Target() : nullptr;
    if (delay > 0) {
        co = Kalvora::Scheduler::RunCoroutine(
            DelayedFiring(weak_from_this(), source, targetNow, stateInfo, delay));
        return;
    }
    OnEventTriggered(source, targetNow, stateInfo);
}

void ActorTriggerBase::StopDelayTrigger() {
    if (!co) return;
    Kalvora::Scheduler::StopShcCoroutine(co);
    co = nullptr;
}

// Copies the authored name and delay, not the host, the on/off state or the subscription. It does
// not subscribe again, so a new name has to be in place before Init.
void ActorTriggerBase::SetData(const ActorTriggerBase& other) {
    eventName = other.eventName;
    delay = other.delay;
}

ActorTriggers* ActorTriggerBase::GetActorTriggers() const {
    return actorTriggers_.get();
}

void ActorTriggerBase::SetActorTriggers(ActorTriggers* host) {
    actorTriggers_ = host;
}

// Null before Init, after an Init without a dispatcher, or once the transform is gone.
engine::GameObject* ActorTriggerBase::Actor() const {
    auto* t = transform.get();
    return t ? t->gameObject() : nullptr;
}

// Only triggers listed at this point are initialised; one added to a list later is ticked by
// Update but not subscribed here.
void ActorTriggers::Awake() {
    animator_ = GetComponent<engine::Animator>();
    auto* dispatcher =
        Kalvora::ComponentExtensions::GetOrAddComponent<Kalvora::AnimatorEventDispatcher>(this);
    for (auto* list : {&effects, &halts, &sounds, &cameraShakes, &cameraFOVs, &sceneFades, &footsteps})
        ForEach(*list, [&](ActorTriggerBase& t) { t.Init(this, dispatcher, this); });
}

void ActorTriggers::Update() {
    for (auto* list : {&cameraFOVs, &sceneFades, &effects, &halts, &sounds, &cameraShakes, &footsteps})
        ForEach(*list, [](ActorTriggerBase& t) { t.Update(); });
}

void ActorTriggers::OnDisable() {
    ForEach(halts, [](ActorTriggerBase& t) {
        // Inside the loop on purpose of scope: the time scale is global, and an actor without halt
        // triggers leaves it alone.
        engine::Time::SetTimeScale(1);
        t.HostStopped();
    });
    ForEach(sceneFades, [](ActorTriggerBase& t) { t.HostStopped(); });
}

void ActorTriggers::StopEffects() {
    ForEach(effects, [](ActorTriggerBase& t) { t.StopEffects(); });
}

// Acts on a change only. The flag and the triggers both start as true, so the first call with true
// does nothing, while false reaches OnEnabledChanged and lets a running fade end.
void ActorTriggers::Switch(bool& flag, bool value, ActorTriggerList& list) {
    if (flag == value) return;
    flag = value;
    ForEach(list, [value](ActorTriggerBase& t) { t.SetEnalbed(value); });
}

void EventTime::DeclareFields(engine::FieldList<EventTime>& f) {
    f.Add("EventName", &EventTime::EventName).Add("NormalizedTime", &EventTime::NormalizedTime);
}

void ActorTimelineEvent::DeclareFields(engine::FieldList<ActorTimelineEvent>& f) {
    f.Add("eventTimes", &ActorTimelineEvent::eventTimes);
}

void ActorTimelineEvent::Awake() {
    animator_ = GetComponent<engine::Animator>();
}

void ActorTimelineEvent::OnEnable() {
    RefreshEventTimeline();
}

// Works in two passes: all names are collected and checked before any behaviour is touched. With
// "step" given at 0.2 and again at 0.6, the second emplace fails and both times are discarded.
// Events whose name is not listed keep their own time, and a listed name is retimed in every
// timeline behaviour that has it.
void ActorTimelineEvent::RefreshEventTimeline() {
    auto* animator = animator_.get();
    if (!animator || !animator->runtimeAnimatorController()) return;
    std::unordered_map<std::string, float> times;
    for (const auto& e : eventTimes) {
        if (!times.emplace(e.EventName, e.NormalizedTime).second) {
            static const auto logger = Kalvora::LogSystem::GetLogger("ActorTimelineEvent");
            logger->LogError(
                this, "RefreshEventTimeline: the event name {0} is given more than once; no time is changed.",
                e.EventName);
            return;
        }
    }
    for (auto* behaviour : animator->GetBehaviours<Kalvora::AnimatorTimelineBehaviour>())
        for (auto& e : behaviour->TimelineEvents())
            if (auto it = times.find(e.EventName()); it != times.end()) e.SetNormalizedTime(it->second);
}
