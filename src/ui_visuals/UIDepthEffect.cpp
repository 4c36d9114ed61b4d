/*
 * Gives a graphic depth or a bevel by adding coloured copies of its vertices beneath it. Each
 * ModifyVertices runs its offsets through AddColouredLayer, one layer after another, and then lets
 * ClearCopyUv1 mark the copies. Every layer consumes the untouched vertices that the layer before
 * it appended, so start and end must move on after each one. The bevel works in the incoming list;
 * the depth effect may build a separate one.
 */
#include "ui_visuals/UIDepthEffect.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/ui/Text.h"
#include "ui_visuals/UIEffectMaterial.h"

KALVORA_TYPE(Kalvora::UIDepthEffect, "Kalvora", engine::BaseMeshEffect);
KALVORA_TYPE(Kalvora::UIOuterBevel, "Kalvora", engine::BaseMeshEffect);

namespace Kalvora {

namespace {

// Appends [start, end) unchanged and turns the range itself into the coloured copy; `shift`
// moves each copy vertex. The caller reserves room for all layers first.
template <class Shift>
void AddColouredLayer(UIVertexList& list, engine::Color32 colour, size_t start, size_t end,
                      bool useGraphicAlpha, Shift&& shift) {
    for (size_t i = start; i < end; ++i) {
        engine::UIVertex v = list[i];
        list.push_back(v);
        shift(v.position);
        // The product is at most 65025, so it fits before the division: vertex alpha 128 with
        // colour alpha 200 gives 25600 / 255 = 100.
        const uint8_t alpha = useGraphicAlpha ? uint8_t(unsigned(v.color.a) * colour.a / 255u) : colour.a;
        v.color = engine::Color32(colour.r, colour.g, colour.b, alpha);
        list[i] = v;
    }
}

// uv1 (0, 0) on the copies in front of the untouched `originalCount` vertices, when the shared
// effect material draws the object.
void ClearCopyUv1(const engine::Component& effect, UIVertexList& list, size_t originalCount) {
    if (!effect.GetComponent<UIMaterialEffect>()) return;
    // The copies come first, so their number is the growth of the list: 60 incoming vertices with
    // 18 extruded end as 132, which leaves 72 = 4 * 18 copies.
    const size_t copies = list.size() > originalCount ? list.size() - originalCount : 0;
    for (size_t i = 0; i < copies; ++i)
        list[i].uv1 = engine::Vector2(0, 0);
}

} // namespace

// The perspective shift grows with factor, so deeper layers narrow more. With no offset, left = 0,
// width = 100, s.x = 10 and factor 1, x = 0 moves to 5, x = 100 to 95, and the centre stays at 50.
// It reads areaSize and areaTopLeft, which ModifyVertices must set first.
void UIDepthEffect::AddLayer(UIVertexList& list, engine::Color32 colour, size_t start, size_t end,
                             float factor) const {
    const engine::Vector2 offset = directionAndDepth * factor;
    const engine::Vector2 s = depthPerspectiveStrength;
    const bool shiftX = s.x != 0 && UsableExtent(areaSize.x);
    const bool shiftY = s.y != 0 && UsableExtent(areaSize.y);
    AddColouredLayer(list, colour, start, end, useGraphicAlpha, [&](engine::Vector3& p) {
        float x = p.x + offset.x, y = p.y + offset.y;
        if (shiftX) x = x - s.x * factor * ((x - areaTopLeft.x) / areaSize.x - 0.5f);
        if (shiftY) y = y + s.y * factor * ((areaTopLeft.y - y) / areaSize.y - 0.5f);
        p.x = x;
        p.y = y;
    });
}

UIVertexList* UIDepthEffect::ModifyVertices(UIVertexList& list) {
    const size_t n = list.size();
    auto* text = dynamic_cast<engine::Text*>(graphic());
    const bool initial = onlyInitialCharactersGenerateDepth && text;
    UIVertexList* source = &list;
    size_t glyphVertices = 0;
    if (initial) {
        const int visible = text->cachedTextGenerator().characterCountVisible();
        // Six vertices make one quad. 3 visible characters in a stream of 60 vertices select the
        // last 18; 12 visible would ask for 72 and are held at the 10 quads present.
        glyphVertices = 6 * std::clamp<size_t>(size_t(std::max(visible, 0)), 0, n / 6);
        built_.reserve(glyphVertices * 5 + n);
        built_.assign(list.end() - std::ptrdiff_t(glyphVertices), list.end());
        source = &built_;
    }
    // Also reached with a filled stream when the option is on and no character is visible.
    if (source->empty()) return nullptr;
    if (!initial) list.reserve(n * 5);
    if (depthPerspectiveStrength != engine::Vector2(0, 0)) {
        // Measured before the first layer, because the offset copies would widen the extent.
        const UIEffectArea area = VertexExtent(*source);
        areaTopLeft = area.topLeft;
        areaBottomRight = area.bottomRight;
        areaSize = {area.width, area.height};
    }
    const engine::Color32 colour(effectColor);
    size_t start = 0, end = source->size();
    // With 6 vertices the ranges are [0, 6), [6, 12), [12, 18) and [18, 24), and the untouched
    // ones end at [24, 30). Offsets therefore do not add up from layer to layer.
    for (float factor : {0.25f, 0.5f, 0.75f, 1.0f}) {
        AddLayer(*source, colour, start, end, factor);
        start = end;
        end = source->size();
    }
    if (initial) {
        // The untouched glyphs at the end are cut off because the whole incoming stream, which
        // holds them already, follows the copies.
        source->resize(source->size() - glyphVertices);
        source->insert(source->end(), list.begin(), list.end());
    }
    ClearCopyUv1(*this, *source, n);
    return source;
}

void UIDepthEffect::DeclareFields(engine::FieldList<UIDepthEffect>& f) {
    f.Add("effectColor", &UIDepthEffect::effectColor)
        .Add("directionAndDepth", &UIDepthEffect::directionAndDepth)
        .Add("depthPerspectiveStrength", &UIDepthEffect::depthPerspectiveStrength)
        .Add("onlyInitialCharactersGenerateDepth", &UIDepthEffect::onlyInitialCharactersGenerateDepth)
        .Add("useGraphicAlpha", &UIDepthEffect::useGraphicAlpha);
}

UIVertexList* UIOuterBevel::ModifyVertices(UIVertexList& list) {
    const size_t n = list.size();
    const engine::Vector2 b = bevelDirectionAndDepth;
    const engine::Color32 shadow(shadowColor), highlight(highlightColor);
    // Listed from back to front, so highlights cover shadows where they overlap. With b = (1, 1)
    // the first shadow moves by (0.75, -0.75) and the last highlight by (-0.5, 1).
    const struct {
        const engine::Color32& colour;
        engine::Vector2 offset;
    } layers[] = {{shadow, {0.75f * b.x, -0.75f * b.y}},
                  {shadow, {b.x, 0.5f * b.y}},
                  {shadow, {-0.5f * b.x, -b.y}},
                  {highlight, {-b.x, 0.5f * b.y}},
                  {highlight, {-0.5f * b.x, b.y}}};
    // Room for five copies and the original.
    list.reserve(n * 6);
    size_t start = 0, end = n;
    for (const auto& layer : layers) {
        AddColouredLayer(list, layer.colour, start, end, useGraphicAlpha, [&](engine::Vector3& p) {
            p.x += layer.offset.x;
            p.y += layer.offset.y;
        });
        start = end;
        end = list.size();
    }
    ClearCopyUv1(*this, list, n);
    return &list;
}

void UIOuterBevel::DeclareFields(engine::FieldList<UIOuterBevel>& f) {
    f.Add("highlightColor", &UIOuterBevel::highlightColor)
        .Add("shadowColor", &UIOuterBevel::shadowColor)
        .Add("bevelDirectionAndDepth", &UIOuterBevel::bevelDirectionAndDepth)
        .Add("useGraphicAlpha", &UIOuterBevel::useGraphicAlpha);
}

} // namespace Kalvora
