// Template data carries the lists' and layouts' settings, and an instance starts from them.
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "ui/Accordion.h"
#include "ui/FlowLayoutGroup.h"
#include "ui/GridView.h"
#include "ui/LinearView.h"
#include "ui/PageView.h"
#include "ui/PageViewSimpleDelegate.h"

using namespace engine;
using namespace Kalvora;

namespace {

using TemplateTest = kalvora::test::UIFixture;

// One template covers the components together; it is loaded, instantiated under a canvas and read
// back from the copy, so a field has to survive both parsing and cloning. Where a field is a pair,
// its two numbers differ, so swapped components would show.
TEST_F(TemplateTest, FieldsLoadFromTemplateDataAndCarryIntoInstances) {
    // Enums are stored as numbers and references as "$ref" to an "id", which may sit on an object
    // (1, Pages) or on a component (2, the LayoutElement). Reference 2 is used under Header before
    // Block declares it, so loading has to resolve references that point forward. The toolkit's
    // own types carry the "Kalvora." prefix, while the engine's are named bare.
    auto prefab = LoadTemplate(R"({"kalvora": "template", "version": 1, "root": {"name": "Screen",
        "components": [{"type": "RectTransform"}],
        "children": [
          {"name": "Grid", "components": [{"type": "RectTransform"}, {"type": "ScrollRect"},
            {"type": "Kalvora.GridView", "fields": {"scrollDirection": 1, "fillDirection": 1,
              "spacing": [2, 3], "cellSize": [40, 50], "arrangeCount": 4, "snapping": true, "snapSpeed": 7}}]},
          {"name": "Line", "components": [{"type": "RectTransform"}, {"type": "ScrollRect"},
            {"type": "Kalvora.LinearView", "fields": {"scrollDirection": 1, "spacing": 5, "snapping": true}}]},
          {"id": 1, "name": "Pages", "components": [{"type": "RectTransform"}, {"type": "ScrollRect"},
            {"type": "Kalvora.PageView", "fields": {"pageDirection": 1, "pageSize": [300, 200], "spacing": 8,
              "pageScale": 0.5, "scaleRange": 100, "snapping": true, "snapSpeed": 2}},
            {"type": "Kalvora.PageViewSimpleDelegate", "fields": {"cellPrefab": {"$ref": 1}, "highSensitivity": true}}]},
          {"name": "Flow", "components": [{"type": "RectTransform"},
            {"type": "Kalvora.FlowLayoutGroup", "fields": {"padding": {"left": 1, "right": 2, "top": 3, "bottom": 4},
              "spacing": [6, 7], "rowAlignment": 2, "workingRowWidth": 90, "minRowWidth": 10, "rowPadding": [1, 2]}},
            {"type": "Kalvora.RadialLayoutGroup", "fields": {"distance": 9, "minAngle": 1, "maxAngle": 2, "startAngle": 3}}]},
          {"name": "Header", "components": [{"type": "RectTransform"},
            {"type": "Kalvora.Accordion", "fields": {"transitionType": 1, "transitionDuration": 0.5}},
            {"type": "Kalvora.AccordionElement", "fields": {"content": {"$ref": 2}}}]},
          {"name": "Block", "components": [{"type": "RectTransform"}, {"id": 2, "type": "LayoutElement"}]}
        ]}})",
                               "screen.json");
    ASSERT_NE(prefab, nullptr);
    // The template stays loaded beside the copy, so the checks below must start from the returned
    // object and not from the template.
    auto* screen = Instantiate(prefab.get(), MakeCanvas()->transform());
    auto* grid = screen->transform()->Find("Grid")->GetComponent<GridView>();
    ASSERT_NE(grid, nullptr);
    // The stored 1 reads back as Vertical for the scroll direction and as Reverse for the fill
    // direction, so reordering these enums would change the meaning of existing data.
    EXPECT_EQ(grid->scrollDirection, GridView::ScrollDirectionEnum::Vertical);
    EXPECT_EQ(grid->fillDirection, GridView::FillDirectionEnum::Reverse);
    EXPECT_EQ(grid->spacing, Vector2(2, 3));
    EXPECT_EQ(grid->cellSize, Vector2(40, 50));
    EXPECT_EQ(grid->arrangeCount, 4);
    EXPECT_TRUE(grid->snapping);
    EXPECT_FLOAT_EQ(grid->snapSpeed, 7);
    auto* line = screen->transform()->Find("Line")->GetComponent<LinearView>();
    // Spacing is a single number here, but a pair in the grid and the flow layout.
    EXPECT_FLOAT_EQ(line->spacing, 5);
    EXPECT_EQ(line->scrollDirection, LinearView::ScrollDirectionEnum::Vertical);
    auto* pagesObject = screen->transform()->Find("Pages");
    auto* pages = pagesObject->GetComponent<PageView>();
    EXPECT_EQ(pages->pageSize, Vector2(300, 200));
    EXPECT_FLOAT_EQ(pages->pageScale, 0.5f);
    EXPECT_FLOAT_EQ(pages->scaleRange, 100);
    auto* adapter = pagesObject->GetComponent<PageViewSimpleDelegate>();
    // The reference to Pages must be redirected while cloning; left alone, it would still point at
    // the object in the template. The list view is not in the data at all.
    EXPECT_EQ(adapter->cellPrefab.get(), pagesObject->gameObject()); // the copy's own object
    EXPECT_EQ(adapter->listView.get(), pages);                       // found on creation
    EXPECT_TRUE(adapter->highSensitivity);
    auto* flowObject = screen->transform()->Find("Flow");
    auto* flow = flowObject->GetComponent<FlowLayoutGroup>();
    EXPECT_EQ(flow->padding().bottom, 4);
    // The data key is "spacing" although the class exposes the value through an accessor; the
    // working row width is handled alike.
    EXPECT_EQ(flow->Spacing(), Vector2(6, 7));
    EXPECT_EQ(flow->rowAlignment, FlowLayoutGroup::RowAnchor::Lower);
    EXPECT_FLOAT_EQ(flow->WorkingRowWidth(), 90);
    EXPECT_EQ(flow->rowPadding, (std::vector<float>{1, 2}));
    EXPECT_FLOAT_EQ(flowObject->GetComponent<RadialLayoutGroup>()->distance, 9);
    auto* header = screen->transform()->Find("Header");
    // The stored 1 selects Tween, and the closing run checked at the end depends on it.
    EXPECT_EQ(header->GetComponent<Accordion>()->TransitionType(), Accordion::Transition::Tween);
    EXPECT_FLOAT_EQ(header->GetComponent<Accordion>()->TransitionDuration(), 0.5f);
    auto* element = header->GetComponent<AccordionElement>();
    // The reference names the LayoutElement, so its object is reached through gameObject().
    ASSERT_NE(element->content.get(), nullptr);
    EXPECT_EQ(element->content->gameObject()->name(), "Block");
    EXPECT_TRUE(element->Animating()); // off under a tween accordion: the closing run began
}

} // namespace
