#pragma once
// The frame every stream mesh effect runs in, and the one vertex list they all borrow.
//
// Stream frame (ModifyMesh): an inactive effect or an empty mesh leaves the mesh as the graphic
// built it; otherwise the builder's triangle stream is read into the pooled list,
// ModifyVertices rewrites it (editing in place and appending), and a non-null result replaces
// the builder's contents. The borrowed list always goes back to the pool, so once the pool
// holds a list a rebuild through any number of stream effects allocates no list.
//
// Effect area: the full rectangle ((xMin, yMax) to (xMax, yMin) of the rect transform) or the
// vertex extent ((min x, max y) to (max x, min y)). An area of zero or non-finite width or
// height is degenerate on that axis: each effect drops the term that would divide by it (see
// its header), so no NaN reaches a vertex.
#include <memory>
#include <vector>

#include "engine/ui/MeshBuilder.h"
#include "engine/ui/MeshEffect.h"

namespace Kalvora {

using UIVertexList = std::vector<engine::UIVertex>;

// One slot, process-wide, main thread only.
class UIVertexListPool {
  public:
    // The pooled list (with whatever it held) when there is one, else a new empty list.
    static std::unique_ptr<UIVertexList> Get();
    // Kept when the slot is empty; dropped when it already holds a list.
    static void Release(std::unique_ptr<UIVertexList> list);
    // Empties the slot (tests and benchmarks).
    static void ResetForTest();
};

struct UIEffectArea {
    engine::Vector2 topLeft;
    engine::Vector2 bottomRight;
    float width = 0;
    float height = 0;
};

// True when a length can divide: not zero, finite.
bool UsableExtent(float length);

class UIStreamMeshEffect : public engine::BaseMeshEffect {
  public:
    using engine::BaseMeshEffect::ModifyMesh;
    void ModifyMesh(engine::MeshBuilder& mesh) override;
    // Rewrites the stream; returns the list to put back (normally `list`), or null to leave the
    // mesh as it was.
    virtual UIVertexList* ModifyVertices(UIVertexList& list) = 0;

    // The full rectangle (fullRect) or the vertex extent of `list`.
    UIEffectArea FindArea(bool fullRect, const UIVertexList& list) const;
    static UIEffectArea VertexExtent(const UIVertexList& list);

  protected:
    // Between the frame's two tests and the borrow.
    virtual void BeforeBorrow() {}
    // After the result went into the builder (a list built by the effect can go).
    virtual void AfterRebuild() {}
    template <class T> void SetAndDirty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetGraphicVerticesDirty();
    }
};

} // namespace Kalvora
