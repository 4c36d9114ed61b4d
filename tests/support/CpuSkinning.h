#pragma once
// Skinning on the CPU, as the engine would deform a skinned renderer's mesh: each vertex is
// the weighted sum over its four influences of bone.localToWorld * bindpose * vertex. An
// influence whose index is outside the bones (or the bind poses), or whose bone is gone, adds
// nothing; nothing is read out of bounds.
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Transform.h"

namespace kalvora::test {

inline std::vector<engine::Vector3> SkinnedPositions(const engine::SkinnedMeshRenderer& renderer) {
    std::vector<engine::Vector3> out;
    const engine::Mesh* mesh = renderer.sharedMesh.get();
    if (!mesh) return out;
    const auto& bones = renderer.bones;
    const auto& poses = mesh->bindposes;
    std::vector<engine::Matrix4x4> skin(bones.size(), engine::Matrix4x4::zero);
    std::vector<bool> usable(bones.size(), false);
    for (size_t b = 0; b < bones.size() && b < poses.size(); ++b)
        if (bones[b]) skin[b] = bones[b]->localToWorldMatrix() * poses[b], usable[b] = true;
    const auto& weights = mesh->boneWeights();
    out.reserve(mesh->vertices().size());
    for (size_t v = 0; v < mesh->vertices().size(); ++v) {
        const engine::Vector3& p = mesh->vertices()[v];
        engine::Vector3 sum;
        if (v < weights.size()) {
            const auto& w = weights[v];
            const int index[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            const float weight[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            for (int k = 0; k < 4; ++k)
                if (index[k] >= 0 && size_t(index[k]) < bones.size() && usable[size_t(index[k])])
                    sum += skin[size_t(index[k])].MultiplyPoint3x4(p) * weight[k];
        }
        out.push_back(sum);
    }
    return out;
}

} // namespace kalvora::test
