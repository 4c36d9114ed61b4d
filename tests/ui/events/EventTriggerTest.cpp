// The event-trigger listener's delegate events and the pass-through components.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiEventsFixture.h"
#include "engine/support/Errors.h"
#include "engine/ui/Button.h"
#include "ui/EventTriggerListener.h"
#include "ui/PassEvent.h"

using namespace Kalvora;
using engine::GameObject;

namespace {

// Where the recorders write. It points to the running test's vector between SetUp and TearDown and
// is null otherwise, so a recorder called outside that span notes nothing.
std::vector<std::string>* gCalls = nullptr;

// Records the kinds it receives as "object:kind".
class Recorder : public engine::UIBehaviour,
                 public engine::IPointerClickHandler,
                 public engine::ISubmitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
  public:
    // The name is read at the time of the call, so an entry such as "Below:click" tells which
    // object was reached, and its place in the vector tells when.
    void Note(const char* what) {
        if (gCalls) gCalls->push_back(gameObject()->name() + ":" + what);
    }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnSubmit(engine::BaseEventData&) override { Note("submit"); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
};

// The base fixture is set up first and torn down last. The pointer is cleared before the base
// teardown, so events raised while the scene goes away are not recorded.
class Listener : public kalvora::test::UiEventsFixture {
  protected:
    void SetUp() override {
        UiEventsFixture::SetUp();
        gCalls = &calls;
    }
    void TearDown() override {
        gCalls = nullptr;
        UiEventsFixture::TearDown();
    }
    std::vector<std::string> calls;
};

// Calls the handlers directly, with no pointer input involved. Entries are configured for four
// kinds. A click never runs its entry, whether or not a listener is present, while scroll,
// potential drag and submit still run theirs.
TEST_F(Listener, HandlersCallListenersInOrderAndSkipTheConfiguredEntriesOfTheirKinds) {
    auto* l = UI("L")->AddComponent<EventTriggerListener>();
    std::vector<std::string> ran;
    auto entry = [&](engine::EventKind kind, const char* name) {
        engine::EventTrigger::Entry e;
        e.eventID = kind;
        // The callback outlives this lambda's parameters, so it copies the name pointer and holds
        // only the vector by reference.
        e.callback.push_back([&ran, name](engine::BaseEventData&) { ran.push_back(name); });
        l->triggers.push_back(std::move(e));
    };
    entry(engine::EventKind::PointerClick, "click entry");
    entry(engine::EventKind::Scroll, "scroll entry");
    entry(engine::EventKind::InitializePotentialDrag, "init entry");
    entry(engine::EventKind::Submit, "submit entry");
    engine::PointerEventData p;
    engine::BaseEventData b;
    l->OnPointerClick(p);
    EXPECT_TRUE(ran.empty()) << "no listener: neither listeners nor entries";
    l->OnScroll(p);
    l->OnInitializePotentialDrag(p);
    l->OnSubmit(b);
    EXPECT_EQ(ran, (std::vector<std::string>{"scroll entry", "init entry", "submit entry"}));

    ran.clear();
    // Kept in a variable so that the same delegate can be added twice and later given to Remove.
    // Comparing addresses inside it shows that listeners get the caller's event data and not a
    // copy.
    EventTriggerListener::PointerEventDelegate twice([&](engine::PointerEventData& d) {
        EXPECT_EQ(&d, &p) << "the record itself";
        ran.push_back("f");
    });
    EventTriggerListenerExtensions::AddPointerClickListener(l, twice);
    l->PointerClickEvent().Add([&](engine::PointerEventData&) { ran.push_back("g"); });
    EventTriggerListenerExtensions::AddPointerClickListener(l, twice);
    l->OnPointerClick(p);
    EXPECT_EQ(ran, (std::vector<std::string>{"f", "g", "f"}));
    ran.clear();
    l->PointerClickEvent().Remove(twice); // the most recent equal entry goes
    l->OnPointerClick(p);
    // The list was f, g, f. Removing the first f would have left g, f, so the order here shows
    // which of the two equal entries went.
    EXPECT_EQ(ran, (std::vector<std::string>{"f", "g"}));
    EXPECT_TRUE(std::find(ran.begin(), ran.end(), "click entry") == ran.end());

    // The listener pointer is checked even though the delegate passed along is empty as well.
    EXPECT_THROW(EventTriggerListenerExtensions::AddMoveListener(nullptr, {}),
                 engine::NullReferenceException);
}

// Covers two routes to the same failure. In a direct call the exception reaches the caller;
// through real input the event system catches it and writes it to the log. The second listener
// stays uncalled in both.
TEST_F(Listener, AFailingListenerStopsTheLaterOnesAndTheEventSystemLogsIt) {
    GameObject* go = Box("Target");
    auto* l = go->AddComponent<EventTriggerListener>();
    int later = 0;
    l->PointerClickEvent().Add([](engine::PointerEventData&) { throw std::runtime_error("listener boom"); });
    l->PointerClickEvent().Add([&](engine::PointerEventData&) { ++later; });
    engine::PointerEventData p;
    EXPECT_THROW(l->OnPointerClick(p), std::runtime_error);
    EXPECT_EQ(later, 0);
    // An exception that escaped from here would fail the test, so reaching the next line is part
    // of the check.
    Click();
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(LogContains("listener boom"));
}

// Each listener pushes its own name, and the handlers are then called in the order the listeners
// were added. A helper wired to the wrong event would therefore show up as a missing or misplaced
// name in the final comparison.
TEST_F(Listener, EachKindReachesItsOwnEvent) {
    auto* l = UI("L")->AddComponent<EventTriggerListener>();
    std::vector<std::string> ran;
    // P and B wrap a name in a delegate of the pointer or the base event type. Move takes axis
    // data, so it fits neither and gets its own lambda below.
    auto P = [&](const char* n) {
        return EventTriggerListener::PointerEventDelegate(
            [&ran, n](engine::PointerEventData&) { ran.push_back(n); });
    };
    auto B = [&](const char* n) {
        return EventTriggerListener::BaseEventDelegate(
            [&ran, n](engine::BaseEventData&) { ran.push_back(n); });
    };
    using X = EventTriggerListenerExtensions;
    X::AddBeginDragListener(l, P("beginDrag"));
    X::AddCancelListener(l, B("cancel"));
    X::AddDragListener(l, P("drag"));
    X::AddDropListener(l, P("drop"));
    X::AddEndDragListener(l, P("endDrag"));
    X::AddPointerDownListener(l, P("down"));
    X::AddPointerEnterListener(l, P("enter"));
    X::AddPointerExitListener(l, P("exit"));
    X::AddPointerUpListener(l, P("up"));
    X::AddSelectListener(l, B("select"));
    X::AddDeselectListener(l, B("deselect"));
    X::AddUpdateSelectedListener(l, B("updateSelected"));
    X::AddMoveListener(l, [&](engine::AxisEventData&) { ran.push_back("move"); });
    engine::PointerEventData p;
    engine::BaseEventData b;
    engine::AxisEventData a;
    l->OnBeginDrag(p);
    l->OnCancel(b);
    l->OnDrag(p);
    l->OnDrop(p);
    l->OnEndDrag(p);
    l->OnPointerDown(p);
    l->OnPointerEnter(p);
    l->OnPointerExit(p);
    l->OnPointerUp(p);
    l->OnSelect(b);
    l->OnDeselect(b);
    l->OnUpdateSelected(b);
    l->OnMove(a);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"beginDrag", "cancel", "drag", "drop", "endDrag", "down", "enter",
                                        "exit", "up", "select", "deselect", "updateSelected", "move"}));
}

// Pass-through: a front object with the pass component over what lies below.
TEST_F(Listener, PassThroughReachesTheFirstOtherObjectOnly) {
    // A row says what lies under the front object, which calls the recorders should then see, and
    // how often the button's own action should run.
    struct Case {
        const char* name;
        int component;     // 0 PassPointerClickEvent, 1 PenetratEvent
        const char* below; // "none", "plain", "button"
        std::vector<std::string> expected;
        int buttonClicks;
    };
    const Case cases[] = {
        {"every hit is the current object", 0, "none", {}, 0},
        {"first other object has no handler", 0, "plain", {}, 0},
        {"button below: submit, then click", 0, "button", {"Below:submit", "Below:click"}, 1},
        {"the game's component alike", 1, "button", {"Below:submit", "Below:click"}, 1},
    };
    for (const auto& c : cases) {
        calls.clear();
        GameObject* root = UI("Root", canvas->gameObject());
        // The largest and lowest object carries a recorder that must stay silent in all rows. With
        // a plain object above it, the empty call list shows that the pass stops at the first
        // other object, even one that handles nothing.
        GameObject* deepest = Box("Deepest", root, 0, 0, 300, 300);
        deepest->AddComponent<Recorder>();
        int clicks = 0;
        if (std::string(c.below) != "none") {
            GameObject* below = Box("Below", root, 0, 0, 200, 200);
            if (std::string(c.below) == "button") {
                below->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
                below->AddComponent<Recorder>();
            }
        } else {
            // Deepest no longer catches rays, so the pass finds no object other than the one it
            // started from.
            deepest->GetComponent<engine::Image>()->raycastTarget = false;
        }
        GameObject* front = Box("Front", root);
        if (c.component == 0)
            front->AddComponent<PassPointerClickEvent>();
        else
            front->AddComponent<PenetratEvent>();
        Click();
        EXPECT_EQ(calls, c.expected) << c.name;
        // The button receives both a submit and a click from one pass, yet its action must run
        // just once.
        EXPECT_EQ(clicks, c.buttonClicks) << c.name << ": one pass-through click, one action";
        // Removed at once, so that this row's boxes cannot be hit by the click of the next row.
        engine::Object::DestroyImmediate(root);
        Step();
    }
}

TEST_F(Listener, APassReachingItsOwnObjectEndsThereWhileTheObjectsOtherHandlersRunAgain) {
    // The pass component sits on a parent whose child is the front-most hit.
    GameObject* holder = Box("Holder", nullptr, 0, 0, 200, 200);
    holder->AddComponent<PassPointerClickEvent>();
    holder->AddComponent<Recorder>();
    // Face has no handlers, so the events of its hit go to the parent. Of the five calls expected
    // below, the press, the release and the last click are the ordinary events; the submit and the
    // first click come from the pass.
    Box("Face", holder);
    Click();
    // The pass component comes first on the object: its passes (submit, click) reach the
    // recorder before the recorder's own click; the nested pass ends at once.
    EXPECT_EQ(calls, (std::vector<std::string>{"Holder:down", "Holder:up", "Holder:submit", "Holder:click",
                                               "Holder:click"}));
}

// Front has only the press and release components, so the click stays with it: Below gets "down"
// and "up" but no click, although its recorder would note one.
TEST_F(Listener, PressAndReleasePassThroughToWhatLiesBelow) {
    GameObject* below = Box("Below", nullptr, 0, 0, 200, 200);
    below->AddComponent<Recorder>();
    GameObject* front = Box("Front");
    front->AddComponent<PassPointerDownEvent>();
    front->AddComponent<PassPointerUpEvent>();
    Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"Below:down", "Below:up"}));
}

} // namespace
