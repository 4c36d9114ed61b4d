#pragma once
// 3D trigger volumes. At the end of each fixed step every pair of enabled colliders on
// different active objects, one a trigger and the other not, whose layers may collide and
// whose shapes overlap is a touching pair. A pair that starts touching calls OnTriggerEnter
// on the components of both objects (each with the other collider); a pair that stops
// touching, or loses a collider (disabled, deactivated or destroyed), calls OnTriggerExit at
// that fixed step, so enters and exits stay balanced. Rules in docs/physics.md.
namespace engine {

class Collider;

// Components (enabled or not) on a collider's object receive the calls. `other` is null
// when the other collider is already gone from memory.
class ITriggerHandler {
  public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

namespace Triggers3D {
// Installs the pass in the fixed step (colliders do it when enabled).
void Ensure();
// Runs the pass now (the world runs it at the end of every fixed step).
void Step();
// Pairs touching after the last pass.
int touchingPairs();
} // namespace Triggers3D

namespace Physics {
// The layer collision matrix: all layers collide until told otherwise (layers taken mod 32).
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
// Tests: every layer collides again.
void ResetLayerCollisionMatrix();
} // namespace Physics

} // namespace engine
