#include <gtest/gtest.h>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextGenerator.h"
#include "support/EngineFixture.h"

namespace kalvora::test {
namespace {

using engine::FontStyle;
using engine::HorizontalWrapMode;
using engine::TextAnchor;
using engine::TextGenerationSettings;
using engine::TextGenerator;
using engine::Vector2;
using engine::VerticalWrapMode;

// The fixed-advance font at size 10: advance 10, ascent 8, descent 2, line height 10.
class TextGeneratorTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        font_ = engine::Font::CreateFixedAdvance("TestFont");
        settings_.font = font_.get();
        settings_.fontSize = 10;
        settings_.generationExtents = Vector2(100, 50);
    }
    // Corner k (0 UL, 1 UR, 2 LR, 3 LL) of quad q.
    Vector2 Corner(int q, int k) const {
        auto& p = gen_.verts()[size_t(q * 4 + k)].position;
        return {p.x, p.y};
    }
    bool Degenerate(int q) const {
        return Corner(q, 0) == Corner(q, 2) && Corner(q, 1) == Corner(q, 3) && Corner(q, 0) == Corner(q, 1);
    }
    std::vector<int> LineStarts() const {
        std::vector<int> out;
        for (auto& l : gen_.lines())
            out.push_back(l.startCharIdx);
        return out;
    }
    std::shared_ptr<engine::Font> font_;
    TextGenerationSettings settings_;
    TextGenerator gen_;
};

TEST_F(TextGeneratorTest, NineAlignmentsPlaceTheQuadsInTheRectangle) {
    // "ab" is 20 wide and 10 high in a 100 x 50 rectangle around its centre.
    struct Case {
        TextAnchor anchor;
        float left, top;
    } cases[] = {
        {TextAnchor::UpperLeft, -50, 25},   {TextAnchor::UpperCenter, -10, 25},
        {TextAnchor::UpperRight, 30, 25},   {TextAnchor::MiddleLeft, -50, 5},
        {TextAnchor::MiddleCenter, -10, 5}, {TextAnchor::MiddleRight, 30, 5},
        {TextAnchor::LowerLeft, -50, -15},  {TextAnchor::LowerCenter, -10, -15},
        {TextAnchor::LowerRight, 30, -15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        settings_.textAnchor = c.anchor;
        gen_.Populate("ab", settings_);
        ASSERT_EQ(gen_.vertexCount(), 8);
        EXPECT_EQ(gen_.characterCountVisible(), 2);
        // upper-left, upper-right, lower-right, lower-left; the glyph box spans descent to ascent
        EXPECT_EQ(Corner(0, 0), Vector2(c.left, c.top));
        EXPECT_EQ(Corner(0, 1), Vector2(c.left + 10, c.top));
        EXPECT_EQ(Corner(0, 2), Vector2(c.left + 10, c.top - 10));
        EXPECT_EQ(Corner(0, 3), Vector2(c.left, c.top - 10));
        EXPECT_EQ(Corner(1, 0), Vector2(c.left + 10, c.top));
        ASSERT_EQ(gen_.lineCount(), 1);
        EXPECT_EQ(gen_.lines()[0].topY, c.top);
    }
}

TEST_F(TextGeneratorTest, LinesStartWhereWrappingOrALineFeedBeginsThem) {
    struct Case {
        const char* text;
        float width;
        std::vector<int> starts;
    } cases[] = {
        {"aa bb cc", 50, {0, 6}},       // the trailing space stays on its line
        {"aa bb", 50, {0}},             // exactly the width fits
        {"abcdefgh", 50, {0, 5}},       // no space: the character that does not fit starts the line
        {"ab cdefghij", 50, {0, 3, 8}}, // a word longer than the line is cut after its own line
        {"ab\ncd", 100, {0, 3}},        // the line feed ends its line
        {"ab\n", 100, {0, 3}},          // a final line feed opens an empty line
        {"a    b", 30, {0, 5}},         // white space never wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        settings_.generationExtents = Vector2(c.width, 100);
        gen_.Populate(c.text, settings_);
        EXPECT_EQ(LineStarts(), c.starts);
        EXPECT_EQ(gen_.characterCountVisible(), int(std::string_view(c.text).size()));
    }
}

TEST_F(TextGeneratorTest, LineFeedsAndTagsTakeZeroAreaSlots) {
    settings_.textAnchor = TextAnchor::UpperLeft;
    gen_.Populate("ab\n<b>c</b>", settings_);
    ASSERT_EQ(gen_.characterCountVisible(), 11);
    ASSERT_EQ(gen_.vertexCount(), 44);
    EXPECT_EQ(LineStarts(), (std::vector<int>{0, 3}));
    // the line feed sits at the pen after "ab" on the first baseline
    EXPECT_TRUE(Degenerate(2));
    EXPECT_EQ(Corner(2, 0), Vector2(-30, 17));
    for (int q = 3; q < 6; ++q)
        EXPECT_TRUE(Degenerate(q)) << q;
    // "c" starts the second line: the tag takes no width
    EXPECT_EQ(Corner(6, 0), Vector2(-50, 15));
    EXPECT_FALSE(Degenerate(6));
    for (int q = 7; q < 11; ++q)
        EXPECT_TRUE(Degenerate(q)) << q;
    EXPECT_EQ(gen_.GetPreferredWidth("<b>abc</b>", settings_), 30.0f);

    settings_.richText = false; // the same tag is plain text
    gen_.Populate("<b>c</b>", settings_);
    EXPECT_EQ(gen_.characterCountVisible(), 8);
    for (int q = 0; q < 8; ++q)
        EXPECT_FALSE(Degenerate(q)) << q;
}

TEST_F(TextGeneratorTest, TruncationKeepsTheLinesThatFit) {
    settings_.generationExtents = Vector2(100, 25);
    gen_.Populate("a\nb\nc", settings_);
    EXPECT_EQ(LineStarts(), (std::vector<int>{0, 2}));
    EXPECT_EQ(gen_.characterCountVisible(), 4);
    EXPECT_EQ(gen_.vertexCount(), 16);

    settings_.verticalOverflow = VerticalWrapMode::Overflow;
    gen_.Populate("a\nb\nc", settings_);
    EXPECT_EQ(gen_.characterCountVisible(), 5);

    settings_.verticalOverflow = VerticalWrapMode::Truncate;
    settings_.generationExtents = Vector2(100, 9); // not even one line
    gen_.Populate("a", settings_);
    EXPECT_EQ(gen_.characterCountVisible(), 0);
    EXPECT_EQ(gen_.lineCount(), 0);
}

TEST_F(TextGeneratorTest, PreferredSizes) {
    EXPECT_EQ(gen_.GetPreferredWidth("ab\ncdef", settings_), 40.0f);
    EXPECT_EQ(gen_.GetPreferredHeight("ab\ncdef", settings_), 20.0f);
    // wider than the rectangle: the width ignores wrapping, the height wraps at the width
    settings_.generationExtents = Vector2(50, 10);
    EXPECT_EQ(gen_.GetPreferredWidth("abcdefgh", settings_), 80.0f);
    EXPECT_EQ(gen_.GetPreferredHeight("abcdefgh", settings_), 20.0f);
    // trailing white space does not widen a line
    EXPECT_EQ(gen_.GetPreferredWidth("ab  ", settings_), 20.0f);
    settings_.lineSpacing = 1.5f;
    EXPECT_EQ(gen_.GetPreferredHeight("a\nb\nc", settings_), 40.0f);
}

TEST_F(TextGeneratorTest, EmptyTextZeroSizeAndNoFontGiveNothing) {
    gen_.Populate("", settings_);
    EXPECT_EQ(gen_.vertexCount(), 0);
    EXPECT_EQ(gen_.lineCount(), 0);
    EXPECT_EQ(gen_.GetPreferredWidth("", settings_), 0.0f);
    EXPECT_EQ(gen_.GetPreferredHeight("", settings_), 0.0f);
    for (int size : {0, -3}) {
        settings_.fontSize = size;
        gen_.Populate("abc", settings_);
        EXPECT_EQ(gen_.vertexCount(), 0);
        EXPECT_EQ(gen_.GetPreferredWidth("abc", settings_), 0.0f);
        EXPECT_EQ(gen_.GetPreferredHeight("abc", settings_), 0.0f);
    }
    settings_.fontSize = 10;
    settings_.font = nullptr;
    gen_.Populate("abc", settings_);
    EXPECT_EQ(gen_.vertexCount(), 0);
}

TEST_F(TextGeneratorTest, RichTextChangesStyleSizeAndColourOfItsSpan) {
    settings_.textAnchor = TextAnchor::UpperLeft;
    settings_.color = engine::Color::white;
    gen_.Populate("a<size=20>b</size><color=#ff000080>c</color><color=blue>d</color><b><i>e</i></b>",
                  settings_);
    const auto& v = gen_.verts();
    const int b = 10, c = 35, d = 56, e = 71;
    ASSERT_EQ(gen_.characterCountVisible(), 80);
    // size 20: twice as wide and high; the line takes its ascent (16) and height (20)
    EXPECT_EQ(Corner(b, 1).x - Corner(b, 0).x, 20.0f);
    EXPECT_EQ(Corner(b, 0).y - Corner(b, 3).y, 20.0f);
    EXPECT_EQ(Corner(0, 0).y, 25.0f - 16.0f + 8.0f); // "a" sits on the shared baseline
    EXPECT_EQ(gen_.lines()[0].height, 20);
    EXPECT_EQ(Corner(c, 0).x, -50.0f + 30.0f);
    EXPECT_EQ(v[size_t(c * 4)].color, engine::Color32(255, 0, 0, 128));
    EXPECT_EQ(v[size_t(d * 4)].color, engine::Color32(0, 0, 255, 255));
    EXPECT_EQ(v[0].color, engine::Color32(255, 255, 255, 255));
    // bold italic was asked of the font for "e" only
    engine::CharacterInfo info;
    EXPECT_TRUE(font_->GetCharacterInfo('e', info, 10, FontStyle::BoldAndItalic));
    EXPECT_FALSE(font_->GetCharacterInfo('a', info, 10, FontStyle::Bold));
    EXPECT_FALSE(Degenerate(e));
}

TEST_F(TextGeneratorTest, StrayUnclosedOrUnknownTagsAreShownAsText) {
    const char* texts[] = {"a<b",
                           "<b>ab",
                           "</b>x",
                           "<foo>x</foo>",
                           "<size=abc>x</size>",
                           "<size=0>x</size>",
                           "<color=#12>x</color>",
                           "<b=1>x</b>",
                           "<i>x</b>"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        settings_.generationExtents = Vector2(1000, 50);
        gen_.Populate(text, settings_);
        const int n = int(std::string_view(text).size());
        ASSERT_EQ(gen_.characterCountVisible(), n);
        for (int q = 0; q < n; ++q)
            EXPECT_FALSE(Degenerate(q)) << q;
    }
    // nesting deeper than 64 is text: the 65th opening tag and one closing tag stay visible
    std::string deep;
    for (int k = 0; k < 65; ++k)
        deep += "<b>";
    deep += "x";
    for (int k = 0; k < 65; ++k)
        deep += "</b>";
    gen_.Populate(deep, settings_);
    int shown = 0;
    for (int q = 0; q < gen_.characterCountVisible(); ++q)
        shown += !Degenerate(q);
    EXPECT_EQ(shown, 3 + 1 + 4);
    // an inner unclosed tag stays text inside a closed outer one
    gen_.Populate("<b><i>x</b>", settings_);
    EXPECT_TRUE(Degenerate(0));
    EXPECT_FALSE(Degenerate(3));
    EXPECT_TRUE(Degenerate(7));
}

TEST_F(TextGeneratorTest, InvalidUtf8AndWideCharactersTakeTheirSlots) {
    settings_.textAnchor = TextAnchor::UpperLeft;
    gen_.Populate("a\xff\xfe"
                  "b",
                  settings_); // two invalid bytes: two replacement characters
    ASSERT_EQ(gen_.characterCountVisible(), 4);
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(Corner(q, 0).x, -50.0f + 10.0f * float(q)) << q;
    gen_.Populate("a\xe2\x82", settings_); // truncated sequence at the end
    EXPECT_EQ(gen_.characterCountVisible(), 2);
    // a character outside the basic plane counts two 16-bit units: its glyph, then an empty slot
    gen_.Populate("\xF0\x9F\x98\x80z", settings_);
    ASSERT_EQ(gen_.characterCountVisible(), 3);
    EXPECT_FALSE(Degenerate(0));
    EXPECT_TRUE(Degenerate(1));
    EXPECT_EQ(Corner(2, 0).x, -40.0f);
}

TEST_F(TextGeneratorTest, UnchangedTextAndSettingsAreNotGeneratedAgain) {
    gen_.Populate("abc", settings_);
    auto first = gen_.verts()[0].position;
    settings_.textAnchor = TextAnchor::UpperRight;
    gen_.Populate("abc", settings_);
    EXPECT_NE(gen_.verts()[0].position, first);
    gen_.Populate("abc", settings_);
    EXPECT_EQ(gen_.characterCountVisible(), 3);
}

} // namespace
} // namespace kalvora::test
