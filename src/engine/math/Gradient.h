#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, evaluated separately and combined.
// At most 8 keys of each kind; key times are clamped to 0..1 and kept sorted.
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& color_, float time_) : color(color_), time(time_) {}
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
};

// Blend interpolates linearly between neighbouring keys; Fixed holds, between two keys, the
// later key's value.
enum class GradientMode : int { Blend = 0, Fixed = 1 };

class Gradient {
  public:
    static constexpr int kMaxKeys = 8;

    // Opaque white: white colour keys and alpha 1 at 0 and at 1.
    Gradient();

    GradientMode mode = GradientMode::Blend;

    // Colour at t (clamped to 0..1); before the first key its value holds, after the last key
    // the last one's. With no colour keys the colour is white, with no alpha keys alpha is 1.
    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // More than 8 keys of a kind: an error line on the engine console, and the 8 earliest
    // (after sorting) are kept.
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
        SetColorKeys(std::move(colorKeys));
        SetAlphaKeys(std::move(alphaKeys));
    }

  private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

bool operator==(const Gradient& a, const Gradient& b);

} // namespace engine
