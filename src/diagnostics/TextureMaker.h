#pragma once
// Tiny generated textures of the overlay's skin. Each maker returns a new, applied texture
// (ARGB32, no mipmaps, clamped): 1 x 1 ones point-sampled, size x size ones bilinear. Pixel
// (0, 0) is the bottom-left one. h is size / 2 in integer division; every test is exactly as
// each maker states it. The engine cannot make an empty texture: a size below 1 gives a 1 x 1
// clear texture with no pixel written, and a warning.
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"

namespace Kalvora {

class TextureMaker {
  public:
    using Tex = std::shared_ptr<engine::Texture2D>;
    static Tex Gray(float gray);
    static Tex Gray(int size, float gray);
    static Tex Monochromatic(const engine::Color& color);
    static Tex Monochromatic(int size, const engine::Color& color);
    // fg where (x - h)^2 + (y - h)^2 < h^2
    static Tex Dot(int size, const engine::Color& fg, const engine::Color& bg);
    static Tex CornerTopLeft(int size, const engine::Color& fg, const engine::Color& bg);     // y > h, x < h
    static Tex CornerTopRight(int size, const engine::Color& fg, const engine::Color& bg);    // y > h, x > h
    static Tex CornerBottomLeft(int size, const engine::Color& fg, const engine::Color& bg);  // y < h, x < h
    static Tex CornerBottomRight(int size, const engine::Color& fg, const engine::Color& bg); // y < h, x > h
    // fg where |x - y| <= thickness or |x + y - size| <= thickness
    static Tex Cross(int size, int thickness, const engine::Color& fg, const engine::Color& bg);
};

} // namespace Kalvora
