// Template data carries the scroller's and the adapters' settings into an instance.
#include <gtest/gtest.h>

#include "ScrollerFixture.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "ui/ListViewAdapters.h"

namespace kalvora::test {
namespace {

// Instantiates a screen from JSON and follows the settings into the scroller, its delegate and its
// pager. References are resolved by id within the document, also when the id appears further down,
// as with the cell template (2) and the toggle (3).
TEST_F(ScrollerFixture, SettingsComeFromTemplateDataAndTheOldContentGoes) {
    auto prefab = engine::LoadTemplate(R"({"kalvora": "template", "version": 1, "root": {"name": "Screen",
        "components": [{"type": "RectTransform"}],
        "children": [
          {"name": "List", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [300, 100]}},
            {"type": "ScrollRect", "fields": {"content": {"$ref": 1}, "horizontalScrollbar": {"$ref": 4}}},
            {"type": "SorvaneUI.SorvaneScroller.SorvaneScroller", "fields": {"scrollDirection": 1, "spacing": 4,
              "padding": {"left": 2, "right": 3, "top": 0, "bottom": 0}, "scrollbarVisibility": 2,
              "snapping": true, "snapVelocityThreshold": 30, "snapWatchOffset": 0.5, "snapJumpToOffset": 0.25,
              "snapCellCenterOffset": 0.5, "snapUseCellSpacing": true, "snapTweenType": 4, "snapTweenTime": 0.3}},
            {"type": "ListViewSimpleDelegate", "fields": {"cellPrefab": {"$ref": 2}}},
            {"type": "ListViewPageScroll", "fields": {"pageToggles": [{"$ref": 3}], "pageCellNumber": 2,
              "touchDelta": 40, "touchSpeed": 90}}],
            "children": [
              {"name": "Old Content", "components": [{"id": 1, "type": "RectTransform"}]},
              {"name": "Bar", "components": [{"type": "RectTransform"}, {"id": 4, "type": "Scrollbar"}]},
              {"name": "Cell", "active": false, "components": [{"type": "RectTransform", "fields": {"sizeDelta": [70, 100]}},
                {"id": 2, "type": "ListViewCell", "fields": {"cellIdentifier": "row"}}]}]},
          {"name": "Page 0", "components": [{"type": "RectTransform"}, {"id": 3, "type": "Toggle"}]}
        ]}})",
                                       "screen.json");
    // Instantiate and everything after it need the prefab, so a failed load has to end the test
    // here.
    ASSERT_NE(prefab, nullptr);
    auto* screen = engine::Instantiate(prefab.get(), canvas->transform());
    auto* list = screen->transform()->Find("List");
    auto* s = list->GetComponent<SorvaneScroller>();
    ASSERT_NE(s, nullptr);
    // Enum fields are stored as numbers: 1 is Horizontal here, 2 is Never for the scrollbar and 4
    // is easeOutQuad for the tween.
    EXPECT_EQ(s->scrollDirection, SorvaneScroller::ScrollDirectionEnum::Horizontal);
    EXPECT_FLOAT_EQ(s->spacing, 4);
    EXPECT_EQ(s->padding.left, 2);
    EXPECT_EQ(s->ScrollbarVisibility(), SorvaneScroller::ScrollbarVisibilityEnum::Never);
    EXPECT_TRUE(s->snapping);
    EXPECT_FLOAT_EQ(s->snapVelocityThreshold, 30);
    EXPECT_TRUE(s->snapUseCellSpacing);
    EXPECT_EQ(s->snapTweenType, Tween::easeOutQuad);
    EXPECT_FLOAT_EQ(s->snapTweenTime, 0.3f);
    // The scroll rect's content referred to this object. The scroller puts its own container in
    // its place, so the old child must no longer be found under the list.
    EXPECT_EQ(list->Find("Old Content"), nullptr);
    // The template sets neither flag on the scroll rect; both follow from the scroller's
    // direction.
    EXPECT_TRUE(list->GetComponent<engine::ScrollRect>()->horizontal);
    EXPECT_FALSE(list->GetComponent<engine::ScrollRect>()->vertical);
    // A horizontal list is anchored at the left edge, hence 0 for x.
    EXPECT_EQ(s->Container()->anchorMax(), (engine::Vector2{0, 1}));

    auto* simple = list->GetComponent<ListViewSimpleDelegate>();
    ASSERT_NE(simple->CellPrefab(), nullptr);
    EXPECT_EQ(simple->CellPrefab()->cellIdentifier, "row");
    // The adapter registers itself as the scroller's delegate; the template contains no such link.
    EXPECT_EQ(s->Delegate(), simple);
    EXPECT_FLOAT_EQ(simple->GetCellViewSize(s, 0), 70); // the template's width on a horizontal list
    auto* pager = list->GetComponent<ListViewPageScroll>();
    // The count is taken from the one entry in pageToggles and is not a field in the template.
    EXPECT_EQ(pager->pageCount, 1);
    EXPECT_EQ(pager->pageCellNumber, 2);
    EXPECT_FLOAT_EQ(pager->touchDelta, 40);
    EXPECT_FLOAT_EQ(pager->touchSpeed, 90);

    // Five cells of 70 + 4 in a view of 300: the scrollbar stays hidden (Never).
    simple->NumberOfCellsDel = [] { return 5; };
    // Runs the reload that picks up the five cells. Cell view 3 ends at 2 + 4 * 70 + 3 * 4 = 294,
    // short of the view's end at 300, so the fifth view is active as well.
    Step();
    EXPECT_EQ(s->ActiveCellViews().Count, 5);
    // The content is 2 + 5 * 70 + 4 * 4 + 3 = 371 long in a view of 300, so a bar shown only when
    // needed would be visible here.
    EXPECT_FALSE(list->Find("Bar")->gameObject()->activeSelf());
}

// One combination of rule, content and loop mode with the expected state of the bar. Cells are 100
// long in a view of 150, so 5 cells overflow it and 1 does not.
struct BarCase {
    SorvaneScroller::ScrollbarVisibilityEnum visibility;
    int cells;
    bool loop;
    bool shown;
};

// OnlyIfNeeded shows the bar when the content is longer than the view, but not in loop mode, where
// the repeated content has no real end. Always shows it even for one cell or a loop, and Never
// hides it even when the content overflows.
TEST_F(ScrollerFixture, TheScrollbarRule) {
    using V = SorvaneScroller::ScrollbarVisibilityEnum;
    const BarCase cases[] = {
        {V::OnlyIfNeeded, 5, false, true}, {V::OnlyIfNeeded, 1, false, false},
        {V::OnlyIfNeeded, 5, true, false}, {V::Always, 1, false, true},
        {V::Always, 5, true, true},        {V::Never, 5, false, false},
    };
    for (const auto& c : cases) {
        // Packs the case into one number for the failure output: Never (2) with 5 cells and no
        // loop reads 250.
        SCOPED_TRACE(static_cast<int>(c.visibility) * 100 + c.cells * 10 + c.loop);
        // Each case gets a fresh world. Tearing down first keeps the calls paired with the SetUp
        // and TearDown that the test framework runs around the whole body.
        TearDown();
        SetUp();
        auto* bar = engine::CreateUIObject("Bar", canvas->transform())->AddComponent<engine::Scrollbar>();
        Make(150, [&](SorvaneScroller& s) {
            s.GetComponent<engine::ScrollRect>()->SetVerticalScrollbar(bar);
            s.loop = c.loop;
        });
        Feed(std::vector<float>(static_cast<size_t>(c.cells), 100));
        // Set after the cells exist and checked without a Step, so the setter itself has to apply
        // the rule at once.
        scroller->SetScrollbarVisibility(c.visibility);
        EXPECT_EQ(bar->gameObject()->activeSelf(), c.shown);
    }
}

} // namespace
} // namespace kalvora::test
