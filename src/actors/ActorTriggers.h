#pragma once
// An actor's trigger host: the seven lists of triggers that act on the actor's animation
// events, connected to the actor's event dispatcher, ticked every frame and switched on and
// off per kind. ActorTriggerBase is the common base of the trigger kinds.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AnimatorExtensions.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/data/Field.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class ActorTriggers;

// Marks the string fields that hold an animation event name (for the authoring tools).
struct ActorEventAttribute {};

class IActorTarget {
  public:
    virtual ~IActorTarget() = default;
    // The current target of the actor's action (the actor being hit).
    virtual engine::Transform* Target() const = 0;
};

class ActorTriggerBase : public std::enable_shared_from_this<ActorTriggerBase> {
  public:
    virtual ~ActorTriggerBase() = default;

    // Stores the host and target, takes the dispatcher's transform as the source and
    // subscribes to eventName (the trigger must be owned by a shared pointer, as in the lists).
    virtual void Init(ActorTriggers* actorTriggers, Kalvora::AnimatorEventDispatcher* dispatcher,
                      IActorTarget* target);
    virtual void Destroy();
    virtual void Update();
    virtual void UpdateTrigger() {}
    virtual void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                                  const engine::AnimatorStateInfo& stateInfo) = 0;
    // Host hooks for the kinds that need them: the effect kind stops what it has spawned; when
    // the host stops ticking (disabled or destroyed) the hit-stop and fade kinds end what runs.
    virtual void StopEffects() {}
    virtual void HostStopped() {}
    // Called when the trigger is switched on or off.
    virtual void OnEnabledChanged(bool) {}

    // The listener; the parameter is ignored. A delay above 0 fires later on the scheduler's
    // persistent object.
    void OnAnimatorEvent(const std::string& param, const engine::AnimatorStateInfo& stateInfo);
    void StopDelayTrigger();
    void SetData(const ActorTriggerBase& other);

    const std::string& EventName() const { return eventName; }
    float Delay() const { return delay; }
    bool Enalbed() const { return enabled; }
    void SetEnalbed(bool value) {
        if (value == enabled) return;
        enabled = value;
        OnEnabledChanged(value);
    }
    ActorTriggers* GetActorTriggers() const;
    void SetActorTriggers(ActorTriggers* host);
    engine::GameObject* Actor() const;
    bool HasPendingFiring() const { return co != nullptr; }

    // The template-data fields, for the kinds' own field lists.
    template <class D> static void DeclareBaseFields(engine::FieldList<D>& f) {
        f.Add("eventName", static_cast<std::string D::*>(&ActorTriggerBase::eventName))
            .Add("delay", static_cast<float D::*>(&ActorTriggerBase::delay));
    }

    std::string eventName; // [ActorEvent]
    float delay = 0;

  protected:
    Kalvora::SignalHandle signalHandle;
    engine::Ref<engine::Transform> transform;
    bool enabled = true;
    IActorTarget* target = nullptr;
    std::shared_ptr<engine::Coroutine> co;

  private:
    engine::Ref<ActorTriggers> actorTriggers_;
};

using ActorTriggerList = std::optional<std::vector<std::shared_ptr<ActorTriggerBase>>>;

class ActorTriggers : public engine::Behaviour, public IActorTarget {
  public:
    const ActorTriggerList& Effects() const { return effects; }
    void SetEffects(ActorTriggerList list) { effects = std::move(list); }
    const ActorTriggerList& CameraFOVs() const { return cameraFOVs; }
    void SetCameraFOVs(ActorTriggerList list) { cameraFOVs = std::move(list); }
    const ActorTriggerList& Halts() const { return halts; }
    const ActorTriggerList& Sounds() const { return sounds; }
    const ActorTriggerList& FootSteps() const { return footsteps; }
    const ActorTriggerList& CameraShakes() const { return cameraShakes; }
    const ActorTriggerList& SceneFades() const { return sceneFades; }

    engine::Transform* Target() const override { return target_.get(); }
    void SetTarget(engine::Transform* t) { target_ = t; }

    bool EnableEffect() const { return enableEffect; }
    void SetEnableEffect(bool v) { Switch(enableEffect, v, effects); }
    bool EnableHalt() const { return enableHalt; }
    void SetEnableHalt(bool v) { Switch(enableHalt, v, halts); }
    bool EnableCameraShake() const { return enableCameraShake; }
    void SetEnableCameraShake(bool v) { Switch(enableCameraShake, v, cameraShakes); }
    bool EnableCameraFOV() const { return enableCamera; }
    void SetEnableCameraFOV(bool v) { Switch(enableCamera, v, cameraFOVs); }
    bool EnableSceneFade() const { return enableSceneFade; }
    void SetEnableSceneFade(bool v) { Switch(enableSceneFade, v, sceneFades); }
    bool EnableFootsteps() const { return enableFootsteps; }
    void SetEnableFootsteps(bool v) { Switch(enableFootsteps, v, footsteps); }

    void StopEffects();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Template data (the kinds fill them; the lists are read as they are at creation).
    ActorTriggerList effects, halts, sounds, cameraShakes, cameraFOVs, sceneFades, footsteps;

  private:
    static void Switch(bool& flag, bool value, ActorTriggerList& list);
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Transform> target_;
    bool enableEffect = true, enableHalt = true, enableCameraShake = true, enableCamera = true,
         enableSceneFade = true, enableFootsteps = true;
};

struct EventTime {
    std::string EventName;
    float NormalizedTime = 0;
    static void DeclareFields(engine::FieldList<EventTime>& f);
};

// Per-actor times of the timed animation events, applied whenever it is enabled.
class ActorTimelineEvent : public engine::Behaviour {
  public:
    std::vector<EventTime> eventTimes;

    // A repeated name is logged as an error naming it, and no time is changed.
    void RefreshEventTimeline();

    void Awake() override;
    void OnEnable() override;
    static void DeclareFields(engine::FieldList<ActorTimelineEvent>& f);

  private:
    engine::Ref<engine::Animator> animator_;
};

// Authoring data; no runtime code reads it.
class ActorTriggerEffectAsset : public engine::ScriptableObject {
  public:
    std::vector<engine::Ref<ActorTriggers>> triggers;
    std::vector<std::shared_ptr<ActorTriggerBase>> effects;
    std::vector<std::shared_ptr<ActorTriggerBase>> fovs;
};
