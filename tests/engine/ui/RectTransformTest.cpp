#include "UITestSupport.h"

using namespace engine;
using namespace kalvora::test;

namespace {
class RectTransformTest : public UIFixture {};

// Parent 200 x 100, pivot centre (its rect spans -100..100, -50..50).
struct RectCase {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect rect;             // expected local rect
    Vector2 localPosition; // expected pivot point in the parent
};
} // namespace

TEST_F(RectTransformTest, RectFromAnchorsPivotAndSizeDelta) {
    const RectCase cases[] = {
        // centred point anchors: size is the size delta
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {-20, -10, 40, 20}, {0, 0}},
        // stretched over the parent with insets of 10 on each side
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {-90, -40, 180, 80}, {0, 0}},
        // lower-left anchor, pivot lower-left, moved by (5, 7)
        {{0, 0}, {0, 0}, {0, 0}, {30, 30}, {5, 7}, {0, 0, 30, 30}, {-95, -43}},
        // top edge stretched horizontally, pivot top
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, -5}, {-100, -40, 200, 40}, {0, 45}},
        // anchors split, pivot weighted to the right
        {{0.25f, 0}, {0.75f, 1}, {1, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 100, 100}, {50, 0}},
    };
    auto* parent = RT(UI("Parent"));
    parent->SetSizeDelta({200, 100});
    for (const auto& c : cases) {
        auto* rt = RT(UI("Child", parent->gameObject()));
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(rt->rect(), c.rect) << rt->rect().ToString();
        ExpectNear(Vector2(rt->localPosition()), c.localPosition);
        ExpectNear(rt->anchoredPosition(), c.anchored);
    }
}

TEST_F(RectTransformTest, OffsetsSetAndReadBack) {
    auto* parent = RT(UI("Parent"));
    parent->SetSizeDelta({200, 100});
    auto* rt = RT(UI("Child", parent->gameObject()));
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 5});
    rt->SetOffsetMax({-30, -15});
    ExpectNear(rt->offsetMin(), {10, 5});
    ExpectNear(rt->offsetMax(), {-30, -15});
    EXPECT_EQ(rt->rect().size(), Vector2(160, 80));
    // The sides moved independently: the anchored position is the middle of the insets.
    ExpectNear(rt->anchoredPosition(), {-10, -5});
    ExpectNear(rt->sizeDelta(), {-40, -20});

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(rt->rect().width, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 20);
    EXPECT_EQ(rt->anchorMin().y, 1);
    EXPECT_FLOAT_EQ(rt->rect().height, 20);
    Vector3 corners[4];
    rt->GetLocalCorners(corners);
    // The top edge sits 10 below the parent's top (50 in the parent's space).
    EXPECT_NEAR(rt->localPosition().y + corners[1].y, 40, 1e-4f);
}

TEST_F(RectTransformTest, EveryWriteVisibleToTheNextRead) {
    auto* parent = RT(UI("Parent"));
    parent->SetSizeDelta({200, 100});
    auto* rt = RT(UI("Child", parent->gameObject()));
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetAnchoredPosition({-10, -10});
    ExpectNear(rt->position(), {90, 40, 0});
    // The parent grows: the child follows its anchor at once.
    parent->SetSizeDelta({400, 100});
    ExpectNear(rt->position(), {190, 40, 0});
    ExpectNear(rt->anchoredPosition(), {-10, -10});
    // A write through the transform reads back as the anchored position.
    rt->SetLocalPosition({0, 0, 3});
    ExpectNear(rt->anchoredPosition(), {-200, -50});
    rt->SetSizeDelta({10, 10});
    ExpectNear(Vector2(rt->localPosition()), {0, 0});
    EXPECT_EQ(rt->localPosition().z, 3);
}

TEST_F(RectTransformTest, WorldCornersUnderScaledRotatedParent) {
    auto* parent = RT(UI("Parent"));
    parent->SetSizeDelta({200, 100});
    parent->SetLocalScale({2, 2, 2});
    parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalPosition({10, 20, 0});
    auto* rt = RT(UI("Child", parent->gameObject()));
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({10, 5});
    Vector3 w[4];
    rt->GetWorldCorners(w);
    // Local lower-left is (-100, -50); scaled by 2 and turned a quarter counter-clockwise.
    ExpectNear(w[0], {10 + 100, 20 - 200, 0});
    ExpectNear(w[1], {10 + 90, 20 - 200, 0});
    ExpectNear(w[2], {10 + 90, 20 - 180, 0});
    ExpectNear(w[3], {10 + 100, 20 - 180, 0});
}

TEST_F(RectTransformTest, ReparentKeepsWorldPositionAndReadsNewAnchoredPosition) {
    auto* a = RT(UI("A"));
    a->SetSizeDelta({100, 100});
    auto* b = RT(UI("B"));
    b->SetSizeDelta({300, 300});
    b->SetLocalPosition({50, 0, 0});
    auto* child = RT(UI("Child", a->gameObject()));
    child->SetAnchoredPosition({5, 5});
    child->transform()->SetParent(b, true);
    ExpectNear(child->position(), {5, 5, 0});
    ExpectNear(child->anchoredPosition(), {-45, 5});
}

TEST_F(RectTransformTest, DrivenRectangleBookkeeping) {
    auto* rt = RT(UI("Item"));
    auto* driver = UI("Group");
    DrivenRectTransformTracker tracker;
    tracker.Add(driver, rt,
                DrivenTransformProperties::AnchoredPosition | DrivenTransformProperties::SizeDelta);
    EXPECT_EQ(rt->drivenByObject(), driver);
    EXPECT_EQ(rt->drivenProperties(),
              DrivenTransformProperties::AnchoredPosition | DrivenTransformProperties::SizeDelta);
    tracker.Clear();
    EXPECT_EQ(rt->drivenByObject(), nullptr);
    EXPECT_EQ(rt->drivenProperties(), DrivenTransformProperties::None);
    EXPECT_EQ(tracker.count(), 0u);
}
