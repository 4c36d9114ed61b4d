/*
 * Moves rigid bodies and pushes them out of static colliders. Waking a body installs a step hook
 * on the current world, which calls Simulate with the fixed time step. Simulate first integrates
 * velocity and position for each live body, then gathers the colliders that belong to no body, and
 * last treats each body as one or two spheres, pushing them out of those colliders one contact at
 * a time. Bodies do not collide with each other. The body list and the weak link to the gravity
 * state are shared by the functions here.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/data/Type.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(engine::Rigidbody, "engine", engine::Component);

namespace engine {

namespace {

const Vector3 kDefaultGravity(0, -9.81f, 0);

// Per world: the gravity and the hook that runs the step. The world owns it through the hook.
struct PhysicsState {
    Vector3 gravity = kDefaultGravity;
};
// Weak, so the state ends with the hook that holds it; after that gravity() gives the default
// again.
std::weak_ptr<PhysicsState> current;

PhysicsState* Ensure() {
    if (auto state = current.lock()) return state.get();
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    auto state = std::make_shared<PhysicsState>();
    current = state;
    // The capture is there to own the state, not to be read: it is the only lasting strong
    // reference.
    world->physicsStep = [state] { Physics::Simulate(Time::fixedDeltaTime()); };
    return state.get();
}

std::vector<Rigidbody*>& Registry() {
    static std::vector<Rigidbody*> bodies;
    return bodies;
}

// A sphere has a single radius, so under uneven scale the largest axis is used. Ray queries
// instead stretch the shape by the full matrix.
float MaxAbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

struct Sphere {
    Vector3 c;
    float r;
};

// The spheres a body collides as: a sphere collider itself, a capsule its two end spheres, a
// box the sphere of its smallest half extent at its centre, no collider a point.
int BodySpheres(Rigidbody& body, Sphere out[2]) {
    Transform* t = body.transform();
    Collider* c = Physics::FirstCollider(body.gameObject());
    // A disabled first collider makes the body a point at its own position; the search does not go
    // on to another collider.
    if (!c || !c->enabled()) {
        out[0] = {t->position(), 0};
        return 1;
    }
    Transform* ct = c->transform();
    const float scale = MaxAbsScale(*ct);
    if (auto* s = dynamic_cast<SphereCollider*>(c)) {
        out[0] = {ct->TransformPoint(s->center), s->radius * scale};
        return 1;
    }
    if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        Vector3 axis;
        axis[std::clamp(cap->direction, 0, 2)] = 1;
        const float half = std::max(0.0f, cap->height * 0.5f - cap->radius);
        out[0] = {ct->TransformPoint(cap->center - axis * half), cap->radius * scale};
        out[1] = {ct->TransformPoint(cap->center + axis * half), cap->radius * scale};
        return 2;
    }
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        const Vector3 s = box->size;
        // A box of size (2, 1, 4) gives r = 0.5, so its longer sides reach past the sphere it
        // collides as.
        const float r = 0.5f * std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        out[0] = {ct->TransformPoint(box->center), r * scale};
        return 1;
    }
    // Other shapes, such as a plane or a mesh, count as a point at their centre.
    out[0] = {ct->TransformPoint(c->center), 0};
    return 1;
}

// Depth of `s` inside the static collider and the world direction that takes it out; false
// when they do not overlap.
bool Penetration(const Collider& c, const Sphere& s, Vector3& normal, float& depth) {
    const Transform* t = c.transform();
    if (auto* plane = dynamic_cast<const PlaneCollider*>(&c)) {
        // The boundary of the solid half-space below the normal.
        const Vector3 n = t->TransformDirection(Vector3::up).normalized();
        const float d = Vector3::Dot(s.c - t->TransformPoint(plane->center), n);
        // A sphere of radius 0.5 whose centre is 0.3 above the plane has depth 0.2. Below the
        // plane d is negative, so the depth goes on growing.
        depth = s.r - d;
        normal = n;
        return depth > 0;
    }
    Vector3 closest;
    float radius = 0;
    bool inside = false;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        closest = t->TransformPoint(sphere->center);
        radius = sphere->radius * MaxAbsScale(*t);
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        Vector3 axis;
        axis[std::clamp(cap->direction, 0, 2)] = 1;
        const float half = std::max(0.0f, cap->height * 0.5f - cap->radius);
        const Vector3 a = t->TransformPoint(cap->center - axis * half);
        const Vector3 b = t->TransformPoint(cap->center + axis * half);
        const Vector3 ab = b - a;
        const float len2 = Vector3::Dot(ab, ab);
        // Nearest point of the capsule's inner segment, as a fraction from a to b. When the
        // capsule is no taller than its caps, a and b coincide and len2 is 0.
        const float u = len2 > 0 ? std::clamp(Vector3::Dot(s.c - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        closest = a + ab * u;
        radius = cap->radius * MaxAbsScale(*t);
    } else if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vector3 q = t->InverseTransformPoint(s.c) - box->center;
        const Vector3 h = box->size * 0.5f;
        Vector3 p;
        for (int i = 0; i < 3; ++i)
            p[i] = std::clamp(q[i], -std::fabs(h[i]), std::fabs(h[i]));
        // Clamping changed nothing, so the centre is inside the box. The distance to the nearest
        // point would then be 0 and give no direction, hence the search for a face.
        inside = p.x == q.x && p.y == q.y && p.z == q.z;
        if (inside) {
            // Out through the nearest face, measured in world units.
            const Vector3 scale = t->lossyScale();
            int best = 0;
            float bestDepth = std::numeric_limits<float>::infinity();
            for (int i = 0; i < 3; ++i) {
                const float faceDepth = (std::fabs(h[i]) - std::fabs(q[i])) * std::fabs(scale[i]);
                if (faceDepth < bestDepth) bestDepth = faceDepth, best = i;
            }
            Vector3 axis;
            axis[best] = q[best] < 0 ? -1.0f : 1.0f;
            normal = t->TransformDirection(axis).normalized();
            // The centre has to reach the face and then clear it by the radius: 0.2 to the face
            // with radius 0.5 gives 0.7.
            depth = bestDepth + s.r;
            return true;
        }
        closest = t->TransformPoint(p + box->center);
    } else {
        // Remaining collider types, meshes among them, do not push bodies.
        return false;
    }
    const Vector3 d = s.c - closest;
    const float dist = d.magnitude();
    depth = s.r + radius - dist;
    if (depth <= 0) return false;
    // Coinciding points give no direction, so up is chosen instead of dividing by zero.
    normal = dist > 0 ? d / dist : Vector3::up;
    return true;
}

bool Simulated(const Rigidbody* b) {
    return b && !b->IsDestroyQueued() && !b->removed() && b->gameObject() && b->gameObject()->IsLive();
}

} // namespace

void Rigidbody::SetVelocityAxis(int axis, float value) {
    if (axis >= 0 && axis < 3) velocity_[axis] = value;
}

void Rigidbody::Remove() {
    if (removed_) return;
    // The flag takes effect at once: GetOrAdd, attachedRigidbody and Simulate pass over the body
    // from here on, whenever the destruction itself happens.
    removed_ = true;
    Object::Destroy(this);
}

Rigidbody* Rigidbody::GetOrAdd(GameObject* go) {
    if (!IsAlive(go)) return nullptr;
    // A body on its way out is not handed back, so adding after Remove() gives a fresh one.
    for (auto* b : go->GetComponents<Rigidbody>())
        if (!b->removed() && !b->IsDestroyQueued()) return b;
    return go->AddComponent<Rigidbody>();
}

void Rigidbody::Awake() {
    Ensure();
    Registry().push_back(this);
}

void Rigidbody::OnDestroy() {
    std::erase(Registry(), this);
}

const std::vector<Rigidbody*>& Rigidbody::all() {
    return Registry();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs. A body being removed does not stop the
    // climb, so a parent's body can take over.
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && !b->IsDestroyQueued() && !b->removed())
                return b;
    return nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace Physics {

Vector3 gravity() {
    // Reading does not create the state; only Awake and SetGravity do, and without a current world
    // SetGravity has no effect.
    auto state = current.lock();
    return state ? state->gravity : kDefaultGravity;
}

void SetGravity(const Vector3& g) {
    if (auto* state = Ensure()) state->gravity = g;
}

Collider* FirstCollider(GameObject* go) {
    // Depth first, the object before its children, without a list (it runs every step).
    if (!go) return nullptr;
    // Triggers are passed over, but the enabled flag is not checked here; BodySpheres looks at it.
    for (const auto& c : go->components())
        if (auto* collider = dynamic_cast<Collider*>(c.get());
            collider && !collider->IsDestroyed() && !collider->isTrigger)
            return collider;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (Collider* found = FirstCollider(t->GetChild(i)->gameObject())) return found;
    return nullptr;
}

void Simulate(float dt) {
    // Also turns away a NaN step.
    if (!(dt > 0)) return;
    const Vector3 g = gravity();
    auto& bodies = Registry();
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* b = bodies[i];
        if (!Simulated(b)) continue;
        const float mass = b->mass > 0 ? b->mass : 1.0f;
        // Velocity is updated first and the new value moves the body. From rest, with dt = 0.02,
        // no drag and gravity -9.81, v.y becomes -0.1962 and the body drops 0.003924. A mass of 0
        // or less counts as 1.
        Vector3 v = b->velocity() + (b->pendingForce() / mass + (b->useGravity ? g : Vector3())) * dt;
        // Dividing by a number of at least 1 slows the body without ever reversing it, however
        // large drag * dt is.
        v = v / (1 + std::max(0.0f, b->drag) * dt);
        b->SetVelocity(v);
        // Adding its own negative cancels the force just used, so it does not act again in the
        // next step.
        b->AddForce(-b->pendingForce());
        Transform* t = b->transform();
        t->SetPosition(t->position() + v * dt);
    }
    // The static colliders once per step, into a list that keeps its capacity.
    static std::vector<Collider*> statics;
    statics.clear();
    // A collider with a body on its object or on a parent is left out, which also keeps a body
    // from hitting its own shape.
    for (Collider* c : Collider::active())
        if (!c->isTrigger && !c->attachedRigidbody()) statics.push_back(c);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody* b = bodies[i];
        if (!Simulated(b)) continue;
        Sphere spheres[2];
        const int count = BodySpheres(*b, spheres);
        for (int k = 0; k < count; ++k) {
            // Contacts are settled in the order the colliders were enabled, each starting from the
            // position the one before it left.
            for (Collider* c : statics) {
                Vector3 n;
                float depth = 0;
                if (!Penetration(*c, spheres[k], n, depth)) continue;
                Transform* t = b->transform();
                t->SetPosition(t->position() + n * depth);
                // The spheres were worked out before the push, so they move along with the body;
                // otherwise the next collider would be tested against the old place.
                for (auto& s : spheres)
                    s.c += n * depth;
                const float into = Vector3::Dot(b->velocity(), n);
                // Removes just the part of the velocity going into the surface, so the body slides
                // on without a bounce: (3, -2, 0) against an upward normal becomes (3, 0, 0).
                if (into < 0) b->SetVelocity(b->velocity() - n * into);
            }
        }
    }
}

} // namespace Physics

} // namespace engine
