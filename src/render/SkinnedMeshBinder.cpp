/*
 * Collects skinned renderers as entries, points their bone slots at a skeleton by name, and can
 * then bake them into one renderer. Bind flattens the skeleton into boneList_ with a name table
 * beside it. The merge takes bone indices, bind poses and the new renderer's bones from that same
 * list, so Bind has to come first. Each usable entry becomes a Part; TextureCombiner supplies the
 * atlas, the meshes are joined, the texture coordinates are moved into the atlas, and the source
 * objects go last. An entry whose renderer reference yields null is skipped in both steps.
 */
#include "render/SkinnedMeshBinder.h"

#include <memory>

#include "core/LogSystem.h"
#include "engine/assets/Material.h"
#include "render/TextureCombiner.h"

namespace Kalvora {

using engine::Ref;
using engine::Transform;

namespace {
// Fetched on the first call instead of during static initialization.
const LoggerPtr& BinderLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("SkinnedMeshBinder");
    return logger;
}
} // namespace

// One entry that takes part in a merge, with everything worked out before anything changes.
struct SkinnedMeshBinder::Part {
    engine::SkinnedMeshRenderer* renderer = nullptr;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Matrix4x4 placement;
    int rect = -1; // its texture's rectangle, or -1: it keeps its coordinates
};

void SkinnedMeshBinder::AddRenderer(engine::SkinnedMeshRenderer* renderer, std::vector<Ref<Transform>> bones,
                                    Transform* root) {
    // A null root is accepted: the merge then places the part by the renderer's own matrix.
    entries_.push_back({renderer, std::move(bones), root});
}

// A null renderer gets an empty bone list here, and the entry is later skipped.
void SkinnedMeshBinder::AddRenderer(engine::SkinnedMeshRenderer* renderer, Transform* root) {
    AddRenderer(renderer, renderer ? renderer->GetBones() : std::vector<Ref<Transform>>{}, root);
}

// Depth-first walk that puts a parent before its children. A root with children A and B, where A
// has a child C, gives root 0, A 1, C 2, B 3. After a failure both outputs are partly filled, so
// the caller has to drop them.
bool SkinnedMeshBinder::CollectBones(Transform* bone, std::vector<Ref<Transform>>& list,
                                     std::unordered_map<std::string, size_t>& table) {
    // The current list size is the index this bone is about to get, so the table entry must be
    // made before the push. emplace keeps an existing name and reports it through second.
    if (!table.emplace(bone->name(), list.size()).second) {
        BinderLogger()->LogError("Bind failed: the bone name {0} is not unique.", bone->name());
        return false;
    }
    list.emplace_back(bone);
    for (int i = 0; i < bone->childCount(); ++i)
        if (!CollectBones(bone->GetChild(i), list, table)) return false;
    return true;
}

// Null means either an unknown name or a listed bone whose reference no longer yields an object.
engine::Transform* SkinnedMeshBinder::FindBone(const std::string& name) const {
    auto it = boneTable_.find(name);
    return it == boneTable_.end() ? nullptr : boneList_[it->second].get();
}

bool SkinnedMeshBinder::Bind(Transform* rootBone) {
    if (!engine::IsAlive(rootBone)) {
        BinderLogger()->LogError("Bind failed: there is no root bone.");
        return false;
    }
    // Built aside, so that a repeated name leaves the renderers and the last table as they were.
    std::vector<Ref<Transform>> list;
    std::unordered_map<std::string, size_t> table;
    if (!CollectBones(rootBone, list, table)) return false;
    // List and table are replaced together because the table's values are indices into the list. A
    // later failed Bind leaves bound_ set, so a merge then works with this older pair.
    boneList_ = std::move(list);
    boneTable_ = std::move(table);
    bound_ = true;

    for (const BindEntry& entry : entries_) {
        auto* renderer = entry.renderer.get();
        if (!renderer) continue;
        // Sized up front so that a bone that is not found leaves an empty slot. The mesh's weights
        // address bones by slot, and closing the gap would shift the ones after it.
        std::vector<Ref<Transform>> bones(entry.bones.size());
        for (size_t i = 0; i < entry.bones.size(); ++i) {
            const Transform* wanted = entry.bones[i].get();
            const std::string& name = wanted ? wanted->name() : std::string();
            // A null wanted bone skips the lookup, so it cannot match a skeleton bone with an
            // empty name.
            if (Transform* found = wanted ? FindBone(name) : nullptr)
                bones[i] = found;
            else
                BinderLogger()->LogWarning("Can not find the bone: " + name);
        }
        renderer->SetBones(std::move(bones));
        renderer->SetRootBone(rootBone);
    }
    return true;
}

// Entry order fixes the order of parts, of weights and of vertices in the combined mesh, and these
// are matched by position alone. An entry must therefore be rejected before its first weight is
// added, or the weights of later parts would land on the wrong vertices.
engine::SkinnedMeshRenderer* SkinnedMeshBinder::CombineSkinedMeshes(engine::GameObject* target) {
    if (!bound_) {
        BinderLogger()->LogError("CombineSkinedMeshes needs a Bind first.");
        return nullptr;
    }
    if (!engine::IsAlive(target)) {
        BinderLogger()->LogError("CombineSkinedMeshes has no target object.");
        return nullptr;
    }
    std::unordered_map<int, int> position; // bone instance id -> index in the combined list
    for (size_t i = 0; i < boneList_.size(); ++i)
        position.emplace(boneList_[i].id(), int(i));
    std::vector<int> remap; // the renderer's bone index -> index in the combined list, or -1
    // Holds remap by reference, so the one lambda serves each entry after remap is refilled.
    auto combinedIndex = [&remap](int k) {
        return k >= 0 && size_t(k) < remap.size() ? remap[size_t(k)] : -1;
    };

    std::vector<Part> parts;
    std::vector<engine::BoneWeight> weights;
    TextureCombiner::TextureList textures;
    std::shared_ptr<engine::Material> templateMaterial;
    for (const BindEntry& entry : entries_) {
        auto* renderer = entry.renderer.get();
        if (!renderer) continue;
        if (!renderer->sharedMesh ||
            renderer->sharedMesh->GetTopology(0) != engine::MeshTopology::Triangles) {
            BinderLogger()->LogError(renderer, "The renderer {0} has no triangle mesh to combine.",
                                     renderer->name());
            continue;
        }
        Part part{renderer, renderer->sharedMesh, renderer->transform()->localToWorldMatrix(), -1};
        // The placement bone first: an entry without it is left out whole.
        if (const Transform* root = entry.root.get()) {
            const Transform* bone = FindBone(root->name());
            if (!bone) {
                BinderLogger()->LogError("The bone {0} is not existed.", root->name());
                continue;
            }
            // Takes the position from the skeleton's bone and the rotation from the renderer, and
            // drops the renderer's scale. With no rotation and the bone at (0, 1, 0), a vertex at
            // (1, 0, 0) lands at (1, 1, 0).
            part.placement = engine::Matrix4x4::TRS(bone->position(), renderer->transform()->rotation(),
                                                    engine::Vector3(1, 1, 1));
        }
        // Refilled per entry so no index survives from the previous one. If the renderer's bones
        // are Hand and Spine, at 4 and 1 in the combined list, remap becomes {4, 1} and a weight
        // on bone 0 moves to 4.
        remap.assign(renderer->bones.size(), -1);
        for (size_t k = 0; k < remap.size(); ++k)
            if (const Transform* bone = renderer->bones[k].get()) {
                auto it = position.find(bone->GetInstanceID());
                if (it != position.end()) remap[k] = it->second;
            }
        const auto& source = part.mesh->boneWeights();
        weights.reserve(weights.size() + size_t(part.mesh->vertexCount()));
        for (int v = 0; v < part.mesh->vertexCount(); ++v) {
            // A mesh with fewer weights than vertices is padded, which keeps one weight per
            // vertex.
            engine::BoneWeight w = size_t(v) < source.size() ? source[size_t(v)] : engine::BoneWeight{};
            w.boneIndex0 = combinedIndex(w.boneIndex0);
            w.boneIndex1 = combinedIndex(w.boneIndex1);
            w.boneIndex2 = combinedIndex(w.boneIndex2);
            w.boneIndex3 = combinedIndex(w.boneIndex3);
            weights.push_back(w);
        }
        auto material = renderer->sharedMaterial();
        if (auto texture =
                std::dynamic_pointer_cast<engine::Texture2D>(material ? material->mainTexture() : nullptr)) {
            // The first textured part provides the material settings for the whole result.
            if (!templateMaterial) templateMaterial = material;
            part.rect = int(textures.size());
            textures.push_back(std::move(texture));
        }
        parts.push_back(std::move(part));
    }
    // A non-empty list also guarantees that templateMaterial is set, which the copy further down
    // dereferences.
    if (textures.empty()) {
        BinderLogger()->LogError("CombineSkinedMeshes: no part has a main texture.");
        return nullptr;
    }
    std::shared_ptr<engine::Texture2D> atlas;
    TextureCombiner::RectArray rects;
    TextureCombiner::Instance().Combine(textures, atlas, rects);
    if (!atlas) {
        BinderLogger()->LogError("CombineSkinedMeshes: the texture atlas could not be made.");
        return nullptr;
    }

    std::vector<engine::CombineInstance> instances;
    instances.reserve(parts.size());
    for (const Part& part : parts)
        instances.push_back({part.mesh, 0, part.placement});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(kCombinedMeshName);
    mesh->SetHideFlags(engine::HideFlags::DontSave);
    mesh->CombineMeshes(instances, true, true);

    // Coordinates into each textured part's rectangle, part by part in vertex order.
    std::vector<engine::Vector2> uvs = mesh->uv0();
    // Makes sure there is one coordinate per vertex before the loop indexes them.
    uvs.resize(size_t(mesh->vertexCount()));
    size_t vertex = 0;
    for (const Part& part : parts) {
        const size_t end = vertex + size_t(part.mesh->vertexCount());
        if (part.rect >= 0) {
            // Scales by the rectangle's size, then shifts by its corner. For a rectangle at (0.5,
            // 0) sized 0.5 by 0.25, the coordinate (0.5, 1) becomes (0.75, 0.25).
            const engine::Rect& r = (*rects)[size_t(part.rect)];
            for (; vertex < end; ++vertex)
                uvs[vertex] = {uvs[vertex].x * r.width + r.x, uvs[vertex].y * r.height + r.y};
        }
        // Also steps over the vertices of a part without a rectangle, for which the inner loop did
        // not run.
        vertex = end;
    }

    // The placements put the combined vertices in world space, so a bone's world-to-local matrix
    // alone is its bind pose. A lost bone gets the identity to keep the indices aligned.
    std::vector<engine::Matrix4x4> bindposes;
    bindposes.reserve(boneList_.size());
    for (const auto& bone : boneList_)
        bindposes.push_back(bone ? bone->worldToLocalMatrix() : engine::Matrix4x4::identity);

    // Works on a copy, since setting the atlas on the shared material would change its other
    // users.
    auto material = std::make_shared<engine::Material>(*templateMaterial);
    material->SetMainTexture(atlas);
    auto* combined = target->AddComponent<engine::SkinnedMeshRenderer>();
    mesh->SetUv0(std::move(uvs));
    mesh->SetBoneWeights(std::move(weights));
    mesh->bindposes = std::move(bindposes);
    mesh->RecalculateBounds();
    combined->sharedMesh = std::move(mesh);
    combined->SetSharedMaterial(std::move(material));
    combined->SetBones(boneList_);
    // Removes the whole game object of each merged part, so target must not be one of those
    // objects or a child of one.
    for (const Part& part : parts)
        engine::Object::Destroy(part.renderer->gameObject());
    return combined;
}

} // namespace Kalvora
