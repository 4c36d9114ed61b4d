#pragma once
// Geometric mesh effects.
//
// UISkew (stream): moves each vertex by the bilinear blend of the four corner offsets over the
// full rectangle (FullRect) or the vertex extent (any other mode). A degenerate area (zero or
// non-finite width or height) leaves the vertices unskewed.
//
// UIImageMirror (stream): a simple image shows its picture in one half (or quarter) and mirror
// copies fill the rest (Horizontal: right half, Vertical: lower half, Quad and any other value:
// four quadrants). Sliced, tiled and filled images, and an object without an image, keep their
// mesh. As a layout element it reports twice the image's preferred width (Horizontal, Quad) or
// height (Vertical, Quad).
//
// UIFlippable (in place): mirrors the mesh about the centre of its rectangle, horizontally,
// vertically or both, at every rebuild, enabled or not. Its flags mark nothing dirty. Without a
// rect transform the mesh is left unchanged.
#include "engine/data/Field.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "ui_visuals/UIMeshEffect.h"

namespace Kalvora {

class UISkew : public UIStreamMeshEffect {
  public:
    enum class SkewMode : int32_t { FullRect = 0, TextArea = 1 };

    engine::Vector2 UpperLeftOffset() const { return upperLeftOffset; }
    void SetUpperLeftOffset(engine::Vector2 v) { SetAndDirty(upperLeftOffset, v); }
    engine::Vector2 UpperRightOffset() const { return upperRightOffset; }
    void SetUpperRightOffset(engine::Vector2 v) { SetAndDirty(upperRightOffset, v); }
    engine::Vector2 LowerLeftOffset() const { return lowerLeftOffset; }
    void SetLowerLeftOffset(engine::Vector2 v) { SetAndDirty(lowerLeftOffset, v); }
    engine::Vector2 LowerRightOffset() const { return lowerRightOffset; }
    void SetLowerRightOffset(engine::Vector2 v) { SetAndDirty(lowerRightOffset, v); }

    UIVertexList* ModifyVertices(UIVertexList& list) override;

    static void DeclareFields(engine::FieldList<UISkew>& f);

    SkewMode skewMode = SkewMode::FullRect;
    engine::Vector2 lowerLeftOffset, lowerRightOffset, upperLeftOffset, upperRightOffset;
};

class UIImageMirror : public UIStreamMeshEffect, public engine::ILayoutElement {
  public:
    enum class MirrorModeType : int32_t { Horizontal = 0, Vertical = 1, Quad = 2 };

    MirrorModeType MirrorMode() const { return mirrorMode; }
    void SetMirrorMode(MirrorModeType v) { SetAndDirty(mirrorMode, v); }

    UIVertexList* ModifyVertices(UIVertexList& list) override;
    void OnEnable() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    static void DeclareFields(engine::FieldList<UIImageMirror>& f);

    MirrorModeType mirrorMode = MirrorModeType::Horizontal;
    // The rectangle's size, recorded before each rebuild.
    engine::Vector2 size;

  protected:
    void BeforeBorrow() override;

  private:
    engine::Image* image() const;
    mutable engine::Ref<engine::Image> image_;
};

class UIFlippable : public engine::BaseMeshEffect {
  public:
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool v) { horizontal = v; }
    bool Vertical() const { return veritical; }
    void SetVertical(bool v) { veritical = v; }

    using engine::BaseMeshEffect::ModifyMesh;
    void ModifyMesh(engine::MeshBuilder& mesh) override;

    static void DeclareFields(engine::FieldList<UIFlippable>& f);

    bool horizontal = false;
    bool veritical = false; // spelled so in scene data
};

} // namespace Kalvora
