/*
 * Checks what the inner bevel and overlay texture effects write into the vertices and into the
 * material effect's key. Each test builds a graphic, adds effects in the order they must run, and
 * reads the mesh through Stream, which runs a canvas update first. The last test toggles both
 * effects and compares key fields, shader keywords and rebuild counts.
 */
#include "EffectTestSupport.h"
#include "ui_visuals/UIInnerBevel.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;
using engine::Vector2;
using engine::Vector4;

class BevelOverlayTest : public EffectFixture {};

// The tangent packs dirU in x, y and dirV in z, w. Glyph corners run UL, UR, LR, so UL to UR gives
// (1, 0) and LR to UR gives (0, 1).
TEST_F(BevelOverlayTest, InnerBevelStoresEachQuadsTextureAxesAndMarksUv1) {
    engine::Text* t = MakeText("ab");
    t->gameObject()->AddComponent<UIInnerBevel>();
    auto s = Stream(t);
    ASSERT_EQ(s.size(), 12u);
    for (const auto& v : s) {
        EXPECT_EQ(v.tangent, Vector4(1, 0, 0, 1)) << "glyph: u to the right, v upward";
        ExpectNear(v.uv1, {1, 1});
    }
    engine::Image* img = MakeImage();
    // Effects run in component order, so the stamp must be added before the bevel for its uv1 to
    // be there when the bevel runs. Vertex 1, left at zero, takes the (1, 1) mark instead.
    img->gameObject()->AddComponent<StampEffect>()->stamp = [](UIVertexList& list) {
        list[0].uv1 = {0.25f, 0};
    };
    img->gameObject()->AddComponent<UIInnerBevel>();
    s = Stream(img);
    // Image corners LL UL UR: dirU = UL - LL, dirV = UL - UR.
    EXPECT_EQ(s[3].tangent, Vector4(0, 1, -1, 0));
    ExpectNear(s[0].uv1, {0.25f, 0}); // an earlier effect's uv1 stays
    ExpectNear(s[1].uv1, {1, 1});
}

TEST_F(BevelOverlayTest, InnerBevelSkipsATrailingPartialQuadAndKeepsFlatAxesFinite) {
    engine::Image* img = MakeImage();
    img->gameObject()->AddComponent<StampEffect>()->stamp = [](UIVertexList& list) {
        list.insert(list.end(), list.begin(), list.begin() + 3); // nine vertices
        // Marks the three leftover vertices; the marker would be lost if the bevel treated them as
        // a quad.
        for (size_t i = 6; i < 9; ++i)
            list[i].tangent = {9, 9, 9, 9};
        for (size_t i = 0; i < 6; ++i)
            list[i].uv0 = {0.5f, 0.5f};
    };
    img->gameObject()->AddComponent<UIInnerBevel>();
    auto s = Stream(img);
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0].tangent, Vector4(0, 0, 0, 0)) << "no texture movement: zero axes, not NaN";
    EXPECT_EQ(s[8].tangent, Vector4(9, 9, 9, 9));
    ExpectNear(s[8].uv1, {0, 0});
}

// Corners arrive as UL UR LR LR LL UL for text and LL UL UR UR LR LL for images. Over the full 100
// x 50 rectangle, a 10 x 10 glyph at the upper left ends at u = 10 / 100 = 0.1 and starts at v =
// 40 / 50 = 0.8. The unknown mode 9 acts as Local.
TEST_F(BevelOverlayTest, OverlayCoordinatesPerQuadOrOverTheArea) {
    using TM = UIOverlayTexture::TextureModeEnum;
    const std::vector<Vector2> local = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 1}};
    struct Case {
        bool text;
        TM mode;
        engine::Vector2 size;
        std::vector<Vector2> uv1;
    };
    const Case cases[] = {
        {true, TM::Local, {100, 50}, local},
        {true, TM(9), {100, 50}, local},
        {true, TM::GlobalTextArea, {100, 50}, local}, // one upright glyph: the same as Local
        {true,
         TM::GlobalFullRect,
         {100, 50},
         {{0, 1}, {0.1f, 1}, {0.1f, 0.8f}, {0.1f, 0.8f}, {0, 0.8f}, {0, 1}}},
        {false, TM::GlobalFullRect, {100, 50}, {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {false,
         TM::GlobalFullRect,
         {0, 50},
         {{0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}}}, // degenerate x
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.text ? "text" : "image") << " mode " << int(c.mode));
        engine::Graphic* g =
            c.text ? static_cast<engine::Graphic*>(MakeText("a", c.size)) : MakeImage(c.size);
        g->gameObject()->AddComponent<UIOverlayTexture>()->SetTextureMode(c.mode);
        auto s = Stream(g);
        ASSERT_EQ(s.size(), 6u);
        for (size_t i = 0; i < 6; ++i)
            ExpectNear(s[i].uv1, c.uv1[i]);
    }
}

TEST_F(BevelOverlayTest, EnableAndDisableChangeTheKeyAsEachWriterDoes) {
    engine::Image* img = MakeImage();
    auto* bevel = img->gameObject()->AddComponent<UIInnerBevel>();
    bevel->SetHighlightColor(engine::Color::red);
    auto* overlay = img->gameObject()->AddComponent<UIOverlayTexture>();
    auto tex = engine::New<engine::Texture2D>(4, 4);
    overlay->SetOverlayTexture(tex);
    overlay->SetSpeed(0.25f);
    overlay->SetColorMode(ColorModeEnum::Additive);
    auto* effect = img->GetComponent<UIMaterialEffect>();
    engine::CanvasUpdate::Run();
    // Fetches the material anew on each call, so it follows a swap after a key change. Keywords
    // come in the shader's registered order, not in the order the effects were added.
    auto keywords = [&] { return img->canvasRenderer().material->shaderKeywords(); };
    EXPECT_EQ(keywords(), (std::vector<std::string>{"UIEFFECT_OVERLAY_ANIMATION", "UIEFFECT_INNER_BEVEL"}));
    EXPECT_FLOAT_EQ(img->canvasRenderer().material->GetFloat("_OverlaySpeed"), 0.25f);

    bevel->SetEnabled(false);
    // The key changes at once, but the renderer's material follows only at the next canvas update.
    EXPECT_FALSE(effect->MaterialKey().innerBevel);
    EXPECT_EQ(effect->MaterialKey().highlightColor, engine::Color::red) << "colours stay in the key";
    engine::CanvasUpdate::Run();
    EXPECT_EQ(keywords(), std::vector<std::string>{"UIEFFECT_OVERLAY_ANIMATION"});
    bevel->SetEnabled(true);
    engine::CanvasUpdate::Run();
    EXPECT_EQ(keywords(), (std::vector<std::string>{"UIEFFECT_OVERLAY_ANIMATION", "UIEFFECT_INNER_BEVEL"}));

    overlay->SetEnabled(false);
    EXPECT_FALSE(effect->MaterialKey().overlayTexture);
    EXPECT_EQ(effect->MaterialKey().overlayColorMode, ColorModeEnum::Additive);
    EXPECT_FLOAT_EQ(effect->MaterialKey().overlaySpeed, 0.25f);
    overlay->SetEnabled(true);
    EXPECT_TRUE(effect->MaterialKey().overlayTexture);

    // Flushes the pending enable, so that later count differences come from the two setters alone.
    engine::CanvasUpdate::Run();
    const int materials = img->canvasRenderer().materialRebuilds, meshes = img->canvasRenderer().meshRebuilds;
    overlay->SetTextureMode(UIOverlayTexture::TextureModeEnum::GlobalFullRect);
    overlay->SetOverlayTexture(tex); // the same texture: nothing
    engine::CanvasUpdate::Run();
    EXPECT_EQ(img->canvasRenderer().materialRebuilds, materials) << "the texture mode is the mesh's only";
    EXPECT_EQ(img->canvasRenderer().meshRebuilds, meshes + 1);

    // Without a texture the overlay keyword goes, although the component is enabled and its speed
    // is still 0.25.
    overlay->SetOverlayTexture(nullptr);
    engine::CanvasUpdate::Run();
    EXPECT_EQ(keywords(), std::vector<std::string>{"UIEFFECT_INNER_BEVEL"});
}

} // namespace
} // namespace kalvora::test
