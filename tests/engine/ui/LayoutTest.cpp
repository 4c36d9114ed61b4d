#include <vector>

#include "UITestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RatioFitter.h"

using namespace engine;
using namespace kalvora::test;

namespace {

// A child's rectangle as the group sees it: left and top measured from the group's top-left.
struct Placed {
    float left, top, width, height;
};
Placed PlacedOf(RectTransform* child) {
    Rect r = child->rect();
    Vector2 ap = child->anchoredPosition();
    return {ap.x + r.x, -(ap.y + r.y + r.height), r.width, r.height};
}
void ExpectPlaced(RectTransform* child, Placed want) {
    Placed got = PlacedOf(child);
    EXPECT_NEAR(got.left, want.left, 1e-3f);
    EXPECT_NEAR(got.top, want.top, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class LayoutTest : public UIFixture {
  protected:
    // A group with children c0, an inactive one, c1, an ignored one, c2; each active child
    // asks for a minimum of 20 and a preferred of 40 along the stacking axis (c2: unset).
    template <class G> G* MakeGroup(int axis, Vector2 size) {
        canvas_ = MakeCanvas();
        GameObject* go = UI("Group", canvas_->gameObject());
        RT(go)->SetSizeDelta(size);
        auto* g = go->AddComponent<G>();
        g->SetPadding({axis == 0 ? 30 : 10, axis == 0 ? 40 : 20, axis == 0 ? 10 : 30, axis == 0 ? 20 : 40});
        g->SetSpacing(5);
        for (int i = 0; i < 5; ++i) {
            GameObject* c = UI("Child" + std::to_string(i), go);
            auto* e = c->AddComponent<LayoutElement>();
            if (i == 1) c->SetActive(false);
            if (i == 3) {
                e->SetIgnoreLayout(true);
                RT(c)->SetAnchoredPosition({7, 7});
            }
            (e->*(axis == 0 ? &LayoutElement::SetMinWidth : &LayoutElement::SetMinHeight))(20);
            if (i != 4)
                (e->*(axis == 0 ? &LayoutElement::SetPreferredWidth : &LayoutElement::SetPreferredHeight))(
                    40);
            children_.push_back(RT(c));
        }
        return g;
    }
    Canvas* canvas_ = nullptr;
    std::vector<RectTransform*> children_;
};

struct StackCase {
    const char* name;
    bool forceExpand, control;
    TextAnchor alignment;
    Placed c0, c1, c2;
};

TEST_F(LayoutTest, VerticalGroupStacksActiveChildrenWithPaddingSpacingAndSizes) {
    // Group 200 x 300, padding left 10 right 20 top 30 bottom 40, spacing 5.
    const StackCase cases[] = {
        // Surplus 120 over three flexible children: 40 each on top of the preferred.
        {"expand",
         true,
         true,
         TextAnchor::UpperLeft,
         {10, 30, 170, 80},
         {10, 115, 170, 80},
         {10, 200, 170, 60}},
        {"preferred", false, true, TextAnchor::UpperLeft, {10, 30, 0, 40}, {10, 75, 0, 40}, {10, 120, 0, 20}},
        // Sizes not controlled: children keep 100 x 100 and overflow the bottom.
        {"uncontrolled",
         false,
         false,
         TextAnchor::UpperLeft,
         {10, 30, 100, 100},
         {10, 135, 100, 100},
         {10, 240, 100, 100}},
        {"centred",
         false,
         true,
         TextAnchor::MiddleCenter,
         {95, 90, 0, 40},
         {95, 135, 0, 40},
         {95, 180, 0, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        children_.clear();
        auto* g = MakeGroup<VerticalLayoutGroup>(1, {200, 300});
        g->SetChildForceExpandWidth(c.forceExpand);
        g->SetChildForceExpandHeight(c.forceExpand);
        g->SetChildControlWidth(c.control);
        g->SetChildControlHeight(c.control);
        g->SetChildAlignment(c.alignment);
        CanvasUpdate::Run();
        ExpectPlaced(children_[0], c.c0);
        ExpectPlaced(children_[2], c.c1);
        ExpectPlaced(children_[4], c.c2);
        EXPECT_EQ(g->rectChildren().size(), 3u);
        // Inactive and ignored children are left alone.
        EXPECT_EQ(children_[3]->drivenByObject(), nullptr);
        ExpectNear(children_[3]->anchoredPosition(), {7, 7});
        EXPECT_EQ(children_[4]->drivenByObject(), g);
        Object::DestroyImmediate(canvas_->gameObject());
    }
}

TEST_F(LayoutTest, HorizontalGroupStacksAlongX) {
    // Group 300 x 200, padding left 30 right 40 top 10 bottom 20, spacing 5.
    auto* g = MakeGroup<HorizontalLayoutGroup>(0, {300, 200});
    CanvasUpdate::Run();
    ExpectPlaced(children_[0], {30, 10, 80, 170});
    ExpectPlaced(children_[2], {115, 10, 80, 170});
    ExpectPlaced(children_[4], {200, 10, 60, 170});
    EXPECT_FLOAT_EQ(g->minWidth(), 30 + 40 + 3 * 20 + 2 * 5);
    EXPECT_FLOAT_EQ(g->preferredWidth(), 30 + 40 + 40 + 40 + 20 + 2 * 5);
    EXPECT_FLOAT_EQ(g->flexibleWidth(), 3);
    using P = DrivenTransformProperties;
    EXPECT_EQ(children_[0]->drivenProperties(), P::Anchors | P::AnchoredPosition | P::SizeDelta);
    // A disabled group gives its children back.
    g->SetEnabled(false);
    EXPECT_EQ(children_[0]->drivenByObject(), nullptr);
    EXPECT_EQ(children_[0]->drivenProperties(), P::None);
}

TEST_F(LayoutTest, ActivatingAndResizingChildrenRelayouts) {
    auto* g = MakeGroup<VerticalLayoutGroup>(1, {200, 300});
    g->SetChildForceExpandHeight(false);
    CanvasUpdate::Run();
    ExpectPlaced(children_[4], {10, 120, 170, 20});
    children_[1]->gameObject()->SetActive(true); // the inactive one joins between c0 and c1
    CanvasUpdate::Run();
    ExpectPlaced(children_[2], {10, 120, 170, 40});
    ExpectPlaced(children_[4], {10, 165, 170, 20});
    children_[0]->gameObject()->SetActive(false); // its layout element's disable marks alone
    CanvasUpdate::Run();
    ExpectPlaced(children_[1], {10, 30, 170, 40});
    children_[2]->gameObject()->GetComponent<LayoutElement>()->SetPreferredHeight(10);
    CanvasUpdate::Run();
    ExpectPlaced(children_[1], {10, 30, 170, 40});
    ExpectPlaced(children_[2], {10, 75, 170, 20}); // preferred below minimum: minimum
    ExpectPlaced(children_[4], {10, 100, 170, 20});
}

TEST_F(LayoutTest, SizeQueriesCombineElementsByPriority) {
    struct Case {
        const char* name;
        float high, low; // minimum height on the priority-1 and the priority-0 element
        bool highEnabled;
        int highPriority;
        float wantMin;
    };
    const Case cases[] = {
        {"unset falls through", -1, 15, true, 1, 15},
        {"below 0 counts as unset", -5, 15, true, 1, 15},
        {"higher priority wins though smaller", 7, 15, true, 1, 7},
        {"equal priority: the largest", 7, 15, true, 0, 15},
        {"disabled element: no answer", 7, 15, false, 1, 15},
        {"nobody answers: 0", -1, -1, true, 1, 0},
    };
    GameObject* canvas = MakeCanvas()->gameObject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = UI("E", canvas);
        auto* high = go->AddComponent<LayoutElement>();
        auto* low = go->AddComponent<LayoutElement>();
        high->SetMinHeight(c.high);
        high->SetLayoutPriority(c.highPriority);
        high->SetEnabled(c.highEnabled);
        low->SetMinHeight(c.low);
        low->SetLayoutPriority(0);
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(RT(go)), c.wantMin);
        // Preferred unset everywhere: never below the minimum.
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(RT(go)), c.wantMin);
        EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(RT(go)), 0);
    }
}

TEST_F(LayoutTest, ContentSizeFitterModes) {
    using F = ContentSizeFitter::FitMode;
    struct Case {
        F h, v;
        Vector2 want;
    };
    const Case cases[] = {
        {F::Unconstrained, F::Unconstrained, {100, 100}},
        {F::Unconstrained, F::MinSize, {100, 20}},
        {F::PreferredSize, F::Unconstrained, {80, 100}},
        {F::MinSize, F::PreferredSize, {30, 60}},
    };
    GameObject* canvas = MakeCanvas()->gameObject();
    for (const auto& c : cases) {
        GameObject* go = UI("Fitted", canvas);
        auto* e = go->AddComponent<LayoutElement>();
        e->SetMinWidth(30);
        e->SetMinHeight(20);
        e->SetPreferredWidth(80);
        e->SetPreferredHeight(60);
        auto* f = go->AddComponent<ContentSizeFitter>();
        f->SetHorizontalFit(c.h);
        f->SetVerticalFit(c.v);
        LayoutRebuilder::ForceRebuildLayoutImmediate(RT(go));
        Rect r = RT(go)->rect();
        EXPECT_NEAR(r.width, c.want.x, 1e-3f) << int(c.h) << int(c.v);
        EXPECT_NEAR(r.height, c.want.y, 1e-3f) << int(c.h) << int(c.v);
        EXPECT_EQ(RT(go)->drivenByObject(), c.h == F::Unconstrained && c.v == F::Unconstrained ? nullptr : f);
    }
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
    using M = AspectRatioFitter::AspectMode;
    struct Case {
        M mode;
        float ratio;
        Vector2 want;
    };
    // Parent 400 x 200; the fitted rectangle starts 100 x 100.
    const Case cases[] = {
        {M::None, 2, {100, 100}},
        {M::WidthControlsHeight, 2, {100, 50}},
        {M::HeightControlsWidth, 2, {200, 100}},
        {M::FitInParent, 1, {200, 200}},
        {M::FitInParent, 4, {400, 100}},
        {M::EnvelopeParent, 1, {400, 400}},
        {M::EnvelopeParent, 4, {800, 200}},
        {M::HeightControlsWidth, 0, {100, 100}}, // no ratio: nothing driven
    };
    GameObject* canvas = MakeCanvas()->gameObject();
    GameObject* parent = UI("Parent", canvas);
    RT(parent)->SetSizeDelta({400, 200});
    for (const auto& c : cases) {
        GameObject* go = UI("Fitted", parent);
        auto* f = go->AddComponent<AspectRatioFitter>();
        f->SetAspectRatio(c.ratio);
        f->SetAspectMode(c.mode);
        CanvasUpdate::Run();
        Rect r = RT(go)->rect();
        EXPECT_NEAR(r.width, c.want.x, 1e-3f) << int(c.mode) << " " << c.ratio;
        EXPECT_NEAR(r.height, c.want.y, 1e-3f) << int(c.mode) << " " << c.ratio;
        if (c.mode == M::FitInParent) ExpectNear(RT(go)->anchoredPosition(), {0, 0});
    }
}

TEST_F(LayoutTest, ManyMarksRebuildTheRootOnce) {
    auto* outer = MakeGroup<VerticalLayoutGroup>(1, {200, 300});
    // An inner group with a fitter, nested as a child of the outer group.
    GameObject* inner = children_[0]->gameObject();
    auto* innerGroup = inner->AddComponent<HorizontalLayoutGroup>();
    inner->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    GameObject* leaf = UI("Leaf", inner);
    auto* leafElement = leaf->AddComponent<LayoutElement>();
    leafElement->SetPreferredWidth(50);
    CanvasUpdate::Run();

    uint64_t before = LayoutRebuilder::rebuildCount();
    outer->SetSpacing(6);
    outer->SetSpacing(7);
    innerGroup->SetSpacing(3);
    leafElement->SetPreferredWidth(60);
    children_[2]->gameObject()->GetComponent<LayoutElement>()->SetMinHeight(25);
    CanvasUpdate::Run();
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), before + 1);
    EXPECT_NEAR(RT(leaf)->rect().width, 60, 1e-3f);
    EXPECT_NEAR(children_[0]->rect().width, 60, 1e-3f); // the fitter ran after the outer group
    // Minimums 20 + 25 + 20, preferred 40 + 40 + 20, spacing 2 x 7: the surplus of 116 shared by three.
    float share = (300 - (70 + 100 + 14)) / 3.0f;
    ExpectPlaced(children_[2], {10, 30 + 40 + share + 7, 170, 40 + share});
    // Nothing requeued itself: the next update rebuilds nothing.
    CanvasUpdate::Run();
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), before + 1);
}

TEST_F(LayoutTest, ImmediateRebuildPlacesAtOnce) {
    MakeGroup<VerticalLayoutGroup>(1, {200, 300});
    LayoutRebuilder::ForceRebuildLayoutImmediate(
        children_[0]->parent() ? dynamic_cast<RectTransform*>(children_[0]->parent()) : nullptr);
    ExpectPlaced(children_[0], {10, 30, 170, 80});
}

// The arrangement a recycling scroller relies on: padders and cells stacked in sibling order,
// each as long as its minimum, spacing between active children only, inactive padders taking
// no place; the container sized to its content.
TEST_F(LayoutTest, PaddersAndCellsStackByMinimum) {
    GameObject* canvas = MakeCanvas()->gameObject();
    GameObject* container = UI("Container", canvas);
    RT(container)->SetAnchorMin({0, 1});
    RT(container)->SetAnchorMax({1, 1});
    RT(container)->SetPivot({0.5f, 1});
    RT(container)->SetSizeDelta({0, 0});
    auto* g = container->AddComponent<VerticalLayoutGroup>();
    g->SetSpacing(10);
    container->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto add = [&](const char* name, float min) {
        GameObject* c = UI(name, container);
        c->AddComponent<LayoutElement>()->SetMinHeight(min);
        return c;
    };
    GameObject* first = add("First Padder", 50);
    GameObject* cellA = add("Cell A", 30);
    GameObject* cellB = add("Cell B", 45);
    GameObject* last = add("Last Padder", 0);
    last->SetActive(false);
    CanvasUpdate::Run();
    EXPECT_NEAR(RT(container)->rect().height, 50 + 10 + 30 + 10 + 45, 1e-3f);
    ExpectPlaced(RT(first), {0, 0, 1280, 50});
    ExpectPlaced(RT(cellA), {0, 60, 1280, 30});
    ExpectPlaced(RT(cellB), {0, 100, 1280, 45});

    // The scroller moves the first padder's length into the last one and a cell to the end.
    first->GetComponent<LayoutElement>()->SetMinHeight(0);
    first->SetActive(false);
    last->GetComponent<LayoutElement>()->SetMinHeight(50);
    last->SetActive(true);
    RT(cellA)->SetSiblingIndex(2);
    LayoutRebuilder::MarkLayoutForRebuild(RT(container));
    CanvasUpdate::Run();
    ExpectPlaced(RT(cellB), {0, 0, 1280, 45});
    ExpectPlaced(RT(cellA), {0, 55, 1280, 30});
    ExpectPlaced(RT(last), {0, 95, 1280, 50});
    EXPECT_NEAR(RT(container)->rect().height, 145, 1e-3f);
}

// Plain children (no layout element, no graphic): adding, removing and resizing one still
// re-lays out its group at the next canvas update.
TEST_F(LayoutTest, PlainChildrenAddedRemovedOrResizedReLayOutTheGroup) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = UI("Column", canvas->gameObject());
    RT(go)->SetSizeDelta({100, 300});
    auto* group = go->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    GameObject* a = UI("A", go);
    RT(a)->SetSizeDelta({100, 50});
    Step();
    GameObject* b = UI("B", go);
    RT(b)->SetSizeDelta({100, 30});
    Step();
    EXPECT_NEAR(PlacedOf(RT(b)).top, 50, 1e-3f); // stacked below A
    RT(a)->SetSizeDelta({100, 80});
    Step();
    EXPECT_NEAR(PlacedOf(RT(b)).top, 80, 1e-3f);
    a->transform()->SetParent(canvas->transform());
    Step();
    EXPECT_NEAR(PlacedOf(RT(b)).top, 0, 1e-3f);
}

} // namespace
