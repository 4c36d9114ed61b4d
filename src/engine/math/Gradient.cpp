/*
 * Holds two separate key lists, one for colour and one for alpha, and samples both at the same
 * time to build one colour. The setters pass their keys through Normalise before storing them, and
 * Sample relies on the sorted order this gives. The lists may differ in length and in key times,
 * because they meet only in Evaluate.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <string>

#include "engine/support/Console.h"

namespace engine {

namespace {

template <class Key> void Normalise(std::vector<Key>& keys, const char* kind) {
    // Clamp, then sort, then cut: the limit must drop the latest keys, not the last ones given.
    // The stable sort keeps keys of equal time in the caller's order, which matters because such a
    // pair makes a hard edge.
    for (Key& key : keys)
        key.time = Mathf::Clamp01(key.time);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (keys.size() > static_cast<std::size_t>(Gradient::kMaxKeys)) {
        Console::LogError("Gradient: " + std::to_string(keys.size()) + " " + kind + " keys given, at most " +
                          std::to_string(Gradient::kMaxKeys) + " are kept");
        keys.resize(Gradient::kMaxKeys);
    }
}

// Value of keyed channel(s) at t. Value(key) reads what is interpolated; Mix blends two.
template <class Key, class T, class Value>
T Sample(const std::vector<Key>& keys, float t, GradientMode mode, T empty, Value value) {
    if (keys.empty()) return empty;
    // Past this test t is later than the first key, so the loop can use keys[i - 1].
    if (t <= keys.front().time) return value(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& later = keys[i];
        // Stops at the first key not earlier than t. With two keys at 0.5, t = 0.5 gives the first
        // one's value and a slightly larger t blends onward from the second.
        if (t > later.time) continue;
        // With keys at 0 and 1, t = 0 has already returned the first key's value, and anything
        // above 0 gives the second's.
        if (mode == GradientMode::Fixed) return value(later);
        const Key& earlier = keys[i - 1];
        const float span = later.time - earlier.time;
        const float f = span > 0.0f ? (t - earlier.time) / span : 1.0f;
        const T a = value(earlier), b = value(later);
        return a + (b - a) * f;
    }
    return value(keys.back());
}

} // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white, 0.0f}, {Color::white, 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    Normalise(keys, "colour");
    colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    Normalise(keys, "alpha");
    alphaKeys_ = std::move(keys);
}

Color Gradient::Evaluate(float time) const {
    const float t = time == time ? Mathf::Clamp01(time) : 0.0f; // NaN reads as 0
    Color c = Sample(colorKeys_, t, mode, Color::white, [](const GradientColorKey& k) { return k.color; });
    // Replaces the alpha blended from the colour keys, so a colour key's own alpha has no effect
    // on the result.
    c.a = Sample(alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

bool operator==(const Gradient& a, const Gradient& b) {
    // Sizes are compared first so that the loops can index both lists. Key times must match
    // exactly, while colours use Color's approximate comparison.
    if (a.mode != b.mode || a.colorKeys().size() != b.colorKeys().size() ||
        a.alphaKeys().size() != b.alphaKeys().size())
        return false;
    for (std::size_t i = 0; i < a.colorKeys().size(); ++i)
        if (a.colorKeys()[i].time != b.colorKeys()[i].time ||
            a.colorKeys()[i].color != b.colorKeys()[i].color)
            return false;
    for (std::size_t i = 0; i < a.alphaKeys().size(); ++i)
        if (a.alphaKeys()[i].time != b.alphaKeys()[i].time ||
            a.alphaKeys()[i].alpha != b.alphaKeys()[i].alpha)
            return false;
    return true;
}

} // namespace engine
