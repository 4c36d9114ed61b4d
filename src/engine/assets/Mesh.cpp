#include "engine/assets/Mesh.h"

#include <algorithm>

#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace engine {

void BoneWeight::DeclareFields(FieldList<BoneWeight>& f) {
    f.Add("weight0", &BoneWeight::weight0)
        .Add("weight1", &BoneWeight::weight1)
        .Add("weight2", &BoneWeight::weight2)
        .Add("weight3", &BoneWeight::weight3)
        .Add("boneIndex0", &BoneWeight::boneIndex0)
        .Add("boneIndex1", &BoneWeight::boneIndex1)
        .Add("boneIndex2", &BoneWeight::boneIndex2)
        .Add("boneIndex3", &BoneWeight::boneIndex3);
}

Mesh::Mesh(const Mesh& other)
    : Object(other.name()), bindposes(other.bindposes), vertices_(other.vertices_), normals_(other.normals_),
      tangents_(other.tangents_), colors_(other.colors_), boneWeights_(other.boneWeights_),
      subMeshes_(other.subMeshes_), bounds_(other.bounds_) {
    for (int i = 0; i < 4; ++i)
        uv_[i] = other.uv_[i];
}
Mesh::~Mesh() = default;

template <class V> void Mesh::SetChannel(std::vector<V>& slot, std::vector<V> value, const char* name) {
    if (!value.empty() && value.size() != vertices_.size()) {
        Console::LogError(
            std::string("Mesh.") + name +
                " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
            this);
        return;
    }
    slot = std::move(value);
}
// The inline setters of the header use these.
template void Mesh::SetChannel(std::vector<Vector2>&, std::vector<Vector2>, const char*);
template void Mesh::SetChannel(std::vector<Vector3>&, std::vector<Vector3>, const char*);
template void Mesh::SetChannel(std::vector<Vector4>&, std::vector<Vector4>, const char*);
template void Mesh::SetChannel(std::vector<Color>&, std::vector<Color>, const char*);
template void Mesh::SetChannel(std::vector<BoneWeight>&, std::vector<BoneWeight>, const char*);

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    DropMismatchedChannels();
}

void Mesh::DropMismatchedChannels() {
    const size_t n = vertices_.size();
    auto drop = [n](auto& channel) {
        if (channel.size() != n) channel.clear();
    };
    drop(normals_), drop(tangents_), drop(colors_), drop(boneWeights_);
    for (auto& u : uv_)
        drop(u);
    for (auto& s : subMeshes_)
        if (!ValidTriangles(s)) s.clear();
}

const std::vector<Vector2>& Mesh::uv(int channel) const {
    if (channel < 0 || channel > 3) throw ArgumentOutOfRangeException("channel");
    return uv_[channel];
}

void Mesh::SetUVs(int channel, std::vector<Vector2> v) {
    if (channel < 0 || channel > 3) throw ArgumentOutOfRangeException("channel");
    SetChannel(uv_[channel], std::move(v), "uv");
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(size_t(std::max(count, 1)));
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (auto& s : subMeshes_)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

bool Mesh::ValidTriangles(const std::vector<int>& t) const {
    if (t.size() % 3 != 0) return false;
    return std::all_of(t.begin(), t.end(), [&](int i) { return i >= 0 && size_t(i) < vertices_.size(); });
}

bool Mesh::AcceptTriangles(std::span<const int> triangles, int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Console::LogError("Failed setting triangles. Submesh index is out of bounds.", this);
        return false;
    }
    const bool inRange = std::all_of(triangles.begin(), triangles.end(),
                                     [&](int i) { return i >= 0 && size_t(i) < vertices_.size(); });
    if (triangles.size() % 3 != 0 || !inRange) {
        Console::LogError(
            triangles.size() % 3
                ? "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."
                : "Failed setting triangles. Some indices are referencing out of bounds vertices.",
            this);
        return false;
    }
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds) {
    if (!AcceptTriangles(triangles, submesh)) return false;
    subMeshes_[size_t(submesh)] = std::move(triangles);
    if (calculateBounds) RecalculateBounds();
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount())
        throw IndexOutOfRangeException("Failed getting triangles. Submesh index is out of bounds.");
    return subMeshes_[size_t(submesh)];
}

void Mesh::SetSubMeshes(std::vector<std::vector<int>> subMeshes) {
    if (subMeshes.empty()) subMeshes.emplace_back();
    for (auto& s : subMeshes)
        if (!ValidTriangles(s)) {
            Console::LogError(
                "Failed setting triangles. Some indices are referencing out of bounds vertices.", this);
            return;
        }
    subMeshes_ = std::move(subMeshes);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
        hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear(bool) {
    vertices_.clear(), normals_.clear(), tangents_.clear(), colors_.clear(), boneWeights_.clear();
    for (auto& u : uv_)
        u.clear();
    for (auto& s : subMeshes_)
        s.clear();
    bounds_ = Bounds();
}

void Mesh::CopyVertices(std::span<const Vector3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    DropMismatchedChannels();
}

namespace {
template <class V>
bool FitsVertices(std::span<const V> values, size_t vertexCount, const char* name, const Object* mesh) {
    if (values.empty() || values.size() == vertexCount) return true;
    Console::LogError(
        std::string("Mesh.") + name +
            " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
        mesh);
    return false;
}
} // namespace

void Mesh::CopyNormals(std::span<const Vector3> normals) {
    if (FitsVertices(normals, vertices_.size(), "normals", this))
        normals_.assign(normals.begin(), normals.end());
}

void Mesh::CopyUVs(int channel, std::span<const Vector2> uvs) {
    if (channel < 0 || channel > 3) throw ArgumentOutOfRangeException("channel");
    auto& slot = uv_[channel];
    if (FitsVertices(uvs, vertices_.size(), "uv", this)) slot.assign(uvs.begin(), uvs.end());
}

bool Mesh::CopyTriangles(std::span<const int> triangles, int submesh, bool calculateBounds) {
    if (!AcceptTriangles(triangles, submesh)) return false;
    subMeshes_[size_t(submesh)].assign(triangles.begin(), triangles.end());
    if (calculateBounds) RecalculateBounds();
    return true;
}

void Mesh::DeclareFields(FieldList<Mesh>& f) {
    // Vertices first: the channels are checked against their count.
    f.Property("vertices", &Mesh::vertices, &Mesh::SetVertices)
        .Property("normals", &Mesh::normals, &Mesh::SetNormals)
        .Property("tangents", &Mesh::tangents, &Mesh::SetTangents)
        .Property("colors", &Mesh::colors, &Mesh::SetColors)
        .Property("uv", &Mesh::uv0, &Mesh::SetUv0)
        .Property("uv2", &Mesh::uv1, &Mesh::SetUv1)
        .Property("uv3", &Mesh::uv2, &Mesh::SetUv2)
        .Property("uv4", &Mesh::uv3, &Mesh::SetUv3)
        .Property("boneWeights", &Mesh::boneWeights, &Mesh::SetBoneWeights)
        .Property("subMeshes", &Mesh::subMeshes, &Mesh::SetSubMeshes)
        .Property("bounds", &Mesh::bounds, &Mesh::SetBounds);
}

} // namespace engine
