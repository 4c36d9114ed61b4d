#pragma once
// 3D colliders for ray queries: box, sphere, capsule and an infinite plane. Each shape is
// given in its object's local space (a centre and a size) and carried into the world by the
// object's full local-to-world matrix, so a non-uniform scale stretches it exactly (a sphere
// becomes an ellipsoid). A collider takes part while it is enabled and its object is active
// in a scene; it belongs to its object's layer. Policy in docs/physics.md.
#include <memory>
#include <vector>

#include "engine/data/Field.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
struct PhysicMaterial;

class Collider : public Behaviour {
  public:
    Vector3 center;
    bool isTrigger = false;

    // Local ray (origin, direction in local units per world unit along the ray) against the
    // shape: the smallest t > 0 where the ray enters the shape, with the local outward normal
    // there. False when it misses or starts inside (or on) the shape.
    virtual bool IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                                Vector3& normal) const = 0;

    // The body on this object or the nearest parent that has one (null when none).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    // Colliders that take part in queries, in the order they were enabled.
    static const std::vector<Collider*>& active();

    static void DeclareFields(FieldList<Collider>& f);

    // The surface's friction and bounce (stored; contacts are frictionless).
    std::shared_ptr<PhysicMaterial> sharedMaterial;

    // The world-space box around the shape (ColliderBounds.cpp); an infinite plane gives a
    // box of a very large, finite size.
    Bounds bounds() const;
    // The point of bounds() nearest to `position`; the position itself when it lies inside.
    Vector3 ClosestPointOnBounds(const Vector3& position) const;
};

class BoxCollider : public Collider {
  public:
    Vector3 size{1, 1, 1};
    bool IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                        Vector3& normal) const override;
    static void DeclareFields(FieldList<BoxCollider>& f);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    bool IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                        Vector3& normal) const override;
    static void DeclareFields(FieldList<SphereCollider>& f);
};

// A capsule along a local axis (0 x, 1 y, 2 z): a cylinder of `radius` capped by two half
// spheres, `height` tip to tip (at least 2 * radius).
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    bool IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                        Vector3& normal) const override;
    static void DeclareFields(FieldList<CapsuleCollider>& f);
};

// The infinite plane through `center` with the local up axis as its normal. Hit from either
// side; the normal faces the side the ray comes from. A ray starting on the plane misses it.
class PlaneCollider : public Collider {
  public:
    bool IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                        Vector3& normal) const override;
    static void DeclareFields(FieldList<PlaneCollider>& f);
};

} // namespace engine
