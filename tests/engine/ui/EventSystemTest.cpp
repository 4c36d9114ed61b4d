/*
 * Drives the UI event system with injected touches and pointer moves, then checks what is hit and
 * which callbacks run, in which order. The fixture creates an event system and an overlay canvas
 * with a raycaster, and the tests hang boxes with handler components under it. Recording handlers
 * append strings through gCalls to the fixture's calls vector, so a whole gesture is compared as
 * one ordered list. Hit tests go through TopAt, which leaves the full result in hits for closer
 * checks. Injected input is followed by a Step before the callbacks it causes are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/input/Input.h"
#include "engine/support/Errors.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

using namespace engine;

namespace {

// Points at the running fixture's calls vector between SetUp and TearDown and is null otherwise.
// Handlers test it before writing, because components have no other link to the fixture.
std::vector<std::string>* gCalls = nullptr;

// Records every pointer and selection callback it gets as "object:kind".
class Recorder : public UIBehaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public ISelectHandler,
                 public IDeselectHandler {
  public:
    void Note(const char* what) {
        if (gCalls) gCalls->push_back(gameObject()->name() + ":" + what);
    }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnSelect(BaseEventData&) override { Note("select"); }
    void OnDeselect(BaseEventData&) override { Note("deselect"); }
};

// Records the drag callbacks. The tag tells apart several Draggers on one object, which would
// otherwise write identical lines.
class Dragger : public UIBehaviour,
                public IInitializePotentialDragHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  public:
    std::string tag = "drag";
    void Note(const std::string& what) {
        if (gCalls) gCalls->push_back(gameObject()->name() + ":" + what);
    }
    void OnInitializePotentialDrag(PointerEventData&) override { Note(tag + "-init"); }
    void OnBeginDrag(PointerEventData&) override { Note(tag + "-begin"); }
    // The horizontal delta is cut to a whole number, so a move from x = 4 to x = 30 is recorded as
    // "drag(26)".
    void OnDrag(PointerEventData& p) override { Note(tag + "(" + std::to_string(int(p.delta.x)) + ")"); }
    void OnEndDrag(PointerEventData&) override { Note(tag + "-end"); }
};

class Dropper : public UIBehaviour, public IDropHandler {
  public:
    // Names the dragged object, not the one under the pointer: dropping list on bin gives
    // "bin:drop<list>". pointerDrag is read without a check, so this must run only while a drag is
    // under way.
    void OnDrop(PointerEventData& p) override {
        if (gCalls) gCalls->push_back(gameObject()->name() + ":drop<" + p.pointerDrag->name() + ">");
    }
};

// Refuses every location, which takes a graphic on the same object out of hit testing although its
// rectangle still covers the point.
class RejectAll : public UIBehaviour, public ICanvasRaycastFilter {
  public:
    bool IsRaycastLocationValid(const Vector2&, const Camera*) const override { return false; }
};

class EventSystemTest : public kalvora::test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        gCalls = &calls;
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas");
        canvas->gameObject()->AddComponent<GraphicRaycaster>();
    }
    void TearDown() override {
        // The vector dies with the fixture, so the pointer is cleared first. Callbacks raised
        // during the base teardown then record nothing.
        gCalls = nullptr;
        UIFixture::TearDown();
    }
    // An image of w x h centred at (x, y) from the screen centre, under `parent`.
    GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* go = UI(name, parent);
        RT(go)->SetAnchoredPosition({x, y});
        RT(go)->SetSizeDelta({w, h});
        go->AddComponent<Image>();
        return go;
    }
    // Turns an offset from the screen centre into screen coordinates, taking the centre as (640,
    // 360): At(150, 0) is (790, 360). The tests count on one unit of a Box being one pixel here.
    static Vector2 At(float x, float y) { return {640 + x, 360 + y}; }
    // Returns the name of the foremost hit, or "-" when nothing is hit. It replaces hits, so look
    // at the vector before the next call.
    std::string TopAt(float x, float y) {
        PointerEventData p(EventSystem::current());
        p.position = At(x, y);
        EventSystem::current()->RaycastAll(p, hits);
        return hits.empty() ? "-" : hits.front().gameObject->name();
    }
    // Injects one touch state and runs a frame, so successive phases of a gesture are handled
    // separately. A failed ASSERT leaves only this helper; the calling test carries on without
    // that frame.
    void Touch(int finger, TouchPhase phase, float x, float y) {
        ASSERT_TRUE(Input::InjectTouch(finger, phase, At(x, y)));
        Step();
    }
    Canvas* canvas = nullptr;
    std::vector<std::string> calls;
    std::vector<RaycastResult> hits;
};

TEST_F(EventSystemTest, RaycastOrderAndWhatIsNotHit) {
    GameObject* back = Box("back", canvas->gameObject(), 0, 0, 400, 400);
    GameObject* front = Box("front", canvas->gameObject(), 0, 0, 100, 100); // later: drawn on top
    // A nested canvas with a higher order and its own raycaster wins over both.
    auto* top = UI("top", canvas->gameObject())->AddComponent<Canvas>();
    top->SetOverrideSorting(true);
    top->SetSortingOrder(5);
    top->gameObject()->AddComponent<GraphicRaycaster>();
    Box("popup", top->gameObject(), 150, 0, 50, 50);
    // A nested canvas without a raycaster is never hit.
    auto* silent = UI("silent", canvas->gameObject())->AddComponent<Canvas>();
    Box("unseen", silent->gameObject(), -150, 0, 50, 50);
    Step();

    struct Case {
        float x, y;
        const char* top;
    };
    // front reaches 50 from the centre and back 200, so x = 100 misses front but hits back. popup
    // covers 125 to 175. At -150 the unseen box lies over back, yet back is reported. At 300 there
    // is nothing.
    const Case cases[] = {
        {0, 0, "front"}, {100, 0, "back"}, {150, 0, "popup"}, {-150, 0, "back"}, {300, 0, "-"}};
    for (const auto& c : cases)
        EXPECT_EQ(TopAt(c.x, c.y), c.top) << c.x;
    TopAt(0, 0);
    // Only front and back cover the centre, and the later sibling must have the greater depth.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_GT(hits[0].depth, hits[1].depth);

    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(TopAt(0, 0), "back");
    // Made a target again, so that the next miss can come only from the filter.
    front->GetComponent<Image>()->raycastTarget = true;
    front->AddComponent<RejectAll>();
    EXPECT_EQ(TopAt(0, 0), "back");
    // front does not cover x = 100, so with back no longer blocking, nothing is left to hit there.
    back->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(TopAt(100, 0), "-");
    // A rectangular mask clips what lies below it.
    GameObject* window = Box("window", canvas->gameObject(), -300, 0, 40, 40);
    window->AddComponent<RectMask>();
    // inside spans 200 units but its parent's mask only 40, so y = 10 is within both, while y = 50
    // lies in inside's own rectangle and beyond the mask's edge at 20.
    Box("inside", window, 0, 0, 200, 200);
    EXPECT_EQ(TopAt(-300, 10), "inside");
    EXPECT_EQ(TopAt(-300, 50), "-");
}

// The two cameras differ in depth only, and the canvas of the higher depth comes first. The low
// canvas is built before the high one and still ends up second in hits.
TEST_F(EventSystemTest, CanvasesSeenThroughACameraComeAfterOverlaysAndByCameraDepth) {
    auto* near = GameObject::Create("near cam")->AddComponent<Camera>();
    near->depth = 2;
    auto* far = GameObject::Create("far cam")->AddComponent<Camera>();
    far->depth = 1;
    auto camCanvas = [&](const char* name, Camera* camera) {
        auto* c = MakeCanvas(name);
        c->SetRenderMode(RenderMode::ScreenSpaceCamera);
        c->SetWorldCamera(camera);
        c->gameObject()->AddComponent<GraphicRaycaster>();
        return c;
    };
    Box("low", camCanvas("low canvas", far)->gameObject(), 0, 0, 100, 100);
    Box("high", camCanvas("high canvas", near)->gameObject(), 0, 0, 100, 100);
    Step();
    EXPECT_EQ(TopAt(0, 0), "high");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FALSE(hits[0].overlay);
    EXPECT_GT(hits[0].distance, 0);
    Box("flat", canvas->gameObject(), 0, 0, 10, 10);
    EXPECT_EQ(TopAt(0, 0), "flat"); // the overlay canvas first
    // flat reaches only 5 units from the centre, so at y = 40 the overlay offers no hit and the
    // camera canvases decide again.
    EXPECT_EQ(TopAt(0, 40), "high");
}

TEST_F(EventSystemTest, ExecuteRunsOneObjectAndHierarchyFindsTheNearestHandler) {
    GameObject* parent = Box("parent", canvas->gameObject(), 0, 0, 200, 200);
    parent->AddComponent<Recorder>();
    GameObject* child = Box("child", parent, 0, 0, 50, 50);
    PointerEventData p(EventSystem::current());
    // child has no handler, so Execute reports false and does not climb. ExecuteHierarchy starts
    // at the same object, walks up and returns the object that handled the event. The single
    // recorded call shows that the first attempt did not reach parent.
    EXPECT_FALSE(ExecuteEvents::Execute(child, p, EventKind::PointerClick));
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(child, p, EventKind::PointerClick), parent);
    EXPECT_EQ(calls, (std::vector<std::string>{"parent:click"}));
    BaseEventData base(EventSystem::current());
    // A click needs pointer data. Passing the plain base type throws instead of handing the
    // handler an object of the wrong type.
    EXPECT_THROW(ExecuteEvents::Execute(parent, base, EventKind::PointerClick), ArgumentException);
}

TEST_F(EventSystemTest, ClickAndReleaseElsewhere) {
    Box("ok", canvas->gameObject(), 0, 0, 100, 100)->AddComponent<Recorder>();
    Box("cancel", canvas->gameObject(), 200, 0, 100, 100)->AddComponent<Recorder>();
    Step();
    // Finger 0 ends 5 units away but still on ok, so it clicks. Finger 1 presses ok and lifts over
    // cancel: the release goes to ok, where the press began, and neither box gets a click. There
    // is no second "ok:select" because ok is still selected from the first touch.
    Touch(0, TouchPhase::Began, 0, 0);
    Touch(0, TouchPhase::Ended, 5, 0);
    Touch(1, TouchPhase::Began, 0, 0);
    Touch(1, TouchPhase::Moved, 200, 0);
    Touch(1, TouchPhase::Ended, 200, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"ok:enter", "ok:select", "ok:down", "ok:up", "ok:click",
                                               "ok:exit", "ok:enter", "ok:down", "ok:exit", "cancel:enter",
                                               "ok:up", "cancel:exit"}));
}

// cell handles presses but not drags, so the drag goes to list, its parent. Once the drag begins,
// cell gets its release early and no click follows.
TEST_F(EventSystemTest, DragFromACellInsideAListSendsUpToTheCellAndDropsOnWhatIsBelow) {
    GameObject* list = Box("list", canvas->gameObject(), 0, 0, 400, 400);
    list->AddComponent<Dragger>();
    list->AddComponent<Dragger>()->tag = "drag2"; // two drag handlers on one object both get it
    GameObject* cell = Box("cell", list, 0, 0, 100, 100);
    cell->AddComponent<Recorder>();
    Box("bin", canvas->gameObject(), 300, 0, 100, 100)->AddComponent<Dropper>();
    Step();
    Touch(0, TouchPhase::Began, 0, 0);
    Touch(0, TouchPhase::Moved, 4, 0); // below the threshold: no drag
    // The step is measured from the previous position, 30 - 4 = 26, not from the press. cell
    // reaches to 50, so its exit comes only with the next move, whose delta is 300 - 30 = 270.
    Touch(0, TouchPhase::Moved, 30, 0);
    Touch(0, TouchPhase::Moved, 300, 0);
    Touch(0, TouchPhase::Ended, 300, 0);
    // The drop is delivered before the end of the drag, so a drop handler runs while the drag
    // handlers still consider the drag open.
    EXPECT_EQ(calls, (std::vector<std::string>{"cell:enter", "cell:select", "cell:down", "list:drag-init",
                                               "list:drag2-init", "list:drag-begin", "list:drag2-begin",
                                               "cell:up", "list:drag(26)", "list:drag2(26)", "cell:exit",
                                               "list:drag(270)", "list:drag2(270)", "bin:drop<list>",
                                               "list:drag-end", "list:drag2-end"}));
}

TEST_F(EventSystemTest, EnterAndExitAcrossNestedObjectsAndTwoFingers) {
    GameObject* outer = Box("outer", canvas->gameObject(), 0, 0, 400, 400);
    outer->AddComponent<Recorder>();
    GameObject* inner = Box("inner", outer, 100, 0, 100, 100);
    inner->AddComponent<Recorder>();
    GameObject* other = Box("other", canvas->gameObject(), -300, 0, 100, 100);
    other->AddComponent<Recorder>();
    Step();
    ASSERT_TRUE(Input::InjectPointerMove(At(0, 0)));
    Step();
    // inner covers 50 to 150 inside outer. Moving onto it enters inner without leaving outer,
    // since a parent stays entered while the pointer is over its child. Leaving both exits the
    // child first, then the parent.
    ASSERT_TRUE(Input::InjectPointerMove(At(100, 0)));
    Step();
    ASSERT_TRUE(Input::InjectPointerMove(At(-300, 0)));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:enter", "inner:enter", "inner:exit", "outer:exit",
                                               "other:enter"}));
    calls.clear();
    // Two fingers, each with its own record.
    ASSERT_TRUE(Input::InjectTouch(3, TouchPhase::Began, At(100, 0)));
    ASSERT_TRUE(Input::InjectTouch(4, TouchPhase::Began, At(-300, 0)));
    Step();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(3));
    // Finger 9 never touched the screen; asking about an unknown id gives false.
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(9));
    ASSERT_TRUE(Input::InjectTouch(3, TouchPhase::Ended, At(100, 0)));
    ASSERT_TRUE(Input::InjectTouch(4, TouchPhase::Ended, At(-300, 0)));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:enter", "inner:enter", "inner:select", "inner:down",
                                               "other:enter", "inner:deselect", "other:select", "other:down",
                                               "inner:up", "inner:click", "inner:exit", "outer:exit",
                                               "other:up", "other:click", "other:exit"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), other);
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedAndAPressedObjectDestroyedMidwayIsSkipped) {
    class Thrower : public UIBehaviour, public IPointerDownHandler {
      public:
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler broke"); }
    };
    GameObject* button = Box("button", canvas->gameObject(), 0, 0, 100, 100);
    // Added before the Recorder, so the exception comes first and "button:down" in the list proves
    // that the remaining handlers still run.
    button->AddComponent<Thrower>();
    button->AddComponent<Recorder>();
    Step();
    Touch(0, TouchPhase::Began, 0, 0);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("handler broke"), std::string::npos);
    // Destroyed between press and release. The release must then find no target: no up, click or
    // exit is recorded, and no second error is logged.
    Object::DestroyImmediate(button);
    Touch(0, TouchPhase::Ended, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"button:enter", "button:select", "button:down"}));
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(EventSystemTest, EventTriggerRunsTheEntriesOfEachKind) {
    GameObject* go = Box("trigger", canvas->gameObject(), 0, 0, 100, 100);
    auto* trigger = go->AddComponent<EventTrigger>();
    std::vector<std::string> ran;
    // Two entries share PointerDown with a Submit entry between them. The touch runs both in list
    // order and skips Submit, which runs only when it is executed by name with plain event data.
    trigger->triggers.push_back({EventKind::PointerDown, {[&](BaseEventData&) { ran.push_back("down"); }}});
    trigger->triggers.push_back({EventKind::Submit, {[&](BaseEventData&) { ran.push_back("submit"); }}});
    trigger->triggers.push_back({EventKind::PointerDown, {[&](BaseEventData&) { ran.push_back("down2"); }}});
    Step();
    Touch(0, TouchPhase::Began, 0, 0);
    BaseEventData base(EventSystem::current());
    ExecuteEvents::Execute(go, base, EventKind::Submit);
    EXPECT_EQ(ran, (std::vector<std::string>{"down", "down2", "submit"}));
}

} // namespace
