#pragma once
// A font asset: its name, the sizes the data gives and its face. The face is font-file bytes
// carried in a bundle (a packed .ttf or .otf), else a registered face named by `face`, else the
// built-in default "Arial.ttf". Glyphs are rendered on request into the font's own dynamic atlas
// (engine/ui/FontAtlas.h), from which character info is read. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FontFace.h"
#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Object.h"

namespace engine {

class FontAtlas;

// A glyph as the atlas holds it. Rectangle in pixels relative to the pen on the baseline, y up.
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Texture coordinates of the glyph's corners in the atlas (all zero for a blank glyph).
    Vector2 uvBottomLeft, uvBottomRight, uvTopRight, uvTopLeft;
    int glyphWidth() const { return maxX - minX; }
    int glyphHeight() const { return maxY - minY; }
};

// One glyph wanted in the atlas.
struct GlyphKey {
    char32_t c = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

class Font : public Object {
  public:
    Font();
    explicit Font(std::string name);
    Font(const Font& other);
    ~Font() override;

    std::vector<std::string> fontNames; // registered faces tried when `face` names none
    int fontSize = 16;
    int lineHeight = 16;
    bool dynamic = true;
    std::string face; // a registered face name ("Arial.ttf", "FixedAdvance", ...)

    static void DeclareFields(FieldList<Font>& f);

    // Font-file bytes carried in a bundle; they take precedence over `face`.
    void SetFaceData(std::shared_ptr<const std::vector<uint8_t>> bytes);
    bool hasFaceData() const { return faceData_ != nullptr; }
    // The face this font draws with. Bytes FreeType refuses, or a face name nothing is
    // registered under, are reported once with the font's name; the font then uses the default.
    FontFace& GetFace();
    // True when the font fell back to the default face for a face it could not use.
    bool usesFallbackFace();

    int GetAscent(int size) { return GetFace().Metrics(size).ascent; }
    int GetLineHeight(int size) { return GetFace().Metrics(size).lineHeight; }
    bool HasCharacter(char32_t c) { return GetFace().HasGlyph(c); }

    // The built-in default font "Arial.ttf" (one object for the process).
    static std::shared_ptr<Font> GetDefault();
    // The engine's built-in font of that name: "Arial.ttf" is the default font; any other
    // name gives null.
    static std::shared_ptr<Font> GetBuiltinResource(std::string_view name);
    // A font on the synthetic fixed-advance face: made by name, no file needed.
    static std::shared_ptr<Font> CreateFixedAdvance(std::string name);
    // A font on font-file bytes; a face FreeType refuses falls back as GetFace says.
    static std::shared_ptr<Font> CreateFromBytes(std::string name,
                                                 std::shared_ptr<const std::vector<uint8_t>> bytes);

    // The glyph atlas (engine/ui/FontAtlas.cpp defines these: growing it raises the UI's
    // font-atlas-rebuilt event and rebuilds the texts of this font).
    // Adds the characters of the UTF-8 text at the size (0: fontSize) and style.
    void RequestCharactersInTexture(std::string_view text, int size = 0, FontStyle style = FontStyle::Normal);
    // Adds the glyphs; true when the atlas was rebuilt (grown or repacked) for them.
    bool RequestGlyphs(std::span<const GlyphKey> glyphs);
    // False when the character is not in the atlas at that size and style (not requested yet,
    // or the face has no glyph for it).
    bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal);
    FontAtlas& atlas();

  private:
    void ResolveFace();
    std::shared_ptr<const std::vector<uint8_t>> faceData_;
    std::shared_ptr<FontFace> face_;
    bool fallback_ = false;
    std::shared_ptr<FontAtlas> atlas_;
};

} // namespace engine
