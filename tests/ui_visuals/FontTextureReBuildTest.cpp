/*
 * Tests two cooperating parts: FontUpdateTracker, which knows the texts of each font and tells
 * them to rebuild, and FontTextureReBuild, which gathers fonts whose texture was rebuilt and
 * refreshes their texts in one delayed pass. RaiseFontTextureRebuilt marks a font as dirty, and
 * Update runs the pass once both switches are on and more than a second has gone by. FakeText
 * stands in for a real text and writes its name to a shared list, so the tests see which texts
 * were told and in what order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/runtime/Time.h"
#include "engine/ui/FontUpdateTracker.h"
#include "support/EngineFixture.h"
#include "ui_visuals/FontTextureReBuild.h"

using engine::Font;
using engine::FontUpdateTracker;
using Kalvora::FontTextureReBuild;

namespace {

struct FakeText : engine::ITextGraphic {
    explicit FakeText(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void FontTextureChanged() override {
        // The name is logged before the hook runs, so a hook that throws still leaves its entry.
        log->push_back(name);
        if (onRebuild) onRebuild();
    }
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> onRebuild;
};

class FontRebuildTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FontTextureReBuild::ResetForTest();
        FontUpdateTracker::Reset();
    }
    void TearDown() override {
        // The tracker is given plain addresses of FakeText locals, which are gone once the test
        // body ends; the reset keeps them from reaching the next test.
        FontTextureReBuild::ResetForTest();
        FontUpdateTracker::Reset();
        EngineFixture::TearDown();
    }
    // Steps whole frames of 1/32 s until the game time has moved by `seconds`.
    void Advance(float seconds) { Step(int(seconds * 32)); }

    std::vector<std::string> rebuilt;
};

TEST_F(FontRebuildTest, TrackerRebuildsTheTextsOfOneFontOnceEach) {
    auto fontA = engine::New<Font>("A");
    auto fontB = engine::New<Font>("B");
    FakeText a1(&rebuilt, "a1"), a2(&rebuilt, "a2"), b1(&rebuilt, "b1");
    FontUpdateTracker::TrackText(&a1, fontA.get());
    FontUpdateTracker::TrackText(&a2, fontA.get());
    FontUpdateTracker::TrackText(&a1, fontA.get()); // twice: one entry
    FontUpdateTracker::TrackText(&b1, fontB.get());
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA.get()), 2u);

    FontUpdateTracker::RebuildForFont(fontA.get());
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"a1", "a2"}));

    // A text untracked by an earlier rebuild in the same walk is not told any more.
    rebuilt.clear();
    // The first text removes the second while the walk is under way, so the walk must cope with a
    // list that shrinks under it.
    a1.onRebuild = [&] { FontUpdateTracker::UntrackText(&a2, fontA.get()); };
    FontUpdateTracker::RebuildForFont(fontA.get());
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(FontUpdateTracker::TrackedTextCount(fontA.get()), 1u);
}

TEST_F(FontRebuildTest, CollectsEachRebuiltFontOnceAndOnlyWhileOpen) {
    auto& helper = FontTextureReBuild::Instance();
    auto font = engine::New<Font>("F");
    EXPECT_FALSE(helper.isOpen);
    EXPECT_FALSE(helper.isCanRefresh);

    // The helper is still closed, so this event is lost for good.
    FontUpdateTracker::RaiseFontTextureRebuilt(font.get());
    helper.SetIsOpen(true); // switching on later does not recover the missed rebuild
    EXPECT_EQ(helper.DirtyFontCount(), 0u);

    for (int i = 0; i < 3; ++i)
        FontUpdateTracker::RaiseFontTextureRebuilt(font.get());
    FontUpdateTracker::RaiseFontTextureRebuilt(nullptr);
    auto destroyed = engine::New<Font>("Gone");
    engine::Object::DestroyImmediate(destroyed.get());
    FontUpdateTracker::RaiseFontTextureRebuilt(destroyed.get());
    // Three events for one font count once, and the null and destroyed fonts are not collected.
    EXPECT_EQ(helper.DirtyFontCount(), 1u);
    EXPECT_TRUE(helper.IsDirty(font.get()));
}

TEST_F(FontRebuildTest, OnePassForAllFontsOnlyAfterMoreThanOneSecond) {
    auto& helper = FontTextureReBuild::Instance();
    helper.isOpen = true;
    helper.isCanRefresh = true;
    auto fontA = engine::New<Font>("A");
    auto fontB = engine::New<Font>("B");
    FakeText a(&rebuilt, "a"), b(&rebuilt, "b");
    FontUpdateTracker::TrackText(&a, fontA.get());
    FontUpdateTracker::TrackText(&b, fontB.get());

    // A first pass stamps the time.
    Advance(1.5f);
    FontUpdateTracker::RaiseFontTextureRebuilt(fontA.get());
    helper.Update();
    ASSERT_EQ(rebuilt, (std::vector<std::string>{"a"}));
    EXPECT_FLOAT_EQ(helper.lastRefrechTime(), 1.5f);
    rebuilt.clear();

    Advance(0.5f);
    FontUpdateTracker::RaiseFontTextureRebuilt(fontA.get());
    FontUpdateTracker::RaiseFontTextureRebuilt(fontB.get());
    FontUpdateTracker::RaiseFontTextureRebuilt(fontA.get());
    helper.Update();
    // The clock now reads 2.5 s, exactly 1.0 s after the pass at 1.5 s. The wait must be exceeded,
    // so it takes one more frame, at 1.03125 s, to start the pass.
    Advance(0.5f); // exactly 1.0 s since the pass: not yet
    helper.Update();
    EXPECT_TRUE(rebuilt.empty());
    // A was raised twice and B once, which makes two dirty fonts, and the skipped updates lose
    // neither.
    EXPECT_EQ(helper.DirtyFontCount(), 2u);

    Step();
    helper.Update();
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(helper.DirtyFontCount(), 0u);
    EXPECT_FLOAT_EQ(helper.lastRefrechTime(), engine::Time::time());
}

TEST_F(FontRebuildTest, PassNeedsBothSwitches) {
    struct Case {
        bool open, canRefresh, expectPass;
    };
    const Case cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    auto font = engine::New<Font>("F");
    FakeText text(&rebuilt, "t");
    FontUpdateTracker::TrackText(&text, font.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.open) + "/" + std::to_string(c.canRefresh));
        FontTextureReBuild::ResetForTest();
        FontUpdateTracker::TrackText(&text, font.get());
        // The instance is fetched again after each reset instead of keeping a reference from the
        // round before.
        auto& helper = FontTextureReBuild::Instance();
        // Collecting needs only isOpen, so it is on while the font is marked and the switches of
        // the case are set afterwards. What remains under test is the pass alone.
        helper.isOpen = true;
        FontUpdateTracker::RaiseFontTextureRebuilt(font.get());
        helper.isOpen = c.open;
        helper.isCanRefresh = c.canRefresh;
        Advance(2.0f);
        rebuilt.clear();
        helper.Update();
        EXPECT_EQ(!rebuilt.empty(), c.expectPass);
        // A refused pass keeps the font waiting.
        EXPECT_EQ(helper.DirtyFontCount(), c.expectPass ? 0u : 1u);
    }
}

TEST_F(FontRebuildTest, RebuildErrorReachesCallerAfterSetIsEmptiedAndTimeStamped) {
    auto& helper = FontTextureReBuild::Instance();
    helper.isOpen = true;
    helper.isCanRefresh = true;
    auto fontA = engine::New<Font>("A");
    auto fontB = engine::New<Font>("B");
    FakeText a(&rebuilt, "a"), b(&rebuilt, "b");
    a.onRebuild = [] { throw std::runtime_error("mesh failed"); };
    FontUpdateTracker::TrackText(&a, fontA.get());
    FontUpdateTracker::TrackText(&b, fontB.get());
    FontUpdateTracker::RaiseFontTextureRebuilt(fontA.get());
    FontUpdateTracker::RaiseFontTextureRebuilt(fontB.get());

    Advance(2.0f);
    EXPECT_THROW(helper.Update(), std::runtime_error);
    // The set is already empty when the exception leaves Update, so B loses its turn and is not
    // retried until it is raised again.
    EXPECT_EQ(rebuilt, (std::vector<std::string>{"a"})); // the fonts after it are skipped
    EXPECT_EQ(helper.DirtyFontCount(), 0u);
    EXPECT_FLOAT_EQ(helper.lastRefrechTime(), 2.0f);

    // The next rebuild of B waits for the next second as usual.
    FontUpdateTracker::RaiseFontTextureRebuilt(fontB.get());
    Advance(0.5f);
    helper.Update();
    // Only 0.5 s have passed since the failed pass at 2.0 s, which counts for the wait like a
    // successful one.
    EXPECT_EQ(helper.DirtyFontCount(), 1u);
}

TEST_F(FontRebuildTest, FontsRebuiltDuringAPassWaitForTheNextOne) {
    auto& helper = FontTextureReBuild::Instance();
    helper.isOpen = true;
    helper.isCanRefresh = true;
    auto fontA = engine::New<Font>("A");
    auto fontB = engine::New<Font>("B");
    FakeText a(&rebuilt, "a");
    // Regenerating A's text grows B's atlas.
    a.onRebuild = [&] { FontUpdateTracker::RaiseFontTextureRebuilt(fontB.get()); };
    FontUpdateTracker::TrackText(&a, fontA.get());
    FontUpdateTracker::RaiseFontTextureRebuilt(fontA.get());
    Advance(2.0f);
    helper.Update();
    EXPECT_EQ(rebuilt.size(), 1u);
    EXPECT_TRUE(helper.IsDirty(fontB.get()));
    EXPECT_FALSE(helper.IsDirty(fontA.get()));
}

} // namespace
