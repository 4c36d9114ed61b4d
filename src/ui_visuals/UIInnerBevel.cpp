/*
 * Two effects that feed the same shader by two routes. Settings go through WriteMaterialKey into
 * the key of the object's UIMaterialEffect, while ModifyVertices puts per-vertex data into tangent
 * and uv1 when the mesh is rebuilt. A change to a key setting therefore refreshes the material
 * without asking for new vertices; the overlay's texture mode is no part of the key and dirties
 * the vertices instead.
 */
#include "ui_visuals/UIInnerBevel.h"

#include "engine/data/Type.h"

KALVORA_TYPE(Kalvora::UIInnerBevel, "Kalvora", engine::BaseMeshEffect);
KALVORA_TYPE(Kalvora::UIOverlayTexture, "Kalvora", engine::BaseMeshEffect);

namespace Kalvora {

void UIInnerBevel::UpdateMaterialKey(bool add) {
    WriteMaterialKey(
        *this, materialEffect_,
        [this](UIEffectMaterialKey& key) {
            // Read at the moment of the call, so one function serves both switching on and off;
            // OnDisable clears the bevel only if enabled() is already false by then.
            key.innerBevel = enabled();
            key.highlightColor = highlightColor;
            key.highlightColorMode = highlightColorMode;
            key.shadowColor = shadowColor;
            key.shadowColorMode = shadowColorMode;
            // The default (1, 1) becomes an offset of (0.002, 0.002).
            key.highlightOffset = bevelDirectionAndDepth / 500.0f;
        },
        add);
}

void UIInnerBevel::OnEnable() {
    UIStreamMeshEffect::OnEnable();
    UpdateMaterialKey();
}

void UIInnerBevel::OnDisable() {
    UIStreamMeshEffect::OnDisable();
    UpdateMaterialKey(false);
}

UIVertexList* UIInnerBevel::ModifyVertices(UIVertexList& list) {
    const size_t n = list.size();
    // Adding to i instead of subtracting from n keeps the unsigned test right for lists shorter
    // than six. With 8 vertices, 0 to 5 are handled and 6 and 7 stay untouched.
    for (size_t i = 0; i + 6 <= n; i += 6) {
        // Three corners are enough for both axes. Normalising drops the quad's size in the texture
        // and keeps direction: uv0 of (0.2, 0.8), (0.4, 0.8) and (0.4, 0.7) give dirU (1, 0) and
        // dirV (0, 1).
        const engine::Vector2 dirU = (list[i + 1].uv0 - list[i].uv0).normalized();
        const engine::Vector2 dirV = (list[i + 1].uv0 - list[i + 2].uv0).normalized();
        const engine::Vector4 tangent(dirU.x, dirU.y, dirV.x, dirV.y);
        for (size_t j = i; j < i + 6; ++j) {
            list[j].tangent = tangent;
            if (list[j].uv1 == engine::Vector2(0, 0)) list[j].uv1 = engine::Vector2(1, 1);
        }
    }
    return &list;
}

void UIInnerBevel::DeclareFields(engine::FieldList<UIInnerBevel>& f) {
    f.Add("highlightColor", &UIInnerBevel::highlightColor)
        .Add("highlightColorMode", &UIInnerBevel::highlightColorMode)
        .Add("shadowColor", &UIInnerBevel::shadowColor)
        .Add("shadowColorMode", &UIInnerBevel::shadowColorMode)
        .Add("bevelDirectionAndDepth", &UIInnerBevel::bevelDirectionAndDepth);
}

void UIOverlayTexture::UpdateMaterialKey() {
    WriteMaterialKey(*this, materialEffect_, [this](UIEffectMaterialKey& key) {
        key.overlayTexture = overlayTexture;
        key.overlayColorMode = colorMode;
        key.overlaySpeed = speed;
    });
}

void UIOverlayTexture::SetOverlayTexture(std::shared_ptr<engine::Texture2D> v) {
    if (engine::Ref<engine::Texture2D>(overlayTexture) == engine::Ref<engine::Texture2D>(v)) return;
    overlayTexture = std::move(v);
    UpdateMaterialKey();
}

void UIOverlayTexture::SetColorMode(ColorModeEnum v) {
    if (colorMode == v) return;
    colorMode = v;
    UpdateMaterialKey();
}

void UIOverlayTexture::SetSpeed(float v) {
    if (speed == v) return;
    speed = v;
    UpdateMaterialKey();
}

void UIOverlayTexture::OnEnable() {
    UIStreamMeshEffect::OnEnable();
    UpdateMaterialKey();
}

void UIOverlayTexture::OnDisable() {
    UIStreamMeshEffect::OnDisable();
    UIMaterialEffect* effect = materialEffect_.get();
    if (!effect) return;
    UIEffectMaterialKey key = effect->MaterialKey();
    // Clearing the texture is enough to switch the overlay off. The component keeps its own
    // overlayTexture, and the next OnEnable writes it back.
    key.overlayTexture = nullptr;
    effect->SetMaterialKey(key);
    effect->SetMaterialDirty();
}

UIVertexList* UIOverlayTexture::ModifyVertices(UIVertexList& list) {
    if (textureMode != TextureModeEnum::GlobalTextArea && textureMode != TextureModeEnum::GlobalFullRect) {
        static const engine::Vector2 kLocal[6] = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 1}};
        // The index restarts every six vertices; unlike the bevel, an incomplete last group is
        // written too.
        for (size_t i = 0; i < list.size(); ++i)
            list[i].uv1 = kLocal[i % 6];
        return &list;
    }
    const UIEffectArea area = FindArea(textureMode == TextureModeEnum::GlobalFullRect, list);
    const bool useX = UsableExtent(area.width), useY = UsableExtent(area.height);
    for (auto& v : list) {
        const float u = useX ? (v.position.x - area.topLeft.x) / area.width : 0.0f;
        // Flipped so that v rises with y: with topLeft (-50, 20), width 100 and height 40, a
        // vertex at (0, 10) gets (0.5, 0.75).
        const float w = useY ? 1.0f - (area.topLeft.y - v.position.y) / area.height : 0.0f;
        v.uv1 = engine::Vector2(u, w);
    }
    return &list;
}

void UIOverlayTexture::DeclareFields(engine::FieldList<UIOverlayTexture>& f) {
    f.Add("overlayTexture", &UIOverlayTexture::overlayTexture)
        .Add("colorMode", &UIOverlayTexture::colorMode)
        .Add("textureMode", &UIOverlayTexture::textureMode)
        .Add("speed", &UIOverlayTexture::speed);
}

} // namespace Kalvora
