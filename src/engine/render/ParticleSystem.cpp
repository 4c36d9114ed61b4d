/*
 * Runs an effect's clock and its playing, paused and emitting flags. The control calls go through
 * one helper that applies the same change to this system alone or to the whole hierarchy. Update
 * then moves the clock only for systems left playing and not paused.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/data/Type.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Time.h"

KALVORA_TYPE(engine::ParticleSystem, "engine", engine::Behaviour);

namespace engine {

void ParticleSystem::DeclareFields(FieldList<ParticleSystem>& f) {
    f.Add("playOnAwake", &ParticleSystem::playOnAwake);
}

SkinnedMeshRenderer* ParticleSystem::shapeSkinnedMeshRenderer() const {
    return dynamic_cast<SkinnedMeshRenderer*>(shapeSkinned_.get());
}

void ParticleSystem::SetShapeSkinnedMeshRenderer(SkinnedMeshRenderer* renderer) {
    shapeSkinned_ = renderer;
}

template <class Fn> void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) return fn(*this);
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        fn(*p);
}

void ParticleSystem::Awake() {
    if (playOnAwake) playing_ = emitting_ = true;
}

void ParticleSystem::Update() {
    // The speed scales only this path: at speed 2 a 0.1 s frame adds 0.2, while Simulate adds its
    // t unscaled.
    if (playing_ && !paused_) time_ += Time::deltaTime() * simulationSpeed_;
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.playing_ = true;
        p.paused_ = false;
        p.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.emitting_ = false;
        // Leaving playing_ set lets Update keep advancing the clock after emission ends.
        if (behavior == ParticleSystemStopBehavior::StopEmitting) return;
        p.playing_ = false;
        p.paused_ = false;
        p.time_ = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
    ForSelfAndChildren(withChildren, [&](ParticleSystem& p) {
        if (restart) p.time_ = 0;
        p.time_ += t;
        // Not cleared by restart: two restarting calls of 0.5 leave time_ at 0.5 and simulated_ at
        // 1.0.
        p.simulated_ += t;
        ++p.simulateCount_;
        p.lastFixed_ = fixedTimeStep;
        p.playing_ = true;
        // Paused so that Update does not add frame time on top of the manual steps.
        p.paused_ = true;
    });
}

} // namespace engine
