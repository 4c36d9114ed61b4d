#pragma once
// Footprint decals. Each footprint material has one mesh holding a fixed ring of 64 quads, so
// the 65th footprint overwrites the oldest; every vertex carries its footprint's end time and
// fade-out length (second texture-coordinate set, level time) and the material's shader fades
// it, so the mesh is touched only when a footprint is added and nothing runs per frame.
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Kalvora {

// The authored look of one kind of footprint.
class Footprint : public engine::ScriptableObject {
  public:
    // "The material for the footprint."
    std::shared_ptr<engine::Material> material;
    // "The uv1 of this footprint." ... front-left, front-right, back-left, back-right corners.
    engine::Vector2 uv1{0, 0};
    engine::Vector2 uv2{1, 0};
    engine::Vector2 uv3{0, 1};
    engine::Vector2 uv4{1, 1};
    // "The size of this footprint." x: width along the right axis, y: length along forward.
    engine::Vector2 size{0.15f, 0.5f};
    // "The furation of this footprint." (seconds)
    float duration = 5.0f;
    // "The fadeout of this footprint." (seconds)
    float fadeout = 1.0f;
    // "The distance the footprints are places above the surface it is placed upon."
    float groundOffset = 0.02f;

    const std::shared_ptr<engine::Material>& Material() const { return material; }
    engine::Vector2 Uv1() const { return uv1; }
    engine::Vector2 Uv2() const { return uv2; }
    engine::Vector2 Uv3() const { return uv3; }
    engine::Vector2 Uv4() const { return uv4; }
    engine::Vector2 Size() const { return size; }
    float Duration() const { return duration; }
    float Fadeout() const { return fadeout; }
    float GroundOffset() const { return groundOffset; }

    static void DeclareFields(engine::FieldList<Footprint>& f);
};

class FootprintMesh : public engine::Component {
  public:
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<engine::Vector3> vertices; // 4 per quad
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Vector2> lifeData; // (end time, fade-out) per vertex
    std::vector<int> triangles;            // 6 per quad
    int nextQuad = 0;
    int capacity = 64;

    void SetupFootprintMesh(int quads, std::shared_ptr<engine::Material> material);
    void AddFootprintQuad(const engine::Vector3& pos, const engine::Vector3& fwd, const engine::Vector3& rht,
                          const Footprint& footprint);

    static void AddRequired(engine::GameObject& go);
    static void DeclareFields(engine::FieldList<FootprintMesh>&) {}
};

// One ring per footprint material, for the whole process. Ring objects belong to the active
// scene; once one is destroyed with its scene, the next footprint of that material starts a
// new object and ring.
class FootprintManager : public Singleton<FootprintManager> {
  public:
    static constexpr int kRingQuads = 64;

    // A footprint or material of none: one warning, nothing added.
    void AddFootprint(const engine::Vector3& pos, const engine::Vector3& fwd, const engine::Vector3& rht,
                      const Footprint* footprint);
    // The live ring of `material`, or null.
    FootprintMesh* Find(const engine::Material& material) const;

  private:
    std::unordered_map<int, engine::Ref<FootprintMesh>> meshes_;
};

} // namespace Kalvora
