/*
 * Drives an effect's visuals through a state machine on a single timer. LateUpdate feeds Tick,
 * which starts the visuals after the delay, stops them at the duration and raises the finish event
 * after the fade-out. Play does not rewind the timer; Reset does, and it also clears both events,
 * so a replay calls Reset first, then adds callbacks, then calls Play. Particle systems are
 * collected in Awake, animators and legacy animations when first needed.
 */
#include "actors/EffectControl.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(Kalvora::EffectControl, "Kalvora", engine::Behaviour);

namespace Kalvora {

int EffectEvent::Add(Delegate callback) {
    if (callback.IsEmpty()) return 0;
    // Ids count up from 1, which leaves 0 free to mean that nothing was added.
    callbacks_.push_back({nextId_, std::move(callback)});
    return nextId_++;
}

void EffectEvent::Remove(int id) {
    std::erase_if(callbacks_, [id](const Entry& e) { return e.id == id; });
}

// Callbacks without a key equal nothing, not even their own copy, so they can be removed by id
// only.
void EffectEvent::Remove(const Delegate& callback) {
    for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it) {
        if (it->callback == callback) {
            // A reverse iterator's base() lies one element further on, hence the step before
            // converting. Removing A from A, B, A leaves A, B.
            callbacks_.erase(std::next(it).base());
            return;
        }
    }
}

void EffectEvent::Raise() {
    if (callbacks_.empty()) return;
    // The loop runs over a copy so that a callback may add, remove or clear without disturbing it.
    // A callback removed during the raise is still called.
    const auto held = callbacks_;
    for (const auto& e : held)
        e.callback.fn();
    callbacks_.clear();
}

void EffectControl::DeclareFields(engine::FieldList<EffectControl>& f) {
    f.Add("looping", &EffectControl::looping);
    f.Add("noScalable", &EffectControl::noScalable);
    f.Add("delay", &EffectControl::delay);
    f.Add("duration", &EffectControl::duration);
    f.Add("fadeout", &EffectControl::fadeout);
}

void EffectControl::Awake() {
    for (auto* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        particleSystems_.emplace_back(p);
    timer = 0;
    state = EffectState::Stopped;
    fadeoutEvent_.Clear();
    finishEvent_.Clear();
}

void EffectControl::FetchAnimations() {
    // The search happens once; animators and animations added to the hierarchy afterwards are not
    // picked up.
    if (animationsFetched_) return;
    animationsFetched_ = true;
    for (auto* a : gameObject()->GetComponentsInChildren<engine::Animator>(true))
        animators_.emplace_back(a);
    for (auto* a : gameObject()->GetComponentsInChildren<engine::Animation>(true))
        animations_.emplace_back(a);
    ApplySpeed(playbackSpeed, false);
}

template <class Fn> void EffectControl::ForAnimations(Fn fn) {
    for (const auto& ref : animations_)
        if (auto* a = ref.get()) fn(*a);
}

// Pause and Resume pass false for particles, because particle systems are paused and played
// directly and keep their simulation speed.
void EffectControl::ApplySpeed(float speed, bool particles) {
    if (particles)
        for (const auto& ref : particleSystems_)
            if (auto* p = ref.get()) p->SetSimulationSpeed(speed);
    for (const auto& ref : animators_)
        if (auto* a = ref.get()) a->SetSpeed(speed);
    // A legacy animation's speed is that of its default clip's state; none: skipped.
    ForAnimations([speed](engine::Animation& a) {
        if (!a.clip()) return;
        if (auto* s = a[a.clip()->name]) s->speed = speed;
    });
}

void EffectControl::Play() {
    // Stopping a running effect raises its fade-out event. The state then goes straight on to
    // Waiting, so the finish event is not raised for the interrupted run.
    if (state == EffectState::Playing) Stop();
    state = EffectState::Waiting;
}

void EffectControl::Stop() {
    if (state == EffectState::Stopped) return;
    FetchAnimations();
    state = EffectState::FadingOut;
    for (const auto& ref : particleSystems_)
        if (auto* p = ref.get()) p->Stop(false, engine::ParticleSystemStopBehavior::StopEmitting);
    for (const auto& ref : animators_)
        if (auto* a = ref.get()) a->SetEnabled(false);
    ForAnimations([](engine::Animation& a) {
        if (a.playAutomatically)
            a.SetEnabled(false);
        else
            a.Stop();
    });
    // Raised last, so callbacks find the state at FadingOut and the visuals already stopped.
    fadeoutEvent_.Raise();
}

void EffectControl::Pause() {
    if (state != EffectState::Playing) return;
    FetchAnimations();
    for (const auto& ref : particleSystems_)
        if (auto* p = ref.get()) p->Pause(false);
    // Only the visuals get speed 0; playbackSpeed keeps its value, which Resume applies again.
    ApplySpeed(0, false);
    state = EffectState::Paused;
}

void EffectControl::Resume() {
    if (state != EffectState::Paused) return;
    FetchAnimations();
    for (const auto& ref : particleSystems_)
        if (auto* p = ref.get()) p->Play(false);
    ApplySpeed(playbackSpeed, false);
    state = EffectState::Playing;
}

void EffectControl::Reset() {
    timer = 0;
    state = EffectState::Stopped;
    fadeoutEvent_.Clear();
    finishEvent_.Clear();
}

void EffectControl::SetPlaybackSpeed(float speed) {
    playbackSpeed = speed;
    FetchAnimations(); // applies the speed to what it fetches
    ApplySpeed(speed, true);
}

void EffectControl::StartVisuals() {
    FetchAnimations();
    for (const auto& ref : particleSystems_)
        if (auto* p = ref.get()) p->Play(false);
    for (const auto& ref : animators_) {
        if (auto* a = ref.get()) {
            a->SetEnabled(false); // restarts its state machine
            a->SetEnabled(true);
        }
    }
    ForAnimations([](engine::Animation& a) {
        if (a.playAutomatically) {
            a.SetEnabled(false);
            a.SetEnabled(true);
        } else {
            a.Stop();
            a.Play();
        }
    });
    state = EffectState::Playing;
}

void EffectControl::Tick(float deltaTime) {
    if (state == EffectState::Stopped || state == EffectState::Paused) return;
    // Delay, duration and fade-out are measured in scaled time: at playback speed 2, a delay of 1
    // passes in 0.5 s.
    timer += deltaTime * playbackSpeed;
    // The checks run in state order, so one long step can pass through several states. With delay
    // 0, duration 5 and fadeout 1, a first step of 6 starts, stops and finishes the effect.
    if (state == EffectState::Waiting && timer >= delay) StartVisuals();
    if (!looping && state == EffectState::Playing && timer >= duration) Stop();
    // The end depends on the timer, not on when Stop was called: with duration 5 and fadeout 1, an
    // effect stopped at 1 finishes at 6.
    if (state == EffectState::FadingOut && timer >= duration + fadeout) {
        // Set before the raise, so callbacks see a stopped effect and a Play among them is not
        // overwritten.
        state = EffectState::Stopped;
        finishEvent_.Raise();
    }
}

void EffectControl::LateUpdate() {
    Tick(engine::Time::deltaTime());
}

} // namespace Kalvora
