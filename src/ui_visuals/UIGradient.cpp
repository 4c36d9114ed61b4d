/*
 * Recolours a triangle stream in place, changing vertex colours and nothing else. The global modes
 * measure an area first and interpolate by position; the other modes choose one of the two colours
 * from the vertex's index alone. Apply blends and scales alpha for both paths, except that plain
 * replacement is written out in the loop with colours converted beforehand.
 */
#include "ui_visuals/UIGradient.h"

#include "engine/data/Type.h"
#include "engine/ui/Text.h"

KALVORA_TYPE(Kalvora::UIGradient, "Kalvora", engine::BaseMeshEffect);

namespace Kalvora {

namespace {

engine::Color Combine(const engine::Color& a, const engine::Color& b, UIGradient::ColorModeEnum mode) {
    switch (mode) {
    case UIGradient::ColorModeEnum::Multiply:
        return a * b;
    case UIGradient::ColorModeEnum::Additive:
        return a + b;
    default:
        return b;
    }
}

// Quad positions (index mod 6) that take vertex1, as bit masks.
constexpr unsigned Mask(std::initializer_list<int> positions) {
    unsigned m = 0;
    for (int p : positions)
        m |= 1u << p;
    return m;
}
// Bit p set means position p takes vertex1: {0, 1, 5} gives 1 + 2 + 32 = 35. Text quads run
// clockwise from the top left, image quads from the bottom left, so the top edge is 0, 1, 5 in one
// and 1, 2, 3 in the other.
constexpr unsigned kTextVertical = Mask({0, 1, 5}), kTextHorizontal = Mask({0, 4, 5});
constexpr unsigned kImageVertical = Mask({1, 2, 3}), kImageHorizontal = Mask({0, 1, 5});

} // namespace

void UIGradient::Apply(engine::UIVertex& v, const engine::Color& gradient) const {
    // Saved before the colour is overwritten. With 128 coming in and 128 after blending, the
    // result is 128 * 128 / 255 = 64.
    const uint8_t incomingAlpha = v.color.a;
    v.color = engine::Color32(Combine(engine::Color(v.color), gradient, colorMode));
    if (useGraphicAlpha) v.color.a = uint8_t(unsigned(incomingAlpha) * v.color.a / 255u);
}

UIVertexList* UIGradient::ModifyVertices(UIVertexList& list) {
    if (gradientMode == GradientModeEnum::GlobalFullRect ||
        gradientMode == GradientModeEnum::GlobalTextArea) {
        const UIEffectArea area = FindArea(gradientMode == GradientModeEnum::GlobalFullRect, list);
        const bool horizontal = gradientDirection != GradientDirectionEnum::Vertical;
        const float extent = horizontal ? area.width : area.height;
        const bool usable = UsableExtent(extent);
        for (auto& v : list) {
            float t = 0;
            // topLeft.y is the largest y, so t grows downwards: top 50, height 100 and y 25 give
            // 0.25.
            if (usable)
                t = horizontal ? (v.position.x - area.topLeft.x) / extent
                               : (area.topLeft.y - v.position.y) / extent;
            Apply(v, engine::Color::Lerp(vertex1, vertex2, t));
        }
        return &list;
    }
    // Without a graphic the cast is null too, and image order applies.
    const bool text = dynamic_cast<const engine::Text*>(graphic()) != nullptr;
    unsigned mask = 0;
    bool recolour = true;
    if (gradientDirection == GradientDirectionEnum::Vertical)
        mask = text ? kTextVertical : kImageVertical;
    else if (gradientDirection == GradientDirectionEnum::Horizontal)
        mask = text ? kTextHorizontal : kImageHorizontal;
    else
        recolour = false;
    // Override ignores the vertex colour: both results are converted once.
    const bool fixed = colorMode != ColorModeEnum::Multiply && colorMode != ColorModeEnum::Additive;
    const engine::Color32 fixed1(vertex1), fixed2(vertex2);
    for (size_t i = 0; i < list.size(); ++i) {
        engine::UIVertex& v = list[i];
        // Has to match the default case of Combine: a blending mode added there must also be
        // excluded from fixed, or it would replace the colour here.
        if (recolour && fixed) {
            const uint8_t incomingAlpha = v.color.a;
            v.color = (mask >> (i % 6)) & 1u ? fixed1 : fixed2;
            if (useGraphicAlpha) v.color.a = uint8_t(unsigned(incomingAlpha) * v.color.a / 255u);
        } else if (recolour) {
            Apply(v, (mask >> (i % 6)) & 1u ? vertex1 : vertex2);
        } else if (useGraphicAlpha) {
            v.color.a = uint8_t(unsigned(v.color.a) * v.color.a / 255u);
        }
    }
    return &list;
}

void UIGradient::DeclareFields(engine::FieldList<UIGradient>& f) {
    f.Add("gradientMode", &UIGradient::gradientMode)
        .Add("gradientDirection", &UIGradient::gradientDirection)
        .Add("colorMode", &UIGradient::colorMode)
        .Add("vertex1", &UIGradient::vertex1)
        .Add("vertex2", &UIGradient::vertex2)
        .Add("useGraphicAlpha", &UIGradient::useGraphicAlpha);
}

} // namespace Kalvora
