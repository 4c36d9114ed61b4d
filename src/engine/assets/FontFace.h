#pragma once
// Typefaces behind font assets: font files read through FreeType, the synthetic fixed-advance
// face for tests, and the registry of named faces (the built-in default "Arial.ttf" among
// them). Sizes are in whole pixels; glyph rectangles are relative to the pen position on the
// baseline, y up. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's font style values.
enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
inline bool IsBold(FontStyle s) {
    return (int(s) & 1) != 0;
}
inline bool IsItalic(FontStyle s) {
    return (int(s) & 2) != 0;
}

struct FaceMetrics {
    int ascent = 0;     // baseline to the top of the line, pixels
    int descent = 0;    // baseline to the bottom of the line, pixels (positive)
    int lineHeight = 0; // distance from one baseline to the next at line spacing 1
};

struct GlyphMetrics {
    bool found = false;
    int advance = 0; // whole pixels
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int width() const { return maxX - minX; }
    int height() const { return maxY - minY; }
};

class FontFace {
  public:
    explicit FontFace(std::string name) : name_(std::move(name)) {}
    virtual ~FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& name() const { return name_; }
    virtual bool HasGlyph(char32_t c) = 0;
    // Metrics at a size of at least 1.
    virtual FaceMetrics Metrics(int size) = 0;
    // One glyph at a size of at least 1. With `bitmap`, its coverage is written there, one
    // byte a pixel, width() x height(), top row first; a glyph too large for the biggest atlas
    // keeps its metrics but gets no pixels (bitmap left empty).
    virtual GlyphMetrics Glyph(char32_t c, int size, FontStyle style, std::vector<uint8_t>* bitmap) = 0;

  private:
    std::string name_;
};

// The largest glyph bitmap a face renders (the atlas's largest side).
inline constexpr int kMaxGlyphBitmapSide = 4096;

class FontFaces {
  public:
    // The face name of the built-in default font.
    static constexpr std::string_view kDefaultName = "Arial.ttf";
    // The face name of the synthetic fixed-advance face.
    static constexpr std::string_view kFixedAdvanceName = "FixedAdvance";
    // The file of the default face, looked for in "Fonts" of the application package folder,
    // then in "Fonts" beside the program.
    static constexpr std::string_view kDefaultFile = "DejaVuSans.ttf";

    // A face from font-file bytes (TrueType or OpenType). Null with the reason when FreeType
    // refuses them (truncated, corrupt, not a font).
    static std::shared_ptr<FontFace> Load(std::string name, std::shared_ptr<const std::vector<uint8_t>> bytes,
                                          std::string* error = nullptr);
    // True when the bytes begin like a TrueType or OpenType file (the check of packed fonts).
    static bool LooksLikeFontFile(std::span<const uint8_t> bytes);
    // The synthetic face: at size s every glyph but controls advances s pixels; ascent is s x 0.8
    // rounded, descent the rest, line height s. Glyph boxes fill the advance from descent to
    // ascent, except white space, whose box is empty.
    static std::shared_ptr<FontFace> FixedAdvance();
    // The built-in default face (DejaVu Sans). When its file can not be found or read, one error
    // is logged and the fixed-advance face stands in, so text still lays out.
    static std::shared_ptr<FontFace> Default();

    // Named faces. "Arial.ttf" and "FixedAdvance" are always there; a registration under one of
    // those names is refused (false).
    static bool Register(std::string name, std::shared_ptr<FontFace> face);
    static std::shared_ptr<FontFace> Find(std::string_view name);
    // Tests: forgets registered faces (the built-in ones stay).
    static void Reset();
};

} // namespace engine
