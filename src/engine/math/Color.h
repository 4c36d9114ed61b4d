#pragma once
// Colours: Color holds float channels (usually 0..1), Color32 one byte per channel.
//
// Color to Color32: each channel is clamped to 0..1, multiplied by 255 in float and rounded
// to the nearest integer, an exact half going to the even neighbour (so 0.5/255 gives 0 and
// 1.5/255 gives 2); NaN gives 0. Color32 to Color divides each byte by 255.
// Color's == is approximate (the squared distance of the channels below 9.99999944e-11),
// Color32's is exact.
#include <cstdint>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    Color(const Color32& c);
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static const Color white, black, red, green, blue, clear, yellow, cyan, magenta, gray, grey;

    // Throws IndexOutOfRangeException outside 0..3.
    float& operator[](int index);
    float operator[](int index) const;

    // Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // The sRGB curve applied to r, g and b; alpha is kept.
    Color linear() const;
    Color gamma() const;
    std::string ToString() const; // "RGBA(r, g, b, a)" with three decimals

    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    // Hue, saturation and value in 0..1.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Opaque colour from hue (wrapped into 0..1), saturation and value. Without hdr the
    // channels are clamped to 0..1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    Color32(const Color& c); // see the rounding rule above

    // Throws IndexOutOfRangeException outside 0..3.
    std::uint8_t& operator[](int index);
    std::uint8_t operator[](int index) const;
    std::string ToString() const; // "RGBA(r, g, b, a)"

    // Channel = a + (b - a) * t, truncated toward zero; t is clamped to 0..1.
    static Color32 Lerp(const Color32& a, const Color32& b, float t);
    static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};

inline Color operator+(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
inline Color operator*(const Color& a, float d) {
    return {a.r * d, a.g * d, a.b * d, a.a * d};
}
inline Color operator*(float d, const Color& a) {
    return {a.r * d, a.g * d, a.b * d, a.a * d};
}
inline Color operator/(const Color& a, float d) {
    return {a.r / d, a.g / d, a.b / d, a.a / d};
}
inline bool operator==(const Color& a, const Color& b) {
    return Vector4(a) == Vector4(b);
}
inline bool operator!=(const Color& a, const Color& b) {
    return !(a == b);
}

inline bool operator==(const Color32& a, const Color32& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline bool operator!=(const Color32& a, const Color32& b) {
    return !(a == b);
}

} // namespace engine
