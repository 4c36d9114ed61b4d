#pragma once
// A collider over a mesh's triangles (every sub-mesh), in its object's local space. Ray
// queries hit a triangle from either side, the normal facing the side the ray comes from; a
// ray starting on a triangle does not hit it. A mesh has no inside, so a ray that starts
// under the surface still hits it from below. `center` is not used. Without a mesh, or with
// a destroyed one, nothing is hit.
#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    std::shared_ptr<Mesh> sharedMesh;

    bool IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                        Vector3& normal) const override;
    // The mesh's bounds in local space (empty without a mesh).
    Bounds LocalBounds() const;
    static void DeclareFields(FieldList<MeshCollider>& f);
};

} // namespace engine
