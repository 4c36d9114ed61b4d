/*
 * Exercises pointer-driven widgets: dragging and dropping items, passing drags on to a scroll
 * view, raising a pressed sibling, and showing an effect where the user clicks. Some tests send
 * touches through the event system and raycaster that SetUp creates, so the whole path from
 * pointer to callback runs; others call the handlers directly with a hand-made PointerEventData to
 * reach one branch. Components are looked up and destroyed objects removed as frames pass, so a
 * Step often has to come between an action and its check.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UIDrag.h"
#include "ui/UIMouseClick.h"

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::PointerEventData;
using engine::TouchPhase;
using engine::Vector3;

namespace {

class DragPressTest : public kalvora::test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = MakeCanvas();
        canvas->gameObject()->AddComponent<engine::GraphicRaycaster>();
    }
    // The Image is what gives the raycaster something to hit; a bare Box lets the pointer through.
    GameObject* ImageBox(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        auto* go = Box(name, parent, x, y, w, h);
        go->AddComponent<Image>();
        return go;
    }
    Canvas* canvas = nullptr;
};

TEST_F(DragPressTest, DragRaisesTheItemFollowsThePointerAndDropsOnTheItemBelow) {
    auto* slot = ImageBox("slot", canvas->gameObject(), 200, 0, 100, 100)->AddComponent<UIDrag>();
    slot->SetIsCanDrop(true);
    auto* item = ImageBox("item", canvas->gameObject(), -200, 0, 100, 100)->AddComponent<UIDrag>();
    item->SetIsCanDrag(true);
    // Wrapped in std::string because the drop listener reads it with any_cast<std::string>, which
    // needs exactly that type; a bare literal would be held as const char* and the cast would
    // throw.
    item->SetDragData(std::string("sword"));
    std::vector<std::string> calls;
    // Records the sorting order at the moment of the call, or 0 without an overriding Canvas, so
    // 999999 in the result proves that the Canvas is in place before the listener runs.
    item->ListenBeginDragCallback([&] {
        auto* c = item->gameObject()->GetComponent<Canvas>();
        calls.push_back("begin " + std::to_string(c && c->overrideSorting() ? c->sortingOrder() : 0));
    });
    item->ListenEndDragCallback([&] { calls.push_back("end"); });
    slot->ListenDropCallback([&](const std::any& data, GameObject* from) {
        calls.push_back("drop " + std::any_cast<std::string>(data) + " from " + from->name());
    });
    const Vector3 home = item->transform()->position();
    Step();
    // Touch positions count from the centre of the 1280x720 screen, world positions from its
    // lower-left corner, which is why 640 and 360 are added below.
    Touch(0, TouchPhase::Began, -200, 0);
    Touch(0, TouchPhase::Moved, -150, 0);
    Touch(0, TouchPhase::Moved, 200, 10);
    kalvora::test::ExpectNear(item->transform()->position(), Vector3(640 + 200, 360 + 10, 0));
    Touch(0, TouchPhase::Ended, 200, 10);
    // The drop arrives before the end, so a drop listener runs while the drag is still open.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin 999999", "drop sword from item", "end"}));
    kalvora::test::ExpectNear(item->transform()->position(), home);
    EXPECT_EQ(item->gameObject()->GetComponent<Canvas>(), nullptr); // removed at the end of the frame
    for (const char* line : {"OnBeginDrag", "OnDrop", "OnEndDrag"})
        EXPECT_TRUE(LogContains(line)) << line;
}

TEST_F(DragPressTest, DragFromTheOriginStaysAndResumeAloneDropsTheCanvas) {
    // World (0, 0, 0) is the overlay canvas's lower-left corner.
    auto* item = ImageBox("item", canvas->gameObject(), -640, -360, 100, 100)->AddComponent<UIDrag>();
    // The box is centred at (-640, -360) on the canvas, which is world (640 - 640, 360 - 360) =
    // (0, 0). A drag begun there has no return trip: the item stays where it was let go, unlike
    // the one in the test above, which goes home.
    item->SetIsCanDrag(true);
    PointerEventData e(engine::EventSystem::current());
    item->OnBeginDrag(e);
    item->OnBeginDrag(e); // again without an end: still one canvas
    EXPECT_EQ(item->gameObject()->GetComponents<Canvas>().size(), 1u);
    item->transform()->SetPosition(Vector3(50, 60, 0));
    item->OnEndDrag(e);
    kalvora::test::ExpectNear(item->transform()->position(), Vector3(50, 60, 0));
    Step();
    EXPECT_EQ(item->gameObject()->GetComponent<Canvas>(), nullptr);

    auto* other = ImageBox("other", canvas->gameObject(), 0, 0, 100, 100)->AddComponent<UIDrag>();
    other->gameObject()->AddComponent<Canvas>();
    // No drag came before, and the Canvas was added by the test itself. Resume removes it all the
    // same, so an object that needs a Canvas of its own would lose it here.
    other->Resume();
    Step();
    EXPECT_EQ(other->gameObject()->GetComponent<Canvas>(), nullptr);
}

TEST_F(DragPressTest, DropsNeedPermissionAndADraggedUIDragAndUnlistenRemovesAnEqualCallback) {
    auto* slot = ImageBox("slot", canvas->gameObject(), 0, 0, 100, 100)->AddComponent<UIDrag>();
    auto* item = ImageBox("item", canvas->gameObject(), 0, 0, 100, 100)->AddComponent<UIDrag>();
    auto* plain = ImageBox("plain", canvas->gameObject(), 0, 0, 100, 100);
    int drops = 0;
    // Kept in a variable because the same callback must be handed to both Listen and UnListen.
    // Every lambda expression has its own type, so the empty one passed further down matches
    // nothing in the list.
    const UIDrag::DropCallBackAction count = [&](const std::any&, GameObject*) { ++drops; };
    slot->ListenDropCallback(count);
    PointerEventData e(engine::EventSystem::current());
    e.pointerDrag = item->gameObject();
    slot->OnDrop(e); // not allowed to take drops
    slot->SetIsCanDrop(true);
    e.pointerDrag = plain;
    slot->OnDrop(e); // nothing draggable dropped
    e.pointerDrag = item->gameObject();
    // Of the three drops so far this is the first with both conditions met: the slot accepts drops
    // and the dragged object carries a UIDrag.
    slot->OnDrop(e);
    EXPECT_EQ(drops, 1);
    slot->UnListenDropCallback([](const std::any&, GameObject*) {}); // never added: no change
    EXPECT_EQ(slot->dropListenerCount(), 1u);
    slot->UnListenDropCallback(count);
    slot->OnDrop(e);
    EXPECT_EQ(drops, 1);
}

TEST_F(DragPressTest, DispatcherHandsDragsToTheEnclosingScrollViewAndSwitchesRaycasts) {
    auto* list = ImageBox("list", canvas->gameObject(), 0, 0, 400, 400);
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    auto* content = Box("content", list, 0, 0, 400, 1200);
    scroll->content = RT(content);
    scroll->horizontal = false;
    auto* cell = ImageBox("cell", content, 0, 0, 300, 100);
    auto* dispatcher = cell->AddComponent<DragEventDispatcher>();
    Step();
    // The dispatcher has found the ScrollRect two levels up, past content, by the end of its first
    // frame.
    ASSERT_EQ(dispatcher->scrollRect(), scroll);
    Touch(0, TouchPhase::Began, 0, 0);
    Touch(0, TouchPhase::Moved, 0, 30);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FALSE(cell->GetComponent<Image>()->raycastTarget);
    // Read once the drag is under way, so that only the move from 30 to 80 is measured: 50 units,
    // whatever the first 30 did.
    const float before = RT(content)->anchoredPosition().y;
    Touch(0, TouchPhase::Moved, 0, 80);
    EXPECT_NEAR(RT(content)->anchoredPosition().y - before, 50, 1e-3);
    Touch(0, TouchPhase::Ended, 0, 80);
    EXPECT_FALSE(scroll->dragging());
    EXPECT_TRUE(cell->GetComponent<Image>()->raycastTarget);

    // Outside a scroll view the dispatcher is inert.
    auto* lone = ImageBox("lone", canvas->gameObject(), 0, 0, 10, 10)->AddComponent<DragEventDispatcher>();
    Step();
    // With no ScrollRect to forward to, the three handlers must cope with a null target and leave
    // the image clickable.
    PointerEventData e(engine::EventSystem::current());
    lone->OnBeginDrag(e);
    lone->OnDrag(e);
    lone->OnEndDrag(e);
    EXPECT_TRUE(lone->gameObject()->GetComponent<Image>()->raycastTarget);
}

TEST_F(DragPressTest, PressActivatorMovesToTheLastIndexItCountedAtStart) {
    auto* row = Box("row", canvas->gameObject(), 0, 0, 400, 100);
    auto* first = Box("a", row, 0, 0, 10, 10);
    Box("b", row, 0, 0, 10, 10);
    Box("c", row, 0, 0, 10, 10);
    auto* press = first->AddComponent<PressActivator>();
    // The row has three children when the component starts, so the last index it remembers is 2.
    // The two boxes added next make the real last index 4.
    Step();
    Box("d", row, 0, 0, 10, 10);
    Box("e", row, 0, 0, 10, 10);
    PointerEventData e(engine::EventSystem::current());
    press->OnPointerDown(e);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 2); // the old last index, not 4
    // Leaving puts the object back at index 0 but does not end the press, so entering again raises
    // it once more without a new pointer down.
    press->OnPointerExit(e);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
    press->OnPointerEnter(e);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 2);
    // Disabling restores the index and also ends the press; otherwise the enter after re-enabling
    // would move the object again.
    press->SetEnabled(false);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
    press->SetEnabled(true);
    press->OnPointerEnter(e); // released by the disable: no move
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
}

// Reuses the event system, canvas and raycaster of DragPressTest. Make builds a click host with a
// number of effect templates, and Press performs one complete click.
class MouseClickTest : public DragPressTest {
  protected:
    // A full-screen image under the pointer, and the click host with its canvas.
    UIMouseClick* Make(int templates, bool withCanvas = true) {
        ImageBox("screen", canvas->gameObject(), 0, 0, 1280, 720);
        auto* host = Box("clicks", canvas->gameObject(), 0, 0, 1280, 720);
        // Kept inactive until the Canvas and the effects list are filled in, so the component
        // first wakes up with its full setup.
        host->SetActive(false);
        if (withCanvas) host->AddComponent<Canvas>();
        auto* click = host->AddComponent<UIMouseClick>();
        for (int i = 0; i < templates; ++i) {
            auto* t = GameObject::Create("fx" + std::to_string(i));
            GameObject::Create("anim")->transform()->SetParent(t->transform());
            // The animator sits on a child, as the tests later find it with GetComponentInChildren
            // and raise its exit event.
            t->transform()->GetChild(0)->gameObject()->AddComponent<engine::Animator>();
            t->SetActive(false);
            click->effects.emplace_back(t);
        }
        host->SetActive(true);
        Step();
        return click;
    }
    void Press(float x, float y) {
        ASSERT_TRUE(Input::InjectPointerDown(At(x, y)));
        // Down and up fall into separate frames, so both are seen as changes of the pointer's
        // state.
        Step();
        ASSERT_TRUE(Input::InjectPointerUp(At(x, y)));
        Step();
    }
    static std::string Shown(UIMouseClick* c) {
        return c->effectInstance() ? c->effectInstance()->name() : "-";
    }
};

TEST_F(MouseClickTest, CyclesTemplatesAtThePointerAndExitReturnsOnlyTheCurrentOne) {
    auto* click = Make(3);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        Press(100, -50);
        // Only the first three characters are compared, so anything an instance's name has after
        // the template's is ignored. Four presses on three templates wrap round: 0, 1, 2, 0.
        shown.push_back(Shown(click).substr(0, 3));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"fx0", "fx1", "fx2", "fx0"}));
    auto* current = click->effectInstance();
    kalvora::test::ExpectNear(current->transform()->localPosition(), Vector3(100, -50, 0));
    kalvora::test::ExpectNear(current->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(current->transform()->parent(), click->transform());

    Press(0, 0); // fx1 shown; the fx0 instance goes back to the pool
    ASSERT_NE(click->effectInstance(), current);
    // The animator is searched with inactive objects included, because an instance back in the
    // pool may be switched off. Its exit event must not clear the effect now on show; only the
    // current instance's own exit does that.
    current->GetComponentInChildren<engine::Animator>(true)->RaiseStateEvent("exit");
    EXPECT_NE(click->effectInstance(), nullptr); // a stale exit does nothing
    click->effectInstance()->GetComponentInChildren<engine::Animator>(true)->RaiseStateEvent("exit");
    EXPECT_EQ(click->effectInstance(), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(MouseClickTest, EmptyListOrNoCanvasShowsNothing) {
    auto* empty = Make(0);
    Press(0, 0);
    EXPECT_EQ(empty->effectInstance(), nullptr);
    // The first host goes before the second is built, so the next press reaches one click
    // component only.
    engine::Object::Destroy(empty->gameObject());
    Step();
    auto* noCanvas = Make(2, false);
    Press(0, 0);
    EXPECT_EQ(noCanvas->effectInstance(), nullptr);
    EXPECT_EQ(noCanvas->index(), 1); // the index still advances
    EXPECT_TRUE(ErrorLines().empty());
}

} // namespace
