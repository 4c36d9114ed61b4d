#pragma once
// Small colour operations: alpha replacement, clamping with NaN and infinities handled,
// luminance and an RGB-only blend.
#include <span>

#include "engine/math/Color.h"

namespace Kalvora {

class ColorExtensions {
  public:
    // Sets the alpha of every element in place; returns the same array.
    static std::span<engine::Color> SetAlpha(std::span<engine::Color> colors, float alpha);
    static engine::Color SetAlpha(const engine::Color& color, float alpha);
    // NaN and -infinity give 0, +infinity 1, anything else is clamped to [0, 1].
    static engine::Color Clamp(const engine::Color& c);
    // 0.3 r + 0.59 g + 0.11 b.
    static float Luminance(const engine::Color& c);
    // r, g, b from a to b with t clamped to [0, 1]; alpha stays a's.
    static engine::Color LerpRGB(const engine::Color& a, const engine::Color& b, float t);
};

} // namespace Kalvora
