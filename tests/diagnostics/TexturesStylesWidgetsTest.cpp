/*
 * Checks generated textures by their pixels, shared GUI styles by the grey of their backgrounds,
 * and widgets by clicking and dragging what they drew. Two helpers turn a texture into text or a
 * count, so an expected shape fits in one string or number. The style test depends on order: the
 * skin has to be set before any style is read, because the first read fixes what is copied from
 * it. The widget test registers a probe, steps a frame to get draw records, then aims its input at
 * the rectangles in them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DiagnosticsFixture.h"
#include "diagnostics/DiagnosticsGUI.h"
#include "diagnostics/DiagnosticsStyles.h"
#include "diagnostics/TextureMaker.h"

using namespace Kalvora;
using engine::Color;
using engine::GuiRecordKind;

namespace {

using Diagnostics = kalvora::test::DiagnosticsFixture;

// The two colours differ in alpha, 255 against 0, so the helpers below can tell them apart by
// alpha alone.
const Color kFg(1, 1, 1, 1), kBg(0, 0, 0, 0);

// The fg pixels as "x,y" in x-major order.
std::string Fg(const engine::Texture2D& t) {
    std::string out;
    for (int x = 0; x < t.width(); ++x)
        for (int y = 0; y < t.height(); ++y)
            if (t.GetPixel(x, y).a == 255) out += std::to_string(x) + "," + std::to_string(y) + " ";
    // A blank follows each pair, the last one included, which is why the expected strings end in a
    // space.
    return out;
}
int FgCount(const engine::Texture2D& t) {
    int n = 0;
    // The comparison adds 1 or 0, so this counts fully opaque pixels.
    for (const auto& p : t.GetPixels32())
        n += p.a == 255;
    return n;
}

// Rows count from the bottom: the top left block of size 4 sits at y = 3. Cross 5/0 is the
// diagonal x = y plus the one where x + y = 5; the second would start at 0,5, outside the texture,
// so column 0 holds a single pixel.
TEST_F(Diagnostics, TextureMakerPixelRules) {
    struct Case {
        const char* name;
        TextureMaker::Tex tex;
        std::string fg;
    };
    const Case cases[] = {
        {"Dot 4", TextureMaker::Dot(4, kFg, kBg), "1,1 1,2 1,3 2,1 2,2 2,3 3,1 3,2 3,3 "},
        {"Dot 3", TextureMaker::Dot(3, kFg, kBg), "1,1 "},
        {"CornerTopLeft 4", TextureMaker::CornerTopLeft(4, kFg, kBg), "0,3 1,3 "},
        {"CornerBottomRight 4", TextureMaker::CornerBottomRight(4, kFg, kBg), "3,0 3,1 "},
        {"Cross 5/0", TextureMaker::Cross(5, 0, kFg, kBg), "0,0 1,1 1,4 2,2 2,3 3,2 3,3 4,1 4,4 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fg(*c.tex), c.fg) << c.name;
        EXPECT_EQ(c.tex->filterMode, engine::FilterMode::Bilinear) << c.name;
        EXPECT_EQ(c.tex->wrapMode, engine::TextureWrapMode::Clamp) << c.name;
        EXPECT_FALSE(c.tex->mipmaps()) << c.name;
    }
    // The anchor blocks of size 16 (width x height): 8 x 7, 7 x 7, 8 x 8, 7 x 8.
    EXPECT_EQ(FgCount(*TextureMaker::CornerTopLeft(16, kFg, kBg)), 56);
    EXPECT_EQ(FgCount(*TextureMaker::CornerTopRight(16, kFg, kBg)), 49);
    EXPECT_EQ(FgCount(*TextureMaker::CornerBottomLeft(16, kFg, kBg)), 64);
    EXPECT_EQ(FgCount(*TextureMaker::CornerBottomRight(16, kFg, kBg)), 56);
    // A 7 x 7 block against the top right edges starts at 16 - 7 = 9 on both axes. The fifth
    // character is already the x of the next pixel, 9,10.
    EXPECT_EQ(Fg(*TextureMaker::CornerTopRight(16, kFg, kBg)).substr(0, 5), "9,9 9");
    // 1 x 1 makers sample by point; a size of 0 gives a clear 1 x 1 and a warning.
    auto gray = TextureMaker::Gray(0.5f);
    EXPECT_EQ(gray->filterMode, engine::FilterMode::Point);
    // The expected value goes through Color32 as well, so the test does not depend on how 0.5
    // rounds to a byte.
    EXPECT_EQ(gray->GetPixel(0, 0), engine::Color32(Color(0.5f, 0.5f, 0.5f, 1)));
    auto empty = TextureMaker::Dot(0, kFg, kBg);
    EXPECT_EQ(empty->width(), 1);
    EXPECT_EQ(FgCount(*empty), 0);
    EXPECT_TRUE(LogContains("size below 1"));
}

TEST_F(Diagnostics, StylesAreMadeOnceFromTheSkinCurrentAtTheFirstRead) {
    // The odd values 33 and 9 act as markers: where they turn up in a style below, they came from
    // this skin.
    auto skin = engine::GUISkin::CreateDefault();
    skin->label.fontSize = 33;
    skin->button.padding = {9, 9, 9, 9};
    engine::GUI::SetSkin(skin);
    // Setting a skin makes no styles; the read of Title on the next line does.
    EXPECT_FALSE(DiagnosticsStyles::Made());
    engine::GUIStyle* first = &DiagnosticsStyles::Title();
    engine::GUI::SetSkin(nullptr); // later skins change nothing
    EXPECT_EQ(first, &DiagnosticsStyles::Title());

    // One channel of one pixel stands for the whole background. The -1 for a state without a
    // background cannot be mistaken for a byte.
    auto grey = [](const engine::GUIStyleState& s) {
        return s.background ? s.background->GetPixel(0, 0).r : -1;
    };
    auto g = [](float v) { return int(engine::Color32(Color(v, v, v, 1)).r); };
    using D = DiagnosticsStyles;
    // Expected grey by state, with -1 where the state must have no background of its own.
    struct Row {
        engine::GUIStyle& style;
        int normal, hover, active, onNormal;
    };
    const Row rows[] = {
        {D::Window(), g(0.114f), -1, -1, -1},
        {D::Header(), g(0.215f), -1, -1, -1},
        {D::Toolbar(), g(0.27f), g(0.35f), g(0.55f), g(0.44f)},
        {D::Button(), g(0.27f), g(0.35f), g(0.55f), -1},
        {D::Switch(), g(0.27f), g(0.35f), g(0.55f), g(0.8f)},
        {D::Slider(), g(0.33f), -1, -1, -1},
        {D::SliderThumb(), g(0.77f), g(0.87f), g(0.97f), -1},
        {D::CloseButton(), g(0.27f), g(0.35f), g(0.55f), -1},
        {D::AnchorToolbar(), g(0.15f), g(0.25f), g(0.35f), g(0.4f)},
        {D::ColumnBar(), g(1), -1, -1, -1},
        {D::MeterBack(), g(0.25f), -1, -1, -1},
        {D::MeterFill(), g(0.5f), -1, -1, -1},
        {D::LogRowEven(), g(0.2f), -1, -1, -1},
        {D::LogRowOdd(), g(0.1f), -1, -1, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(grey(r.style.normal), r.normal) << r.style.name;
        EXPECT_EQ(grey(r.style.hover), r.hover) << r.style.name;
        EXPECT_EQ(grey(r.style.active), r.active) << r.style.name;
        EXPECT_EQ(grey(r.style.onNormal), r.onNormal) << r.style.name;
    }
    // Copied from the skin of the first read, settings applied over the copy.
    EXPECT_EQ(D::Title().fontSize, 16);
    // Title's own size of 16 has replaced the skin's 33, while LogIcon below still shows the 33 of
    // the skin's label.
    EXPECT_EQ(D::Title().alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(D::SmallLabel().fontSize, 12);
    EXPECT_EQ(D::LogIcon().fontSize, 33);
    EXPECT_EQ(D::Button().padding.left, 9);
    EXPECT_EQ(D::Header().margin.bottom, 10);
    EXPECT_EQ(D::CloseButton().fixedWidth, 22);
    EXPECT_EQ(D::AnchorToolbar().margin.left, 5);
    EXPECT_EQ(D::LogIcon().contentOffset, engine::Vector2(2, 2));
    EXPECT_EQ(D::Toolbar().onNormal.textColor, Color(0.95f, 0.95f, 0.95f, 1));
    EXPECT_EQ(D::Switch().onNormal.textColor, Color(0.45f, 0.45f, 0.45f, 1));
    EXPECT_EQ(D::LogRowEven().padding.left, 0); // a new style, not a copy
    // Every Gray is its own texture, equal greys included.
    std::set<const engine::Texture*> textures;
    // The same grey occurs in several rows, 0.27 in four of them, so only the texture addresses
    // can show sharing. A texture used by two states would enter the set once but be counted
    // twice, and the totals would differ.
    int count = 0;
    for (const Row& r : rows)
        for (auto* s : {&r.style.normal, &r.style.hover, &r.style.active, &r.style.onNormal, &r.style.onHover,
                        &r.style.onActive})
            if (s->background) {
                textures.insert(s->background.get());
                ++count;
            }
    EXPECT_EQ(int(textures.size()), count);
}

// Each widget takes the current value and returns the new one, so these locals are the whole state
// and the probe has to assign every result back.
TEST_F(Diagnostics, WidgetsThroughTheDriver) {
    bool on = true;
    DiagnosticsDockAnchor anchor = DiagnosticsDockAnchor::LowerRight;
    // Deliberately above the slider's range of 10 to 50, to show that drawing alone does not clamp
    // the value.
    float slider = 60;
    int closes = 0;
    Probe([&] {
        on = DiagnosticsGUI::OnOffSwitch(on, "Switch");
        anchor = DiagnosticsGUI::AnchorSelector(anchor, "Anchor");
        slider = DiagnosticsGUI::LabeledSlider(slider, "Slider", 10, 50);
        if (DiagnosticsGUI::CloseBenchButton()) ++closes;
    });
    // The lookups below need records, and those exist only after a frame has been drawn.
    Step();
    const auto* onCell = Find(GuiRecordKind::ToolbarCell, "ON");
    ASSERT_NE(onCell, nullptr);
    EXPECT_EQ(onCell->state, engine::GuiState::OnNormal);
    EXPECT_NE(Find(GuiRecordKind::Label, "60.00"), nullptr); // untouched: above the range, kept
    ClickRecord(*Find(GuiRecordKind::ToolbarCell, "OFF"));
    EXPECT_FALSE(on);
    // Clicking another widget must not clamp the slider either.
    EXPECT_EQ(slider, 60);
    // The first anchor cell is the transparent icon: None.
    const auto cells = Records(GuiRecordKind::ToolbarCell);
    const engine::GuiRecord* firstIcon = nullptr;
    for (const auto& r : cells)
        if (r.texture == DiagnosticsGUI::AnchorIcons()[0] && !firstIcon) firstIcon = &r;
    ASSERT_NE(firstIcon, nullptr);
    auto cell = *firstIcon;
    EXPECT_EQ(cell.rect.width, 16);
    ClickRecord(cell);
    EXPECT_EQ(anchor, DiagnosticsDockAnchor::None);
    const auto* close = FindStyle("DiagnosticsCloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->texture, DiagnosticsGUI::CloseIcon());
    EXPECT_EQ(close->rect.width, 22);
    ClickRecord(*close);
    // A press and release must report one close, not one for each event.
    EXPECT_EQ(closes, 1);
    // The slider's read-out follows a drag, in two decimals.
    const auto* track = FindStyle("DiagnosticsSlider");
    ASSERT_NE(track, nullptr);
    // Copied so that the coordinates stay the same whatever the drag does to the records.
    auto t = *track;
    // The drag stops one pixel short of the track's right end and must still reach the maximum of
    // 50.
    driver.Drag(engine::Vector2(t.rect.x + 1, t.rect.y + 5),
                engine::Vector2(t.rect.x + t.rect.width - 1, t.rect.y + 5));
    EXPECT_FLOAT_EQ(slider, 50);
    EXPECT_NE(Find(GuiRecordKind::Label, "50.00"), nullptr);
}

} // namespace
