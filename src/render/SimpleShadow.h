#pragma once
// Blob shadows: a textured quad laid on the ground under an object, shrinking as the object
// rises. Each SimpleShadow finds its ground with a downward ray every frame and tests its quad
// against the main camera's view; all shadows of one material are drawn as one combined mesh
// owned by a SimpleShadowMesh on a persistent object ("ShadowMesh: " plus the material's name)
// that ShadowMeshRegistry makes on demand. The mesh is rewritten only in frames where some
// shadow changed.
#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace Kalvora {

class SimpleShadow;
class SimpleShadowMesh;
using ShadowList = ListenerList<SimpleShadow*>;

// The mesh a shadow joined and its node in that mesh's list.
struct ShadowMeshSlot {
    engine::Ref<SimpleShadowMesh> shadowMesh;
    ShadowList::NodePtr shadowNode;

    // The mesh still exists and the node is set.
    bool IsValid() const { return shadowMesh && shadowNode; }
    void Clear() {
        shadowMesh = nullptr;
        shadowNode.reset();
    }
};

class SimpleShadow : public engine::Behaviour {
  public:
    // "The material for this shadow."
    std::shared_ptr<engine::Material> shadowMaterial;
    // "Get the shadow size." x: width along the right axis, y: length along the forward axis.
    engine::Vector2 shadowSize{0.5f, 0.5f};
    // "The raycast mask."
    int groundMask = -1;
    // "The offset for height."
    float offset = 0.01f;
    // "The distance scale." (authored 0.1 to 5)
    float scaleDistance = 1.0f;
    // "Whether treat the environment is static, used for optimize."
    bool staticEnvironment = false;
    // "Whether to check realtime shadow and disable self."
    bool checkRealtimeShadow = true;
    // "The relative renderer for realtime shadow check."
    engine::Ref<engine::Renderer> relativeRenderer;

    ShadowMeshSlot meshSlot;
    engine::Vector3 groundPoint;
    engine::Vector3 lastPosition;
    // All zero, never a real rotation: the first pass always counts as a move.
    engine::Quaternion lastRotation;
    bool IsDirty = false;
    bool IsVisible = false;

    // Shared by every shadow, used only inside one call.
    static std::array<engine::RaycastHit, 8> hitBuffer;
    static std::array<engine::Plane, 6> frustumPlanes;

    const std::shared_ptr<engine::Material>& ShadowMaterial() const { return shadowMaterial; }
    // A different material moves the shadow to that material's mesh.
    void SetShadowMaterial(std::shared_ptr<engine::Material> material);
    // Stores the material only.
    void RawSetShadowMaterial(std::shared_ptr<engine::Material> material) {
        shadowMaterial = std::move(material);
    }
    engine::Vector2 ShadowSize() const { return shadowSize; }
    void SetShadowSize(engine::Vector2 size) { shadowSize = size; }
    int GroundMask() const { return groundMask; }
    void SetGroundMask(int mask) { groundMask = mask; }
    float Offset() const { return offset; }
    void SetOffset(float value) { offset = value; }
    float ScaleDistance() const { return scaleDistance; }
    void SetScaleDistance(float value) { scaleDistance = value; }

    void AttachShadow();
    void DetachShadow();
    void ProjectToGround(const engine::Vector3& position, const engine::Camera& camera);
    // Writes this shadow's quad at index `quad` of the arrays.
    void WriteQuad(std::span<engine::Vector3> vertices, std::span<engine::Vector2> uvs, int quad) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void DeclareFields(engine::FieldList<SimpleShadow>& f);
};

class SimpleShadowMesh : public engine::Behaviour {
  public:
    engine::Ref<engine::Renderer> meshRenderer;
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vector3> vertices; // 4 per quad
    std::vector<engine::Vector2> uvs;      // 4 per quad
    std::vector<int> triangles;            // 6 per drawn quad
    ShadowList shadows;
    int capacity = 0; // quads
    bool dirty = false;

    const std::shared_ptr<engine::Material>& MeshMaterial() const { return meshMaterial_; }
    // Also the material the renderer draws with.
    void SetMeshMaterial(std::shared_ptr<engine::Material> material);

    ShadowList::NodePtr AddShadow(SimpleShadow* shadow);
    void RemoveShadow(const ShadowList::NodePtr& node);
    void EnsureCapacity(int quads);

    void Awake() override;
    void Update() override;

    static void AddRequired(engine::GameObject& go);
    static void DeclareFields(engine::FieldList<SimpleShadowMesh>&) {}

  private:
    std::shared_ptr<engine::Material> meshMaterial_;
};

// One shadow mesh per material, for the whole process. A mesh whose object was destroyed is
// replaced by a new one on the next join.
class ShadowMeshRegistry : public Singleton<ShadowMeshRegistry> {
  public:
    ShadowMeshSlot JoinShadowMesh(SimpleShadow& shadow);
    void LeaveShadowMesh(SimpleShadowMesh* mesh, const ShadowList::NodePtr& node);
    // The live mesh of `material`, or null.
    SimpleShadowMesh* Find(const engine::Material& material) const;

  private:
    std::unordered_map<int, engine::Ref<SimpleShadowMesh>> meshes_;
};

} // namespace Kalvora
