#pragma once
// Colours a graphic's vertices with a two-colour gradient (vertex1 at the top or left,
// vertex2 at the bottom or right).
// - GlobalFullRect / GlobalTextArea: one gradient over the rectangle or the vertices' extent,
//   t clamped to 0..1; any direction other than Vertical counts as horizontal. A degenerate
//   area on the gradient's axis gives t = 0 (vertex1) everywhere.
// - Local (and any other mode): one gradient per quad, by the vertex's place in its group of
//   six (text and image quads differ in corner order); a direction other than Vertical and
//   Horizontal leaves the colours.
// The gradient colour replaces, adds to or multiplies the vertex colour; with useGraphicAlpha
// the result's alpha byte is scaled by the incoming alpha byte (integer, truncating).
#include "engine/data/Field.h"
#include "ui_visuals/UIMeshEffect.h"

namespace Kalvora {

class UIGradient : public UIStreamMeshEffect {
  public:
    enum class GradientModeEnum : int32_t { GlobalFullRect = 0, Local = 1, GlobalTextArea = 2 };
    enum class GradientDirectionEnum : int32_t { Vertical = 0, Horizontal = 1 };
    enum class ColorModeEnum : int32_t { Override = 0, Additive = 1, Multiply = 2 };

    GradientModeEnum GradientMode() const { return gradientMode; }
    void SetGradientMode(GradientModeEnum v) { SetAndDirty(gradientMode, v); }
    GradientDirectionEnum GradientDirection() const { return gradientDirection; }
    void SetGradientDirection(GradientDirectionEnum v) { SetAndDirty(gradientDirection, v); }
    ColorModeEnum ColorMode() const { return colorMode; }
    void SetColorMode(ColorModeEnum v) { SetAndDirty(colorMode, v); }
    engine::Color Color1() const { return vertex1; }
    void SetColor1(engine::Color v) { SetAndDirty(vertex1, v); }
    engine::Color Color2() const { return vertex2; }
    void SetColor2(engine::Color v) { SetAndDirty(vertex2, v); }
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { SetAndDirty(useGraphicAlpha, v); }

    UIVertexList* ModifyVertices(UIVertexList& list) override;

    static void DeclareFields(engine::FieldList<UIGradient>& f);

    GradientModeEnum gradientMode = GradientModeEnum::Local;
    GradientDirectionEnum gradientDirection = GradientDirectionEnum::Vertical;
    ColorModeEnum colorMode = ColorModeEnum::Override;
    engine::Color vertex1 = engine::Color::white;
    engine::Color vertex2 = engine::Color::black;
    bool useGraphicAlpha = true;

  private:
    void Apply(engine::UIVertex& v, const engine::Color& gradient) const;
};

} // namespace Kalvora
