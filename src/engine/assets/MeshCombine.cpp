// Combining meshes: vertices and channels appended instance by instance, indices shifted by
// the vertices that came before.
#include <string>

#include "engine/assets/Mesh.h"
#include "engine/support/Console.h"

namespace engine {

namespace {

// Appends one instance's channel, or `fill` for each of its vertices when it has none.
template <class V>
void AppendChannel(std::vector<V>& out, const std::vector<V>& in, size_t vertices, const V& fill) {
    // A channel counts only at full length; otherwise the fill takes its place, so the output
    // stays exactly as long as the vertices appended so far.
    if (in.size() == vertices)
        out.insert(out.end(), in.begin(), in.end());
    else
        out.insert(out.end(), vertices, fill);
}

// The inverse transpose keeps normals perpendicular to the surface under uneven scale. With scale
// (2,1,1), normal (1,1,0) becomes (0.5,1,0) while the surface direction (1,-1,0) becomes (2,-1,0),
// and their dot product is still 0. Lengths change, so callers normalize the result.
Matrix4x4 NormalMatrix(const Matrix4x4& m) {
    return m.inverse().transpose();
}

// A vector of nearly zero length comes back as it is, which avoids a division by zero.
Vector3 Normalized(const Vector3& v) {
    const float length = v.magnitude();
    return length > 1e-12f ? v / length : v;
}

} // namespace

// Works in two passes: the first picks the usable instances and finds which channels are needed,
// the second appends into local arrays. Members are replaced only after the last source is read,
// so this mesh may itself be one of the instances.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices) {
    // The instances that take part, after the checks.
    std::vector<const CombineInstance*> parts;
    parts.reserve(combine.size());
    bool hasNormals = false, hasTangents = false, hasColors = false, hasWeights = false;
    bool hasUv[4] = {false, false, false, false};
    for (size_t i = 0; i < combine.size(); ++i) {
        const CombineInstance& c = combine[i];
        if (!c.mesh) {
            Console::LogError("Combine mesh instance " + std::to_string(i) + " is null.", this);
            continue;
        }
        if (c.subMeshIndex < 0 || c.subMeshIndex >= c.mesh->subMeshCount()) {
            Console::LogError("Combine mesh instance " + std::to_string(i) + ": submesh index " +
                                  std::to_string(c.subMeshIndex) + " is out of bounds.",
                              c.mesh.get());
            continue;
        }
        // The reference is the first accepted instance, not combine[0]: when instance 0 is null,
        // instance 1 sets the topology.
        if (mergeSubMeshes && !parts.empty() &&
            c.mesh->GetTopology(c.subMeshIndex) != parts[0]->mesh->GetTopology(parts[0]->subMeshIndex)) {
            Console::LogError("Combine mesh instance " + std::to_string(i) +
                                  " has another topology than the first instance.",
                              c.mesh.get());
            continue;
        }
        parts.push_back(&c);
        const Mesh& m = *c.mesh;
        const size_t n = m.vertices_.size();
        // Without the test on n, a mesh with no vertices would match 0 == 0 and switch on a
        // channel nobody has. Colours go through colors() because the mesh may hold them in the
        // 8-bit form.
        hasNormals |= n && m.normals_.size() == n;
        hasTangents |= n && m.tangents_.size() == n;
        hasColors |= n && m.colors().size() == n;
        hasWeights |= n && m.boneWeights_.size() == n;
        for (int ch = 0; ch < 4; ++ch)
            hasUv[ch] |= n && m.uv_[ch].size() == n;
    }

    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    std::vector<Vector2> uvs[4];
    std::vector<BoneWeight> weights;
    size_t vertexTotal = 0, indexTotal = 0;
    for (const CombineInstance* c : parts)
        vertexTotal += c->mesh->vertices_.size(),
            indexTotal += c->mesh->subMeshes_[size_t(c->subMeshIndex)].size();
    vertices.reserve(vertexTotal);
    if (hasNormals) normals.reserve(vertexTotal);
    if (hasTangents) tangents.reserve(vertexTotal);
    if (hasColors) colors.reserve(vertexTotal);
    for (int ch = 0; ch < 4; ++ch)
        if (hasUv[ch]) uvs[ch].reserve(vertexTotal);
    if (hasWeights) weights.reserve(vertexTotal);
    // At least one list is made even when no instance was accepted, so the mesh keeps one (empty)
    // sub-mesh.
    std::vector<std::vector<int>> indices(mergeSubMeshes ? 1 : std::max<size_t>(parts.size(), 1));
    if (mergeSubMeshes) indices[0].reserve(indexTotal);
    std::vector<MeshTopology> topologies(indices.size(), MeshTopology::Triangles);
    if (!parts.empty()) topologies[0] = parts[0]->mesh->GetTopology(parts[0]->subMeshIndex);

    for (size_t p = 0; p < parts.size(); ++p) {
        const CombineInstance& c = *parts[p];
        const Mesh& m = *c.mesh;
        const size_t n = m.vertices_.size();
        // Must be read before this part's vertices are appended. After a first part of 4 vertices,
        // base is 4 and the second part's index 2 becomes 6.
        const int base = int(vertices.size());
        const Matrix4x4 normalMatrix = NormalMatrix(c.transform);
        for (const Vector3& v : m.vertices_)
            vertices.push_back(useMatrices ? c.transform.MultiplyPoint3x4(v) : v);
        if (hasNormals) {
            if (m.normals_.size() == n)
                for (const Vector3& v : m.normals_)
                    normals.push_back(useMatrices ? Normalized(normalMatrix.MultiplyVector(v)) : v);
            else
                normals.insert(normals.end(), n, Vector3());
        }
        if (hasTangents) {
            if (m.tangents_.size() == n)
                for (const Vector4& t : m.tangents_) {
                    if (!useMatrices) {
                        tangents.push_back(t);
                        continue;
                    }
                    // Tangents lie in the surface, so they take the plain transform and not the
                    // normal matrix; w is carried over unchanged.
                    const Vector3 d = Normalized(c.transform.MultiplyVector(Vector3(t.x, t.y, t.z)));
                    tangents.emplace_back(d.x, d.y, d.z, t.w);
                }
            else
                tangents.insert(tangents.end(), n, Vector4());
        }
        if (hasColors) AppendChannel(colors, m.colors(), n, Color::white);
        for (int ch = 0; ch < 4; ++ch)
            if (hasUv[ch]) AppendChannel(uvs[ch], m.uv_[ch], n, Vector2());
        if (hasWeights) AppendChannel(weights, m.boneWeights_, n, BoneWeight());
        auto& target = indices[mergeSubMeshes ? 0 : p];
        // Only the chosen sub-mesh gives indices, yet all the mesh's vertices were appended, so
        // adding base is enough. Two instances of the same mesh each get their own copy of the
        // vertices.
        for (int index : m.subMeshes_[size_t(c.subMeshIndex)])
            target.push_back(base + index);
        if (!mergeSubMeshes) topologies[p] = m.GetTopology(c.subMeshIndex);
    }

    Clear(false);
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    tangents_ = std::move(tangents);
    colors_ = std::move(colors);
    // Marks the float form as the one last written, so the 8-bit form is converted from it on
    // read.
    colorsFresh_ = true, colors32Fresh_ = false;
    for (int ch = 0; ch < 4; ++ch)
        uv_[ch] = std::move(uvs[ch]);
    boneWeights_ = std::move(weights);
    // Both lists were sized together, which keeps one topology per sub-mesh.
    subMeshes_ = std::move(indices);
    topologies_ = std::move(topologies);
    RecalculateBounds();
}

} // namespace engine
