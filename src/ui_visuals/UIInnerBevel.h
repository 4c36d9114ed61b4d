#pragma once
// Shading effects with a mesh half: both write their part of the shared UI effect material key
// and the per-vertex data the "UI/Effect" shader reads.
//
// UIInnerBevel: key innerBevel = the enabled flag, its colours and modes, and highlightOffset =
// bevelDirectionAndDepth / 500; written at creation, on enable, on disable and on every change.
// Mesh: per quad of six, tangent = (dirU, dirV), the normalised texture directions of the quad's
// rightward and upward edges ((0, 0) where the texture coordinates do not move), and uv1 (1, 1)
// where it was (0, 0). An incomplete trailing group is left as it is.
//
// UIOverlayTexture: key overlayTexture, overlayColorMode and overlaySpeed, written on enable and
// on changes; disabling takes the texture out of the key. Mesh: uv1 = the overlay coordinates:
// per quad (Local), or over the text area or the whole rectangle with (0, 0) at the lower-left
// corner (uv1 0 on an axis where that area is degenerate).
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/data/Field.h"
#include "ui_visuals/UIEffectMaterial.h"
#include "ui_visuals/UIMeshEffect.h"

namespace Kalvora {

class UIInnerBevel : public UIStreamMeshEffect {
  public:
    engine::Color HighlightColor() const { return highlightColor; }
    void SetHighlightColor(engine::Color v) { SetAndUpdate(highlightColor, v); }
    ColorModeEnum HighlightColorMode() const { return highlightColorMode; }
    void SetHighlightColorMode(ColorModeEnum v) { SetAndUpdate(highlightColorMode, v); }
    engine::Color ShadowColor() const { return shadowColor; }
    void SetShadowColor(engine::Color v) { SetAndUpdate(shadowColor, v); }
    ColorModeEnum ShadowColorMode() const { return shadowColorMode; }
    void SetShadowColorMode(ColorModeEnum v) { SetAndUpdate(shadowColorMode, v); }
    engine::Vector2 BevelDirectionAndDepth() const { return bevelDirectionAndDepth; }
    void SetBevelDirectionAndDepth(engine::Vector2 v) { SetAndUpdate(bevelDirectionAndDepth, v); }

    UIVertexList* ModifyVertices(UIVertexList& list) override;

    void Awake() override { UpdateMaterialKey(); }
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<UIInnerBevel>& f);

    engine::Color highlightColor = engine::Color::white;
    ColorModeEnum highlightColorMode = ColorModeEnum::Blend;
    engine::Color shadowColor = engine::Color::black;
    ColorModeEnum shadowColorMode = ColorModeEnum::Blend;
    engine::Vector2 bevelDirectionAndDepth{1, 1};

  private:
    template <class T> void SetAndUpdate(T& field, const T& value) {
        if (field == value) return;
        field = value;
        UpdateMaterialKey();
    }
    void UpdateMaterialKey(bool add = true);
    engine::Ref<UIMaterialEffect> materialEffect_;
};

class UIOverlayTexture : public UIStreamMeshEffect {
  public:
    enum class TextureModeEnum : int32_t { Local = 0, GlobalTextArea = 1, GlobalFullRect = 2 };

    const std::shared_ptr<engine::Texture2D>& OverlayTexture() const { return overlayTexture; }
    void SetOverlayTexture(std::shared_ptr<engine::Texture2D> v);
    ColorModeEnum ColorMode() const { return colorMode; }
    void SetColorMode(ColorModeEnum v);
    float Speed() const { return speed; }
    void SetSpeed(float v);
    TextureModeEnum TextureMode() const { return textureMode; }
    void SetTextureMode(TextureModeEnum v) { SetAndDirty(textureMode, v); }

    UIVertexList* ModifyVertices(UIVertexList& list) override;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<UIOverlayTexture>& f);

    std::shared_ptr<engine::Texture2D> overlayTexture;
    ColorModeEnum colorMode = ColorModeEnum::Blend;
    TextureModeEnum textureMode = TextureModeEnum::Local;
    float speed = 0;

  private:
    void UpdateMaterialKey();
    engine::Ref<UIMaterialEffect> materialEffect_;
};

} // namespace Kalvora
