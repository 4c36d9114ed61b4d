/*
 * Runs world-space rays against the enabled colliders. The three public queries share ForEachHit,
 * which filters by layer and trigger flag and calls RaycastCollider; that moves the ray into the
 * collider's local space, asks the shape for a hit and carries the result back. The queries differ
 * only in how they keep hits: the nearest one, a sorted vector, or a sorted run in the caller's
 * array.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

namespace Physics {

namespace {

long g_raycasts = 0;

bool Eligible(const Collider& c, int layerMask, QueryTriggerInteraction triggers) {
    if (c.isTrigger && triggers == QueryTriggerInteraction::Ignore) return false;
    const GameObject* go = c.gameObject();
    return go && MaskHasLayer(layerMask, go->layer());
}

// Inserts `hit` into the sorted run results[0, count) of capacity `size`; later equal
// distances go after earlier ones.
void InsertSorted(RaycastHit* results, int& count, int size, const RaycastHit& hit) {
    // With size 2 and distances 1 and 4 stored, a hit at 3 gets at = 1 and overwrites the 4; count
    // stays 2. A hit at 5 gets at = 2 and is dropped.
    int at = count;
    while (at > 0 && results[at - 1].distance > hit.distance)
        --at;
    if (at >= size) return;
    const int last = count < size ? count : size - 1;
    for (int i = last; i > at; --i)
        results[i] = results[i - 1];
    results[at] = hit;
    if (count < size) ++count;
}

template <class Fn>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers, Fn&& fn) {
    ++g_raycasts;
    // This walks the live list, so fn must not enable or disable a collider; the callbacks here
    // only store the hit.
    for (Collider* c : Collider::active()) {
        if (!Eligible(*c, layerMask, triggers)) continue;
        RaycastHit hit;
        if (RaycastCollider(*c, ray, maxDistance, hit)) fn(hit);
    }
}

} // namespace

bool RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit& hit) {
    // Written this way to turn away NaN as well as negative distances.
    if (!(maxDistance >= 0)) return false;
    const Transform* t = collider.transform();
    if (!t) return false;
    const Matrix4x4 toLocal = t->worldToLocalMatrix();
    // Affine: the local ray o + d * s maps to the world point ray.origin + ray.direction * s,
    // so s is the world distance.
    const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    // The direction must not be normalised again. Under a scale of 2 a unit direction becomes 0.5
    // long, so a sphere of radius 0.5 seen from 5 world units away is hit at s = (2.5 - 0.5) / 0.5
    // = 4, its world distance.
    const Vector3 d = toLocal.MultiplyVector(ray.direction);
    double s = 0;
    Vector3 n;
    if (!collider.IntersectLocal(o, d, s, n) || s > double(maxDistance)) return false;
    hit.distance = float(s);
    hit.point = ray.GetPoint(float(s));
    // Normals go through the inverse transpose.
    hit.normal = toLocal.transpose().MultiplyVector(n).normalized();
    hit.collider = const_cast<Collider*>(&collider);
    return true;
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    int count = 0;
    // With a capacity of one, the sorted insert keeps just the nearest hit, and `hit` stays
    // untouched when there is none.
    ForEachHit(ray, maxDistance, layerMask, triggers,
               [&](const RaycastHit& h) { InsertSorted(&hit, count, 1, h); });
    return count > 0;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    ForEachHit(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& h) { hits.push_back(h); });
    // Stable, to keep equal distances in the order the colliders were enabled.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

int RaycastNonAlloc(const Ray& ray, RaycastHit* results, int size, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers) {
    // Returns before ForEachHit, so such a call is not counted as a raycast.
    if (!results || size <= 0) return 0;
    int count = 0;
    ForEachHit(ray, maxDistance, layerMask, triggers,
               [&](const RaycastHit& h) { InsertSorted(results, count, size, h); });
    return count;
}

long raycastCount() {
    return g_raycasts;
}

} // namespace Physics

} // namespace engine
