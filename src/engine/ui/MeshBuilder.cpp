/*
 * Collects UI vertices and triangle indices and converts them between an indexed list, a flat
 * triangle stream and a Mesh. To rewrite triangles, a caller takes the stream, clears the builder
 * and adds the changed stream, because GetTriangleStream leaves the builder as it was and
 * AddTriangleStream only appends. ReadMesh and FillMesh make the same round trip for a Mesh.
 */
#include "engine/ui/MeshBuilder.h"

#include "engine/assets/Mesh.h"
#include "engine/support/Errors.h"

namespace engine {

void MeshBuilder::GetVertex(int i, UIVertex& out) const {
    if (i < 0 || i >= VertexCount()) throw IndexOutOfRangeException("Mesh builder vertex index out of range");
    out = vertices_[size_t(i)];
}

void MeshBuilder::SetVertex(int i, const UIVertex& v) {
    if (i < 0 || i >= VertexCount()) throw IndexOutOfRangeException("Mesh builder vertex index out of range");
    vertices_[size_t(i)] = v;
}

// The fields not given here keep the values of a default UIVertex.
void MeshBuilder::AddVertex(const Vector3& position, const Color32& color, const Vector2& uv0) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    vertices_.push_back(v);
}

// The indices are not checked, so they may name vertices added later, but those must exist before
// GetTriangleStream reads them.
void MeshBuilder::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void MeshBuilder::AddQuad(const UIVertex (&quad)[4]) {
    // Taken before the vertices go in, so it is the index of the first corner. With 4 vertices
    // already present the triangles are 4-5-6 and 6-7-4.
    int start = VertexCount();
    for (const UIVertex& v : quad)
        vertices_.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void MeshBuilder::GetTriangleStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    // A vertex shared by triangles is copied for each use, so the 4 vertices of a quad become 6.
    for (int index : indices_)
        stream.push_back(vertices_[size_t(index)]);
}

void MeshBuilder::AddTriangleStream(const std::vector<UIVertex>& stream) {
    // Leaves out an unfinished last triangle: of 8 vertices, 8 - 8 % 3 = 6 are used.
    size_t whole = stream.size() - stream.size() % 3;
    for (size_t i = 0; i < whole; ++i) {
        // The index goes in first, while VertexCount() is still the position the new vertex will
        // take.
        indices_.push_back(VertexCount());
        vertices_.push_back(stream[i]);
    }
}

void MeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
}

void MeshBuilder::FillMesh(Mesh& mesh) const {
    mesh.Clear(false);
    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;
    std::vector<Vector2> uv[4];
    // Every channel gets one entry per vertex, the length that ReadMesh requires of a channel.
    for (const UIVertex& v : vertices_) {
        positions.push_back(v.position);
        normals.push_back(v.normal);
        tangents.push_back(v.tangent);
        colors.push_back(Color(v.color));
        uv[0].push_back(v.uv0);
        uv[1].push_back(v.uv1);
        uv[2].push_back(v.uv2);
        uv[3].push_back(v.uv3);
    }
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(tangents));
    mesh.SetColors(std::move(colors));
    for (int c = 0; c < 4; ++c)
        mesh.SetUVs(c, std::move(uv[c]));
    mesh.SetTriangles(indices_);
}

void MeshBuilder::ReadMesh(const Mesh& mesh) {
    Clear();
    const int n = mesh.vertexCount();
    // A channel of any other length than the vertex count is treated as absent, which keeps the
    // indexing by i in range.
    auto has = [n](const auto& channel) { return int(channel.size()) == n; };
    for (int i = 0; i < n; ++i) {
        UIVertex v;
        v.position = mesh.vertices()[size_t(i)];
        if (has(mesh.normals())) v.normal = mesh.normals()[size_t(i)];
        if (has(mesh.tangents())) v.tangent = mesh.tangents()[size_t(i)];
        if (has(mesh.colors())) v.color = Color32(mesh.colors()[size_t(i)]);
        Vector2* uvs[4] = {&v.uv0, &v.uv1, &v.uv2, &v.uv3};
        for (int c = 0; c < 4; ++c)
            if (has(mesh.uv(c))) *uvs[c] = mesh.uv(c)[size_t(i)];
        vertices_.push_back(v);
    }
    indices_ = mesh.triangles();
}

} // namespace engine
