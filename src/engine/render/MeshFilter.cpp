/*
 * Registers the two mesh-holding components, lists their serialized fields and makes a filter's
 * mesh on demand.
 */
#include "engine/render/MeshFilter.h"

#include "engine/data/Type.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(engine::MeshFilter, "engine", engine::Component);
KALVORA_TYPE(engine::SkinnedMeshRenderer, "engine", engine::Renderer);

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // A destroyed mesh leaves a non-null pointer, so both tests are needed. The replacement is
    // stored in sharedMesh, so the MeshRenderer beside it takes its bounds from the new mesh too.
    if (!sharedMesh || sharedMesh->IsDestroyed()) {
        sharedMesh = std::make_shared<Mesh>();
        sharedMesh->SetName("Mesh");
    }
    return sharedMesh;
}

void MeshFilter::DeclareFields(FieldList<MeshFilter>& f) {
    f.Add("sharedMesh", &MeshFilter::sharedMesh);
}

Transform* SkinnedMeshRenderer::GetRootBone() const {
    return rootBone.get();
}

void SkinnedMeshRenderer::SetRootBone(Transform* bone) {
    rootBone = bone;
}

void SkinnedMeshRenderer::DeclareFields(FieldList<SkinnedMeshRenderer>& f) {
    f.Add("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Add("bones", &SkinnedMeshRenderer::bones)
        .Add("rootBone", &SkinnedMeshRenderer::rootBone);
}

} // namespace engine
