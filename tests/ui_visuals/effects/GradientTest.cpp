/*
 * Checks how the gradient picks a colour for each vertex and combines it with the graphic's own.
 * The vertex position within the quad, the text extent or the rectangle gives t from 0 to 1, which
 * blends from the first colour to the second; the colour mode and then the alpha rule follow. The
 * tests set these choices on a small text or image and compare colour bytes in stream order,
 * including unknown enum values and areas without width.
 */
#include "EffectTestSupport.h"
#include "ui_visuals/UIGradient.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;
using Mode = UIGradient::GradientModeEnum;
using Dir = UIGradient::GradientDirectionEnum;
using CMode = UIGradient::ColorModeEnum;

// One channel is enough, because the default colours run from white to black and red is 255 * (1 -
// t). Reds needs at least six vertices.
class GradientTest : public EffectFixture {
  protected:
    // Red channel bytes of the first quad's six stream positions.
    static std::vector<int> Reds(const std::vector<engine::UIVertex>& s) {
        std::vector<int> out;
        for (size_t i = 0; i < 6; ++i)
            out.push_back(s[i].color.r);
        return out;
    }
};

// Vertical runs from the top down and horizontal from the left. Over the full rectangle the
// glyph's foot has t = 0.2, giving 255 * 0.8 = 204. For an image, the text area is its rectangle.
TEST_F(GradientTest, ModesAndDirectionsOnATextQuadAndAnImageQuad) {
    struct Case {
        bool text;
        Mode mode;
        Dir dir;
        std::vector<int> reds;
    };
    // Text corners UL UR LR LR LL UL (glyph y 25..15 in a 100 x 50 rect); image corners
    // LL UL UR UR LR LL over the whole rect.
    const Case cases[] = {
        {true, Mode::Local, Dir::Vertical, {255, 255, 0, 0, 0, 255}},
        {true, Mode::Local, Dir::Horizontal, {255, 0, 0, 0, 255, 255}},
        {false, Mode::Local, Dir::Vertical, {0, 255, 255, 255, 0, 0}},
        {false, Mode::Local, Dir::Horizontal, {255, 255, 0, 0, 0, 255}},
        {true,
         Mode::GlobalFullRect,
         Dir::Vertical,
         {255, 255, 204, 204, 204, 255}}, // t = 10 / 50 at the glyph foot
        {true, Mode::GlobalTextArea, Dir::Vertical, {255, 255, 0, 0, 0, 255}},
        {true, Mode::GlobalTextArea, Dir(5), {255, 0, 0, 0, 255, 255}}, // any non-zero direction: horizontal
        {false, Mode::GlobalFullRect, Dir::Horizontal, {255, 255, 0, 0, 0, 255}},
        {false, Mode::GlobalTextArea, Dir::Vertical, {0, 255, 255, 255, 0, 0}},
        {false, Mode(7), Dir::Vertical, {0, 255, 255, 255, 0, 0}}, // unknown mode: local
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.text ? "text" : "image") << " mode " << int(c.mode) << " dir " << int(c.dir));
        engine::Graphic* g = c.text ? static_cast<engine::Graphic*>(MakeText("a")) : MakeImage();
        auto* gradient = g->gameObject()->AddComponent<UIGradient>();
        gradient->SetGradientMode(c.mode);
        gradient->SetGradientDirection(c.dir);
        auto s = Stream(g);
        ASSERT_EQ(s.size(), 6u);
        EXPECT_EQ(Reds(s), c.reds);
        for (const auto& v : s)
            EXPECT_EQ(v.color.a, 255);
    }
}

// The upper corner has t = 0, so the first colour alone decides the result. Multiply gives alpha
// 128 * 1, and the alpha rule then scales it by the graphic's alpha again: 128 * 128 / 255 = 64.
// In the 0.6 case alpha adds up to about 1.5 and is clamped to 255 before that scaling, which
// gives 128; unclamped it would give about 192.
TEST_F(GradientTest, ColourModesAndTheAlphaRule) {
    struct Case {
        CMode mode;
        engine::Color v1;
        bool useAlpha;
        engine::Color32 top; // expected at stream position 1 (upper corner of an image)
    };
    // The image is grey (0.5) with alpha 128.
    const Case cases[] = {
        {CMode::Override, engine::Color::white, true, {255, 255, 255, 128}},
        {CMode::Override, engine::Color::white, false, {255, 255, 255, 255}},
        {CMode::Multiply, engine::Color::white, true, {128, 128, 128, 64}},
        {CMode::Additive, engine::Color::clear, true, {128, 128, 128, 64}},
        {CMode::Additive,
         engine::Color(0.6f, 0, 0, 1),
         true,
         {255, 128, 128, 128}},                                 // clamped by the conversion
        {CMode(9), engine::Color::red, true, {255, 0, 0, 128}}, // unknown: override
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        engine::Image* img = MakeImage();
        img->SetColor(engine::Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f));
        auto* gradient = img->gameObject()->AddComponent<UIGradient>();
        gradient->SetColorMode(c.mode);
        gradient->SetColor1(c.v1);
        gradient->SetUseGraphicAlpha(c.useAlpha);
        EXPECT_EQ(Stream(img)[1].color, c.top);
    }
}

TEST_F(GradientTest, OutsideTheAreaTakesTheEndColourAndAStrangeDirectionKeepsColours) {
    engine::Text* t = MakeText("a\nb", {100, 10});
    // Keeps the second line, which does not fit in a rectangle 10 high. Its quad is the third,
    // vertices 12 to 17.
    t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    auto* gradient = t->gameObject()->AddComponent<UIGradient>();
    gradient->SetGradientMode(Mode::GlobalFullRect);
    auto s = Stream(t);
    ASSERT_EQ(s.size(), 18u); // the line feed has a quad of its own
    EXPECT_EQ(s[14].color.r, 0) << "the second line lies below the rectangle: t clamps to 1";
    EXPECT_EQ(s[12].color.r, 0);

    gradient->SetGradientMode(Mode::Local);
    // In Local mode a direction that is neither vertical nor horizontal blends nothing, while the
    // global text area treats 5 as horizontal. The text's alpha is still scaled by itself: 128 *
    // 128 / 255 = 64.
    gradient->SetGradientDirection(Dir(3));
    t->SetColor(engine::Color(1, 0, 0, 128 / 255.0f));
    s = Stream(t);
    EXPECT_EQ(s[0].color, engine::Color32(255, 0, 0, 64)) << "colour kept, alpha rule still applied";
}

// With zero width t cannot be computed by division; it counts as 0, so all vertices take the first
// colour, white.
TEST_F(GradientTest, ADegenerateAreaTakesTheFirstColour) {
    engine::Image* img = MakeImage({0, 50});
    auto* gradient = img->gameObject()->AddComponent<UIGradient>();
    gradient->SetGradientMode(Mode::GlobalFullRect);
    gradient->SetGradientDirection(Dir::Horizontal);
    for (const auto& v : Stream(img))
        EXPECT_EQ(v.color, engine::Color32(255, 255, 255, 255));
}

} // namespace
} // namespace kalvora::test
