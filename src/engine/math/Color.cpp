/*
 * Converts colours between float and byte channels, between gamma and linear space and between RGB
 * and HSV, and blends them. Conversion to bytes goes through ToByte, which rounds, while byte
 * blending goes through LerpByte, which truncates. The clamped Lerp forms limit t and pass it to
 * the unclamped ones.
 */
#include "engine/math/Color.h"

#include <cstdio>

#include "engine/support/Errors.h"

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    // Clamp01 lets NaN through, since both its comparisons fail, and the cast then turns it into
    // 0. A channel of 0.5 becomes 127.5 and rounds to 128.
    return SaturatingCast<std::uint8_t>(Mathf::RoundHalfToEven(Mathf::Clamp01(channel) * 255.0f));
}

std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    // b - a is computed as int, so it may be negative: from 10 to 5 at t = 0.5 gives 7.5, stored
    // as 7. The cast also holds results of an unclamped t in range, so 200 to 250 at t = 2 gives
    // 255 rather than 300.
    return SaturatingCast<std::uint8_t>(static_cast<float>(a) + static_cast<float>(b - a) * t);
}

} // namespace

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

float& Color::operator[](int index) {
    switch (index) {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    case 3:
        return a;
    default:
        throw IndexOutOfRangeException("Invalid Color index!");
    }
}
float Color::operator[](int index) const {
    // Reuses the switch and its range check above; the reference is only read, so a const object
    // is not modified.
    return const_cast<Color&>(*this)[index];
}

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

std::string Color::ToString() const {
    // Large enough for four floats of the greatest size, each with a sign, 39 digits and three
    // decimals.
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buffer;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = rgb.maxColorComponent();
    const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = max - min;
    // The outputs are written while rgb is still being read, so h, s and v must not refer to its
    // channels.
    v = max;
    // A grey has no hue, and delta would be a zero divisor below.
    if (delta <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = max > 0.0f ? delta / max : 0.0f;
    // Position on a six-part hue circle, with red at 0, green at 2 and blue at 4; the other two
    // channels shift it by up to 1 either way.
    float sector;
    if (rgb.r >= max)
        sector = (rgb.g - rgb.b) / delta;
    else if (rgb.g >= max)
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    h = sector / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives sector -0.5 and hue 0.9167 after
    // the wrap.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color c{v, v, v, 1.0f};
    if (s != 0.0f) {
        h = Mathf::Repeat(h, 1.0f) * 6.0f;
        // Repeat may return exactly 1, for instance for a tiny negative hue, which makes h 6. The
        // clamp then gives sector 5 with f = 1, the same colour as hue 0.
        const int sector = Mathf::Clamp(SaturatingCast<int>(std::floor(h)), 0, 5);
        const float f = h - static_cast<float>(sector);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        // p is the lowest channel, q falls and t rises within the sector. Hue 0.25 with s = v = 1
        // gives sector 1, f = 0.5 and the colour (0.5, 1, 0).
        switch (sector) {
        case 0:
            c = {v, t, p};
            break;
        case 1:
            c = {q, v, p};
            break;
        case 2:
            c = {p, v, t};
            break;
        case 3:
            c = {p, q, v};
            break;
        case 4:
            c = {t, p, v};
            break;
        default:
            c = {v, p, q};
            break;
        }
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::uint8_t& Color32::operator[](int index) {
    switch (index) {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    case 3:
        return a;
    default:
        throw IndexOutOfRangeException("Invalid Color32 index!");
    }
}
std::uint8_t Color32::operator[](int index) const {
    return const_cast<Color32&>(*this)[index];
}

std::string Color32::ToString() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "RGBA(%u, %u, %u, %u)", unsigned(r), unsigned(g), unsigned(b),
                  unsigned(a));
    return buffer;
}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
    return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t), LerpByte(a.a, b.a, t)};
}

} // namespace engine
