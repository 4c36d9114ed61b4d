// World bounds of the 3D colliders: the local box of each shape carried into the world by
// the object's local-to-world matrix, corner by corner.
#include <algorithm>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Half the size of a plane's box: large, and small enough that matrices keep it finite.
constexpr float kPlaneHalfSize = 1e18f;

Bounds LocalBounds(const Collider& c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return Bounds(c.center, box->size);
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        const float d = 2 * sphere->radius;
        return Bounds(c.center, Vector3(d, d, d));
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const float d = 2 * capsule->radius;
        Vector3 size(d, d, d);
        const float length = std::max(capsule->height, d);
        if (capsule->direction == 0)
            size.x = length;
        else if (capsule->direction == 2)
            size.z = length;
        else
            size.y = length;
        return Bounds(c.center, size);
    }
    if (dynamic_cast<const PlaneCollider*>(&c))
        return Bounds(c.center, Vector3(2 * kPlaneHalfSize, 0, 2 * kPlaneHalfSize));
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) return mesh->LocalBounds();
    return Bounds(c.center, Vector3());
}

} // namespace

Bounds Collider::bounds() const {
    const Bounds local = LocalBounds(*this);
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vector3 lo = local.min(), hi = local.max();
    Bounds world(m.MultiplyPoint3x4(lo), Vector3());
    for (int i = 1; i < 8; ++i)
        world.Encapsulate(
            m.MultiplyPoint3x4(Vector3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z)));
    return world;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
    return bounds().ClosestPoint(position);
}

} // namespace engine
