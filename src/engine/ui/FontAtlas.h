#pragma once
// The dynamic glyph atlas of one font: an alpha texture that glyphs are rendered into on
// request, packed on shelves bottom-up and left to right in the order they were first asked
// for, so the same requests give the same atlas. It starts at 256 x 256; when new glyphs do not
// fit it doubles (width first when square) up to 4096 x 4096 and repacks everything; when the
// glyphs of one request do not fit even then, it is rebuilt with only those glyphs. Each grow or
// rebuild counts once. Glyphs the face lacks are remembered as missing and take no space; the
// pixels one request renders are bounded by the largest atlas's area.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/assets/Font.h"

namespace engine {

class FontAtlas {
  public:
    static constexpr int kInitialSide = 256;
    static constexpr int kMaxSide = kMaxGlyphBitmapSide;
    static constexpr int kPadding = 1;
    static constexpr size_t kMaxArea = size_t(kMaxSide) * size_t(kMaxSide);

    struct Entry {
        GlyphKey key;
        GlyphMetrics metrics;
        int x = 0, y = 0; // bottom-left corner in the atlas; the size is metrics.width() x height()
        bool placed = false;
        uint32_t stamp = 0;          // the request that last took it as fresh
        Vector2 uvMin, uvMax;        // the glyph's corners in the atlas, set when it is placed
        std::vector<uint8_t> bitmap; // top row first
    };

    int width() const { return width_; }
    int height() const { return height_; }
    // Coverage, one byte a pixel, bottom row first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Grows and rebuilds so far.
    int rebuildCount() const { return rebuildCount_; }
    size_t glyphCount() const { return order_.size(); }

    // Adds the glyphs not yet held; true when the atlas was grown or rebuilt for them.
    bool Request(FontFace& face, std::span<const GlyphKey> glyphs);
    // The glyph, or null when it was never requested.
    const Entry* Find(const GlyphKey& key) const;
    // Fills the character info of a glyph the face has; false otherwise.
    bool Fill(const Entry& entry, CharacterInfo& info) const;

    static uint64_t Key(const GlyphKey& k) {
        return (uint64_t(uint32_t(k.size)) << 32) | (uint64_t(uint32_t(k.style) & 3u) << 21) |
               (k.c & 0x1FFFFFu);
    }

  private:
    // Places the glyphs of `order` from scratch in a width x height atlas; false when they do not fit.
    bool Pack(const std::vector<size_t>& order, int width, int height, bool commit);
    bool Place(Entry& e, int width, int height, bool commit);
    void Blit(Entry& e);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int rebuildCount_ = 0;
    std::vector<Entry> entries_;
    std::vector<size_t> order_; // entries with space, in first-request order
    std::unordered_map<uint64_t, size_t> index_;
    std::vector<size_t> fresh_; // scratch
    uint32_t stamp_ = 0;
};

} // namespace engine
