/*
 * Generates small one- or two-colour textures pixel by pixel. The sized makers differ only in the
 * rule they pass to a shared template, which asks it for each pixel whether to use the foreground
 * or the background; the single-pixel maker builds its texture directly. The grey makers forward
 * to the one-colour ones with full alpha.
 */
#include "diagnostics/TextureMaker.h"

#include <cstdlib>

#include "engine/support/Console.h"

namespace Kalvora {

using engine::Color;

namespace {
template <class Rule> TextureMaker::Tex Make(int size, const Color& fg, const Color& bg, Rule rule) {
    if (size < 1) {
        engine::Console::LogWarning("TextureMaker: size below 1; a clear 1 x 1 texture instead");
        auto t = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::ARGB32, false);
        t->filterMode = engine::FilterMode::Bilinear;
        t->wrapMode = engine::TextureWrapMode::Clamp;
        t->Apply();
        return t;
    }
    auto t = std::make_shared<engine::Texture2D>(size, size, engine::TextureFormat::ARGB32, false);
    t->filterMode = engine::FilterMode::Bilinear;
    t->wrapMode = engine::TextureWrapMode::Clamp;
    // Integer division puts the centre at 2 for both size 4 and size 5, so an even size has one
    // more row and column below h than above it.
    const int h = size / 2;
    const engine::Color32 f(fg), b(bg);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            t->SetPixel(x, y, rule(x, y, h) ? f : b);
    t->Apply();
    return t;
}
} // namespace

TextureMaker::Tex TextureMaker::Monochromatic(const Color& color) {
    auto t = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::ARGB32, false);
    t->filterMode = engine::FilterMode::Point;
    t->wrapMode = engine::TextureWrapMode::Clamp;
    t->SetPixel(0, 0, engine::Color32(color));
    t->Apply();
    return t;
}
TextureMaker::Tex TextureMaker::Monochromatic(int size, const Color& color) {
    // Both colours are the same, so the rule's answer does not matter.
    return Make(size, color, color, [](int, int, int) { return true; });
}
TextureMaker::Tex TextureMaker::Gray(float g) {
    return Monochromatic(Color(g, g, g, 1));
}
TextureMaker::Tex TextureMaker::Gray(int size, float g) {
    return Monochromatic(size, Color(g, g, g, 1));
}
TextureMaker::Tex TextureMaker::Dot(int size, const Color& fg, const Color& bg) {
    // The strict test keeps the rim out: at size 8, h is 4 and row 4 is foreground from x = 1 to
    // 7, while column 0 stays background. At size 1, h is 0 and nothing is foreground.
    return Make(size, fg, bg,
                [](int x, int y, int h) { return (x - h) * (x - h) + (y - h) * (y - h) < h * h; });
}
TextureMaker::Tex TextureMaker::CornerTopLeft(int size, const Color& fg, const Color& bg) {
    // Row h and column h belong to no corner. At size 4, h is 2, so this one fills (0, 3) and (1,
    // 3), while the bottom-left one fills four pixels.
    return Make(size, fg, bg, [](int x, int y, int h) { return y > h && x < h; });
}
TextureMaker::Tex TextureMaker::CornerTopRight(int size, const Color& fg, const Color& bg) {
    return Make(size, fg, bg, [](int x, int y, int h) { return y > h && x > h; });
}
TextureMaker::Tex TextureMaker::CornerBottomLeft(int size, const Color& fg, const Color& bg) {
    return Make(size, fg, bg, [](int x, int y, int h) { return y < h && x < h; });
}
TextureMaker::Tex TextureMaker::CornerBottomRight(int size, const Color& fg, const Color& bg) {
    return Make(size, fg, bg, [](int x, int y, int h) { return y < h && x > h; });
}
TextureMaker::Tex TextureMaker::Cross(int size, int thickness, const Color& fg, const Color& bg) {
    return Make(size, fg, bg, [size, thickness](int x, int y, int) {
        // The second diagonal is where x + y equals size: at size 8 and thickness 0 it runs from
        // (1, 7) to (7, 1).
        return std::abs(x - y) <= thickness || std::abs(x + y - size) <= thickness;
    });
}

} // namespace Kalvora
