/*
 * Builds small groups of rectangles, forces their layout and checks where each child lands. The
 * fixture makes a 100 x 200 flow group; a test adds children with Child, sets the group up, calls
 * Rebuild and compares through ExpectAt, which reads world corners back into the group's own
 * top-left frame. The list of children keeps creation order, so an index names the same child
 * whichever row it ends in. The last two tests leave that group aside: one lays out a ring, the
 * other calls the layout passes directly on objects that have no rectangle.
 */
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/LayoutRebuilder.h"
#include "ui/FlowLayoutGroup.h"

using namespace engine;
using Kalvora::FlowLayoutGroup;
using Kalvora::RadialLayoutGroup;

namespace {

// A 100 x 200 flow group with spacing 10 on both axes; children ask for their preferred sizes
// through layout elements.
class FlowTest : public kalvora::test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas();
        groupObject = UI("Flow", canvas->gameObject());
        RT(groupObject)->SetSizeDelta({100, 200});
        flow = groupObject->AddComponent<FlowLayoutGroup>();
        flow->spacing = {10, 10};
    }
    // The default height of 20 plus the spacing of 10 makes rows start 30 apart, which is where
    // most expected y values come from. The name takes its number from the size of the list, so a
    // cleared list starts again at Item0.
    RectTransform* Child(float width, float height = 20) {
        auto* go = UI("Item" + std::to_string(children.size()), groupObject);
        auto* e = go->AddComponent<LayoutElement>();
        e->SetPreferredWidth(width);
        e->SetPreferredHeight(height);
        children.push_back(RT(go));
        return RT(go);
    }
    // Lays out at once, so a test can read positions without stepping a frame.
    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(RT(groupObject)); }
    // A child's rectangle from the group's top-left corner, y downwards.
    Rect Placed(RectTransform* child) {
        // Corners run lower-left, upper-left, upper-right, lower-right. World y grows upwards, so
        // the group's top minus the child's top gives a y that grows downwards: a child whose top
        // is 30 below the group's top reads as y 30. The differences are in world units and match
        // layout units only while the canvas is unscaled.
        Vector3 c[4], g[4];
        child->GetWorldCorners(c);
        RT(groupObject)->GetWorldCorners(g);
        return Rect(c[0].x - g[1].x, g[1].y - c[1].y, c[2].x - c[0].x, c[1].y - c[0].y);
    }
    void ExpectAt(RectTransform* child, float x, float y, float w, float h) {
        const Rect r = Placed(child);
        EXPECT_NEAR(r.x, x, 1e-3) << child->name();
        EXPECT_NEAR(r.y, y, 1e-3) << child->name();
        EXPECT_NEAR(r.width, w, 1e-3) << child->name();
        EXPECT_NEAR(r.height, h, 1e-3) << child->name();
    }
    Canvas* canvas = nullptr;
    GameObject* groupObject = nullptr;
    FlowLayoutGroup* flow = nullptr;
    std::vector<RectTransform*> children;
};

// Two children take 40 + 10 + 40 = 90 of the 100; a third would need 140, so it starts a row at y
// 20 + 10 = 30. The height is then 20 + 10 + 20 = 50.
TEST_F(FlowTest, ChildrenWrapWhenTheNextDoesNotFitAndTheLastRowWidthDependsOnThePass) {
    for (int i = 0; i < 3; ++i)
        Child(40);
    Rebuild();
    ExpectAt(children[0], 0, 0, 40, 20);
    ExpectAt(children[1], 50, 0, 40, 20);
    ExpectAt(children[2], 0, 30, 40, 20);
    EXPECT_FLOAT_EQ(flow->LastRowWidth(), 30); // a placing pass takes one spacing off
    flow->UpdateLayoutHorizontal();
    EXPECT_FLOAT_EQ(flow->LastRowWidth(), 40);
    flow->UpdateLayoutVertical();
    EXPECT_FLOAT_EQ(flow->preferredHeight(), 50);
    EXPECT_FLOAT_EQ(flow->minHeight(), 50);
    flow->SetLastRowWidth(0);
    EXPECT_FLOAT_EQ(flow->LastRowWidth(), 0);
    // A child added since is measured at once.
    Child(30);
    // No rebuild comes between adding the child and this pass. The new child joins the third one
    // in the last row: 40 + 10 + 30 = 80.
    flow->UpdateLayoutHorizontal();
    EXPECT_FLOAT_EQ(flow->LastRowWidth(), 80);
}

// Rows are filled from the last child backwards: children 2 and 1 take 90 of the bottom row at y
// 200 - 20 = 180, and child 0 goes above it at 180 - 10 - 20 = 150. Within the bottom row child 1
// still stands left of child 2.
TEST_F(FlowTest, LowerAlignmentFillsTheBottomRowFirstAndKeepsEachRowInOrder) {
    flow->SetChildAlignment(TextAnchor::LowerLeft);
    for (int i = 0; i < 3; ++i)
        Child(40);
    Rebuild();
    ExpectAt(children[1], 0, 180, 40, 20);
    ExpectAt(children[2], 50, 180, 40, 20);
    ExpectAt(children[0], 0, 150, 40, 20);
}

// The 150 wide child is cut to the group's 100 and shares its row with neither neighbour, though
// each is only 40 wide. The three rows start at 0, 30 and 60.
TEST_F(FlowTest, AnOverWideChildGetsARowOfItsOwnAndIsShrunk) {
    Child(40);
    Child(150);
    Child(40);
    Rebuild();
    ExpectAt(children[0], 0, 0, 40, 20);
    ExpectAt(children[1], 0, 30, 100, 20);
    ExpectAt(children[2], 0, 60, 40, 20);
}

// The second child is 30 high, so the first row is too and the second row starts at 30 + 10 = 40.
// The first child, 20 high, has 10 to spare in its row, and the row anchor decides its y: 0 for
// Upper, 5 for Middle, 10 for Lower. Under MiddleLeft the block starts at (200 - 60) / 2 = 70, and
// the short child stands at 75 although the row anchor is Upper.
TEST_F(FlowTest, AlignmentsPaddingAndRowPaddingMoveTheRows) {
    struct Case {
        TextAnchor alignment;
        RectOffset padding;
        std::vector<float> rowPadding;
        FlowLayoutGroup::RowAnchor row;
        // The places are given in the order first, third, second, so a new case written in child
        // order would swap the last two.
        Vector2 first, third, second; // the tall second child's place
    } cases[] = {
        {TextAnchor::UpperLeft, {}, {5, 15}, FlowLayoutGroup::RowAnchor::Upper, {5, 0}, {15, 40}, {55, 0}},
        {TextAnchor::UpperLeft, {}, {}, FlowLayoutGroup::RowAnchor::Lower, {0, 10}, {0, 40}, {50, 0}},
        {TextAnchor::UpperLeft, {}, {}, FlowLayoutGroup::RowAnchor::Middle, {0, 5}, {0, 40}, {50, 0}},
        // Middle: the 60 high block (with the padding) sits in the middle of 200.
        {TextAnchor::MiddleLeft,
         {0, 0, 0, 0},
         {},
         FlowLayoutGroup::RowAnchor::Upper,
         {0, 75},
         {0, 110},
         {50, 70}},
        {TextAnchor::UpperLeft,
         {3, 0, 7, 0},
         {},
         FlowLayoutGroup::RowAnchor::Upper,
         {3, 7},
         {3, 47},
         {53, 7}},
        // Centre rows by the group's width: row 0 is 90 wide, row 1 is 30 (one spacing off).
        {TextAnchor::UpperCenter, {}, {}, FlowLayoutGroup::RowAnchor::Upper, {5, 0}, {35, 40}, {55, 0}},
    };
    for (const Case& c : cases) {
        // The group is shared by the cases, so the old children must be gone before the next
        // rebuild or they would take up places in it. For the same reason each case assigns every
        // setting, even those it leaves empty.
        for (auto* child : children)
            Object::DestroyImmediate(child->gameObject());
        children.clear();
        flow->SetChildAlignment(c.alignment);
        flow->SetPadding(c.padding);
        flow->rowPadding = c.rowPadding;
        flow->rowAlignment = c.row;
        Child(40);
        Child(40, 30);
        Child(40);
        Rebuild();
        EXPECT_NEAR(Placed(children[0]).x, c.first.x, 1e-3) << int(c.alignment) << " " << int(c.row);
        EXPECT_NEAR(Placed(children[0]).y, c.first.y, 1e-3) << int(c.alignment) << " " << int(c.row);
        EXPECT_NEAR(Placed(children[1]).x, c.second.x, 1e-3) << int(c.alignment);
        EXPECT_NEAR(Placed(children[1]).y, c.second.y, 1e-3) << int(c.alignment);
        EXPECT_NEAR(Placed(children[2]).x, c.third.x, 1e-3) << int(c.alignment);
        EXPECT_NEAR(Placed(children[2]).y, c.third.y, 1e-3) << int(c.alignment);
    }
}

TEST_F(FlowTest, UnderAFitterRowsWrapAtTheWorkingWidthAndTheGroupTakesTheWidestRow) {
    auto* fitter = groupObject->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The rows wrap at this width and not at the 100 the group starts with, because the fitter
    // derives the group's width from the rows.
    flow->workingRowWidth = 140;
    for (int i = 0; i < 5; ++i)
        Child(40);
    Rebuild();
    // Rows of three (40 + 10 + 40 + 10 + 40 = 140); the widest counts its trailing spacing.
    EXPECT_FLOAT_EQ(RT(groupObject)->rect().width, 150);
    EXPECT_FLOAT_EQ(RT(groupObject)->rect().height, 50);
    ExpectAt(children[3], 0, 30, 40, 20);
    // The minimum wins over the measured 150, so the group widens to 300.
    flow->minRowWidth = 300;
    Rebuild();
    EXPECT_FLOAT_EQ(RT(groupObject)->rect().width, 300);
}

// Four items over 360 degrees stand 90 apart, at 90, 180, 270 and 360 degrees counter-clockwise.
// The end of the span, 450, is the same direction as the start, so an item placed there would
// cover the first. Were the inactive item left out of the count, the step would be 120 and the
// other places would change as well.
TEST_F(FlowTest, RadialChildrenSpreadOverTheSpanWithoutReachingItsEnd) {
    auto* ringObject = UI("Ring", canvas->gameObject());
    RT(ringObject)->SetSizeDelta({10, 10});
    auto* ring = ringObject->AddComponent<RadialLayoutGroup>();
    ring->startAngle = 90;
    ring->maxAngle = 360;
    ring->distance = 100;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(RT(UI("R" + std::to_string(i), ringObject)));
    items[3]->gameObject()->SetActive(false); // counted and placed all the same
    LayoutRebuilder::ForceRebuildLayoutImmediate(RT(ringObject));
    const Vector3 expected[] = {{0, 100, 0}, {-100, 0, 0}, {0, -100, 0}, {100, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        kalvora::test::ExpectNear(items[i]->localPosition(), expected[i], 1e-3f);
        // The local position is that of the pivot, so a centred pivot puts the item's middle on
        // the circle.
        EXPECT_EQ(items[i]->pivot(), Vector2(0.5f, 0.5f));
    }
}

// Layout components put on an object without a rectangle transform (by a script or scene data)
// lay out in an empty rectangle when their passes are called, rather than failing.
TEST_F(FlowTest, LayoutGroupsOnAnObjectWithoutARectangleLayOutNothing) {
    auto* plain = GameObject::Create("Plain");
    std::vector<LayoutGroup*> groups{plain->AddComponent<FlowLayoutGroup>(),
                                     GameObject::Create("Plain h")->AddComponent<HorizontalLayoutGroup>(),
                                     GameObject::Create("Plain v")->AddComponent<VerticalLayoutGroup>(),
                                     GameObject::Create("Plain r")->AddComponent<RadialLayoutGroup>()};
    // Gives the flow group a child to measure, so its passes do not merely run over an empty list.
    auto* item = UI("Item", plain); // a rectangle child under the plain parent
    item->AddComponent<LayoutElement>()->SetPreferredWidth(30);
    for (LayoutGroup* group : groups) {
        // The test means something only while adding a layout group does not itself give the
        // object a rectangle transform.
        ASSERT_EQ(group->rectTransform(), nullptr);
        group->CalculateLayoutInputHorizontal();
        group->CalculateLayoutInputVertical();
        group->SetLayoutHorizontal();
        group->SetLayoutVertical();
    }
    EXPECT_EQ(groups[0]->layoutRect().width, 0.0f);
}

} // namespace
