#pragma once
// Mesh data: vertices with their per-vertex channels, index lists per sub-mesh (triangles
// unless set with another topology, such as line segments), bounds, skinning weights and bind
// poses. Setting a per-vertex channel whose length does not match the vertex count, or indices
// that index past the vertices, logs an error and changes nothing (an empty channel is always
// accepted). The colour channel is one channel with two forms: float colours and 8-bit
// colours; writing either form replaces it, reading the other converts.
#include <memory>
#include <span>
#include <vector>

#include "engine/data/Field.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/scene/Object.h"

namespace engine {

enum class MeshTopology : int { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };

class Mesh;

// One part of a CombineMeshes call: the mesh, which of its sub-meshes gives the indices, and
// the matrix that moves its vertices into the combined mesh.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4x4 transform = Matrix4x4::identity;
};

struct BoneWeight {
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    static void DeclareFields(FieldList<BoneWeight>& f);
};

class Mesh : public Object {
  public:
    Mesh() : subMeshes_(1) {}
    Mesh(const Mesh& other);
    ~Mesh() override;

    int vertexCount() const { return int(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // A new vertex count drops channels of the old length.
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> v) { SetChannel(normals_, std::move(v), "normals"); }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void SetTangents(std::vector<Vector4> v) { SetChannel(tangents_, std::move(v), "tangents"); }
    const std::vector<Color>& colors() const;
    void SetColors(std::vector<Color> v);
    const std::vector<Color32>& colors32() const;
    void SetColors32(std::vector<Color32> v);
    // Keeps the channel's storage while its length stays (allocation-free for same-size writes).
    void CopyColors32(std::span<const Color32> colors);
    // UV channels 0..3 (uv, uv2, uv3, uv4).
    const std::vector<Vector2>& uv(int channel = 0) const;
    void SetUVs(int channel, std::vector<Vector2> v);
    const std::vector<Vector2>& uv0() const { return uv(0); }
    void SetUv0(std::vector<Vector2> v) { SetUVs(0, std::move(v)); }
    const std::vector<Vector2>& uv1() const { return uv(1); }
    void SetUv1(std::vector<Vector2> v) { SetUVs(1, std::move(v)); }
    const std::vector<Vector2>& uv2() const { return uv(2); }
    void SetUv2(std::vector<Vector2> v) { SetUVs(2, std::move(v)); }
    const std::vector<Vector2>& uv3() const { return uv(3); }
    void SetUv3(std::vector<Vector2> v) { SetUVs(3, std::move(v)); }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void SetBoneWeights(std::vector<BoneWeight> v) { SetChannel(boneWeights_, std::move(v), "boneWeights"); }
    std::vector<Matrix4x4> bindposes;

    int subMeshCount() const { return int(subMeshes_.size()); }
    void SetSubMeshCount(int count); // at least 1
    // Every sub-mesh's triangles, in order.
    std::vector<int> triangles() const;
    // Replaces everything with one sub-mesh.
    void SetTriangles(std::vector<int> triangles) { SetTriangles(std::move(triangles), 0, true); }
    bool SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds = true);
    const std::vector<int>& GetTriangles(int submesh) const;
    const std::vector<std::vector<int>>& subMeshes() const { return subMeshes_; }
    // Every sub-mesh becomes a triangle list.
    void SetSubMeshes(std::vector<std::vector<int>> subMeshes);

    // Indices of any topology: a multiple of the primitive's index count (3 triangles, 4
    // quads, 2 line segments, 1 point; any count for a strip), all inside the vertices.
    bool SetIndices(std::vector<int> indices, MeshTopology topology, int submesh,
                    bool calculateBounds = true);
    bool CopyIndices(std::span<const int> indices, MeshTopology topology, int submesh,
                     bool calculateBounds = true);
    const std::vector<int>& GetIndices(int submesh) const { return GetSubMesh(submesh); }
    MeshTopology GetTopology(int submesh) const;

    // Replaces the mesh with the instances' vertices and indices, in instance order. Every
    // per-vertex channel that any instance has is filled for all (zero, or white for colours,
    // where an instance lacks it). With `useMatrices` positions, normals and tangents are moved
    // by each instance's matrix. `mergeSubMeshes` gives one sub-mesh (of the first instance's
    // topology), otherwise one sub-mesh per instance. A missing mesh, a sub-mesh index out of
    // range or (merging) another topology than the first one's logs an error and leaves that
    // instance out. Bind poses are not combined.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    void Clear(bool keepVertexLayout = true);

    static void DeclareFields(FieldList<Mesh>& f);

  private:
    template <class V> void SetChannel(std::vector<V>& slot, std::vector<V> value, const char* name);
    bool ValidIndices(const std::vector<int>& indices, MeshTopology topology) const;
    const std::vector<int>& GetSubMesh(int submesh) const;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    // The colour channel in the form last written; the other form is converted on read.
    mutable std::vector<Color> colors_;
    mutable std::vector<Color32> colors32_;
    mutable bool colorsFresh_ = true, colors32Fresh_ = false;
    std::vector<Vector2> uv_[4];
    std::vector<BoneWeight> boneWeights_;
    std::vector<std::vector<int>> subMeshes_;
    std::vector<MeshTopology> topologies_ = std::vector<MeshTopology>(1, MeshTopology::Triangles);
    Bounds bounds_;

  public:
    // Copying forms for writers that hand the same arrays every frame: a channel keeps its
    // storage while its length stays, so an unchanged size allocates nothing. Same checks as
    // the Set forms.
    void CopyVertices(std::span<const Vector3> vertices);
    void CopyNormals(std::span<const Vector3> normals);
    void CopyUVs(int channel, std::span<const Vector2> uvs);
    bool CopyTriangles(std::span<const int> triangles, int submesh = 0, bool calculateBounds = true);

  private:
    void DropMismatchedChannels();
    // Logs why the triangles cannot be set on that sub-mesh.
    bool AcceptIndices(std::span<const int> indices, MeshTopology topology, int submesh) const;
};

} // namespace engine
