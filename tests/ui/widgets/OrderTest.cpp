/*
 * Checks how OverrideOrderGroupMgr hands out sorting orders to the elements below a scaled canvas,
 * and how SortingOrderOverrider passes one order to a set of renderers. Elements join a group, the
 * manager walks the hierarchy on a later frame, and each element receives the canvas's order plus
 * its place in the walk. Tests therefore change something, call Step and only then read the
 * orders. The manager is a shared instance, which the base fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/OverrideOrder.h"

using engine::Canvas;
using engine::GameObject;

namespace {

class OrderTest : public kalvora::test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        root = MakeCanvas("Screen");
        // The scaler makes this canvas the head of a group; an element under a canvas without one
        // gets no group at all.
        root->gameObject()->AddComponent<engine::CanvasScaler>();
    }
    // An element: a nested canvas that takes its order from the manager.
    UIOverrideOrder* Element(GameObject* go) {
        go->AddComponent<Canvas>();
        return go->AddComponent<UIOverrideOrder>();
    }
    static int OrderOf(GameObject* go) { return go->GetComponent<Canvas>()->sortingOrder(); }
    OverrideOrderGroupMgr& mgr() { return OverrideOrderGroupMgr::Instance(); }
    Canvas* root = nullptr;
};

// An element's order is the canvas's order plus its place in a depth-first walk, counted from 1.
// With the canvas at 100, p1 gets 101, its child deep 102 and p2 103.
TEST_F(OrderTest, PreOrderNumberingWhateverTheRegistrationOrder) {
    root->SetSortingOrder(100);
    auto* p1 = UI("p1", root->gameObject());
    auto* deep = UI("deep", p1);
    auto* p2 = UI("p2", root->gameObject());
    Element(deep); // registered first, second in the walk
    Element(p2);
    Element(p1);
    Step(2);
    EXPECT_EQ((std::vector<int>{OrderOf(p1), OrderOf(deep), OrderOf(p2)}), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(mgr().groupCount(), 1u);

    root->SetSortingOrder(200); // the canvas's order changes
    Step();
    EXPECT_EQ((std::vector<int>{OrderOf(p1), OrderOf(deep), OrderOf(p2)}), (std::vector<int>{201, 202, 203}));

    p2->transform()->SetParent(p1->transform(), false);     // p1, deep, p2 still, now under p1 ...
    deep->transform()->SetParent(root->transform(), false); // ... and deep moves last
    Step();
    EXPECT_EQ((std::vector<int>{OrderOf(p1), OrderOf(p2), OrderOf(deep)}), (std::vector<int>{201, 202, 203}));
}

// The highest order is the canvas's order plus the interval minus 1. With order 0 and interval 10
// that is 9, shared by the ninth element and those after it. With interval 4 it is 3, so the
// fourth element gets 3 instead of 4.
TEST_F(OrderTest, OrdersStopAtTheIntervalsTopAndIntervalMustBePositive) {
    std::vector<GameObject*> items;
    for (int i = 0; i < 12; ++i) {
        items.push_back(UI("e" + std::to_string(i), root->gameObject()));
        Element(items.back());
    }
    Step(2);
    std::vector<int> orders;
    for (auto* go : items)
        orders.push_back(OrderOf(go));
    EXPECT_EQ(orders, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}));
    // Zero and negative intervals are ignored and the previous value stays.
    mgr().SetGroupCanvasOrderInterval(0);
    mgr().SetGroupCanvasOrderInterval(-5);
    EXPECT_EQ(mgr().groupCanvasOrderInterval(), 10);
    mgr().SetGroupCanvasOrderInterval(4);
    mgr().SetGroupCanvasDirty(root);
    Step();
    EXPECT_EQ(OrderOf(items[2]), 3);
    EXPECT_EQ(OrderOf(items[3]), 3);
}

// Counts the orders it is given; two of them share one object.
class Probe : public engine::Behaviour, public IOverrideOrder {
  public:
    GameObject* Target() override { return gameObject(); }
    // Keeping the whole history shows repeated numbering as well as the latest order.
    void SetOverrideOrder(int32_t order) override { orders.push_back(order); }
    std::vector<int32_t> orders;
};

TEST_F(OrderTest, TwoElementsOnOneObjectAreNumberedInRegistrationOrder) {
    auto* a = UI("a", root->gameObject());
    auto* b = UI("b", root->gameObject());
    auto* second = a->AddComponent<Probe>();
    auto* onB = b->AddComponent<Probe>();
    auto* first = a->AddComponent<Probe>();
    // A Probe does not register itself, so the test adds each one by hand. The hierarchy decides
    // first and registration only breaks ties on one object: onB joins second but gets 3, because
    // a comes before b.
    mgr().AddToGroup(second);
    mgr().AddToGroup(onB);
    mgr().AddToGroup(first);
    Step();
    EXPECT_EQ(second->orders, (std::vector<int32_t>{1}));
    EXPECT_EQ(first->orders, (std::vector<int32_t>{2}));
    EXPECT_EQ(onB->orders, (std::vector<int32_t>{3}));

    // Destroyed without leaving: the next refresh skips it.
    engine::Object::DestroyImmediate(first);
    mgr().SetGroupCanvasDirty(root);
    Step();
    // With first gone, second takes 1 and onB moves up from 3 to 2.
    EXPECT_EQ(onB->orders.back(), 2);
}

TEST_F(OrderTest, NoScalerMeansNoGroupAndADestroyedCanvasDropsItsGroup) {
    auto* loose = UI("loose");
    loose->AddComponent<Canvas>();
    auto* looseElement = UI("e", loose)->AddComponent<UIOverrideOrder>();
    Element(UI("e", root->gameObject()));
    Step(2);
    EXPECT_EQ(looseElement->groupCanvas(), nullptr);
    EXPECT_EQ(mgr().groupCount(), 1u);
    engine::Object::Destroy(root->gameObject()); // its elements cannot leave a gone canvas
    Step();
    Step();
    EXPECT_EQ(mgr().groupCount(), 0u);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(OrderTest, SortingOrderOverriderReachesRenderersThatWereInactive) {
    auto* fx = GameObject::Create("fx");
    auto* hidden = GameObject::Create("hidden");
    hidden->transform()->SetParent(fx->transform());
    auto* r1 = fx->AddComponent<engine::Renderer>();
    auto* r2 = hidden->AddComponent<engine::Renderer>();
    hidden->SetActive(false);
    fx->SetActive(false);
    // The order is set while fx is still inactive, so 7 is already there when activation starts
    // the overrider. The child hidden stays inactive itself and must still be reached.
    fx->AddComponent<Kalvora::SortingOrderOverrider>()->sortingOrder = 7;
    fx->SetActive(true);
    EXPECT_EQ(r1->sortingOrder(), 7);
    EXPECT_EQ(r2->sortingOrder(), 7);
    auto* later = GameObject::Create("later");
    later->transform()->SetParent(fx->transform());
    auto* r3 = later->AddComponent<engine::Renderer>();
    fx->GetComponent<Kalvora::SortingOrderOverrider>()->SetSortingOrder(12);
    EXPECT_EQ(r2->sortingOrder(), 12);
    EXPECT_EQ(r3->sortingOrder(), 0); // added after creation
}

} // namespace
