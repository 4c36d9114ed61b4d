#pragma once
// Coloured, offset copies of a graphic's own triangles drawn under it.
//
// Layer step over [start, end): each vertex is appended unchanged, then turned in place into
// the layer's copy (offset position, the layer colour's rgb, its alpha scaled by the vertex
// alpha with useGraphicAlpha). The next layer works on the appended range, so the result reads
// copy, copy, ..., then the untouched graphic on top. With a UIMaterialEffect on the object the
// copies get uv1 (0, 0), so the shared material leaves them plain.
//
// UIDepthEffect: four copies at 0.25, 0.5, 0.75 and 1 times directionAndDepth; with a
// perspective strength the copies narrow toward the centre of the extruded vertices' extent
// (no shift on an axis where that extent is degenerate). With onlyInitialCharactersGenerateDepth
// on a text only the last quads are extruded, one per visible character (clamped to the whole
// quads in the stream), into a new list followed by the whole incoming stream; on a graphic
// that is not a text the option counts as off.
//
// UIOuterBevel: three shadow copies and two highlight copies around the graphic.
#include "engine/data/Field.h"
#include "ui_visuals/UIMeshEffect.h"

namespace Kalvora {

class UIDepthEffect : public UIStreamMeshEffect {
  public:
    engine::Color EffectColor() const { return effectColor; }
    void SetEffectColor(engine::Color v) { SetAndDirty(effectColor, v); }
    engine::Vector2 DirectionAndDepth() const { return directionAndDepth; }
    void SetDirectionAndDepth(engine::Vector2 v) { SetAndDirty(directionAndDepth, v); }
    engine::Vector2 DepthPerspectiveStrength() const { return depthPerspectiveStrength; }
    void SetDepthPerspectiveStrength(engine::Vector2 v) { SetAndDirty(depthPerspectiveStrength, v); }
    bool OnlyInitialCharactersGenerateDepth() const { return onlyInitialCharactersGenerateDepth; }
    void SetOnlyInitialCharactersGenerateDepth(bool v) { SetAndDirty(onlyInitialCharactersGenerateDepth, v); }
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { SetAndDirty(useGraphicAlpha, v); }

    UIVertexList* ModifyVertices(UIVertexList& list) override;

    static void DeclareFields(engine::FieldList<UIDepthEffect>& f);

    engine::Color effectColor = engine::Color::black;
    engine::Vector2 directionAndDepth{-1, 1};
    engine::Vector2 depthPerspectiveStrength{0, 0};
    bool onlyInitialCharactersGenerateDepth = true;
    bool useGraphicAlpha = true;

    // The extent of the vertices last extruded with perspective.
    engine::Vector2 areaSize, areaTopLeft, areaBottomRight;

  protected:
    void AfterRebuild() override { UIVertexList().swap(built_); }

  private:
    void AddLayer(UIVertexList& list, engine::Color32 colour, size_t start, size_t end, float factor) const;
    UIVertexList built_; // the initial-characters list of the current rebuild, freed after it
};

class UIOuterBevel : public UIStreamMeshEffect {
  public:
    engine::Color HighlightColor() const { return highlightColor; }
    void SetHighlightColor(engine::Color v) { SetAndDirty(highlightColor, v); }
    engine::Color ShadowColor() const { return shadowColor; }
    void SetShadowColor(engine::Color v) { SetAndDirty(shadowColor, v); }
    engine::Vector2 BevelDirectionAndDepth() const { return bevelDirectionAndDepth; }
    void SetBevelDirectionAndDepth(engine::Vector2 v) { SetAndDirty(bevelDirectionAndDepth, v); }
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { SetAndDirty(useGraphicAlpha, v); }

    UIVertexList* ModifyVertices(UIVertexList& list) override;

    static void DeclareFields(engine::FieldList<UIOuterBevel>& f);

    engine::Color highlightColor = engine::Color::white;
    engine::Color shadowColor = engine::Color::black;
    engine::Vector2 bevelDirectionAndDepth{1, 1};
    bool useGraphicAlpha = true;
};

} // namespace Kalvora
