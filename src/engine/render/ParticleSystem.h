#pragma once
// The particle system as a recording stand-in: no particles, only the clock the effect would
// run on. While playing it advances by the scaled frame time in its update; Simulate advances
// it by hand (the way a paused game keeps effects moving on real time) and pauses it, as the
// engine's does, until the next Play. "With children" includes every particle system below
// its object, inactive ones too.
#include "engine/data/Field.h"
#include "engine/scene/Component.h"

namespace engine {

class SkinnedMeshRenderer;

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Behaviour {
  public:
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmittingAndClear);
    // Freezes the clock until the next Play.
    void Pause(bool withChildren = true);
    // Advances by t seconds (restart: from 0); fixedTimeStep is recorded, the time is t either way.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Stopped emitting: the clock runs on while the live particles die out.
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    // Multiplies the clock (the main module's simulation speed).
    float simulationSpeed() const { return simulationSpeed_; }
    void SetSimulationSpeed(float speed) { simulationSpeed_ = speed; }
    float time() const { return time_; }
    // Seconds added by Simulate since creation, and how often it was called.
    double simulatedTime() const { return simulated_; }
    int simulateCount() const { return simulateCount_; }
    bool lastSimulateFixedTimeStep() const { return lastFixed_; }

    bool playOnAwake = true;

    // The emission shape's skinned mesh (recorded only: nothing is emitted). Held by handle.
    SkinnedMeshRenderer* shapeSkinnedMeshRenderer() const;
    void SetShapeSkinnedMeshRenderer(SkinnedMeshRenderer* renderer);

    void Awake() override;
    void Update() override;
    static void DeclareFields(FieldList<ParticleSystem>& f);

  private:
    template <class Fn> void ForSelfAndChildren(bool withChildren, Fn fn);

    bool playing_ = false, paused_ = false, lastFixed_ = false, emitting_ = false;
    float time_ = 0, simulationSpeed_ = 1;
    double simulated_ = 0;
    Ref<Component> shapeSkinned_;
    int simulateCount_ = 0;
};

} // namespace engine
