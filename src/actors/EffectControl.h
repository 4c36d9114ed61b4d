#pragma once
// One clock for an effect hierarchy (particle systems, animators, legacy animations): wait for
// the start delay, play, stop at the duration unless looping, let particles die out for the
// fade-out time, then report the effect finished so its owner can hand the instance back.
//
//   effect->Reset();
//   effect->FinishEvent().Add([=] { GameObjectPool::Free(instance); });
//   effect->Play();
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/data/Field.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace Kalvora {

enum class EffectState { Stopped = 0, Waiting = 1, Playing = 2, Paused = 3, FadingOut = 4 };

// A parameterless callback; a key (a script function's identity) makes it removable by an
// equal callback.
struct EffectCallback {
    EffectCallback() = default;
    template <class F>
    requires std::is_invocable_v<F&> EffectCallback(F f, std::shared_ptr<const void> key = nullptr)
        : fn(std::move(f)), key(std::move(key)) {}
    bool IsEmpty() const { return !fn; }
    friend bool operator==(const EffectCallback& a, const EffectCallback& b) {
        return a.key && a.key == b.key;
    }

    std::function<void()> fn;
    std::shared_ptr<const void> key;
};

// A multicast parameterless callback. Raise calls the callbacks held when it starts, then
// clears the event (so one added meanwhile is dropped); a callback that throws leaves the
// event as it is and the error reaches the caller.
class EffectEvent {
  public:
    using Delegate = EffectCallback;
    // Returns an id for Remove(id); an empty callback is not added (0).
    int Add(Delegate callback);
    // Removes the subscription; an unknown id does nothing.
    void Remove(int id);
    // Removes the last subscription equal to it, if any.
    void Remove(const Delegate& callback);
    void Clear() { callbacks_.clear(); }
    void Raise();
    size_t size() const { return callbacks_.size(); }

  private:
    struct Entry {
        int id;
        Delegate callback;
    };
    std::vector<Entry> callbacks_;
    int nextId_ = 1;
};

class EffectControl : public engine::Behaviour {
  public:
    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Reset();

    float PlaybackSpeed() const { return playbackSpeed; }
    // Applied at once, in any state, to every visual's speed.
    void SetPlaybackSpeed(float speed);

    bool IsLooping() const { return looping; }
    bool IsNoScalable() const { return noScalable; }
    float Duration() const { return duration; }
    float Fadeout() const { return fadeout; }
    bool IsPaused() const { return state == EffectState::Paused; }
    // FadingOut does not count as stopped.
    bool IsStopped() const { return state == EffectState::Stopped; }

    EffectEvent& FadeoutEvent() { return fadeoutEvent_; }
    EffectEvent& FinishEvent() { return finishEvent_; }

    EffectState State() const { return state; }
    float Timer() const { return timer; }

    // The per-frame step with the scaled frame time (LateUpdate runs it).
    void Tick(float deltaTime);

    void Awake() override;
    void LateUpdate() override;
    static void DeclareFields(engine::FieldList<EffectControl>& f);

    bool looping = false;
    bool noScalable = false;
    float delay = 0;
    float duration = 5;
    float fadeout = 1;

  private:
    void FetchAnimations();
    void StartVisuals();
    void ApplySpeed(float speed, bool particles);
    template <class Fn> void ForAnimations(Fn fn);

    EffectState state = EffectState::Stopped;
    float timer = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems_;
    std::vector<engine::Ref<engine::Animator>> animators_;
    std::vector<engine::Ref<engine::Animation>> animations_;
    bool animationsFetched_ = false;
    float playbackSpeed = 1;
    EffectEvent fadeoutEvent_;
    EffectEvent finishEvent_;
};

} // namespace Kalvora
