#include <gtest/gtest.h>

#include <cmath>

#include "ListTestSupport.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/ScrollRect.h"
#include "ui/Accordion.h"

using namespace engine;
using Kalvora::Accordion;
using Kalvora::AccordionElement;

namespace {

// A 200 x 100 scroll view whose content stacks headers of 30 and blocks; each block stacks two
// rows of 20 with spacing 5, a natural height of 45.
class AccordionTest : public kalvora::test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas();
        auto* view = UI("Scroll", canvas->gameObject());
        RT(view)->SetSizeDelta({200, 100});
        list = UI("List", view);
        RT(list)->SetSizeDelta({200, 0});
        auto* stack = list->AddComponent<VerticalLayoutGroup>();
        stack->SetChildForceExpandHeight(false);
        list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = RT(list);
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        settings = view->AddComponent<Accordion>();
        settings->SetTransitionType(Accordion::Transition::Tween);
    }
    AccordionElement* Element(bool on, GameObject* parent = nullptr) {
        parent = parent ? parent : list;
        const auto n = std::to_string(blocks.size());
        auto* header = UI("Header" + n, parent);
        header->AddComponent<LayoutElement>()->SetPreferredHeight(30);
        header->SetActive(false); // the element finds its block on creation
        auto* element = header->AddComponent<AccordionElement>();
        auto* block = UI("Block" + n, parent);
        auto* group = block->AddComponent<VerticalLayoutGroup>();
        group->SetSpacing(5);
        group->SetChildForceExpandHeight(false);
        for (int i = 0; i < 2; ++i)
            UI("Row", block)->AddComponent<LayoutElement>()->SetPreferredHeight(20);
        element->content = block->AddComponent<LayoutElement>();
        element->SetIsOnWithoutNotify(on);
        header->SetActive(true);
        blocks.push_back(element->content.get());
        return element;
    }
    float Spacing(int block) { return blocks[block]->GetComponent<VerticalLayoutGroup>()->spacing(); }
    Canvas* canvas = nullptr;
    GameObject* list = nullptr;
    ScrollRect* scroll = nullptr;
    Accordion* settings = nullptr;
    std::vector<LayoutElement*> blocks;
};

TEST_F(AccordionTest, ATweenOpensOverTheDurationFromTheFrameAfterTheClickAndClosesToInactive) {
    auto* element = Element(false);
    Step(20); // the closing run of creation ends hidden
    EXPECT_FALSE(blocks[0]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(blocks[0]->preferredHeight(), 0);

    element->SetIsOn(true);
    EXPECT_TRUE(blocks[0]->gameObject()->activeSelf()); // at once, shown at height 0
    std::vector<float> heights;
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        heights.push_back(blocks[0]->preferredHeight());
        EXPECT_TRUE(blocks[0]->gameObject()->activeSelf());
    }
    EXPECT_FLOAT_EQ(heights[0], 0); // the first frame prepares and starts from 0
    for (int i = 1; i < 9; ++i)
        EXPECT_GT(heights[i], heights[i - 1]) << i;
    // 0.3 s at 1/32 s a frame: the tenth frame ends on the natural height.
    EXPECT_LT(heights[8], 45);
    EXPECT_FLOAT_EQ(heights[9], 45);
    EXPECT_FALSE(element->Animating());
    // Only the height is set to its end value; the spacing keeps its last step.
    EXPECT_GT(Spacing(0), 4.5f);
    EXPECT_LE(Spacing(0), 5);

    element->SetIsOn(false);
    Step(5);
    EXPECT_TRUE(blocks[0]->gameObject()->activeSelf()); // shown while closing
    EXPECT_LT(Spacing(0), 5);
    Step(6);
    EXPECT_FALSE(blocks[0]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(blocks[0]->preferredHeight(), 0);
}

// A duration of 0 would divide 0 by 0 and leave the spacing NaN; it ends on the end values,
// as does a negative duration (which would otherwise never start).
TEST_F(AccordionTest, ZeroAndNegativeDurationsEndOnTheEndValuesInOneFrame) {
    for (float duration : {0.0f, -1.0f}) {
        blocks.clear();
        settings->SetTransitionDuration(duration);
        auto* element = Element(false);
        Step(2);
        EXPECT_FALSE(blocks.back()->gameObject()->activeSelf()) << duration;
        element->SetIsOn(true);
        Step(2);
        EXPECT_FLOAT_EQ(blocks.back()->preferredHeight(), 45) << duration;
        EXPECT_FLOAT_EQ(Spacing(0), 5) << duration;
        EXPECT_TRUE(std::isfinite(Spacing(0)));
        element->SetIsOn(false);
        Step(2);
        EXPECT_FALSE(blocks.back()->gameObject()->activeSelf()) << duration;
        Object::DestroyImmediate(element->gameObject());
        Object::DestroyImmediate(blocks.back()->gameObject());
    }
}

TEST_F(AccordionTest, WithoutAnAccordionOrWithInstantTheBlockSwitchesAtOnce) {
    auto* loose = UI("Loose", canvas->gameObject());
    for (bool instant : {false, true}) {
        if (instant) settings->SetTransitionType(Accordion::Transition::Instant);
        auto* element = Element(true, instant ? list : loose);
        LayoutElement* block = blocks.back();
        EXPECT_TRUE(block->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(block->preferredHeight(), -1);
        element->SetIsOn(false);
        EXPECT_FALSE(block->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(block->preferredHeight(), 0);
        element->Refresh();
        EXPECT_FALSE(element->Animating());
    }
}

TEST_F(AccordionTest, OpeningABlockBelowTheViewScrollsItIntoView) {
    settings->SetTransitionDuration(0.1f);
    std::vector<AccordionElement*> elements;
    for (int i = 0; i < 5; ++i)
        elements.push_back(Element(false));
    Step(10);
    scroll->SetVerticalNormalizedPosition(1); // the top: headers 0 to 3 show
    Step();
    elements[3]->SetIsOn(true);
    Step(60);
    EXPECT_LT(elements[3]->ScrollTarget(), 0); // reached
    // The block's bottom edge is inside the view.
    Vector3 b[4], v[4];
    RT(blocks[3]->gameObject())->GetWorldCorners(b);
    RT(scroll->gameObject())->GetWorldCorners(v);
    EXPECT_GE(b[0].y, v[0].y - 0.5f);
    EXPECT_LE(b[1].y, v[1].y + 0.5f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
}

} // namespace
