#pragma once
// The mesh of a MeshRenderer, and the skinned mesh renderer (bones, root bone, shared mesh;
// nothing is skinned: the mesh's bounds stand for the skinned ones).
#include <memory>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    // The mesh to change; one is made (and shared from then on) when there is none.
    std::shared_ptr<Mesh> mesh();
    static void DeclareFields(FieldList<MeshFilter>& f);
};

class SkinnedMeshRenderer : public Renderer {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    static void DeclareFields(FieldList<SkinnedMeshRenderer>& f);

    // The bone array by value, as the engine hands it out: changing the copy changes nothing
    // until it is set back. The mesh is never touched.
    std::vector<Ref<Transform>> GetBones() const { return bones; }
    void SetBones(std::vector<Ref<Transform>> value) { bones = std::move(value); }
    Transform* GetRootBone() const;
    void SetRootBone(Transform* bone);

  protected:
    const Mesh* boundsMesh() const override { return sharedMesh.get(); }
};

} // namespace engine
