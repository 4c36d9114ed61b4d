/*
 * Turns font-file bytes into faces that measure and rasterise glyphs through FreeType, and keeps a
 * process-wide table of faces by name. A lookup by name tries the two built-in faces first, which
 * are made on first use and then kept, and after them the registered ones. The default face is
 * looked for in two folders and falls back to a synthetic face of solid boxes, so text can still
 * be laid out without a font file. The table and the size remembered by a FreeType face are
 * changed without locks.
 */
#include "engine/assets/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <filesystem>
#include <map>

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/support/Console.h"
#include "engine/text/Utf.h"

namespace engine {

namespace {

// One FreeType library for the process, kept alive by every face made with it.
struct Library {
    FT_Library lib = nullptr;
    Library() {
        // A failed start leaves the handle null, which Load checks before it opens a face.
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Library() {
        if (lib) FT_Done_FreeType(lib);
    }
};

// The static holds only a weak reference, so the library closes together with its last face, and a
// later call starts a new one.
std::shared_ptr<Library> SharedLibrary() {
    static std::weak_ptr<Library> current;
    auto lib = current.lock();
    if (!lib) {
        lib = std::make_shared<Library>();
        current = lib;
    }
    return lib;
}

// FreeType measures in 1/64 pixel. Adding half a pixel (32) before the shift rounds to the nearest
// whole: 90 (1.41 pixels) gives 122 >> 6 = 1, and 100 (1.56 pixels) gives 132 >> 6 = 2.
int Round26_6(FT_Pos v) {
    return int((v + 32) >> 6);
}

// FreeType may be built without its message table, and then the lookup gives null and the error
// number is used.
std::string FreeTypeErrorText(FT_Error e) {
    const char* text = FT_Error_String(e);
    return text ? std::string(text) : "FreeType error " + std::to_string(int(e));
}

class FreeTypeFace final : public FontFace {
  public:
    // Takes over `face`, which must have been opened with this library from these bytes.
    FreeTypeFace(std::string name, std::shared_ptr<Library> lib,
                 std::shared_ptr<const std::vector<uint8_t>> bytes, FT_Face face)
        : FontFace(std::move(name)), lib_(std::move(lib)), bytes_(std::move(bytes)), face_(face) {}
    // Runs before the members are released, so the face is closed while its library and bytes are
    // still held.
    ~FreeTypeFace() override { FT_Done_Face(face_); }

    bool HasGlyph(char32_t c) override { return FT_Get_Char_Index(face_, FT_ULong(c)) != 0; }

    FaceMetrics Metrics(int size) override {
        FaceMetrics m;
        if (!SetSize(size)) return m;
        const FT_Size_Metrics& s = face_->size->metrics;
        m.ascent = Round26_6(s.ascender);
        // FreeType gives the descender as a negative distance below the baseline; FaceMetrics
        // wants it positive.
        m.descent = -Round26_6(s.descender);
        m.lineHeight = Round26_6(s.height);
        // Keeps neighbouring lines from overlapping when the font asks for less: ascent 12 and
        // descent 4 with a height of 15 give 16.
        if (m.lineHeight < m.ascent + m.descent) m.lineHeight = m.ascent + m.descent;
        return m;
    }

    // Works in the face's single glyph slot, which the next call overwrites, so everything needed
    // is copied out. `found` stays false when the character is missing, the size is refused or the
    // glyph does not load. Later failures still return the advance and whatever box is known.
    GlyphMetrics Glyph(char32_t c, int size, FontStyle style, std::vector<uint8_t>* bitmap) override {
        GlyphMetrics g;
        if (bitmap) bitmap->clear();
        FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(c));
        if (index == 0 || !SetSize(size)) return g;
        // Embedded bitmaps are skipped because the box computed below needs an outline.
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
        FT_GlyphSlot slot = face_->glyph;
        // Synthetic styles only where the face is not already of that style.
        if (IsBold(style) && !(face_->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(slot);
        if (IsItalic(style) && !(face_->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(slot);
        g.found = true;
        // Read after the synthetic styles, since emboldening can widen the advance.
        g.advance = Round26_6(slot->advance.x);
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        if (box.xMax <= box.xMin || box.yMax <= box.yMin) return g; // blank (space)
        // The whole pixels that enclose the outline: low edges round down, high edges round up. An
        // outline from -10 to 70 in 1/64 pixel gives x0 = -1 and x1 = 133 >> 6 = 2.
        const long x0 = long(box.xMin >> 6), x1 = long((box.xMax + 63) >> 6);
        const long y0 = long(box.yMin >> 6), y1 = long((box.yMax + 63) >> 6);
        // Tested before rendering, so no oversized bitmap is made.
        if (x1 - x0 > kMaxGlyphBitmapSide || y1 - y0 > kMaxGlyphBitmapSide) {
            g.minX = int(x0), g.maxX = int(x1), g.minY = int(y0), g.maxY = int(y1);
            return g;
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
            slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            g.minX = int(x0), g.maxX = int(x1), g.minY = int(y0), g.maxY = int(y1);
            return g;
        }
        const FT_Bitmap& b = slot->bitmap;
        // The rendered bitmap's own placement replaces the estimate, so that width() and height()
        // match the pixels written. A top of 9 with 12 rows gives maxY 9 and minY -3.
        g.minX = slot->bitmap_left;
        g.maxX = g.minX + int(b.width);
        g.maxY = slot->bitmap_top;
        g.minY = g.maxY - int(b.rows);
        if (bitmap && b.width > 0 && b.rows > 0) {
            bitmap->resize(size_t(b.width) * b.rows);
            for (unsigned row = 0; row < b.rows; ++row) {
                // Rows are copied one at a time because FreeType's pitch can exceed the width,
                // while the output has no padding.
                const unsigned char* src = b.buffer + std::ptrdiff_t(row) * b.pitch;
                std::copy(src, src + b.width, bitmap->data() + size_t(row) * b.width);
            }
        }
        return g;
    }

  private:
    // A width of 0 makes FreeType use the height for both. The size is remembered only after
    // success, so a refused size is tried again on the next call.
    bool SetSize(int size) {
        if (size < 1) return false;
        if (size == size_) return true;
        if (FT_Set_Pixel_Sizes(face_, 0, FT_UInt(size)) != 0) return false;
        size_ = size;
        return true;
    }

    std::shared_ptr<Library> lib_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_; // FreeType reads the face from them
    FT_Face face_;
    int size_ = 0;
};

class FixedAdvanceFace final : public FontFace {
  public:
    FixedAdvanceFace() : FontFace(std::string(FontFaces::kFixedAdvanceName)) {}
    bool HasGlyph(char32_t c) override { return c >= 0x20 && c != 0x7F && c <= 0x10FFFF; }
    FaceMetrics Metrics(int size) override {
        FaceMetrics m;
        if (size < 1) return m;
        // Four fifths of the size, rounded in integers: size 16 gives 66 / 5 = 13, which leaves a
        // descent of 3. The 64-bit product can not overflow.
        m.ascent = int((int64_t(size) * 4 + 2) / 5);
        m.descent = size - m.ascent;
        m.lineHeight = size;
        return m;
    }
    GlyphMetrics Glyph(char32_t c, int size, FontStyle, std::vector<uint8_t>* bitmap) override {
        GlyphMetrics g;
        if (bitmap) bitmap->clear();
        if (!HasGlyph(c) || size < 1) return g;
        g.found = true;
        g.advance = size;
        if (IsWhiteSpace(c)) return g;
        FaceMetrics m = Metrics(size);
        g.maxX = size;
        g.minY = -m.descent;
        g.maxY = m.ascent;
        // Ascent and descent add up to the size, so the box is a square of full coverage. Past the
        // limit only the metrics are returned.
        if (bitmap && size <= kMaxGlyphBitmapSide)
            bitmap->assign(size_t(g.width()) * size_t(g.height()), 255);
        return g;
    }
};

// Follows Linux's link to the running executable; empty when it can not be read, and LoadDefault
// then leaves that folder out.
std::string ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Candidates are tried in order, package before program. An absent file is passed over quietly;
// one that can not be read or parsed is logged and the next is tried.
std::shared_ptr<FontFace> LoadDefault() {
    std::vector<std::string> candidates;
    if (auto package = AppPaths::streamingAssetsPath(); !package.empty())
        candidates.push_back(Path::Combine(package, "Fonts", FontFaces::kDefaultFile));
    if (auto program = ProgramFolder(); !program.empty())
        candidates.push_back(Path::Combine(program, "Fonts", FontFaces::kDefaultFile));
    for (const auto& path : candidates) {
        if (!Files::FileExists(path)) continue;
        std::string error;
        auto bytes = Files::ReadAllBytes(path, &error);
        if (!bytes) {
            Console::LogError("The default font file '" + path + "' can not be read: " + error);
            continue;
        }
        auto face = FontFaces::Load(std::string(FontFaces::kDefaultName),
                                    std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), &error);
        if (face) return face;
        Console::LogError("The default font file '" + path + "' is not a font: " + error);
    }
    Console::LogError(std::string("The default font file ") + std::string(FontFaces::kDefaultFile) +
                      " is missing from the Fonts folders of the package and the program; text uses the "
                      "fixed-advance face");
    return FontFaces::FixedAdvance();
}

// The built-in faces sit outside the map, so Reset can clear it without touching them. The
// transparent comparison lets Find search with a string_view.
struct FaceRegistry {
    std::map<std::string, std::shared_ptr<FontFace>, std::less<>> faces;
    std::shared_ptr<FontFace> fixed;
    std::shared_ptr<FontFace> defaultFace;
};

FaceRegistry& Faces() {
    static FaceRegistry r;
    return r;
}

} // namespace

std::shared_ptr<FontFace> FontFaces::Load(std::string name, std::shared_ptr<const std::vector<uint8_t>> bytes,
                                          std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<FontFace> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!bytes || bytes->empty()) return fail("the font file is empty");
    auto lib = SharedLibrary();
    if (!lib->lib) return fail("FreeType could not be initialised");
    FT_Face face = nullptr;
    FT_Error e = FT_New_Memory_Face(lib->lib, bytes->data(), FT_Long(bytes->size()), 0, &face);
    if (e != 0) return fail(FreeTypeErrorText(e));
    // Glyph needs outlines and a character map. No FreeTypeFace owns the handle yet, so it has to
    // be closed here.
    if (!(face->face_flags & FT_FACE_FLAG_SCALABLE) || !face->charmap) {
        FT_Done_Face(face);
        return fail("the font has no scalable outlines with a Unicode character map");
    }
    return std::make_shared<FreeTypeFace>(std::move(name), std::move(lib), std::move(bytes), face);
}

bool FontFaces::LooksLikeFontFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12) return false;
    auto tag = [&](std::string_view t) { return std::equal(t.begin(), t.end(), bytes.begin()); };
    // The explicit length matters: without it the view would end at the first zero byte, be empty
    // and match every input.
    return tag(std::string_view("\x00\x01\x00\x00", 4)) || tag("true") || tag("OTTO");
}

std::shared_ptr<FontFace> FontFaces::FixedAdvance() {
    auto& r = Faces();
    if (!r.fixed) r.fixed = std::make_shared<FixedAdvanceFace>();
    return r.fixed;
}

// The result is kept even when it is the fallback, so the folders are searched only once.
std::shared_ptr<FontFace> FontFaces::Default() {
    auto& r = Faces();
    if (!r.defaultFace) r.defaultFace = LoadDefault();
    return r.defaultFace;
}

// Built-in names are refused because Find answers them before it looks in the map. Registering a
// name again replaces its face, while holders of the old one keep it alive.
bool FontFaces::Register(std::string name, std::shared_ptr<FontFace> face) {
    if (!face || name.empty() || name == kDefaultName || name == kFixedAdvanceName) return false;
    Faces().faces[std::move(name)] = std::move(face);
    return true;
}

std::shared_ptr<FontFace> FontFaces::Find(std::string_view name) {
    if (name == kDefaultName) return Default();
    if (name == kFixedAdvanceName) return FixedAdvance();
    auto& faces = Faces().faces;
    auto it = faces.find(name);
    return it == faces.end() ? nullptr : it->second;
}

void FontFaces::Reset() {
    Faces().faces.clear();
}

} // namespace engine
