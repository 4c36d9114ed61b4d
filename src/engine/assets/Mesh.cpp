/*
 * Stores a mesh as parallel per-vertex arrays plus one index list per submesh, and checks both
 * against the vertex count when they are set. New vertices clear the channels and index lists that
 * no longer fit, so vertices have to be set first. Arrays of the wrong length and bad indices are
 * logged and leave the old data in place, while a bad channel or submesh number throws in the
 * getters. Colours are kept as Color and as Color32, and a stale form is rebuilt from the other
 * when it is read.
 */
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

// Both colour arrays are copied with their flags, since the flags tell which one is valid. A
// member added to the class must be added here by hand.
Mesh::Mesh(const Mesh& other)
    : Object(other.name()), bindposes(other.bindposes), vertices_(other.vertices_), normals_(other.normals_),
      tangents_(other.tangents_), colors_(other.colors_), colors32_(other.colors32_),
      colorsFresh_(other.colorsFresh_), colors32Fresh_(other.colors32Fresh_),
      boneWeights_(other.boneWeights_), subMeshes_(other.subMeshes_), topologies_(other.topologies_),
      bounds_(other.bounds_) {
    for (int i = 0; i < 4; ++i)
        uv_[i] = other.uv_[i];
}
Mesh::~Mesh() = default;

// An empty array is accepted at any vertex count and removes the channel. The body is visible only
// here, so each element type used from another source file needs an instantiation below.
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
template void Mesh::SetChannel(std::vector<Color32>&, std::vector<Color32>, const char*);
template void Mesh::SetChannel(std::vector<BoneWeight>&, std::vector<BoneWeight>, const char*);

// Although const, this may rewrite the cached array. The setters leave at least one form fresh, so
// there is valid data to convert from, and further reads convert nothing until the next change.
const std::vector<Color>& Mesh::colors() const {
    if (!colorsFresh_) {
        colors_.assign(colors32_.begin(), colors32_.end());
        colorsFresh_ = true;
    }
    return colors_;
}

const std::vector<Color32>& Mesh::colors32() const {
    if (!colors32Fresh_) {
        colors32_.assign(colors_.begin(), colors_.end());
        colors32Fresh_ = true;
    }
    return colors32_;
}

// On a wrong length SetChannel is called just to log the error: it refuses the array, and the data
// and flags stay as they were. Otherwise this form becomes the source and the other is marked
// stale.
void Mesh::SetColors(std::vector<Color> v) {
    if (!v.empty() && v.size() != vertices_.size()) return SetChannel(colors_, std::move(v), "colors");
    colors_ = std::move(v);
    colorsFresh_ = true, colors32Fresh_ = false;
}

void Mesh::SetColors32(std::vector<Color32> v) {
    if (!v.empty() && v.size() != vertices_.size()) return SetChannel(colors32_, std::move(v), "colors32");
    colors32_ = std::move(v);
    colors32Fresh_ = true, colorsFresh_ = false;
}

// The bounds are not updated here; that takes RecalculateBounds or an index setter asked to
// calculate them.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    DropMismatchedChannels();
}

// Brings the mesh back in line after the vertex count may have changed. Going from 4 vertices to 3
// clears normals of length 4, and also a submesh 0, 1, 2, 0, 2, 3, because index 3 no longer
// exists.
void Mesh::DropMismatchedChannels() {
    const size_t n = vertices_.size();
    auto drop = [n](auto& channel) {
        if (channel.size() != n) channel.clear();
    };
    drop(normals_), drop(tangents_), drop(boneWeights_);
    // Calling colors() refreshes the Color form first, so the length tested is that of valid data.
    // Both forms are then emptied and marked fresh, so that neither is rebuilt from old values.
    if (colors().size() != n) colors_.clear(), colors32_.clear(), colorsFresh_ = true, colors32Fresh_ = true;
    for (auto& u : uv_)
        drop(u);
    // A bad submesh is emptied but keeps its slot and topology, so the numbers of the others do
    // not shift.
    for (size_t i = 0; i < subMeshes_.size(); ++i)
        if (!ValidIndices(subMeshes_[i], topologies_[i])) subMeshes_[i].clear();
}

const std::vector<Vector2>& Mesh::uv(int channel) const {
    if (channel < 0 || channel > 3) throw ArgumentOutOfRangeException("channel");
    return uv_[channel];
}

void Mesh::SetUVs(int channel, std::vector<Vector2> v) {
    if (channel < 0 || channel > 3) throw ArgumentOutOfRangeException("channel");
    SetChannel(uv_[channel], std::move(v), "uv");
}

// At least one submesh remains: 0 or a negative count gives 1. Shrinking drops the last lists,
// growing adds empty triangle lists. Both arrays are indexed by submesh number and must stay
// equally long.
void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(size_t(std::max(count, 1)));
    topologies_.resize(subMeshes_.size(), MeshTopology::Triangles);
}

// Joins the triangle submeshes in order; those of other topologies are left out.
std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (size_t i = 0; i < subMeshes_.size(); ++i)
        if (topologies_[i] == MeshTopology::Triangles)
            out.insert(out.end(), subMeshes_[i].begin(), subMeshes_[i].end());
    return out;
}

namespace {
// Indices per primitive; 0 for a strip (any count).
size_t PrimitiveSize(MeshTopology topology) {
    switch (topology) {
    case MeshTopology::Triangles:
        return 3;
    case MeshTopology::Quads:
        return 4;
    case MeshTopology::Lines:
        return 2;
    case MeshTopology::Points:
        return 1;
    case MeshTopology::LineStrip:
        return 0;
    }
    // Reached only by a value outside the enum, for which any count then passes.
    return 1;
}
// Testing for the strip's 0 first also avoids a division by zero. Seven indices fail as triangles
// (7 % 3 = 1) but pass as a strip, and an empty list passes for every topology.
bool WholePrimitives(size_t count, MeshTopology topology) {
    const size_t size = PrimitiveSize(topology);
    return size == 0 || count % size == 0;
}
} // namespace

// The silent check, for callers that clear the list or log an error themselves.
bool Mesh::ValidIndices(const std::vector<int>& t, MeshTopology topology) const {
    if (!WholePrimitives(t.size(), topology)) return false;
    return std::all_of(t.begin(), t.end(), [&](int i) { return i >= 0 && size_t(i) < vertices_.size(); });
}

// Tests the submesh number, then whole primitives, then the index range, and logs only the first
// failure. It changes nothing, so the callers can return false with the old indices intact.
bool Mesh::AcceptIndices(std::span<const int> indices, MeshTopology topology, int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Console::LogError("Failed setting triangles. Submesh index is out of bounds.", this);
        return false;
    }
    const bool inRange = std::all_of(indices.begin(), indices.end(),
                                     [&](int i) { return i >= 0 && size_t(i) < vertices_.size(); });
    if (!WholePrimitives(indices.size(), topology)) {
        Console::LogError(
            topology == MeshTopology::Triangles
                ? std::string("Failed setting triangles. The number of supplied triangle "
                              "indices must be a multiple of 3.")
                : "Failed setting indices. The number of supplied indices must be a multiple of " +
                      std::to_string(PrimitiveSize(topology)) + ".",
            this);
        return false;
    }
    if (!inRange) {
        Console::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                          this);
        return false;
    }
    return true;
}

// A submesh that had another topology becomes a triangle submesh.
bool Mesh::SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds) {
    return SetIndices(std::move(triangles), MeshTopology::Triangles, submesh, calculateBounds);
}

// The submesh must already exist, so SetSubMeshCount comes first when more than one is needed.
// Recalculated bounds cover all vertices, not just those indexed here.
bool Mesh::SetIndices(std::vector<int> indices, MeshTopology topology, int submesh, bool calculateBounds) {
    if (!AcceptIndices(indices, topology, submesh)) return false;
    subMeshes_[size_t(submesh)] = std::move(indices);
    topologies_[size_t(submesh)] = topology;
    if (calculateBounds) RecalculateBounds();
    return true;
}

bool Mesh::CopyIndices(std::span<const int> indices, MeshTopology topology, int submesh,
                       bool calculateBounds) {
    if (!AcceptIndices(indices, topology, submesh)) return false;
    // Copies into the submesh's existing storage, so refilling it with no more indices than before
    // needs no allocation.
    subMeshes_[size_t(submesh)].assign(indices.begin(), indices.end());
    topologies_[size_t(submesh)] = topology;
    if (calculateBounds) RecalculateBounds();
    return true;
}

const std::vector<int>& Mesh::GetSubMesh(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount())
        throw IndexOutOfRangeException("Failed getting triangles. Submesh index is out of bounds.");
    return subMeshes_[size_t(submesh)];
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::vector<int> none;
    const auto& indices = GetSubMesh(submesh);
    return topologies_[size_t(submesh)] == MeshTopology::Triangles ? indices : none;
}

MeshTopology Mesh::GetTopology(int submesh) const {
    // Called for its range check, which throws on a bad number.
    GetSubMesh(submesh);
    return topologies_[size_t(submesh)];
}

// Every list is checked before any is stored, so one bad list leaves the mesh as it was. An empty
// set becomes a single empty submesh, which keeps the minimum of one, and all topologies are reset
// to triangles.
void Mesh::SetSubMeshes(std::vector<std::vector<int>> subMeshes) {
    if (subMeshes.empty()) subMeshes.emplace_back();
    for (auto& s : subMeshes)
        if (!ValidIndices(s, MeshTopology::Triangles)) {
            Console::LogError(
                "Failed setting triangles. Some indices are referencing out of bounds vertices.", this);
            return;
        }
    subMeshes_ = std::move(subMeshes);
    topologies_.assign(subMeshes_.size(), MeshTopology::Triangles);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from the first vertex, not from zero, so that the box does not stretch to the origin:
    // x values of 5 and 7 give 5 to 7.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
        hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
    bounds_.SetMinMax(lo, hi);
}

// The index lists are emptied, but the number of submeshes and their topologies remain. Both
// colour forms are marked fresh, since two empty arrays already agree.
void Mesh::Clear(bool) {
    vertices_.clear(), normals_.clear(), tangents_.clear(), colors_.clear(), boneWeights_.clear();
    colors32_.clear(), colorsFresh_ = true, colors32Fresh_ = true;
    for (auto& u : uv_)
        u.clear();
    for (auto& s : subMeshes_)
        s.clear();
    bounds_ = Bounds();
}

// Like SetVertices, but copies into the existing storage. The span must not view this mesh's own
// vertices, which are overwritten during the copy.
void Mesh::CopyVertices(std::span<const Vector3> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    DropMismatchedChannels();
}

namespace {
// The length rule of SetChannel for the Copy methods, tested before anything is copied, so a
// refused span leaves the channel untouched.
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
    return CopyIndices(triangles, MeshTopology::Triangles, submesh, calculateBounds);
}

// The flags change only once the span is accepted; the Color form is then rebuilt on the next call
// of colors().
void Mesh::CopyColors32(std::span<const Color32> colors) {
    if (!FitsVertices(colors, vertices_.size(), "colors32", this)) return;
    colors32_.assign(colors.begin(), colors.end());
    colors32Fresh_ = true, colorsFresh_ = false;
}

// The submesh indices are checked against the vertices too, so they must also come after them. The
// names "uv" to "uv4" stand for channels 0 to 3.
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
