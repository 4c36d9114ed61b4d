/*
 * Computes colours channel by channel without keeping state; only the span form of SetAlpha writes
 * to its input, the others return a new value.
 */
#include "core/ColorExtensions.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Kalvora {

namespace {
float ClampChannel(float v) {
    // NaN must be caught first, since ordered comparisons with it are false and a clamp built on
    // them could pass it through.
    if (std::isnan(v)) return 0.0f;
    if (std::isinf(v)) return v > 0.0f ? 1.0f : 0.0f;
    return engine::Mathf::Clamp01(v);
}
} // namespace

std::span<engine::Color> ColorExtensions::SetAlpha(std::span<engine::Color> colors, float alpha) {
    for (auto& c : colors)
        c.a = alpha;
    return colors;
}

engine::Color ColorExtensions::SetAlpha(const engine::Color& color, float alpha) {
    engine::Color copy = color;
    copy.a = alpha;
    return copy;
}

engine::Color ColorExtensions::Clamp(const engine::Color& c) {
    return {ClampChannel(c.r), ClampChannel(c.g), ClampChannel(c.b), ClampChannel(c.a)};
}

float ColorExtensions::Luminance(const engine::Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

engine::Color ColorExtensions::LerpRGB(const engine::Color& a, const engine::Color& b, float t) {
    // A t of 1.5 becomes 1, giving b's RGB with a's alpha.
    t = engine::Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

} // namespace Kalvora
