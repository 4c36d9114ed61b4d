/*
 * Turns overlaps between trigger and solid colliders into balanced enter and exit calls. Each pass
 * reduces the active colliders to world-space shapes, tests them pairwise, and compares the result
 * with the pairs remembered from the pass before. The list of pairs is fully updated before a
 * handler is called. That list, the scratch buffers and the layer matrix live in one static State,
 * which the Physics layer functions also use.
 */
#include "engine/physics/Triggers3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/TriggerPassHook.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

namespace engine {

namespace {

// The objects are held beside the colliders so that an exit can still reach the surviving
// components of an object whose collider is gone.
struct Pair {
    Ref<Collider> a, b;
    Ref<GameObject> objectA, objectB;
    // Cleared at the start of a pass and set when the overlap is found again; a pair still unset
    // after the tests has ended.
    bool seen = false;
};

// A shape in the world: its bounding box, and for spheres and planes their exact form.
struct WorldShape {
    enum Kind { Box, Sphere, Plane } kind = Box;
    Bounds box;
    Vector3 point, normal; // sphere centre / plane point and normal
    float radius = 0;
};

struct State {
    const World* world = nullptr;
    // Phase count of the world at the last pass. A smaller count means another world, even if it
    // was allocated at the same address.
    uint64_t sequence = 0;
    std::vector<Pair> pairs;
    std::vector<Pair> entered, left; // scratch, kept so a step allocates nothing once warm
    std::vector<WorldShape> shapes;
    std::array<uint32_t, 32> ignored{}; // bit j of row i: layers i and j never touch
};
State& S() {
    static State s;
    return s;
}

// World axis-aligned box around the eight transformed corners. Bits 0, 1 and 2 of i choose the
// positive side in x, y and z, so i = 5 is (+x, -y, +z). Starting from corner 0 keeps the world
// origin out of the result.
Bounds BoxOf(const Matrix4x4& m, const Vector3& center, const Vector3& half) {
    Bounds b(m.MultiplyPoint3x4(center - half), {});
    for (int i = 1; i < 8; ++i) {
        const Vector3 corner(center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                             center.z + ((i & 4) ? half.z : -half.z));
        b.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return b;
}

// Boxes and capsules are reduced to their world axis-aligned box, so a rotated one covers more
// than its true shape: a unit cube turned 45 degrees about y spans about 1.41 in x and z. A
// collider that is not a box, sphere or capsule is treated as an infinite plane.
WorldShape ShapeOf(const Collider& c) {
    WorldShape s;
    const Matrix4x4 m = c.transform()->localToWorldMatrix();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        s.box = BoxOf(m, c.center, box->size * 0.5f);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        const Vector3 scale = m.lossyScale();
        // A sphere stays a sphere under uneven scale by taking the largest axis: scale (1, -3, 2)
        // with radius 0.5 gives 1.5.
        const float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        s.kind = WorldShape::Sphere;
        s.point = m.MultiplyPoint3x4(c.center);
        s.radius = sphere->radius * k;
        s.box = Bounds(s.point, Vector3(2 * s.radius, 2 * s.radius, 2 * s.radius));
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        Vector3 half(capsule->radius, capsule->radius, capsule->radius);
        // The height includes the round ends and cannot fall below the diameter: radius 0.5 with
        // height 2 gives a half length of 1, with height 0.4 it gives 0.5.
        const float along = std::max(capsule->height * 0.5f, capsule->radius);
        (capsule->direction == 0 ? half.x : capsule->direction == 2 ? half.z : half.y) = along;
        s.box = BoxOf(m, c.center, half);
    } else {
        s.kind = WorldShape::Plane;
        s.point = m.MultiplyPoint3x4(c.center);
        // The inverse transpose keeps the normal perpendicular to the plane when the scale is
        // uneven.
        s.normal = m.inverse().transpose().MultiplyVector(Vector3::up).normalized();
    }
    return s;
}

// Signed distances of the box's corners to the plane straddle (or touch) zero.
bool PlaneMeetsBox(const WorldShape& plane, const Bounds& box) {
    float lo = 0, hi = 0;
    for (int i = 0; i < 8; ++i) {
        const Vector3 mn = box.min(), mx = box.max();
        const Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        const float d = Vector3::Dot(corner - plane.point, plane.normal);
        // The first corner sets both limits. Otherwise the initial zeros would remain, and a box
        // with distances 2 to 3 would count as touching.
        lo = i ? std::min(lo, d) : d;
        hi = i ? std::max(hi, d) : d;
    }
    return lo <= 0 && hi >= 0;
}

// Exact touching counts as overlap. Mixed kinds are swapped so that the plane, or else the sphere,
// comes first, which leaves one case for each combination; the swapped call cannot swap back.
bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == WorldShape::Plane && b.kind == WorldShape::Plane) return false;
    if (b.kind == WorldShape::Plane) return Overlap(b, a);
    if (a.kind == WorldShape::Plane) {
        if (b.kind == WorldShape::Sphere)
            return std::fabs(Vector3::Dot(b.point - a.point, a.normal)) <= b.radius;
        return PlaneMeetsBox(a, b.box);
    }
    if (a.kind == WorldShape::Sphere && b.kind == WorldShape::Sphere)
        return Vector3::Distance(a.point, b.point) <= a.radius + b.radius;
    if (b.kind == WorldShape::Sphere) return Overlap(b, a);
    if (a.kind == WorldShape::Sphere)
        return Vector3::Distance(b.box.ClosestPoint(a.point), a.point) <= a.radius;
    const Vector3 amin = a.box.min(), amax = a.box.max(), bmin = b.box.min(), bmax = b.box.max();
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
           bmin.z <= amax.z;
}

// The mask keeps the index and the shift within 0 to 31: layer 33 is read as layer 1. One lookup
// is enough because the matrix is kept symmetric.
bool LayersTouch(int a, int b) {
    return !(S().ignored[size_t(a & 31)] & (1u << (b & 31)));
}

// Calls `call` on every live component of `object` that handles triggers.
template <class F> void Notify(const Ref<GameObject>& object, const F& call) {
    GameObject* go = object.get();
    if (!go) return;
    // Indexed, with the size read again each time, because a handler may add or remove components
    // during the loop.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        auto* handler = dynamic_cast<ITriggerHandler*>(c);
        if (!handler || c->IsDestroyed()) continue;
        // An exception from one handler is logged and the remaining handlers still get their call.
        try {
            call(*handler);
        } catch (const std::exception& error) {
            Console::LogException(error, c);
        }
    }
}

void Enter(const Pair& p) {
    Notify(p.objectA, [&](ITriggerHandler& h) { h.OnTriggerEnter(p.b.raw()); });
    Notify(p.objectB, [&](ITriggerHandler& h) { h.OnTriggerEnter(p.a.raw()); });
}
void Exit(const Pair& p) {
    Notify(p.objectA, [&](ITriggerHandler& h) { h.OnTriggerExit(p.b.raw()); });
    Notify(p.objectB, [&](ITriggerHandler& h) { h.OnTriggerExit(p.a.raw()); });
}

} // namespace

void Triggers3D::Ensure() {
    TriggerPassHook::Install(&Triggers3D::Step);
}

// The order matters: mark the old pairs unseen, test, split off the pairs that ended, store the
// new ones, and only then call handlers.
void Triggers3D::Step() {
    State& s = S();
    const World* world = World::TryCurrent();
    if (!world) return;
    // Pairs of the earlier world are dropped without exit calls.
    if (world != s.world || world->phaseSequence() < s.sequence) s.pairs.clear(); // a new world
    s.world = world;
    s.sequence = world->phaseSequence();
    for (Pair& p : s.pairs)
        p.seen = false;
    s.entered.clear();
    const std::vector<Collider*>& all = Collider::active();
    std::vector<WorldShape>& shapes = s.shapes;
    shapes.clear();
    // shapes[i] belongs to all[i]; both are used only before the handlers run, so the active list
    // can be read without a copy.
    for (Collider* c : all)
        shapes.push_back(ShapeOf(*c));
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            Collider* a = all[i];
            Collider* b = all[j];
            // Equal flags rule out both trigger with trigger and solid with solid.
            if (a->isTrigger == b->isTrigger) continue; // a trigger and a solid collider
            if (a->gameObject() == b->gameObject()) continue;
            if (!LayersTouch(a->gameObject()->layer(), b->gameObject()->layer())) continue;
            if (!Overlap(shapes[i], shapes[j])) continue;
            // Either order matches, since a collider's place in the active list may differ from
            // the pass that stored the pair.
            auto found = std::find_if(s.pairs.begin(), s.pairs.end(), [&](const Pair& p) {
                return (p.a.id() == a->GetInstanceID() && p.b.id() == b->GetInstanceID()) ||
                       (p.a.id() == b->GetInstanceID() && p.b.id() == a->GetInstanceID());
            });
            if (found != s.pairs.end()) {
                found->seen = true;
                continue;
            }
            s.entered.push_back({Ref<Collider>(a), Ref<Collider>(b), Ref<GameObject>(a->gameObject()),
                                 Ref<GameObject>(b->gameObject()), true});
        }
    // Exits first (a collider that left and a new one that came in the same step), then enters.
    std::vector<Pair>& left = s.left;
    left.clear();
    // Unseen pairs no longer overlap, have a collider that left the active list, or are now on
    // ignored layers.
    for (auto it = s.pairs.begin(); it != s.pairs.end();) {
        if (it->seen) {
            ++it;
            continue;
        }
        left.push_back(std::move(*it));
        it = s.pairs.erase(it);
    }
    // Stored before the calls, so a nested pass finds these pairs already touching and does not
    // enter them twice.
    for (const Pair& p : s.entered)
        s.pairs.push_back(p);
    // Handlers may run a pass of their own: the calls work on the lists taken out of the state.
    std::vector<Pair> exits, enters;
    exits.swap(left);
    enters.swap(s.entered);
    for (const Pair& p : exits)
        Exit(p);
    for (const Pair& p : enters)
        Enter(p);
    // Clearing drops the references but keeps the capacity, which the swaps hand back to the state
    // for the next pass.
    exits.clear();
    enters.clear();
    s.left.swap(exits);
    s.entered.swap(enters);
}

int Triggers3D::touchingPairs() {
    return int(S().pairs.size());
}

// Sets both halves of the matrix: for layers 2 and 5, bit 5 of row 2 and bit 2 of row 5. Pairs
// already touching get their exit at the next pass.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    auto& m = S().ignored;
    const uint32_t a = uint32_t(layer1 & 31), b = uint32_t(layer2 & 31);
    if (ignore) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !LayersTouch(layer1, layer2);
}

void Physics::ResetLayerCollisionMatrix() {
    S().ignored = {};
}

} // namespace engine
