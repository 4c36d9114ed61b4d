/*
 * Checks font loading, glyph metrics and the glyph atlas, using both the DejaVu Sans file beside
 * the test program and a synthetic fixed-advance face. Glyphs must be requested at a size and
 * style before their information can be read, so the tests request first and query after. The
 * atlas tests also listen to the update tracker, which reports when a font's texture was rebuilt
 * and notifies the texts registered for that font.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/text/Utf.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/FontUpdateTracker.h"
#include "engine/ui/TextGenerator.h"
#include "support/EngineFixture.h"

namespace kalvora::test {
namespace {

using engine::CharacterInfo;
using engine::Font;
using engine::FontStyle;

// Loads the font once and shares the bytes among the tests. The path is built from the
// executable's own location through Linux's /proc, so the working directory does not matter. A
// failed read gives an empty vector, not null.
std::shared_ptr<const std::vector<uint8_t>> DefaultFontBytes() {
    static auto bytes = [] {
        std::string program =
            engine::Path::GetDirectoryName(std::filesystem::read_symlink("/proc/self/exe").string());
        auto b = engine::Files::ReadAllBytes(program + "/Fonts/DejaVuSans.ttf");
        return std::make_shared<const std::vector<uint8_t>>(b ? std::move(*b) : std::vector<uint8_t>{});
    }();
    return bytes;
}

// Returns one advance per code point, not per byte. NextCodePoint moves i forward itself, which is
// why the loop has no increment. A glyph that is not found fails the test but still adds an entry,
// so indexes stay aligned with the text.
std::vector<int> Advances(Font& font, std::string_view text, int size, FontStyle style) {
    font.RequestCharactersInTexture(text, size, style);
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        CharacterInfo info;
        EXPECT_TRUE(font.GetCharacterInfo(engine::NextCodePoint(text, i), info, size, style));
        out.push_back(info.advance);
    }
    return out;
}

using FontTest = EngineFixture;

TEST_F(FontTest, DefaultFontIsDejaVuUnderArial) {
    auto font = Font::GetDefault();
    EXPECT_EQ(font->name(), "Arial.ttf");
    // The built-in font answers to the name "Arial.ttf" and is one shared object; an unknown name
    // gives null instead of a substitute.
    EXPECT_EQ(Font::GetBuiltinResource("Arial.ttf"), font);
    EXPECT_EQ(Font::GetBuiltinResource("Other.ttf"), nullptr);
    ASSERT_FALSE(DefaultFontBytes()->empty()) << "the build copies DejaVuSans.ttf beside the tests";
    EXPECT_EQ(font->GetFace().name(), "Arial.ttf");
    EXPECT_FALSE(font->usesFallbackFace());
    EXPECT_TRUE(engine::FontFaces::Find("Arial.ttf") == engine::FontFaces::Default());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FontTest, DejaVuAdvancesAreWholePixelsAndTheSameOnEveryBuild) {
    auto font = Font::CreateFromBytes("DejaVu", DefaultFontBytes());
    // Fixed figures: FreeType's hinted metrics are integer arithmetic, the same on x86-64 and ARM.
    EXPECT_EQ(Advances(*font, "Hello, W", 20, FontStyle::Normal),
              (std::vector<int>{15, 12, 6, 6, 12, 6, 6, 20}));
    EXPECT_EQ(font->GetLineHeight(20), 24);
    EXPECT_EQ(font->GetAscent(20), 19);
    // A second font built from the same bytes must measure the same, so advances cannot depend on
    // the font's name or on earlier requests.
    auto again = Font::CreateFromBytes("DejaVu again", DefaultFontBytes());
    EXPECT_EQ(Advances(*again, "Hello, W", 20, FontStyle::Normal),
              Advances(*font, "Hello, W", 20, FontStyle::Normal));

    auto regular = Advances(*font, "Hello, World", 24, FontStyle::Normal);
    for (FontStyle style : {FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
        auto styled = Advances(*font, "Hello, World", 24, style);
        // Bold may widen a glyph but never narrow it. For italic no widths are compared; Advances
        // still checks that each glyph is found.
        for (size_t i = 0; i < regular.size(); ++i)
            if (engine::IsBold(style)) {
                EXPECT_GE(styled[i], regular[i]) << i;
            }
    }
    CharacterInfo h;
    // Works without a new request because 'H' at size 24 was already requested by the measurements
    // above.
    ASSERT_TRUE(font->GetCharacterInfo('H', h, 24));
    EXPECT_GT(h.glyphWidth(), 0);
    EXPECT_GT(h.maxY, 0);
    EXPECT_LT(h.uvBottomLeft.x, h.uvTopRight.x);
}

TEST_F(FontTest, MissingGlyphsAreReportedNotFound) {
    auto font = Font::CreateFromBytes("DejaVu", DefaultFontBytes());
    CharacterInfo info;
    EXPECT_FALSE(font->GetCharacterInfo('A', info, 12));   // not requested yet
    // The missing character shares a request with 'A', which shows that one absent glyph does not
    // spoil the rest.
    font->RequestCharactersInTexture("A\xE4\xB8\xAD", 12); // U+4E2D: no CJK in DejaVu Sans
    EXPECT_TRUE(font->GetCharacterInfo('A', info, 12));
    EXPECT_FALSE(font->GetCharacterInfo(U'\u4E2D', info, 12));
    EXPECT_FALSE(font->HasCharacter(U'\u4E2D'));
    auto fixed = Font::CreateFixedAdvance("Fixed");
    fixed->RequestCharactersInTexture("\x01", 12);
    EXPECT_FALSE(fixed->GetCharacterInfo(1, info, 12)); // controls have no glyph
}

TEST_F(FontTest, RefusedFaceIsReportedOnceAndFallsBackToTheDefault) {
    auto bytes =
        std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', 'f'});
    auto font = Font::CreateFromBytes("Broken", bytes);
    engine::TextGenerator gen;
    engine::TextGenerationSettings s;
    s.font = font.get();
    s.generationExtents = {200, 50};
    // Populating twice uses the refused face twice, yet only one error may be logged. Four visible
    // characters show that the text is still laid out with the fallback.
    gen.Populate("abc", s);
    gen.Populate("abcd", s);
    EXPECT_EQ(gen.characterCountVisible(), 4);
    EXPECT_TRUE(font->usesFallbackFace());
    auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Broken'"), std::string::npos) << errors[0];

    // An unknown face name also falls back to the default face. The last error line is read
    // because the one about 'Broken' is already in the log.
    auto unnamed = std::make_shared<Font>("Named");
    unnamed->face = "NoSuchFace.ttf";
    EXPECT_EQ(unnamed->GetFace().name(), "Arial.ttf");
    EXPECT_NE(ErrorLines().back().find("NoSuchFace.ttf"), std::string::npos);
}

TEST_F(FontTest, MutatedFontFilesNeverCrashTheFaceLoading) {
    const auto& original = *DefaultFontBytes();
    // Also guards the modulo operations below, which need a size other than zero.
    ASSERT_GT(original.size(), 1000u);
    // A fixed seed makes each round repeatable, so a failing round can be run again.
    std::mt19937 random(20261230);
    for (int round = 0; round < 150; ++round) {
        std::vector<uint8_t> bytes = original;
        switch (round % 3) {
        case 0:
            // The remainder is below the old size, so the file always loses at least one byte and
            // may become empty.
            bytes.resize(random() % bytes.size());
            break; // truncated
        case 1:    // flips in the table directory and the first tables
            // The limit is drawn again on each pass, so the count varies: at least one write, as k
            // = 0 is always below it, and at most 32.
            for (int k = 0; k < 1 + int(random() % 32); ++k)
                bytes[random() % 4096] = uint8_t(random());
            break;
        default: // flips anywhere
            for (int k = 0; k < 1 + int(random() % 64); ++k)
                bytes[random() % bytes.size()] = uint8_t(random());
        }
        auto font =
            Font::CreateFromBytes("Fuzz", std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
        // Three kinds of damage and four styles have no common factor, so each pairing comes up
        // once in 12 rounds.
        font->RequestCharactersInTexture("Ag W?", 16, FontStyle(round % 4));
        CharacterInfo info;
        // The result is ignored, since a damaged font may or may not have the glyph. What counts
        // is that the calls return.
        font->GetCharacterInfo('A', info, 16, FontStyle(round % 4));
        EXPECT_GE(font->GetLineHeight(16), 0);
    }
}

TEST_F(FontTest, FixedAdvanceFaceMetrics) {
    auto font = Font::CreateFixedAdvance("Fixed");
    // The advance equals the size for wide, narrow and blank characters alike, and bold adds
    // nothing to it.
    EXPECT_EQ(Advances(*font, "aW ", 10, FontStyle::Bold), (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(font->GetLineHeight(10), 10);
    EXPECT_EQ(font->GetAscent(10), 8);
    CharacterInfo space;
    ASSERT_TRUE(font->GetCharacterInfo(' ', space, 10, FontStyle::Bold));
    // A space is found and advances the pen, but has no visible width.
    EXPECT_EQ(space.glyphWidth(), 0);
}

// Stands in for a text component and counts how often it is told that its font's texture changed.
struct FakeText : engine::ITextGraphic {
    int rebuilds = 0;
    void FontTextureChanged() override { ++rebuilds; }
};

class FontAtlasTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The tracker's state is static, so it is cleared before listening. It is cleared again in
        // TearDown because the listener captures this fixture and must not outlive it.
        engine::FontUpdateTracker::Reset();
        engine::FontUpdateTracker::AddFontTextureRebuiltListener([this](Font* f) { events_.push_back(f); });
    }
    void TearDown() override {
        engine::FontUpdateTracker::Reset();
        EngineFixture::TearDown();
    }
    // Builds UTF-8 text of count consecutive code points, giving as many distinct glyphs as a test
    // needs.
    static std::string Characters(char32_t from, int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            engine::AppendUtf8(s, from + char32_t(i));
        return s;
    }
    std::vector<Font*> events_;
};

TEST_F(FontAtlasTest, GrowingRaisesTheRebuiltEventOnceAndRebuildsTheFontsTexts) {
    auto font = Font::CreateFixedAdvance("A");
    auto other = Font::CreateFixedAdvance("B");
    FakeText t1, t2, elsewhere;
    engine::FontUpdateTracker::TrackText(&t1, font.get());
    engine::FontUpdateTracker::TrackText(&t2, font.get());
    engine::FontUpdateTracker::TrackText(&elsewhere, other.get());

    font->RequestCharactersInTexture(Characters(0x100, 100), 10); // 11 x 11 cells: 529 fit in 256 x 256
    EXPECT_EQ(font->atlas().width(), 256);
    EXPECT_TRUE(events_.empty());

    // 1000 cells exceed the 529 of the first size. Doubling the width gives 46 columns by 23 rows,
    // 1058 cells, so one growth is enough and one event is expected, not one per glyph.
    font->RequestCharactersInTexture(Characters(0x100, 1000), 10); // one generation, one grow
    EXPECT_EQ(font->atlas().width(), 512);
    EXPECT_EQ(font->atlas().height(), 256); // width first
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0], font.get());
    EXPECT_EQ(t1.rebuilds, 1);
    EXPECT_EQ(t2.rebuilds, 1);
    EXPECT_EQ(elsewhere.rebuilds, 0);

    font->RequestCharactersInTexture(Characters(0x100, 1000), 10); // all held: nothing
    EXPECT_EQ(events_.size(), 1u);
    // The tracker was given the addresses of these locals, which end with the test, before
    // TearDown resets it.
    engine::FontUpdateTracker::UntrackText(&t1, font.get());
    engine::FontUpdateTracker::UntrackText(&t2, font.get());
    engine::FontUpdateTracker::UntrackText(&elsewhere, other.get());
}

TEST_F(FontAtlasTest, PackingIsDeterministic) {
    auto a = Font::CreateFromBytes("A", DefaultFontBytes());
    auto b = Font::CreateFromBytes("B", DefaultFontBytes());
    // Both fonts get the same requests in the same order; pixels and texture coordinates must then
    // match exactly.
    for (auto* f : {a.get(), b.get()}) {
        f->RequestCharactersInTexture("The quick brown fox", 18);
        f->RequestCharactersInTexture("jumps over the lazy dog", 31, FontStyle::Bold);
    }
    EXPECT_EQ(a->atlas().pixels(), b->atlas().pixels());
    CharacterInfo ia, ib;
    ASSERT_TRUE(a->GetCharacterInfo('z', ia, 31, FontStyle::Bold));
    ASSERT_TRUE(b->GetCharacterInfo('z', ib, 31, FontStyle::Bold));
    EXPECT_EQ(ia.uvTopLeft, ib.uvTopLeft);
}

TEST_F(FontAtlasTest, GlyphsBeyondTheLargestAtlasRebuildWithOnlyThoseGlyphsAndNeverLoop) {
    auto font = Font::CreateFixedAdvance("Huge");
    font->RequestCharactersInTexture("ab", 10);
    // 1500-pixel cells: four fit in 4096 x 4096 (two shelves of two), the other three do not
    font->RequestCharactersInTexture("ABCDEFG", 1500);
    EXPECT_EQ(font->atlas().width(), 4096);
    // One event covers the whole jump from the small atlas to the largest one.
    EXPECT_EQ(events_.size(), 1u);
    CharacterInfo info;
    EXPECT_FALSE(font->GetCharacterInfo('a', info, 10)); // dropped by the rebuild
    int placed = 0;
    for (char c : std::string("ABCDEFG")) {
        ASSERT_TRUE(font->GetCharacterInfo(char32_t(c), info, 1500)); // metrics stay
        // A glyph that found no room keeps its metrics but has no texture area. A placed one has
        // its right edge above zero, so this counts the placed glyphs: two per shelf, as a third
        // would need 4500 pixels.
        placed += info.uvTopRight.x > 0.0f;
    }
    EXPECT_EQ(placed, 4);
    font->RequestCharactersInTexture("ABCDEFG", 1500); // those that fit nowhere are not retried
    EXPECT_EQ(events_.size(), 1u);
    // many glyphs of the largest size: rendering stops at one atlas's worth of pixels
    auto big = Font::CreateFixedAdvance("Big");
    big->RequestCharactersInTexture(Characters(0x100, 300), 4000);
    EXPECT_EQ(big->atlas().width(), 4096);
    // Only one 4000-pixel cell fits in the atlas, yet the last of the 300 characters must still
    // report its advance, so layout does not depend on a glyph being drawn.
    ASSERT_TRUE(big->GetCharacterInfo(0x100 + 299, info, 4000));
    EXPECT_EQ(info.advance, 4000);
}

} // namespace
} // namespace kalvora::test
