#pragma once
// The engine UI's text generator: lays a UTF-8 text out in a rectangle with a font and gives
// one quad per character, in text order, each as four vertices upper-left, upper-right,
// lower-right, lower-left.
//
// Characters are counted as the platform counts them, in 16-bit text units: a character outside
// the basic plane takes two slots (its glyph quad, then a zero-area quad), and text that is not
// valid UTF-8 reads as U+FFFD, one slot per invalid sequence. Characters of rich-text tags and
// line feeds take zero-area quads at the pen, so each tag costs as many slots as it has
// characters. Characters of lines cut off by vertical truncation take no quad.
//
// Layout, in pixels at the font's sizes (y up, the rectangle placed by its pivot):
// - Advances are the glyphs' whole-pixel advances; a quad is the glyph's box at the pen on the
//   line's baseline. A line's baseline lies its largest ascent below its top; its height is its
//   largest line height (the base size's for a line without glyphs). Each line but the last
//   takes height x line spacing, the last its height: that sum is the text's height.
// - Wrapping: a character that would end past the rectangle's width starts a new line at the
//   last white space of the line (the space stays at the end of its line), else at itself; white
//   space never wraps, and a line's first glyph always stays on it. A line feed ends its line.
// - A line's width for alignment is its pen position after its last glyph that is not white
//   space. Lines align left, centred or right in the rectangle; the block upper, middle, lower.
// - Truncation keeps the lines that end inside the rectangle's height, from the top.
// - Rich text (when enabled): <b>, <i>, <size=N> (1..4096), <color=V> (#RGB, #RGBA, #RRGGBB,
//   #RRGGBBAA or a colour name), <material=N>, each closed by </name>; tags nest (64 deep). A
//   tag that is not closed, not understood, or a closing tag without its opening one is plain
//   text.
// - A font size of 0 or less (or no font) gives no quads, no lines and preferred sizes 0.
//
// Populate reuses its buffers: regenerating a text of the same length allocates nothing once
// warm, and an unchanged text with unchanged settings is not generated again. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UIVertex.h"

namespace engine {

enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    Font* font = nullptr;
    Color color = Color::white;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    bool richText = true;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 generationExtents;           // the rectangle's size
    Vector2 pivot = Vector2(0.5f, 0.5f); // where the rectangle's origin lies in it
    bool operator==(const TextGenerationSettings&) const = default;
};

struct UICharInfo {
    Vector2 cursorPos; // pen position on the line's top
    float charWidth = 0.0f;
};

struct UILineInfo {
    int startCharIdx = 0;
    int height = 0;
    float topY = 0.0f;
};

class TextGenerator {
  public:
    // Generates unless the text and settings equal the last generation's (and nothing
    // invalidated it). Always true: bad input degrades (see above) instead of failing.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    // The next Populate generates even for an unchanged text (the font's atlas changed).
    void Invalidate() { valid_ = false; }

    // Four per quad.
    const std::vector<UIVertex>& verts() const { return verts_; }
    const std::vector<UICharInfo>& characters() const { return characters_; }
    const std::vector<UILineInfo>& lines() const { return lines_; }
    int vertexCount() const { return int(verts_.size()); }
    // Quads of the generated text (a triangle stream holds 6 x that many vertices).
    int characterCountVisible() const { return visible_; }
    int lineCount() const { return int(lines_.size()); }
    // The box of the non-empty quads.
    Rect rectExtents() const { return extents_; }

    // Widest line without wrapping.
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    // Height of all lines, wrapped as the settings say, not truncated.
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

  private:
    enum class Kind : uint8_t { Glyph, Tag, LineFeed, Trail };
    struct Slot {
        char32_t c = 0;
        Kind kind = Kind::Glyph;
        FontStyle style = FontStyle::Normal;
        int size = 0;
        Color32 color;
        int advance = 0;
        bool white = false;
        const FontAtlas::Entry* entry = nullptr; // found glyphs only
    };
    struct Line {
        int start = 0, end = 0; // slots [start, end)
        float width = 0.0f;
        int ascent = 0, height = 0;
        float top = 0.0f; // offset below the block's top
    };
    struct Tag {
        int openStart, openEnd, closeStart, closeEnd;
        int kind;
        int size;
        Color32 color;
    };

    // Slots, tags, glyphs and lines of the text; false when nothing is laid out.
    bool Layout(std::string_view text, const TextGenerationSettings& s, bool wrap);
    void Decode(std::string_view text, const TextGenerationSettings& s);
    void MarkTags();
    bool ParseTag(int from, int to, Tag& tag, bool& closing, int& nameKind) const;
    void EndLine(int start, int end, const TextGenerationSettings& s);
    void PushVertex(const Vector3& position, const Color32& color, const Vector2& uv);

    std::vector<UIVertex> verts_;
    std::vector<UICharInfo> characters_;
    std::vector<UILineInfo> lines_;
    int visible_ = 0;
    Rect extents_;

    std::vector<Slot> slots_;
    std::vector<Line> layout_;
    std::vector<Tag> tags_;
    std::vector<int> open_;
    std::vector<GlyphKey> keys_;

    bool valid_ = false;
    std::string lastText_;
    TextGenerationSettings last_;
};

} // namespace engine
