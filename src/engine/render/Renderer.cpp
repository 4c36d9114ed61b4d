/*
 * Keeps the list of woken renderers, switches each renderer between shared materials and its own
 * copies, and works out world bounds. Taking the copies replaces the shared list with them;
 * setting shared materials destroys the copies and starts over. Bounds come from an explicit box
 * first, then from the mesh the subclass supplies.
 */
#include "engine/render/Renderer.h"

#include "engine/assets/Mesh.h"
#include "engine/data/Type.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(engine::Renderer, "engine", engine::Component);
KALVORA_TYPE(engine::MeshRenderer, "engine", engine::Renderer);

namespace engine {

namespace {
std::vector<Renderer*>& Listed() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

Renderer::~Renderer() {
    // Also for renderers that never woke (templates): their copies go with them.
    DestroyInstances();
    // After OnDestroy this finds listed_ already false and does nothing; otherwise it keeps a
    // dangling pointer out of the global list.
    Unlist();
}

const std::vector<Renderer*>& Renderer::allRenderers() {
    return Listed();
}

void Renderer::Awake() {
    // The flag keeps a second Awake from listing the renderer twice.
    if (!listed_) Listed().push_back(this);
    listed_ = true;
}

void Renderer::Unlist() {
    if (listed_) std::erase(Listed(), this);
    listed_ = false;
}

std::shared_ptr<Texture> Renderer::mainTexture() const {
    auto m = sharedMaterial();
    return m && !m->IsDestroyed() ? m->mainTexture() : nullptr;
}

void Renderer::DeclareFields(FieldList<Renderer>& f) {
    // These go through accessors because the values are private, and so that setting
    // sharedMaterials as a field also drops any copies.
    f.Property("enabled", &Renderer::enabled, &Renderer::SetEnabled)
        .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder)
        .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
        .Add("shadowCastingMode", &Renderer::shadowCastingMode)
        .Add("receiveShadows", &Renderer::receiveShadows)
        .Add("lightProbeUsage", &Renderer::lightProbeUsage);
}

void Renderer::SetSharedMaterials(MaterialList materials) {
    SetSharedMaterialList(std::make_shared<MaterialList>(std::move(materials)));
}

void Renderer::SetSharedMaterialList(std::shared_ptr<MaterialList> list) {
    // A null list becomes an empty one, since the getters dereference shared_ without a check.
    shared_ = list ? std::move(list) : std::make_shared<MaterialList>();
    if (instanced_) {
        DestroyInstances();
        // Clearing the flag makes the next materials() call copy the new list.
        instanced_ = false;
    }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Edits a copy, so a list object shared with a caller through SetSharedMaterialList stays
    // unchanged.
    auto list = *shared_;
    if (list.empty())
        list.push_back(std::move(material));
    else
        list[0] = std::move(material);
    SetSharedMaterials(std::move(list));
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // A flag rather than an emptiness test, because a renderer with no shared materials has a
    // valid but empty result.
    if (!instanced_) {
        instanced_ = true;
        instances_.clear();
        for (const auto& m : *shared_) {
            if (!m || m->IsDestroyed()) {
                // The empty slot keeps indexes in line with the shared list: {A, null, B} gives
                // copies at 0 and 2.
                instances_.push_back(nullptr);
                continue;
            }
            auto copy = std::make_shared<Material>(*m);
            copy->SetName(m->name() + " (Instance)");
            instances_.push_back(std::move(copy));
        }
        // The renderer draws with its own copies from now on.
        shared_ = std::make_shared<MaterialList>(instances_);
    }
    return instances_;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list[0];
}

bool Renderer::TryGetBounds(Bounds& out) const {
    if (hasBounds_) {
        out = bounds_;
        return true;
    }
    const Mesh* mesh = boundsMesh();
    if (!mesh) return false;
    // The mesh's box moved into the world: the box around its eight moved corners.
    const Bounds local = mesh->bounds();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // Starts as a zero-size box at the moved centre, so the world origin is not drawn into the
    // result.
    Bounds world(m.MultiplyPoint3x4(local.center), Vector3());
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks max or min on one axis: i = 5 (binary 101) gives max x, min y, max
        // z.
        const Vector3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                             i & 4 ? local.max().z : local.min().z);
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    out = world;
    return true;
}

Bounds Renderer::bounds() const {
    Bounds b;
    // With no known bounds the answer is a point at the object's position; use TryGetBounds to
    // tell the two cases apart.
    if (!TryGetBounds(b)) b = Bounds(transform()->position(), Vector3());
    return b;
}

const Mesh* MeshRenderer::boundsMesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

void Renderer::OnDestroy() {
    DestroyInstances();
    Unlist();
}

void Renderer::DestroyInstances() {
    // Material pointers may be held elsewhere, so the copies are destroyed explicitly rather than
    // just released.
    for (auto& m : instances_)
        if (m && !m->IsDestroyed()) Object::DestroyImmediate(m.get());
    instances_.clear();
}

} // namespace engine
