/*
 * Keeps a font's rendered glyphs in one texture and answers where each of them lies.
 * Font::RequestGlyphs passes the keys to Request, which renders the unknown ones, tries them on
 * the current shelves and otherwise repacks everything in a larger atlas; a true result then sets
 * off the rebuilt event and the text rebuilds. Place moves the shelf cursor, Pack runs it over a
 * whole list, and Blit copies the pixels and sets the texture coordinates. GetCharacterInfo only
 * looks up, so glyphs must be requested before they are read.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>

#include "engine/text/Utf.h"
#include "engine/ui/FontUpdateTracker.h"

namespace engine {

// Moves the shelf cursor even when commit is false, so a trial must save and restore it; on
// failure the cursor stays as it was. With the cursor at x 250 on a shelf 13 high in a 256 wide
// atlas, a 10 x 12 glyph needs 11 x 13 with padding, does not fit and starts a new shelf at x 0,
// 13 higher.
bool FontAtlas::Place(Entry& e, int width, int height, bool commit) {
    const int w = e.metrics.width() + kPadding, h = e.metrics.height() + kPadding;
    int x = shelfX_, y = shelfY_, shelf = shelfHeight_;
    if (w > width || h > height) return false;
    if (x + w > width) { // next shelf
        y += shelf;
        x = 0;
        shelf = 0;
    }
    if (y + h > height) return false;
    if (commit) {
        e.x = x;
        e.y = y;
        e.placed = true;
    }
    shelfX_ = x + w;
    shelfY_ = y;
    shelfHeight_ = std::max(shelf, h);
    return true;
}

// A dry run stops at the first glyph that fails and puts the cursor back. A committed run goes on,
// so smaller glyphs later in the list can still get a place, and it leaves the cursor where later
// requests continue.
bool FontAtlas::Pack(const std::vector<size_t>& order, int width, int height, bool commit) {
    const int x = shelfX_, y = shelfY_, shelf = shelfHeight_;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    bool all = true;
    for (size_t i : order) {
        Entry& e = entries_[i];
        if (!Place(e, width, height, commit)) {
            all = false;
            if (!commit) break;
            e.placed = false;
        }
    }
    if (!commit) shelfX_ = x, shelfY_ = y, shelfHeight_ = shelf;
    return all;
}

void FontAtlas::Blit(Entry& e) {
    const int w = e.metrics.width(), h = e.metrics.height();
    e.uvMin = e.uvMax = Vector2();
    if (e.placed)
        e.uvMin = {float(e.x) / float(width_), float(e.y) / float(height_)},
        e.uvMax = {float(e.x + w) / float(width_), float(e.y + h) / float(height_)};
    if (!e.placed || e.bitmap.size() != size_t(w) * size_t(h)) return;
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = e.bitmap.data() + size_t(row) * size_t(w);
        uint8_t* dst = pixels_.data() + size_t(e.y + h - 1 - row) * size_t(width_) + size_t(e.x);
        std::copy(src, src + w, dst);
    }
}

bool FontAtlas::Request(FontFace& face, std::span<const GlyphKey> glyphs) {
    fresh_.clear();
    ++stamp_;
    // Pixels rendered by this request are bounded by the largest atlas: glyphs past that keep
    // their metrics without pixels, so a text of many huge glyphs cannot exhaust memory.
    size_t freshArea = 0;
    // No key can equal this start value, since Key leaves bits 23 to 31 zero.
    uint64_t previous = ~uint64_t(0);
    for (const GlyphKey& k : glyphs) {
        const uint64_t key = Key(k);
        if (key == previous) continue; // runs of one glyph (spaces, repeated letters)
        previous = key;
        auto it = index_.find(key);
        if (it != index_.end()) {
            Entry& e = entries_[it->second];
            // Not placed yet (asked twice in this request): once.
            if (!e.placed && !e.bitmap.empty() && e.stamp != stamp_) {
                e.stamp = stamp_;
                fresh_.push_back(it->second);
            }
            continue;
        }
        Entry e;
        e.key = k;
        e.stamp = stamp_;
        if (k.size >= 1) {
            // A glyph's box is about size x size: past the budget, ask for metrics alone.
            const size_t estimate = size_t(std::min(k.size, kMaxSide)) * size_t(std::min(k.size, kMaxSide));
            const bool render = freshArea + estimate <= kMaxArea;
            e.metrics = face.Glyph(k.c, k.size, k.style, render ? &e.bitmap : nullptr);
            // The estimate can be too low, so the real size is checked as well; a glyph dropped
            // here keeps its metrics.
            if (freshArea + e.bitmap.size() > kMaxArea) e.bitmap = {};
            freshArea += e.bitmap.size();
        }
        // The new entry's index is the size before the push below, so both uses must come before
        // entries_ grows.
        index_.emplace(key, entries_.size());
        if (!e.bitmap.empty()) fresh_.push_back(entries_.size());
        entries_.push_back(std::move(e));
    }
    if (fresh_.empty()) return false;
    if (width_ == 0) {
        width_ = height_ = kInitialSide;
        pixels_.assign(size_t(width_) * size_t(height_), 0);
    }
    // Fits on the current shelves: no rebuild.
    {
        const int x = shelfX_, y = shelfY_, shelf = shelfHeight_;
        bool fits = true;
        for (size_t i : fresh_)
            if (!(fits = Place(entries_[i], width_, height_, false))) break;
        shelfX_ = x, shelfY_ = y, shelfHeight_ = shelf;
        if (fits) {
            // Same order and same starting cursor as the trial, so each glyph lands where the
            // trial put it.
            for (size_t i : fresh_) {
                Place(entries_[i], width_, height_, true);
                Blit(entries_[i]);
                order_.push_back(i);
            }
            return false;
        }
    }
    order_.insert(order_.end(), fresh_.begin(), fresh_.end()); // fresh glyphs are never placed
    int w = width_, h = height_;
    bool grown = false;
    // From 256 x 256 the sizes tried are 512 x 256, 512 x 512, 1024 x 512 and so on, each with a
    // dry run over old and fresh glyphs together.
    while (w < kMaxSide || h < kMaxSide) {
        if (w <= h && w < kMaxSide)
            w *= 2;
        else
            h *= 2;
        if (Pack(order_, w, h, false)) {
            grown = true;
            break;
        }
    }
    if (!grown) {
        // Even the largest atlas does not hold everything: keep only this request's glyphs.
        std::vector<Entry> kept;
        // Entries are renumbered from 0 here, so index_ and order_ must be replaced together with
        // entries_.
        std::unordered_map<uint64_t, size_t> keptIndex;
        order_.clear();
        for (const GlyphKey& k : glyphs) {
            const uint64_t key = Key(k);
            if (keptIndex.count(key)) continue;
            auto it = index_.find(key);
            if (it == index_.end()) continue;
            keptIndex.emplace(key, kept.size());
            if (!entries_[it->second].bitmap.empty()) order_.push_back(kept.size());
            kept.push_back(std::move(entries_[it->second]));
        }
        entries_ = std::move(kept);
        index_ = std::move(keptIndex);
        w = h = kMaxSide;
    }
    width_ = w;
    height_ = h;
    // Glyphs may move from here on, so texture coordinates read earlier no longer hold; the true
    // result tells the caller so.
    pixels_.assign(size_t(w) * size_t(h), 0);
    Pack(order_, w, h, true);
    // A glyph that fits nowhere keeps its metrics without pixels, and is not tried again.
    std::erase_if(order_, [&](size_t i) {
        if (entries_[i].placed) return false;
        entries_[i].bitmap.clear();
        entries_[i].uvMin = entries_[i].uvMax = Vector2();
        return true;
    });
    for (size_t i : order_)
        Blit(entries_[i]);
    ++rebuildCount_;
    return true;
}

// The pointer goes into entries_, so it must not be kept across a Request, which may add or
// replace entries.
const FontAtlas::Entry* FontAtlas::Find(const GlyphKey& key) const {
    auto it = index_.find(Key(key));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

bool FontAtlas::Fill(const Entry& e, CharacterInfo& info) const {
    if (!e.metrics.found) return false;
    info.index = e.key.c;
    info.size = e.key.size;
    info.style = e.key.style;
    info.advance = e.metrics.advance;
    info.minX = e.metrics.minX;
    info.maxX = e.metrics.maxX;
    info.minY = e.metrics.minY;
    info.maxY = e.metrics.maxY;
    info.uvBottomLeft = e.uvMin;
    info.uvBottomRight = {e.uvMax.x, e.uvMin.y};
    info.uvTopRight = e.uvMax;
    info.uvTopLeft = {e.uvMin.x, e.uvMax.y};
    return true;
}

// --- the font's atlas services ---

FontAtlas& Font::atlas() {
    if (!atlas_) atlas_ = std::make_shared<FontAtlas>();
    return *atlas_;
}

bool Font::RequestGlyphs(std::span<const GlyphKey> glyphs) {
    const bool rebuilt = atlas().Request(GetFace(), glyphs);
    // The atlas is complete by now, so listeners, and after them the tracked texts, can read the
    // new coordinates.
    if (rebuilt) {
        FontUpdateTracker::RaiseFontTextureRebuilt(this);
        FontUpdateTracker::RebuildForFont(this);
    }
    return rebuilt;
}

void Font::RequestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    if (size <= 0) size = fontSize;
    std::vector<GlyphKey> keys;
    keys.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        keys.push_back({NextCodePoint(text, i), size, style});
    RequestGlyphs(keys);
}

bool Font::GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) {
    if (size <= 0) size = fontSize;
    const FontAtlas::Entry* e = atlas().Find({c, size, style});
    return e && atlas().Fill(*e, info);
}

} // namespace engine
