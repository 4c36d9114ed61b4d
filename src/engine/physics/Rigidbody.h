#pragma once
// Rigid bodies: velocity, mass, gravity, drag and continuous forces, integrated once per fixed
// step after the behaviours' FixedUpdate, then pushed out of the static colliders they
// overlap. Every rule and formula is in docs/physics.md ("Rigid bodies").
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;
class GameObject;

enum class PhysicMaterialCombine { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

// Friction and bounce of a collider's surface. Stored only: contacts are frictionless and
// never bounce.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

class Rigidbody : public Component {
  public:
    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }
    // One axis (0 x, 1 y, 2 z) of the velocity; the others are kept.
    void SetVelocityAxis(int axis, float value);

    float mass = 1;
    bool useGravity = true;
    float drag = 0;
    // Rotation is never integrated; the flag is kept for callers that set it.
    bool freezeRotation = true;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // A continuous force, applied by the next integration and then cleared.
    void AddForce(const Vector3& force) { force_ += force; }
    const Vector3& pendingForce() const { return force_; }

    // Takes the body out of the simulation at once and destroys it at the end of the frame;
    // GetOrAdd no longer returns it.
    void Remove();
    bool removed() const { return removed_; }

    // The live body of `go` that is not being removed, else a new one.
    static Rigidbody* GetOrAdd(GameObject* go);

    void Awake() override;
    void OnDestroy() override;

    // Bodies that take part, in the order they were made.
    static const std::vector<Rigidbody*>& all();

  private:
    Vector3 velocity_;
    Vector3 force_;
    bool removed_ = false;
};

namespace Physics {

// The world's gravity, (0, -9.81, 0) in a new world.
Vector3 gravity();
void SetGravity(const Vector3& g);

// One fixed step of the bodies: integration, then contacts with static colliders. The world
// runs it after FixedUpdate; tests and benchmarks may call it directly.
void Simulate(float dt);

// The first non-trigger collider of `go` or of its children (active or not): the shape a body
// on `go` collides with.
Collider* FirstCollider(GameObject* go);

} // namespace Physics

} // namespace engine
