// Atlas packing over stb_rect_pack. Its implementation is compiled here, with internal
// linkage, so it cannot clash with another copy of the library.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdint>

#include "engine/assets/Texture.h"
#include "engine/support/Console.h"

namespace engine {

namespace {

// Returns the smallest power of two not below `value`: 5 gives 8, 8 stays 8, 0 gives 1. The result
// is capped at 2^30, the largest power of two an int can hold.
int NextPowerOfTwo(int64_t value) {
    int64_t p = 1;
    while (p < value)
        p <<= 1;
    return int(std::min<int64_t>(p, INT32_MAX / 2 + 1));
}

// Makes one packing attempt from scratch. The library gets one node per column, so it need not
// round widths up to save nodes. Positions left by a failed attempt are cleared, and true means
// that every rectangle found a place.
bool PackInto(int width, int height, std::vector<stbrp_rect>& rects, std::vector<stbrp_node>& nodes) {
    nodes.resize(size_t(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), int(nodes.size()));
    for (auto& r : rects)
        r.x = r.y = 0, r.was_packed = 0;
    return stbrp_pack_rects(&context, rects.data(), int(rects.size())) == 1;
}

} // namespace

std::optional<std::vector<Rect>> Texture2D::PackTextures(const std::vector<const Texture2D*>& textures,
                                                         int padding, int maximumAtlasSize,
                                                         bool makeNoLongerReadable) {
    auto fail = [this](const std::string& why) -> std::optional<std::vector<Rect>> {
        Console::LogError("Texture2D.PackTextures: " + why, this);
        return std::nullopt;
    };
    if (textures.empty()) return fail("there are no textures to pack.");
    if (!readable_) return fail("the atlas '" + name() + "' is not readable.");
    padding = std::max(padding, 0);
    const int maximum = std::clamp(maximumAtlasSize, 1, kMaxTextureSize);

    std::vector<stbrp_rect> rects(textures.size());
    int64_t area = 0;
    int largest = 1;
    for (size_t i = 0; i < textures.size(); ++i) {
        const Texture2D* t = textures[i];
        if (!IsAlive(t)) return fail("texture " + std::to_string(i) + " is missing.");
        if (!t->readable_) return fail("texture '" + t->name() + "' is not readable.");
        // Padding is added on one side per axis, so neighbours lie `padding` texels apart, not
        // twice that: a width of 60 with padding 4 takes 64.
        const int w = t->width_ + padding, h = t->height_ + padding;
        if (w > maximum || h > maximum)
            return fail("texture '" + t->name() + "' does not fit in " + std::to_string(maximum) + " x " +
                        std::to_string(maximum) + ".");
        rects[i].id = int(i);
        rects[i].w = w, rects[i].h = h;
        area += int64_t(w) * h;
        largest = std::max({largest, w, h});
    }

    // The first try is a square with at least the summed area: three 100 x 100 textures need 30000
    // texels, so 128 doubles to 256. A maximum of 300 cuts a side of 512 back to 300.
    int side = NextPowerOfTwo(largest);
    while (int64_t(side) * side < area && side < maximum)
        side <<= 1;
    int width = std::min(side, maximum), height = width;
    std::vector<stbrp_node> nodes;
    bool growWidth = true;
    while (!PackInto(width, height, rects, nodes)) {
        if (width >= maximum && height >= maximum)
            return fail("the textures do not fit in " + std::to_string(maximum) + " x " +
                        std::to_string(maximum) + ".");
        // The sides double in turn, 256 x 256 to 512 x 256 to 512 x 512. Once one side is at the
        // maximum, only the other grows.
        if ((growWidth && width < maximum) || height >= maximum)
            width = std::min(width * 2, maximum);
        else
            height = std::min(height * 2, maximum);
        growWidth = !growWidth;
    }

    // Pixels are gathered in a new buffer and the fields change only after the copy, so a failed
    // call leaves the atlas as it was, and the atlas may be among its own sources. Padding texels
    // stay transparent.
    std::vector<Color32> pixels(size_t(width) * size_t(height), Color32(0, 0, 0, 0));
    std::vector<Rect> out(textures.size());
    for (const auto& r : rects) {
        const Texture2D& t = *textures[size_t(r.id)];
        for (int y = 0; y < t.height_; ++y)
            std::copy_n(t.pixels_.begin() + ptrdiff_t(size_t(y) * size_t(t.width_)), t.width_,
                        pixels.begin() + ptrdiff_t(size_t(r.y + y) * size_t(width) + size_t(r.x)));
        out[size_t(r.id)] = Rect(float(r.x) / float(width), float(r.y) / float(height),
                                 float(t.width_) / float(width), float(t.height_) / float(height));
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    Apply(true, makeNoLongerReadable);
    return out;
}

} // namespace engine
