#pragma once
// The mesh being built for a UI graphic: vertices and a triangle index list. Graphics fill it,
// mesh effects rewrite it (by index, or as a triangle stream of three vertices per triangle),
// and the canvas update copies it into the graphic's canvas-renderer record.
// A quad (c0, c1, c2, c3) is the triangles c0-c1-c2 and c2-c3-c0, so its stream reads
// c0 c1 c2 c2 c3 c0. Clearing keeps the capacity: once grown, building allocates nothing.
#include <vector>

#include "engine/ui/UIVertex.h"

namespace engine {

class Mesh;

class MeshBuilder {
  public:
    int VertexCount() const { return int(vertices_.size()); }
    int IndexCount() const { return int(indices_.size()); }
    // Out-of-range indices raise IndexOutOfRangeException.
    void GetVertex(int i, UIVertex& out) const;
    void SetVertex(int i, const UIVertex& v);
    void AddVertex(const UIVertex& v) { vertices_.push_back(v); }
    void AddVertex(const Vector3& position, const Color32& color, const Vector2& uv0);
    void AddTriangle(int a, int b, int c);
    void AddQuad(const UIVertex (&quad)[4]);
    // Replaces the list's contents with the triangle stream (each triangle's three vertices).
    void GetTriangleStream(std::vector<UIVertex>& stream) const;
    // Appends the stream: every three vertices become one triangle.
    void AddTriangleStream(const std::vector<UIVertex>& stream);
    void Clear();
    // Writes positions, colours, normals, tangents, the four uv channels and the triangles.
    void FillMesh(Mesh& mesh) const;
    // The reverse: replaces the contents with the mesh's vertices (channels the mesh lacks keep
    // the default vertex's values) and triangles.
    void ReadMesh(const Mesh& mesh);

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

  private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
