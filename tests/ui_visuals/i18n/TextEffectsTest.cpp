// Letter spacing and text expansion over fixed-advance labels, the rich text group's cuts,
// and the font rebuild helper through a real text.
#include <gtest/gtest.h>

#include "engine/text/Utf.h"
#include "engine/ui/LayoutElementComponent.h"
#include "ui/FlowLayoutGroup.h"
#include "ui_visuals/FontTextureReBuild.h"
#include "ui_visuals/RichTextGroup.h"
#include "ui_visuals/UITextSpacing.h"
#include "ui_visuals/effects/EffectTestSupport.h"

using Kalvora::RichTextGroup;
using Kalvora::UILetterSpacing;
using Kalvora::UITextExpand;

namespace {

class TextEffectsTest : public kalvora::test::EffectFixture {
  protected:
    // The x of each glyph quad's first vertex.
    static std::vector<float> GlyphX(engine::Text* t) {
        std::vector<float> xs;
        const auto stream = Stream(t);
        // A glyph is six vertices, two triangles; the i + 5 bound drops an incomplete tail.
        for (size_t i = 0; i + 5 < stream.size(); i += 6)
            xs.push_back(stream[i].position.x);
        return xs;
    }
    // Per glyph: x with the effect minus x without it.
    template <class Effect>
    std::vector<float> Moves(engine::Text* t, const std::function<void(Effect&)>& setUp) {
        // The positions are read before the effect is added, as they are the baseline for the
        // difference.
        const auto before = GlyphX(t);
        auto* effect = t->gameObject()->AddComponent<Effect>();
        setUp(*effect);
        const auto after = GlyphX(t);
        std::vector<float> moves;
        for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
            moves.push_back(after[i] - before[i]);
        Object::Destroy(effect->gameObject());
        return moves;
    }
    using Object = engine::Object;
};

TEST_F(TextEffectsTest, LetterSpacingKeepsEachLinesAlignment) {
    struct Row {
        const char* text;
        engine::TextAnchor anchor;
        bool rich;
        std::vector<float> moves; // the glyphs of interest, by slot
        std::vector<size_t> slots;
    };
    // Spacing 0.1 at font size 20 is 2 units a gap. "abc" has two gaps and grows by 4, so a
    // right-aligned line starts 4 further left and a centred one 2. In "ab " the trailing space is
    // left out of the centring: one gap gives a shift of 1, though the space itself still moves on
    // to 3.
    const Row rows[] = {
        {"abc", engine::TextAnchor::UpperLeft, false, {0, 2, 4}, {0, 1, 2}},
        {"abc", engine::TextAnchor::UpperRight, false, {-4, -2, 0}, {0, 1, 2}},
        {"abc", engine::TextAnchor::MiddleCenter, false, {-2, 0, 2}, {0, 1, 2}},
        {"ab ", engine::TextAnchor::MiddleCenter, false, {-1, 1, 3}, {0, 1, 2}},
        {"<b>ab</b>", engine::TextAnchor::UpperLeft, true, {0, 2}, {3, 4}}, // tags take slots, no position
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        auto* t = MakeText(r.text, {300, 50});
        t->SetFontSize(20);
        t->SetAlignment(r.anchor);
        t->SetSupportRichText(r.rich);
        const auto moves = Moves<UILetterSpacing>(t, [](UILetterSpacing& e) { e.SetSpacing(0.1f); });
        for (size_t k = 0; k < r.slots.size(); ++k) {
            // Stops before the index below could run past the end when the text gives fewer glyphs
            // than expected.
            ASSERT_LT(r.slots[k], moves.size());
            EXPECT_NEAR(moves[r.slots[k]], r.moves[k], 1e-4) << "slot " << r.slots[k];
        }
        engine::Object::Destroy(t->gameObject());
        Step();
    }
    // Without a text the effect warns and leaves the mesh alone.
    auto* image = MakeImage();
    image->gameObject()->AddComponent<UILetterSpacing>()->SetSpacing(0.5f);
    Stream(image);
    EXPECT_TRUE(LogContains("LetterSpacing: Missing Text component"));
}

TEST_F(TextEffectsTest, TextExpansionSpreadsTheMissingWidth) {
    struct Row {
        const char* text;
        float fitWidth;
        std::vector<int32_t> skips;
        std::vector<float> moves;
    };
    // Four glyphs are 40 wide, so a fit width of 70 leaves 30 for three gaps, 10 each. Skipping
    // one gap leaves two of 15, and the glyph after the skipped gap moves no further than the one
    // before it. In the two-line row the missing 20 is divided by the four gaps of all five
    // characters, line feed included, which gives 5, and the offset starts again on the second
    // line.
    const Row rows[] = {
        {"abcd", 70, {}, {0, 10, 20, 30}},
        {"abcd", 70, {1}, {0, 15, 15, 30}},
        {"abcd", 70, {-1}, {0, 15, 30, 30}}, // -1 is position 2 of four
        {"abcd", 30, {}, {0, 0, 0, 0}},      // already wider: unchanged
        {"a", 70, {}, {0}},                  // one character: no gap
        {"ab\ncd", 40, {}, {0, 5, 0, 0, 5}}, // the line feed's slot stays put
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        auto* t = MakeText(r.text, {200, 50});
        const auto moves = Moves<UITextExpand>(t, [&](UITextExpand& e) {
            e.fitWidth = r.fitWidth;
            e.skips = r.skips;
        });
        // The counts must match first, since the loop indexes the expected moves by the measured
        // ones.
        ASSERT_EQ(moves.size(), r.moves.size());
        for (size_t k = 0; k < moves.size(); ++k)
            EXPECT_NEAR(moves[k], r.moves[k], 1e-4) << "glyph " << k;
        engine::Object::Destroy(t->gameObject());
        Step();
    }
    // Centred: the first glyph moves left and the last right by half the missing width.
    auto* centred = MakeText("abcd", {200, 50});
    centred->SetAlignment(engine::TextAnchor::UpperCenter);
    const auto moves = Moves<UITextExpand>(centred, [](UITextExpand& e) { e.fitWidth = 70; });
    EXPECT_NEAR(moves.front(), -15, 1e-4);
    EXPECT_NEAR(moves.back(), 15, 1e-4);
    // A font size of 0 lays nothing out and divides by nothing.
    centred->SetFontSize(0);
    // Only fatal failures are checked here; the moves themselves are not compared.
    EXPECT_NO_FATAL_FAILURE(Moves<UITextExpand>(centred, [](UITextExpand& e) { e.fitWidth = 70; }));
}

// Puts the group and its flow layout on one object with a row width of 100, so with glyphs 10 wide
// the cuts can be worked out by hand. The text prefab is an inactive, empty label.
class RichTextTest : public kalvora::test::EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        auto* go = UI("Rich", canvas_->gameObject());
        flow_ = go->AddComponent<Kalvora::FlowLayoutGroup>();
        flow_->workingRowWidth = 100;
        group_ = go->AddComponent<RichTextGroup>();
        prefab_ = MakeText("");
        prefab_->gameObject()->SetActive(false);
        group_->textPrefab = engine::Ref<engine::Text>(prefab_);
    }
    // Lists what the group holds, in order: a text as its string, anything else as its name in
    // brackets. References whose object is gone are skipped.
    std::vector<std::string> Pieces() const {
        std::vector<std::string> out;
        for (const auto& ref : group_->CreatedObjects()) {
            if (!ref) continue;
            auto* t = ref->GetComponent<engine::Text>();
            out.push_back(t ? t->text() : "[" + ref->name() + "]");
        }
        return out;
    }
    Kalvora::FlowLayoutGroup* flow_ = nullptr;
    RichTextGroup* group_ = nullptr;
    engine::Text* prefab_ = nullptr;
};

TEST_F(RichTextTest, PiecesFitTheRoomLeftThenWholeRows) {
    flow_->spacing = {4, 0};
    auto* box = UI("Box");
    box->AddComponent<engine::LayoutElement>()->SetPreferredWidth(56);
    group_->AddObject(box);
    // Both passes run by hand so that LastRowWidth already counts the box when AddText measures
    // the room left.
    flow_->UpdateLayoutHorizontal();
    flow_->UpdateLayoutVertical();
    const float last = flow_->LastRowWidth();
    ASSERT_GT(last, 0);
    group_->AddText(std::string(30, 'x'));
    const auto pieces = Pieces();
    ASSERT_GE(pieces.size(), 3u);
    // First piece: 4 + 10k < 100 - last; later ones: 10k < 100, nine characters.
    size_t first = 0;
    // The comparison is strict, so a piece that would exactly fill the row is one glyph too long.
    // With 56 used the room is 44: 4 + 30 fits, 4 + 40 does not, and first ends at 3.
    while (4 + 10.0f * static_cast<float>(first + 1) < 100 - last)
        ++first;
    // Piece 0 is the box, so the text starts at index 1.
    EXPECT_EQ(pieces[1].size(), first);
    EXPECT_EQ(pieces[2], std::string(9, 'x'));
}

TEST_F(RichTextTest, TagsStayBalancedAcrossCutsAndLineBreaks) {
    // Tags take no room: nine letters fill the first row and three go to the second. The colour is
    // closed at the cut and opened again, so each piece is valid on its own.
    group_->AddText("<color=#ff0000>" + std::string(12, 'a') + "</color>");
    EXPECT_EQ(Pieces(),
              (std::vector<std::string>{"<color=#ff0000>aaaaaaaaa</color>", "<color=#ff0000>aaa</color>"}));
    group_->Clear();
    // A line break inside an open tag is handled like a cut, with the marker object standing
    // outside the tags.
    group_->AddText("<color=red>ab\ncd</color>");
    EXPECT_EQ(Pieces(),
              (std::vector<std::string>{"<color=red>ab</color>", "[NewLine]", "<color=red>cd</color>"}));
    group_->Clear();
    // A second tag inside an open one is text; an unterminated tag makes the rest plain text; a
    // stray closing tag is kept and opens nothing.
    group_->AddText("<b>a<i>b</b>");
    group_->AddText("x<y");
    group_->AddText("</q>z");
    EXPECT_EQ(Pieces(), (std::vector<std::string>{"<b>a<i>b</b>", "x<y", "</q>z"}));
}

TEST_F(RichTextTest, ClearDestroysAdoptedObjectsAndMissingPartsAreReported) {
    auto* icon = UI("Icon");
    group_->AddText("ab");
    group_->AddObject(icon);
    group_->AddNewLine();
    EXPECT_EQ(Pieces(), (std::vector<std::string>{"ab", "[Icon]", "[NewLine]"}));
    // The reference is taken before Clear, because the raw pointer must not be used once the
    // object is destroyed, while the reference then tests false.
    engine::Ref<engine::GameObject> adopted(icon);
    group_->Clear();
    Step();
    EXPECT_FALSE(adopted) << "adopted objects go with the pieces";
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(flow_->LastRowWidth(), 0);

    // Without a prefab the text is dropped with a log entry and no piece is created.
    group_->textPrefab = engine::Ref<engine::Text>();
    group_->AddText("lost");
    EXPECT_TRUE(LogContains("RichTextGroup: Missing textPrefab"));
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(TextEffectsTest, FontGrowthIsCollectedOnceAndRebuildsTheTextAtMostOnceASecond) {
    auto& rebuild = Kalvora::FontTextureReBuild::Instance();
    rebuild.isOpen = true;
    auto font = engine::Font::CreateFixedAdvance("Growing");
    auto* t = MakeText("", {4000, 50});
    t->SetFont(font);
    t->SetFontSize(60);
    std::string many;
    // Each character is a different code point, so no glyph is reused and the font has to make
    // room for 200 of them at size 60.
    for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c)
        engine::AppendUtf8(many, c);
    t->SetText(many);
    engine::CanvasUpdate::Run();
    EXPECT_EQ(rebuild.DirtyFontCount(), 1u) << "the growth is collected once";
    rebuild.isCanRefresh = true;
    Step(40); // more than a second of game time
    // Update only requests the rebuild; the canvas pass after it does the work, and the count read
    // below is that pass's alone.
    rebuild.Update();
    engine::CanvasUpdate::Run();
    EXPECT_EQ(engine::CanvasUpdate::lastRebuildCount(), 1) << "the text rebuilt once";
    EXPECT_EQ(rebuild.DirtyFontCount(), 0u);
    // Another growth within the second waits.
    std::string more;
    for (char32_t c = 0x5E00; c < 0x5E00 + 400; ++c)
        engine::AppendUtf8(more, c);
    t->SetText(more);
    // This pass takes the rebuild owed to SetText itself, so the count after the next pass shows
    // only what the helper asked for. No Step comes between, so no game time has gone by since the
    // last refresh.
    engine::CanvasUpdate::Run();
    rebuild.Update();
    engine::CanvasUpdate::Run();
    EXPECT_EQ(engine::CanvasUpdate::lastRebuildCount(), 0);
    // The helper is one shared instance, so both switches go back to false for later tests. The
    // checks above are EXPECTs, which do not return early, so a failed one still reaches this.
    rebuild.isOpen = false;
    rebuild.isCanRefresh = false;
}

} // namespace
