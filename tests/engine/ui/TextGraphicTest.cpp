/*
 * Takes a Text component from its string to the mesh on its canvas renderer and checks when that
 * mesh is built again. Setters mark a text dirty, CanvasUpdate::Run rebuilds what is dirty, and
 * the tests read the outcome from the renderer's vertices and its meshRebuilds count.
 * FontUpdateTracker is static state that ties a font to the enabled texts using it, so the fixture
 * empties it before and after each test.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/data/Instantiate.h"
#include "engine/text/Utf.h"
#include "engine/ui/FontUpdateTracker.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDump.h"

namespace kalvora::test {
namespace {

using engine::FontUpdateTracker;
using engine::Text;

// Two fonts let a test tell an effect on the texts of one font from an effect on all texts.
class TextGraphicTest : public UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        FontUpdateTracker::Reset();
        canvas_ = MakeCanvas();
        fontA_ = engine::Font::CreateFixedAdvance("A");
        fontB_ = engine::Font::CreateFixedAdvance("B");
    }
    void TearDown() override {
        // The tracker is emptied last, so nothing the base teardown does to it reaches the next
        // test.
        UIFixture::TearDown();
        FontUpdateTracker::Reset();
    }
    // The rectangle is 100 x 50 around its centre and a glyph at size 10 is 10 x 10, so with the
    // default alignment the first glyph has its upper-left corner at (-50, 25).
    Text* MakeText(const std::string& name, std::shared_ptr<engine::Font> font, const std::string& text) {
        auto* go = UI(name, canvas_->gameObject());
        RT(go)->SetSizeDelta({100, 50});
        auto* t = go->AddComponent<Text>();
        t->SetFont(std::move(font));
        t->SetFontSize(10);
        t->SetText(text);
        return t;
    }
    engine::Canvas* canvas_ = nullptr;
    std::shared_ptr<engine::Font> fontA_, fontB_;
};

TEST_F(TextGraphicTest, OneQuadPerCharacterInTextCornerOrderAndPreferredSizes) {
    Text* t = MakeText("Label", fontA_, "ab\ncde");
    engine::CanvasUpdate::Run();
    const auto& r = t->canvasRenderer();
    // The line feed takes a quad too: 6 characters x 4 corners = 24 vertices, and 6 indices per
    // quad give the 36 entries of the stream below.
    ASSERT_EQ(r.vertices.size(), 24u);
    // the stream of a quad reads upper-left, upper-right, lower-right, lower-right, lower-left, upper-left
    std::vector<engine::UIVertex> stream;
    for (int i : r.indices)
        stream.push_back(r.vertices[size_t(i)]);
    ASSERT_EQ(stream.size(), 36u);
    EXPECT_EQ(stream[0].position, engine::Vector3(-50, 25, 0));
    EXPECT_EQ(stream[1].position, engine::Vector3(-40, 25, 0));
    EXPECT_EQ(stream[2].position, engine::Vector3(-40, 15, 0));
    EXPECT_EQ(stream[3].position, engine::Vector3(-40, 15, 0));
    EXPECT_EQ(stream[4].position, engine::Vector3(-50, 15, 0));
    EXPECT_EQ(stream[5].position, engine::Vector3(-50, 25, 0));
    EXPECT_EQ(t->cachedTextGenerator().characterCountVisible(), 6);
    EXPECT_EQ(t->cachedTextGenerator().lineCount(), 2);
    // The widest line decides: "cde" is 3 x 10 = 30 wide, and two lines of 10 are 20 high.
    EXPECT_EQ(t->preferredWidth(), 30.0f);
    EXPECT_EQ(t->preferredHeight(), 20.0f);
    EXPECT_NE(engine::DumpHierarchy(canvas_->gameObject()).find("text=\"ab\ncde\" font=A"),
              std::string::npos);
}

TEST_F(TextGraphicTest, AnEqualTextDoesNotDirtyIt) {
    Text* t = MakeText("Label", fontA_, "hello");
    engine::CanvasUpdate::Run();
    // The count is taken after the first build, so the checks below see only rebuilds caused by
    // the later setters.
    const int rebuilds = t->canvasRenderer().meshRebuilds;
    t->SetText("hello");
    t->SetFontSize(10);
    EXPECT_FALSE(t->verticesDirty());
    engine::CanvasUpdate::Run();
    EXPECT_EQ(t->canvasRenderer().meshRebuilds, rebuilds);
    t->SetText("hellO");
    EXPECT_TRUE(t->verticesDirty());
    engine::CanvasUpdate::Run();
    EXPECT_EQ(t->canvasRenderer().meshRebuilds, rebuilds + 1);
}

TEST_F(TextGraphicTest, TrackingFollowsTheFontAndTheGraphicsLife) {
    Text* t = MakeText("Label", fontA_, "x");
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA_.get()), 1u);
    t->SetFont(fontB_);
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA_.get()), 0u);
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontB_.get()), 1u);
    t->SetEnabled(false);
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontB_.get()), 0u);
    t->SetFont(fontA_); // disabled: not tracked
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA_.get()), 0u);
    t->SetEnabled(true);
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA_.get()), 1u);
    // a font only the text held goes when it is replaced: untracked first
    t->SetFont(engine::Font::CreateFixedAdvance("Temporary"));
    t->SetFont(fontA_);
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA_.get()), 1u);
    // Destroying the object of an enabled text has to untrack it, or the font would still count a
    // text that no longer exists.
    engine::Object::DestroyImmediate(t->gameObject());
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA_.get()), 0u);
}

TEST_F(TextGraphicTest, AnAtlasRebuildRebuildsEveryTextOfThatFontOnly) {
    Text* a1 = MakeText("A1", fontA_, "one");
    Text* a2 = MakeText("A2", fontA_, "two");
    Text* b = MakeText("B", fontB_, "three");
    engine::CanvasUpdate::Run();
    const int r1 = a1->canvasRenderer().meshRebuilds, r2 = a2->canvasRenderer().meshRebuilds,
              rb = b->canvasRenderer().meshRebuilds;
    int events = 0;
    FontUpdateTracker::AddFontTextureRebuiltListener([&](engine::Font*) { ++events; });
    std::string many;
    // 800 different code points, U+0400 to U+071F, need more glyphs than the atlas holds at first,
    // which forces it to grow.
    for (char32_t c = 0x400; c < 0x400 + 800; ++c)
        engine::AppendUtf8(many, c);
    // a text's own generation grows the atlas: one event, the other text of the font rebuilds
    a1->SetText(many);
    engine::CanvasUpdate::Run();
    EXPECT_EQ(events, 1);
    // The text whose generation made the atlas grow is built once in this run; the rebuild event
    // must not count as a second build for it.
    EXPECT_EQ(a1->canvasRenderer().meshRebuilds, r1 + 1);
    // The other text of the font is only marked during the run and gets its new mesh in the next
    // one. Texts of the other font stay as they are, since their atlas did not change.
    EXPECT_TRUE(a2->verticesDirty());
    EXPECT_FALSE(b->verticesDirty());
    engine::CanvasUpdate::Run();
    EXPECT_EQ(a2->canvasRenderer().meshRebuilds, r2 + 1);
    EXPECT_EQ(b->canvasRenderer().meshRebuilds, rb);
    EXPECT_EQ(a1->canvasRenderer().meshRebuilds, r1 + 1);
}

TEST_F(TextGraphicTest, InstantiateCopiesTheTextAndItsSettings) {
    Text* t = MakeText("Label", fontA_, "copied <b>text</b>");
    t->SetAlignment(engine::TextAnchor::LowerRight);
    t->SetLineSpacing(1.5f);
    t->SetSupportRichText(false);
    engine::GameObject* copy = engine::Instantiate(t->gameObject(), canvas_->transform(), false);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<Text>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text(), "copied <b>text</b>");
    // The font is shared, not cloned: the copy points at the same object.
    EXPECT_EQ(c->font(), fontA_.get());
    EXPECT_EQ(c->fontSize(), 10);
    EXPECT_EQ(c->alignment(), engine::TextAnchor::LowerRight);
    EXPECT_EQ(c->lineSpacing(), 1.5f);
    EXPECT_FALSE(c->supportRichText());
    // Original and copy are both enabled, so the copy has registered itself with the tracker.
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA_.get()), 2u);
}

} // namespace
} // namespace kalvora::test
