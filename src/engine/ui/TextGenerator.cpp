/*
 * Turns a string into positioned character quads and line records, and measures text for preferred
 * sizes. Populate and both measuring calls go through Layout, which decodes the text into slots,
 * pairs rich text tags, requests glyphs and breaks lines; Populate then places the kept lines by
 * anchor and pivot. A slot stands for one UTF-16 unit, and tags, line feeds and trail units keep
 * theirs, so character and vertex indices match text positions. The slots and the line layout are
 * working state that the next layout overwrites, while measuring leaves the vertices as they are.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf.h"

namespace engine {

namespace {

// The values index kTagNames, so both lists must keep the same order. Kinds start at 0, which
// leaves -1 free for an unknown or discarded tag.
enum TagKind { kBold, kItalic, kSize, kColor, kMaterial, kTagKinds };
constexpr std::string_view kTagNames[kTagKinds] = {"b", "i", "size", "color", "material"};
constexpr int kMaxTagLength = 128; // units between '<' and '>'
constexpr int kMaxTagSize = 4096;
// Deeper nesting is plain text: it bounds the work of pairing and styling to a multiple of the
// text's length.
constexpr size_t kMaxTagDepth = 64;

struct NamedColor {
    std::string_view name;
    Color32 color;
};
constexpr NamedColor kColors[] = {
    {"aqua", {0, 255, 255, 255}},        {"black", {0, 0, 0, 255}},      {"blue", {0, 0, 255, 255}},
    {"brown", {165, 42, 42, 255}},       {"cyan", {0, 255, 255, 255}},   {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},     {"green", {0, 128, 0, 255}},    {"grey", {128, 128, 128, 255}},
    {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},     {"magenta", {255, 0, 255, 255}},
    {"maroon", {128, 0, 0, 255}},        {"navy", {0, 0, 128, 255}},     {"olive", {128, 128, 0, 255}},
    {"orange", {255, 165, 0, 255}},      {"purple", {128, 0, 128, 255}}, {"red", {255, 0, 0, 255}},
    {"silver", {192, 192, 192, 255}},    {"teal", {0, 128, 128, 255}},   {"white", {255, 255, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
};

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

// Only the text's side is lowered when names are compared, so the entries of kTagNames and kColors
// must be lowercase; <B> and <b> then both match.
char32_t LowerAscii(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

} // namespace

// --- decoding and tags ---

void TextGenerator::Decode(std::string_view text, const TextGenerationSettings& s) {
    slots_.clear();
    const Color32 color(s.color);
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        Slot slot;
        slot.c = c;
        slot.kind = c == U'\n' ? Kind::LineFeed : Kind::Glyph;
        slot.style = s.fontStyle;
        slot.size = s.fontSize;
        slot.color = color;
        slots_.push_back(slot);
        // A code point above 0xFFFF takes two UTF-16 units. The Trail slot holds the second place
        // without being drawn or measured, so one such character followed by "a" puts the "a" at
        // index 2.
        if (c >= 0x10000) {
            slot.kind = Kind::Trail;
            slots_.push_back(slot);
        }
    }
}

// Reads the tag whose '<' is slot `from` and '>' slot `to`.
bool TextGenerator::ParseTag(int from, int to, Tag& tag, bool& closing, int& nameKind) const {
    int i = from + 1;
    closing = i < to && slots_[size_t(i)].c == U'/';
    if (closing) ++i;
    int nameEnd = i;
    // The name runs to '=' or to the closing '>': in <size=20> it is "size" and the value is "20",
    // in <b> nameEnd equals to and there is no value.
    while (nameEnd < to && slots_[size_t(nameEnd)].c != U'=')
        ++nameEnd;
    nameKind = -1;
    for (int k = 0; k < kTagKinds; ++k) {
        const auto name = kTagNames[k];
        if (int(name.size()) != nameEnd - i) continue;
        bool same = true;
        for (size_t j = 0; j < name.size() && same; ++j)
            same = LowerAscii(slots_[size_t(i) + j].c) == char32_t(name[j]);
        if (same) nameKind = k;
    }
    if (nameKind < 0) return false;
    const bool hasValue = nameEnd < to;
    if (closing) return !hasValue;
    const bool wantsValue = nameKind == kSize || nameKind == kColor || nameKind == kMaterial;
    if (hasValue != wantsValue) return false;
    tag.kind = nameKind;
    if (!hasValue) return true;
    int v0 = nameEnd + 1, v1 = to;
    // Quotes are dropped only as a pair, so "20" in quotes reads as 20. An empty pair leaves no
    // value and the tag is refused.
    if (v1 - v0 >= 2 && slots_[size_t(v0)].c == U'"' && slots_[size_t(v1 - 1)].c == U'"') ++v0, --v1;
    if (v0 >= v1) return false;
    if (nameKind == kSize || nameKind == kMaterial) {
        int64_t n = 0;
        for (int j = v0; j < v1; ++j) {
            const char32_t c = slots_[size_t(j)].c;
            // Testing n before it grows keeps it small however many digits follow: it is at most
            // 4096 before the last step, so it ends no higher than 40969.
            if (c < '0' || c > '9' || n > kMaxTagSize) return false;
            n = n * 10 + int64_t(c - '0');
        }
        if (nameKind == kSize && (n < 1 || n > kMaxTagSize)) return false;
        tag.size = int(n);
        return true;
    }
    // colour
    if (slots_[size_t(v0)].c == U'#') {
        const int digits = v1 - v0 - 1;
        if (digits != 3 && digits != 4 && digits != 6 && digits != 8) return false;
        uint8_t ch[4] = {255, 255, 255, 255};
        // Short forms use one digit per channel and multiply it by 17, which repeats the digit:
        // f80 gives 255, 136, 0. With 3 or 6 digits the alpha stays at its initial 255.
        const int per = digits <= 4 ? 1 : 2;
        for (int k = 0; k < digits / per; ++k) {
            int value = 0;
            for (int d = 0; d < per; ++d) {
                const int h = HexDigit(slots_[size_t(v0 + 1 + k * per + d)].c);
                if (h < 0) return false;
                value = value * 16 + h;
            }
            ch[k] = uint8_t(per == 1 ? value * 17 : value);
        }
        tag.color = Color32(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    for (const auto& named : kColors) {
        if (int(named.name.size()) != v1 - v0) continue;
        bool same = true;
        for (size_t j = 0; j < named.name.size() && same; ++j)
            same = LowerAscii(slots_[size_t(v0) + j].c) == char32_t(named.name[j]);
        if (same) {
            tag.color = named.color;
            return true;
        }
    }
    return false;
}

void TextGenerator::MarkTags() {
    tags_.clear();
    open_.clear();
    const int n = int(slots_.size());
    for (int i = 0; i < n; ++i) {
        if (slots_[size_t(i)].c != U'<') continue;
        int close = i + 1;
        while (close < n && close - i <= kMaxTagLength && slots_[size_t(close)].c != U'>' &&
               slots_[size_t(close)].c != U'<' && slots_[size_t(close)].kind != Kind::LineFeed)
            ++close;
        // A failed candidate leaves i where it is, so the scan resumes at the next slot. In "<<b>"
        // the first '<' stays text and the second still opens a tag.
        if (close >= n || slots_[size_t(close)].c != U'>') continue;
        Tag tag{};
        bool closing = false;
        int kind = -1;
        if (!ParseTag(i, close, tag, closing, kind)) continue;
        if (!closing) {
            if (open_.size() >= kMaxTagDepth) continue;
            tag.openStart = i;
            tag.openEnd = close + 1;
            tags_.push_back(tag);
            open_.push_back(int(tags_.size()) - 1);
        } else {
            // Closes the innermost open tag of its name; tags opened inside it and left open
            // stay plain text.
            for (int d = int(open_.size()) - 1; d >= 0; --d) {
                Tag& t = tags_[size_t(open_[size_t(d)])];
                if (t.kind != kind) continue;
                t.closeStart = i;
                t.closeEnd = close + 1;
                // In "<b><i>x</b>y</i>" the closing b discards the open i, so <i> is drawn as
                // text, and the later </i> finds no partner and is drawn too.
                for (int k = d + 1; k < int(open_.size()); ++k)
                    tags_[size_t(open_[size_t(k)])].kind = -1;
                open_.resize(size_t(d));
                break;
            }
        }
        i = close;
    }
    // Tags still open at the end have no closing range, so they are discarded before the styling
    // pass reads closeStart and closeEnd.
    for (int k : open_)
        tags_[size_t(k)].kind = -1;
    // Outer tags first (they open first), so inner ones override their size and colour.
    for (const Tag& t : tags_) {
        if (t.kind < 0) continue;
        for (int j = t.openStart; j < t.openEnd; ++j)
            slots_[size_t(j)].kind = Kind::Tag;
        for (int j = t.closeStart; j < t.closeEnd; ++j)
            slots_[size_t(j)].kind = Kind::Tag;
        for (int j = t.openEnd; j < t.closeStart; ++j) {
            Slot& s = slots_[size_t(j)];
            switch (t.kind) {
            case kBold:
                // Bold and italic are bits added to the style already there, so nested tags and
                // the base font style combine, whereas size and colour replace the earlier value.
                s.style = FontStyle(int(s.style) | 1);
                break;
            case kItalic:
                s.style = FontStyle(int(s.style) | 2);
                break;
            case kSize:
                s.size = t.size;
                break;
            case kColor:
                s.color = t.color;
                break;
            default:
                break;
            }
        }
    }
}

// --- layout ---

void TextGenerator::EndLine(int start, int end, const TextGenerationSettings& s) {
    Line line;
    line.start = start;
    line.end = end;
    FontFace& face = s.font->GetFace();
    float pen = 0.0f;
    int lastSize = -1;
    FaceMetrics m;
    for (int i = start; i < end; ++i) {
        const Slot& slot = slots_[size_t(i)];
        if (slot.kind != Kind::Glyph) continue;
        pen += float(slot.advance);
        // The width stops at the last character that is not white, though the pen moves on.
        // Advances of 10, 5 for a space, 10 and 5 for a space give a width of 25, which keeps
        // trailing spaces out of alignment.
        if (!slot.white) line.width = pen;
        if (slot.size != lastSize) {
            lastSize = slot.size;
            m = face.Metrics(slot.size);
        }
        line.ascent = std::max(line.ascent, m.ascent);
        line.height = std::max(line.height, m.lineHeight);
    }
    // A line without glyphs, such as one holding only a line feed, still takes its height from the
    // base font size.
    if (lastSize < 0) {
        m = face.Metrics(s.fontSize);
        line.ascent = m.ascent;
        line.height = m.lineHeight;
    }
    layout_.push_back(line);
}

bool TextGenerator::Layout(std::string_view text, const TextGenerationSettings& s, bool wrap) {
    layout_.clear();
    if (!s.font || s.fontSize <= 0 || text.empty()) return false;
    Decode(text, s);
    if (s.richText) MarkTags();
    keys_.clear();
    for (const Slot& slot : slots_)
        if (slot.kind == Kind::Glyph) keys_.push_back({slot.c, slot.size, slot.style});
    // All glyphs are requested in one call before any lookup, because the request may change the
    // atlas. The entry pointers taken below are for use until the next request.
    s.font->RequestGlyphs(keys_);
    const FontAtlas& atlas = s.font->atlas();
    for (Slot& slot : slots_) {
        if (slot.kind != Kind::Glyph) continue;
        const FontAtlas::Entry* e = atlas.Find({slot.c, slot.size, slot.style});
        slot.entry = e && e->metrics.found ? e : nullptr;
        // A character the font lacks keeps its slot but has no width and no box.
        slot.advance = slot.entry ? e->metrics.advance : 0;
        slot.white = IsWhiteSpace(slot.c);
    }

    const float width = s.generationExtents.x;
    const int n = int(slots_.size());
    int lineStart = 0, lastBreak = -1, glyphs = 0;
    float x = 0.0f, xAtBreak = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Slot& slot = slots_[size_t(i)];
        if (slot.kind == Kind::LineFeed) {
            EndLine(lineStart, i + 1, s);
            lineStart = i + 1;
            x = 0.0f;
            lastBreak = -1;
            glyphs = 0;
            continue;
        }
        if (slot.kind != Kind::Glyph) continue;
        const float a = float(slot.advance);
        // White space never starts a wrap: it may run past the edge, and the break position is set
        // just after it, so it stays at the end of its line.
        if (slot.white) {
            x += a;
            ++glyphs;
            lastBreak = i + 1;
            xAtBreak = x;
            continue;
        }
        if (wrap && glyphs > 0 && x + a > width) {
            // Moves the unfinished word to a new line. With width 50 and advances of 10, "abc
            // defg" overflows at "e": the line ends after the space, "d" is carried over, x drops
            // from 50 to 10 and glyphs is recounted as 1.
            if (lastBreak > lineStart) {
                EndLine(lineStart, lastBreak, s);
                glyphs = 0;
                for (int j = lastBreak; j < i; ++j)
                    glyphs += slots_[size_t(j)].kind == Kind::Glyph;
                lineStart = lastBreak;
                x -= xAtBreak;
                lastBreak = -1;
            }
            // The carried part may still be too wide with this glyph, or there was no break to
            // use, so the word itself is split here. A glyph that is alone on its line stays,
            // however wide, so each line makes progress.
            if (glyphs > 0 && x + a > width) {
                EndLine(lineStart, i, s);
                lineStart = i;
                x = 0.0f;
                glyphs = 0;
                lastBreak = -1;
            }
        }
        x += a;
        ++glyphs;
    }
    // After a final line feed lineStart equals n, and the text still gets an empty last line: "a"
    // plus a line feed has two lines.
    if (lineStart < n || slots_[size_t(n - 1)].kind == Kind::LineFeed) EndLine(lineStart, n, s);
    float top = 0.0f;
    for (Line& line : layout_) {
        line.top = top;
        // Spacing scales the step to the next line and not the line's own height, so the block's
        // last line counts in full.
        top += float(line.height) * s.lineSpacing;
    }
    return true;
}

void TextGenerator::PushVertex(const Vector3& position, const Color32& color, const Vector2& uv) {
    UIVertex& v = verts_.emplace_back();
    v.position = position;
    v.color = color;
    v.uv0 = uv;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    // The comparison cannot see a change inside the font's atlas, so the owner has to invalidate
    // the generator after one.
    if (valid_ && settings == last_ && text == lastText_) return true;
    lastText_.assign(text);
    last_ = settings;
    valid_ = true;
    verts_.clear();
    characters_.clear();
    lines_.clear();
    visible_ = 0;
    extents_ = Rect();
    const TextGenerationSettings& s = settings;
    if (!Layout(text, s, s.horizontalOverflow == HorizontalWrapMode::Wrap)) return true;

    const float rectW = s.generationExtents.x, rectH = s.generationExtents.y;
    size_t kept = layout_.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        kept = 0;
        // Stops at the first line whose bottom passes the rectangle, so later lines are dropped
        // even if they would fit. The small tolerance keeps a line that misses only by float
        // rounding.
        while (kept < layout_.size() && layout_[kept].top + float(layout_[kept].height) <= rectH + 0.001f)
            ++kept;
    }
    if (kept == 0) return true;
    const float blockH = layout_[kept - 1].top + float(layout_[kept - 1].height);
    const int anchor = int(s.textAnchor);
    // The anchor counts row by row in threes: 4 is column 1, row 1, the centre.
    const int column = anchor % 3, row = anchor / 3;
    // Positions are relative to the pivot with y upwards. For height 100, pivot 0.5 and a block of
    // 40, yMax is 50 and the block starts at 50 in the top row, 20 in the middle and -10 at the
    // bottom.
    const float xMin = -s.pivot.x * rectW, yMax = (1.0f - s.pivot.y) * rectH;
    const float blockTop = row == 0   ? yMax
                           : row == 1 ? yMax - (rectH - blockH) * 0.5f
                                      : yMax - rectH + blockH;

    const FontAtlas& atlas = s.font->atlas();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (size_t l = 0; l < kept; ++l) {
        const Line& line = layout_[l];
        const float lineTop = blockTop - line.top;
        const float baseline = lineTop - float(line.ascent);
        float pen = column == 0   ? xMin
                    : column == 1 ? xMin + (rectW - line.width) * 0.5f
                                  : xMin + rectW - line.width;
        lines_.push_back({line.start, line.height, lineTop});
        for (int i = line.start; i < line.end; ++i) {
            const Slot& slot = slots_[size_t(i)];
            CharacterInfo info;
            bool box = false;
            if (slot.kind == Kind::Glyph && slot.entry)
                box = atlas.Fill(*slot.entry, info) && info.glyphWidth() > 0 && info.glyphHeight() > 0;
            characters_.push_back(
                {Vector2(pen, lineTop), float(slot.kind == Kind::Glyph ? slot.advance : 0)});
            if (box) {
                const float x0 = pen + float(info.minX), x1 = pen + float(info.maxX);
                const float y0 = baseline + float(info.minY), y1 = baseline + float(info.maxY);
                PushVertex(Vector3(x0, y1, 0), slot.color, info.uvTopLeft);
                PushVertex(Vector3(x1, y1, 0), slot.color, info.uvTopRight);
                PushVertex(Vector3(x1, y0, 0), slot.color, info.uvBottomRight);
                PushVertex(Vector3(x0, y0, 0), slot.color, info.uvBottomLeft);
                // The first box seeds the bounds; starting from zero would wrongly pull the origin
                // into the extents.
                if (!any) minX = x0, maxX = x1, minY = y0, maxY = y1, any = true;
                minX = std::min(minX, x0), maxX = std::max(maxX, x1);
                minY = std::min(minY, y0), maxY = std::max(maxY, y1);
            } else {
                // Slots without a visible box still get four vertices at one point, so slot i of
                // the kept text owns vertices 4i to 4i+3.
                for (int k = 0; k < 4; ++k)
                    PushVertex(Vector3(pen, baseline, 0), slot.color, Vector2());
            }
            if (slot.kind == Kind::Glyph) pen += float(slot.advance);
        }
        // Counts slots, so tags and line feeds on the kept lines are included.
        visible_ += line.end - line.start;
    }
    if (any) extents_ = Rect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    // Without wrapping only line feeds end lines, so the result is the widest of them, trailing
    // spaces left out.
    if (!Layout(text, settings, false)) return 0.0f;
    float w = 0.0f;
    for (const Line& line : layout_)
        w = std::max(w, line.width);
    return w;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    if (!Layout(text, settings, settings.horizontalOverflow == HorizontalWrapMode::Wrap)) return 0.0f;
    // A successful layout has at least one line, so back() has something to read. Truncation is
    // not applied here, so the height covers the whole text.
    return layout_.back().top + float(layout_.back().height);
}

} // namespace engine
