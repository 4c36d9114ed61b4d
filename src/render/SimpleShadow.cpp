/*
 * Projects blob shadows onto the ground and merges those sharing a material into one mesh.
 * SimpleShadow::Update refreshes the ground point and visibility and raises IsDirty on a change;
 * SimpleShadowMesh::Update reads that flag from its listed shadows, has the visible ones write
 * their quads, and clears it. The registry links the two: joining puts a shadow in its material's
 * mesh list and returns a slot, and leaving uses that slot to take it out again. A shadow holds at
 * most one slot, so a valid one must be detached before attaching again.
 */
#include "render/SimpleShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "render/CullingManager.h"
#include "render/KalvoraRenderer.h"

KALVORA_TYPE(Kalvora::SimpleShadow, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::SimpleShadowMesh, "Kalvora", engine::Behaviour);

namespace Kalvora {

using engine::Vector2;
using engine::Vector3;

std::array<engine::RaycastHit, 8> SimpleShadow::hitBuffer;
std::array<engine::Plane, 6> SimpleShadow::frustumPlanes;

namespace {
// The ray starts this far above the object, so a ceiling in the mask counts as ground too.
constexpr float kRayLift = 10000.0f;
constexpr int kInitialCapacity = 32;
} // namespace

// ---- SimpleShadow ----

void SimpleShadow::DeclareFields(engine::FieldList<SimpleShadow>& f) {
    f.Add("shadowMaterial", &SimpleShadow::shadowMaterial)
        .Add("shadowSize", &SimpleShadow::shadowSize)
        .Add("groundMask", &SimpleShadow::groundMask)
        .Add("offset", &SimpleShadow::offset)
        .Add("scaleDistance", &SimpleShadow::scaleDistance)
        .Add("staticEnvironment", &SimpleShadow::staticEnvironment)
        .Add("checkRealtimeShadow", &SimpleShadow::checkRealtimeShadow)
        .Add("relativeRenderer", &SimpleShadow::relativeRenderer);
}

void SimpleShadow::SetShadowMaterial(std::shared_ptr<engine::Material> material) {
    if (material == shadowMaterial) return;
    // Can be stored before detaching, because the old slot, not the material, decides which mesh
    // is left.
    shadowMaterial = std::move(material);
    DetachShadow();
    // A disabled shadow joins when it is enabled again: joined now, it would draw a quad that
    // no pass keeps up to date.
    if (isActiveAndEnabled()) AttachShadow();
}

void SimpleShadow::AttachShadow() {
    engine::Assert(!meshSlot.IsValid(), "SimpleShadow: the shadow is already joined to a mesh");
    // Without a material the slot stays empty and nothing is drawn; JoinShadowMesh relies on this
    // check because it dereferences the material.
    if (!shadowMaterial) return;
    meshSlot = ShadowMeshRegistry::Instance().JoinShadowMesh(*this);
}

void SimpleShadow::DetachShadow() {
    // A slot whose mesh was destroyed is only forgotten.
    if (meshSlot.IsValid())
        ShadowMeshRegistry::Instance().LeaveShadowMesh(meshSlot.shadowMesh.get(), meshSlot.shadowNode);
    meshSlot.Clear();
}

void SimpleShadow::OnEnable() {
    // Gives up a slot that is still held, so enabling cannot list the shadow twice.
    DetachShadow();
    AttachShadow();
}

void SimpleShadow::OnDisable() {
    DetachShadow();
}

void SimpleShadow::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !camera->isActiveAndEnabled()) return;
    if (checkRealtimeShadow) {
        const bool realtime =
            engine::QualitySettings::values().shadows != int(engine::ShadowQuality::Disable);
        engine::Renderer* relative = relativeRenderer.get();
        // A missing relative renderer counts as one that casts, so the blob gives way to the
        // real-time shadow. A relative renderer with casting Off keeps the blob.
        if (realtime && (!relative || relative->shadowCastingMode != engine::ShadowCastingMode::Off)) {
            DetachShadow();
            return;
        }
        // Rejoins once real-time shadows no longer apply, or after the mesh object was destroyed;
        // Clear drops what is left of the old slot.
        if (!meshSlot.IsValid()) {
            meshSlot.Clear();
            AttachShadow();
        }
    }
    const engine::Transform* t = transform();
    const Vector3 position = t->position();
    const engine::Quaternion rotation = t->rotation();
    bool moved = false;
    if (position != lastPosition || rotation != lastRotation) {
        IsDirty = true;
        lastPosition = position;
        lastRotation = rotation;
        moved = true;
    }
    // In a static environment an unmoved shadow keeps its last ground point and visibility, which
    // saves the ray cast and the view test.
    if (staticEnvironment && !moved) return;
    ProjectToGround(position, *camera);
}

void SimpleShadow::ProjectToGround(const Vector3& position, const engine::Camera& camera) {
    const engine::Ray ray(position + Vector3::up * kRayLift, Vector3::down);
    const int hits = engine::Physics::RaycastNonAlloc(ray, hitBuffer.data(), int(hitBuffer.size()),
                                                      engine::Physics::kInfinity, groundMask);
    if (hits == 0) {
        DetachShadow();
        return;
    }
    // Ground found again after a gap: join again, whatever the real-time check says.
    if (!meshSlot.IsValid()) {
        meshSlot.Clear();
        AttachShadow();
    }
    // The hits are not taken to be sorted, so the highest of the at most 8 stored is searched for:
    // hits at y = 0 and y = 3 with offset 0.01 put the ground point at 3.01.
    float best = hitBuffer[0].point.y;
    for (int i = 1; i < hits; ++i)
        if (hitBuffer[size_t(i)].point.y > best) best = hitBuffer[size_t(i)].point.y;
    const Vector3 ground(position.x, best + offset, position.z);
    if (ground != groundPoint) {
        groundPoint = ground;
        IsDirty = true;
    }
    GeometryUtilityHelper::ExtractPlanes(frustumPlanes, camera);
    const engine::Bounds box(groundPoint, Vector3(shadowSize.x, 0.1f, shadowSize.y));
    const bool visible = engine::GeometryUtility::TestPlanesAABB(frustumPlanes, box);
    if (visible != IsVisible) {
        IsVisible = visible;
        IsDirty = true;
    }
}

void SimpleShadow::WriteQuad(std::span<Vector3> vertices, std::span<Vector2> uvs, int quad) const {
    const engine::Transform* t = transform();
    const float height = std::fabs(t->position().y - groundPoint.y);
    // Shrinks with height: 3 units up with scaleDistance 1 gives 1 / 4, so a shadow 0.5 wide is
    // drawn 0.125 wide. On the ground the scale is 1.
    const float scale = std::min(1.0f, 1.0f / (height * scaleDistance + 1.0f));
    const float w = shadowSize.x * scale;
    const float l = shadowSize.y * scale;
    const engine::Quaternion rotation = t->rotation();
    const Vector3 f = rotation * Vector3(0, 0, l * 0.5f);
    const Vector3 r = rotation * Vector3(w * 0.5f, 0, 0);
    const Vector3 c = groundPoint;
    // Corners go front left, front right, back left, back right, and SimpleShadowMesh::Update
    // builds its triangles on this order. Quad 2 fills elements 8 to 11.
    const size_t at = size_t(quad) * 4;
    vertices[at] = c + f - r;
    vertices[at + 1] = c + f + r;
    vertices[at + 2] = c - f - r;
    vertices[at + 3] = c - f + r;
    uvs[at] = Vector2(0, 0);
    uvs[at + 1] = Vector2(1, 0);
    uvs[at + 2] = Vector2(0, 1);
    uvs[at + 3] = Vector2(1, 1);
}

// ---- SimpleShadowMesh ----

void SimpleShadowMesh::AddRequired(engine::GameObject& go) {
    if (!go.GetComponent<engine::MeshFilter>()) go.AddComponent<engine::MeshFilter>();
    if (!go.GetComponent<engine::Renderer>()) go.AddComponent<engine::MeshRenderer>();
}

void SimpleShadowMesh::Awake() {
    if (auto* filter = GetComponent<engine::MeshFilter>()) {
        if (!filter->sharedMesh || filter->sharedMesh->IsDestroyed())
            filter->sharedMesh = std::make_shared<engine::Mesh>();
        mesh = filter->sharedMesh;
    } else {
        mesh = std::make_shared<engine::Mesh>();
    }
    mesh->SetName("Shadow Mesh");
    EnsureCapacity(kInitialCapacity);
    if (engine::Renderer* r = GetComponent<engine::Renderer>()) {
        meshRenderer = r;
        r->shadowCastingMode = engine::ShadowCastingMode::Off;
        r->receiveShadows = false;
        r->lightProbeUsage = engine::LightProbeUsage::Off;
        // The material may still be null here. SetMeshMaterial passes a later one on through
        // meshRenderer, so either order of the two calls leaves the renderer with it.
        r->SetSharedMaterial(meshMaterial_);
    }
}

void SimpleShadowMesh::SetMeshMaterial(std::shared_ptr<engine::Material> material) {
    meshMaterial_ = std::move(material);
    if (engine::Renderer* r = meshRenderer.get()) r->SetSharedMaterial(meshMaterial_);
}

ShadowList::NodePtr SimpleShadowMesh::AddShadow(SimpleShadow* shadow) {
    dirty = true;
    return shadows.AddLast(shadow);
}

void SimpleShadowMesh::RemoveShadow(const ShadowList::NodePtr& node) {
    RemoveNode(shadows, node);
    // A removed shadow is no longer walked, so its own IsDirty could not trigger the rebuild that
    // drops its quad.
    dirty = true;
}

void SimpleShadowMesh::EnsureCapacity(int quads) {
    if (capacity >= quads) return;
    // At least doubles, so joins one by one rarely reallocate: from 32, a need of 33 gives 64 and
    // a need of 100 gives 100. It never shrinks.
    capacity = std::max(capacity * 2, quads);
    // Old contents are dropped: the next rebuild rewrites every drawn quad.
    vertices.assign(size_t(capacity) * 4, Vector3());
    uvs.assign(size_t(capacity) * 4, Vector2());
}

void SimpleShadowMesh::Update() {
    // Counts hidden shadows too, so WriteQuad stays inside the arrays however many become visible.
    EnsureCapacity(int(shadows.Count()));
    if (!dirty) {
        bool any = false;
        shadows.Walk([&](SimpleShadow* s) { any = any || s->IsDirty; });
        if (!any) return;
    }
    int quads = 0;
    shadows.Walk([&](SimpleShadow* s) {
        // Hidden shadows take no index, which keeps the drawn quads packed from 0. Their flag is
        // cleared as well, since becoming visible raises it again.
        if (s->IsVisible) s->WriteQuad(vertices, uvs, quads++);
        s->IsDirty = false;
    });
    if (!mesh || mesh->IsDestroyed()) return;
    // The whole arrays are passed, with old quads past the drawn count; no triangle refers to
    // those, so they do not show.
    mesh->CopyVertices(vertices);
    mesh->CopyUVs(0, uvs);
    // Resized in place: a shrinking or steady count keeps the storage.
    triangles.resize(size_t(quads) * 6);
    for (int i = 0; i < quads; ++i) {
        int* t = &triangles[size_t(i) * 6];
        const int v = i * 4;
        // Both triangles share the edge from v + 1 to v + 2: quad 1 gives 4, 5, 6 and 6, 5, 7.
        t[0] = v, t[1] = v + 1, t[2] = v + 2, t[3] = v + 2, t[4] = v + 1, t[5] = v + 3;
    }
    mesh->CopyTriangles(triangles, 0, true);
    dirty = false;
}

// ---- ShadowMeshRegistry ----

ShadowMeshSlot ShadowMeshRegistry::JoinShadowMesh(SimpleShadow& shadow) {
    const std::shared_ptr<engine::Material>& material = shadow.shadowMaterial;
    // Adds an empty reference for a material seen for the first time. The key is the instance id,
    // so two materials with equal settings get separate meshes.
    engine::Ref<SimpleShadowMesh>& entry = meshes_[material->GetInstanceID()];
    if (!entry) {
        // First use, or the mesh object was destroyed: writing to a dead mesh is never safe.
        engine::GameObject* go = engine::GameObject::Create("ShadowMesh: " + material->name());
        // Shadows from several scenes may share this mesh, so it must outlive the scene in which
        // it was first needed.
        engine::Object::DontDestroyOnLoad(go);
        auto* mesh = go->AddComponent<SimpleShadowMesh>();
        mesh->SetMeshMaterial(material);
        entry = mesh;
    }
    ShadowMeshSlot slot;
    slot.shadowMesh = entry;
    slot.shadowNode = entry->AddShadow(&shadow);
    return slot;
}

void ShadowMeshRegistry::LeaveShadowMesh(SimpleShadowMesh* mesh, const ShadowList::NodePtr& node) {
    if (engine::IsAlive(mesh)) mesh->RemoveShadow(node);
}

SimpleShadowMesh* ShadowMeshRegistry::Find(const engine::Material& material) const {
    auto it = meshes_.find(material.GetInstanceID());
    return it == meshes_.end() ? nullptr : it->second.get();
}

} // namespace Kalvora
