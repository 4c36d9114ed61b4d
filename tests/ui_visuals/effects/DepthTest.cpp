/*
 * Checks the effects that add depth by putting shifted, recoloured copies of the incoming vertices
 * in front of the originals in the stream. A separate label or image without the effect often
 * serves as the baseline, and a copy is found by index: layer times vertex count, plus vertex.
 * Further tests cover graphic alpha, perspective narrowing, extruding only the glyphs, and
 * clearing uv1 on copies. When effects are chained, the later one works on the earlier one's
 * output.
 */
#include <cmath>

#include "EffectTestSupport.h"
#include "ui_visuals/UIDepthEffect.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;
using engine::Vector2;

class DepthTest : public EffectFixture {
  protected:
    // Checks that `out` holds `offsets.size()` coloured copies of `plain`, each moved by its
    // offset, then `plain` itself.
    static void ExpectLayers(const std::vector<engine::UIVertex>& plain,
                             const std::vector<engine::UIVertex>& out, const std::vector<Vector2>& offsets,
                             const std::vector<engine::Color32>& colours) {
        const size_t n = plain.size();
        // Four offsets on a 12-vertex label need 12 * 5 = 60 vertices. A failed ASSERT leaves only
        // this helper, which is enough to keep the indexing below in range.
        ASSERT_EQ(out.size(), n * (offsets.size() + 1));
        for (size_t layer = 0; layer < offsets.size(); ++layer)
            for (size_t i = 0; i < n; ++i) {
                const auto& v = out[layer * n + i];
                ExpectNear(XY(v), XY(plain[i]) + offsets[layer]);
                EXPECT_EQ(v.color, colours[layer]) << "layer " << layer;
            }
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(out[offsets.size() * n + i].position, plain[i].position);
            EXPECT_EQ(out[offsets.size() * n + i].color, plain[i].color);
        }
    }
};

// The depth copies step in quarters toward (-1, 1), with the deepest one last. The outer bevel
// adds three black shadow copies and then two white highlight copies, so 12 vertices become 72.
TEST_F(DepthTest, DepthAndBevelLayersFollowTheirOffsetTables) {
    const engine::Color32 black(0, 0, 0, 255), white(255, 255, 255, 255);
    auto plain = Stream(MakeText("ab"));
    engine::Text* t = MakeText("ab");
    t->gameObject()->AddComponent<UIDepthEffect>();
    ExpectLayers(plain, Stream(t), {{-0.25f, 0.25f}, {-0.5f, 0.5f}, {-0.75f, 0.75f}, {-1, 1}},
                 {black, black, black, black});

    engine::Text* b = MakeText("ab");
    b->gameObject()->AddComponent<UIOuterBevel>();
    ExpectLayers(plain, Stream(b), {{0.75f, -0.75f}, {1, 0.5f}, {-0.5f, -1}, {-1, 0.5f}, {-0.5f, 1}},
                 {black, black, black, white, white});
}

TEST_F(DepthTest, CopiesTakeTheGraphicAlphaWhenAsked) {
    for (bool useAlpha : {true, false}) {
        engine::Text* t = MakeText("a");
        t->SetColor(engine::Color(1, 1, 1, 128 / 255.0f));
        t->gameObject()->AddComponent<UIOuterBevel>()->SetUseGraphicAlpha(useAlpha);
        auto* d = t->gameObject()->AddComponent<UIDepthEffect>();
        d->SetEffectColor(engine::Color::red);
        d->SetUseGraphicAlpha(useAlpha);
        auto s = Stream(t);
        // The depth effect runs last and puts its copies first, so vertex 0 is red. Its opaque
        // alpha is scaled by the graphic's: 255 * 128 / 255 = 128.
        EXPECT_EQ(s[0].color, engine::Color32(255, 0, 0, useAlpha ? 128 : 255));
        EXPECT_EQ(s.back().color.a, 128);
    }
}

TEST_F(DepthTest, PerspectiveNarrowsTheCopiesTowardTheCentre) {
    // "abcd": x from -50 to -10, so the extent is 40 wide; only x narrows with (0.4, 0).
    auto plain = Stream(MakeText("abcd"));
    engine::Text* t = MakeText("abcd");
    auto* d = t->gameObject()->AddComponent<UIDepthEffect>();
    d->SetOnlyInitialCharactersGenerateDepth(false);
    d->SetDepthPerspectiveStrength({0.4f, 0});
    auto s = Stream(t);
    const size_t n = plain.size();
    // Isolates the perspective part of a copy's movement by subtracting the plain depth offset,
    // which is -factor in x. If no baseline vertex lies at x, the huge return value makes the
    // check fail.
    auto shift = [&](size_t layer, float factor, float x) {
        for (size_t i = 0; i < n; ++i)
            if (plain[i].position.x == x) return s[layer * n + i].position.x - (x - factor);
        return 1e9f;
    };
    // The edges lie 20 either side of the centre at -30. The deepest copy moves 0.2 inward there,
    // half the strength of 0.4, and the first copy a quarter of that, 0.05.
    EXPECT_NEAR(shift(3, 1, -10), -0.2f, 0.02f) << "right edge of the deepest copy moves left";
    EXPECT_NEAR(shift(3, 1, -50), 0.2f, 0.02f);
    EXPECT_NEAR(shift(0, 0.25f, -10), -0.05f, 0.01f);
    EXPECT_NEAR(shift(0, 0.25f, -50), 0.05f, 0.01f);
    for (size_t i = 0; i < n; ++i)
        EXPECT_FLOAT_EQ(s[3 * n + i].position.y, plain[i].position.y + 1) << "no vertical strength";
    // The area is the extent of the incoming glyphs, not the 100 x 50 rectangle or the extruded
    // result.
    ExpectNear(d->areaTopLeft, {-50, 25});
    ExpectNear(d->areaSize, {40, 10});
}

TEST_F(DepthTest, PerspectiveOverADegenerateExtentShiftsNothingOnThatAxis) {
    engine::Image* img = MakeImage({0, 50});
    auto* d = img->gameObject()->AddComponent<UIDepthEffect>();
    d->SetDepthPerspectiveStrength({0.4f, 0.4f});
    auto s = Stream(img);
    ASSERT_EQ(s.size(), 30u);
    // Vertices 18 to 23 are the deepest copy and 24 to 29 the original. With zero width every x is
    // 0, so only the offset of -1 remains.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(s[18 + i].position.x, -1) << "no x shift over a zero width";
        EXPECT_TRUE(std::isfinite(s[18 + i].position.y));
        EXPECT_NE(s[18 + i].position.y, s[24 + i].position.y + 1) << "y still narrows";
    }
}

// The outer bevel leaves the original glyphs at the end of its stream, so the depth effect can
// find them by counting back 2 * 6 = 12 vertices. With the option off, all 72 vertices are copied.
TEST_F(DepthTest, InitialCharactersExtrudeOnlyTheLastGlyphsAfterAnEarlierEffect) {
    auto plain = Stream(MakeText("ab"));
    engine::Text* t = MakeText("ab");
    t->gameObject()->AddComponent<UIOuterBevel>(); // 72 vertices, the glyphs last
    auto* d = t->gameObject()->AddComponent<UIDepthEffect>();
    auto s = Stream(t);
    ASSERT_EQ(s.size(), 4 * 12 + 72u) << "four glyph copies, then the whole incoming stream";
    for (size_t i = 0; i < 12; ++i)
        ExpectNear(XY(s[36 + i]), XY(plain[i]) + Vector2(-1, 1));
    EXPECT_EQ(s[48].color, engine::Color32(0, 0, 0, 255)) << "the bevel's first shadow copy follows";
    ExpectNear(XY(s[48]), XY(plain[0]) + Vector2(0.75f, -0.75f));

    d->SetOnlyInitialCharactersGenerateDepth(false);
    EXPECT_EQ(Stream(t).size(), 72u * 5);
}

// Three visible characters would ask for 18 vertices, but only 6 are left, so the count has to be
// clamped or the copy would start before the list. An image has no characters to count and is
// extruded whole: 6 * 5 = 30.
TEST_F(DepthTest, InitialCharactersClampToTheQuadsAndCountAsOffWithoutAText) {
    engine::Text* t = MakeText("abc"); // three visible characters
    t->gameObject()->AddComponent<StampEffect>()->stamp = [](UIVertexList& list) { list.resize(6); };
    t->gameObject()->AddComponent<UIDepthEffect>();
    EXPECT_EQ(Stream(t).size(), 5 * 6u) << "one whole quad left: one glyph extruded";

    engine::Image* img = MakeImage();
    img->gameObject()->AddComponent<UIDepthEffect>(); // option on by default
    EXPECT_EQ(Stream(img).size(), 30u);
}

TEST_F(DepthTest, CopiesLoseUv1OnlyUnderTheSharedEffectMaterial) {
    for (bool shared : {false, true}) {
        engine::Text* t = MakeText("a");
        t->gameObject()->AddComponent<StampEffect>()->stamp = [](UIVertexList& list) {
            for (auto& v : list)
                v.uv1 = {1, 1};
        };
        if (shared) t->gameObject()->AddComponent<UIMaterialEffect>();
        auto* d = t->gameObject()->AddComponent<UIDepthEffect>();
        d->SetOnlyInitialCharactersGenerateDepth(false);
        auto s = Stream(t);
        ASSERT_EQ(s.size(), 30u);
        // Vertices 0 and 23 are the first and last of the four copies, and 24 begins the original,
        // whose uv1 stays in both cases.
        ExpectNear(s[0].uv1, shared ? Vector2(0, 0) : Vector2(1, 1));
        ExpectNear(s[23].uv1, shared ? Vector2(0, 0) : Vector2(1, 1));
        ExpectNear(s[24].uv1, {1, 1});
    }
}

} // namespace
} // namespace kalvora::test
