/*
 * Places footprint quads in a ring mesh for their material and uploads the result. AddFootprint
 * checks the footprint, finds or creates the mesh object, and passes the placement to
 * AddFootprintQuad, which fills the arrays at nextQuad and copies them whole into the mesh.
 * SetupFootprintMesh has to run before the first quad, because it gives those arrays their size.
 * Footprints of different size or duration share a ring when they share a material.
 */
#include "render/Footprint.h"

#include "engine/data/Type.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Console.h"

KALVORA_TYPE(Kalvora::Footprint, "Kalvora", engine::ScriptableObject);
KALVORA_TYPE(Kalvora::FootprintMesh, "Kalvora", engine::Component);

namespace Kalvora {

using engine::Vector2;
using engine::Vector3;

void Footprint::DeclareFields(engine::FieldList<Footprint>& f) {
    f.Add("material", &Footprint::material)
        .Add("uv1", &Footprint::uv1)
        .Add("uv2", &Footprint::uv2)
        .Add("uv3", &Footprint::uv3)
        .Add("uv4", &Footprint::uv4)
        .Add("size", &Footprint::size)
        .Add("duration", &Footprint::duration)
        .Add("fadeout", &Footprint::fadeout)
        .Add("groundOffset", &Footprint::groundOffset);
}

// A renderer of any kind already on the object is accepted; a MeshRenderer is added just when
// there is none.
void FootprintMesh::AddRequired(engine::GameObject& go) {
    if (!go.GetComponent<engine::MeshFilter>()) go.AddComponent<engine::MeshFilter>();
    if (!go.GetComponent<engine::Renderer>()) go.AddComponent<engine::MeshRenderer>();
}

// Sizes the arrays for the whole ring: 64 quads give 256 corners and 384 indices. Zeroed indices
// make triangles with no area, so quads not yet written draw nothing.
void FootprintMesh::SetupFootprintMesh(int quads, std::shared_ptr<engine::Material> material) {
    capacity = quads;
    if (auto* r = GetComponent<engine::Renderer>()) r->SetSharedMaterial(std::move(material));
    const size_t corners = size_t(quads) * 4;
    vertices.assign(corners, Vector3());
    normals.assign(corners, Vector3());
    uvs.assign(corners, Vector2());
    lifeData.assign(corners, Vector2());
    triangles.assign(size_t(quads) * 6, 0);
    if (!mesh) {
        auto* filter = GetComponent<engine::MeshFilter>();
        mesh = filter ? filter->mesh() : std::make_shared<engine::Mesh>();
        mesh->SetName("Footprints Mesh");
    }
}

void FootprintMesh::AddFootprintQuad(const Vector3& pos, const Vector3& fwd, const Vector3& rht,
                                     const Footprint& footprint) {
    const int q = nextQuad;
    const size_t v = size_t(q) * 4;
    const Vector3 f = fwd * (footprint.Size().y * 0.5f);
    const Vector3 r = rht * (footprint.Size().x * 0.5f);
    const Vector3 h = Vector3::up * footprint.GroundOffset();
    vertices[v] = pos + f - r + h;
    vertices[v + 1] = pos + f + r + h;
    vertices[v + 2] = pos - f - r + h;
    vertices[v + 3] = pos - f + r + h;
    uvs[v] = footprint.Uv1();
    uvs[v + 1] = footprint.Uv2();
    uvs[v + 2] = footprint.Uv3();
    uvs[v + 3] = footprint.Uv4();
    // Stores the end time, not the start: a footprint added at level time 12 with a duration of 5
    // carries 17.
    const Vector2 life(engine::Time::timeSinceLevelLoad() + footprint.Duration(), footprint.Fadeout());
    for (size_t k = 0; k < 4; ++k) {
        normals[v + k] = Vector3::up;
        lifeData[v + k] = life;
    }
    int* t = &triangles[size_t(q) * 6];
    const int first = q * 4;
    // Two triangles share the edge between corners 1 and 2 and wind the same way, so both face the
    // same side. Quad 3 writes indices 18 to 23 with corners 12, 13, 14 and 14, 13, 15.
    t[0] = first, t[1] = first + 1, t[2] = first + 2, t[3] = first + 2, t[4] = first + 1, t[5] = first + 3;
    if (++nextQuad >= capacity) nextQuad = 0;
    mesh->CopyVertices(vertices);
    mesh->CopyNormals(normals);
    mesh->CopyUVs(0, uvs);
    mesh->CopyUVs(1, lifeData);
    mesh->CopyTriangles(triangles, 0, false);
    // The bounds must follow the new vertices, or the mesh could be culled while a fresh footprint
    // is in view.
    mesh->RecalculateBounds();
}

void FootprintManager::AddFootprint(const Vector3& pos, const Vector3& fwd, const Vector3& rht,
                                    const Footprint* footprint) {
    if (!engine::IsAlive(footprint) || !footprint->Material()) {
        engine::Console::LogWarning("AddFootprint needs a footprint with a material: nothing added.");
        return;
    }
    const std::shared_ptr<engine::Material>& material = footprint->Material();
    // Indexing adds an empty entry for a new material, so first use and a destroyed ring take the
    // same branch below. The key is the instance ID, so materials with equal names still get
    // separate rings.
    engine::Ref<FootprintMesh>& entry = meshes_[material->GetInstanceID()];
    if (!entry) {
        // First use, or the ring object went with its scene: a new object and ring.
        engine::GameObject* go = engine::GameObject::Create("Footprint: " + material->name());
        auto* mesh = go->AddComponent<FootprintMesh>();
        mesh->SetupFootprintMesh(kRingQuads, material);
        entry = mesh;
    }
    entry->AddFootprintQuad(pos, fwd, rht, *footprint);
}

FootprintMesh* FootprintManager::Find(const engine::Material& material) const {
    // Uses find, not indexing, so asking about a material adds no entry.
    auto it = meshes_.find(material.GetInstanceID());
    return it == meshes_.end() ? nullptr : it->second.get();
}

} // namespace Kalvora
