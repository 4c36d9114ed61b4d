#pragma once
// Ray queries over the 3D colliders. A ray hits a collider where it enters it at a distance
// greater than 0 and at most `maxDistance` (infinity for no bound). Colliders whose layer is
// not in `layerMask` (LayerBit) are skipped, trigger colliders too unless asked. Hits are
// ordered by distance, equal distances in the order the colliders were enabled.
#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

namespace Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kAllLayers = -1;
// The reserved layer that ray queries skip unless a mask names it, and the default mask.
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

// The collider's hit along `ray`, ignoring masks and flags.
bool RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit& hit);

// The nearest hit.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
// Every hit.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
// The nearest `size` hits into `results`, nearest first; returns how many were written.
// Allocates nothing.
int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int size, float maxDistance = kInfinity,
                    int layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

// Ray queries made so far (Raycast, RaycastAll and RaycastNonAlloc each count one), so tests
// can see which callers skip their cast.
long raycastCount();

} // namespace Physics

} // namespace engine
