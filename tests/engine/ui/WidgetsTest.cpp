/*
 * Drives buttons, toggles, sliders, dropdowns and input fields through injected pointer input and
 * direct calls, and checks their events, selection states and stored values. The fixture sets up
 * an event system and a canvas with a raycaster; a pointer helper injects one input and steps the
 * engine, so the widget has reacted when the helper returns. Small subclasses of the widgets
 * record transitions, forward clicks or add a creation step, which checks that overriding works as
 * well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/data/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

// Re-delivers a click to the next object under the pointer as submit, then click, on that
// object alone (what the toolkit's click pass-through does).
class ClickPassThrough : public UIBehaviour, public IPointerClickHandler {
  public:
    void OnPointerClick(PointerEventData& data) override {
        Pass(data, EventKind::Submit);
        Pass(data, EventKind::PointerClick);
    }

  private:
    // Delivers one event kind to the first object in the raycast result that is not the one
    // currently hit. The flag stops recursion: if the delivery leads back to this handler, the
    // inner call returns at once.
    void Pass(PointerEventData& data, EventKind kind) {
        if (passing_) return;
        std::vector<RaycastResult> hits;
        EventSystem::current()->RaycastAll(data, hits);
        passing_ = true;
        GameObject* current = data.pointerCurrentRaycast.gameObject.get();
        for (const auto& hit : hits)
            if (hit.gameObject != current) {
                // Stopping after the first other hit keeps the event from reaching objects further
                // down.
                ExecuteEvents::Execute(hit.gameObject.get(), data, kind);
                break;
            }
        passing_ = false;
    }
    bool passing_ = false;
};

// Records each transition with the target graphic's colour at the call, after the base ran.
class RecordingButton : public Button {
  public:
    std::vector<std::pair<SelectionState, Color>> seen;

  protected:
    // The base runs first so that the colour recorded is the one this transition has set, not the
    // previous one.
    void DoStateTransition(SelectionState state, bool instant) override {
        Button::DoStateTransition(state, instant);
        seen.push_back({state, targetGraphic() ? targetGraphic()->color() : Color::clear});
    }
};

// A toggle with a creation step of its own, run after the toggle's.
class OwnStepToggle : public Toggle {
  public:
    bool ownStepSawTarget = false;
    void Awake() override {
        // The base step has to come first: the target graphic is read right after it, and the two
        // transition settings must not be overwritten by it.
        Toggle::Awake();
        ownStepSawTarget = targetGraphic() != nullptr;
        transition = Transition::None;
        toggleTransition = ToggleTransition::None;
    }
};

class WidgetsTest : public kalvora::test::UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas");
        canvas->gameObject()->AddComponent<GraphicRaycaster>();
        Step();
    }
    // Positions count from the canvas centre. The Image gives the raycaster something to hit and
    // the widget a target graphic.
    GameObject* Box(const std::string& name, float x = 0, float y = 0, float w = 100, float h = 100) {
        GameObject* go = UI(name, canvas->gameObject());
        RT(go)->SetAnchoredPosition({x, y});
        RT(go)->SetSizeDelta({w, h});
        go->AddComponent<Image>();
        return go;
    }
    // Turns an offset from the centre of the 1280 x 720 screen into screen coordinates: (-200, 0)
    // becomes (440, 360).
    static Vector2 At(float x, float y) { return {640 + x, 360 + y}; }
    // A failed ASSERT leaves only this helper, before its step; the test itself goes on.
    void MoveTo(float x, float y) {
        ASSERT_TRUE(Input::InjectPointerMove(At(x, y)));
        Step();
    }
    void Press(float x = 0, float y = 0) {
        ASSERT_TRUE(Input::InjectPointerDown(At(x, y)));
        Step();
    }
    void Release(float x = 0, float y = 0) {
        ASSERT_TRUE(Input::InjectPointerUp(At(x, y)));
        Step();
    }
    // Moving first lets the widget see the pointer enter before the press, and each phase gets a
    // step of its own.
    void Click(float x = 0, float y = 0) {
        MoveTo(x, y);
        Press(x, y);
        Release(x, y);
    }
    Canvas* canvas = nullptr;
};

TEST_F(WidgetsTest, ButtonListenersRemoveAllAndInteractable) {
    auto* button = Box("button")->AddComponent<Button>();
    std::string log;
    button->onClick.AddPersistentListener([&] { log += "scene;"; });
    button->onClick.AddListener([&] { log += "a;"; });
    const int b = button->onClick.AddListener([&] { log += "b;"; });
    Click();
    EXPECT_EQ(log, "scene;a;b;");

    log.clear();
    // Listeners are removed by the number AddListener returned.
    button->onClick.RemoveListener(b);
    Click();
    EXPECT_EQ(log, "scene;a;");

    log.clear();
    button->onClick.RemoveAllListeners(); // the run-time ones only
    button->onClick.AddListener([&] { log += "c;"; });
    Click();
    EXPECT_EQ(log, "scene;c;");

    // No click while not interactable, by its own flag or by a canvas group above.
    log.clear();
    button->SetInteractable(false);
    Click();
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Click();
    // Neither of the two blocked clicks may leave a trace, so the log is checked once for both.
    EXPECT_EQ(log, "");
    group->interactable = true;
    Click();
    EXPECT_EQ(log, "scene;c;");

    // Submit reaches the button and does nothing else.
    BaseEventData submit(EventSystem::current());
    // True means that a handler took the event, while the log still holds only the click before
    // it.
    EXPECT_TRUE(ExecuteEvents::Execute(button->gameObject(), submit, EventKind::Submit));
    EXPECT_EQ(log, "scene;c;");
}

TEST_F(WidgetsTest, PassThroughClickRunsOneActionPerClick) {
    auto* button = Box("button", -200)->AddComponent<Button>();
    auto* toggle = Box("toggle", 200)->AddComponent<Toggle>();
    // The covers share the centres of their targets, so a click there lies on both the cover and
    // the widget.
    Box("coverL", -200, 0, 50, 50)->AddComponent<ClickPassThrough>();
    Box("coverR", 200, 0, 50, 50)->AddComponent<ClickPassThrough>();
    int clicks = 0, changes = 0;
    button->onClick.AddListener([&] { ++clicks; });
    toggle->onValueChanged.AddListener([&](bool) { ++changes; });
    Click(-200, 0);
    Click(200, 0);
    EXPECT_EQ(clicks, 1);
    // The toggle receives submit and then click. If both flipped it, there would be two changes
    // and it would end up off again.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(WidgetsTest, SelectionStatesWithAnOverridingTransition) {
    GameObject* go = Box("button");
    auto* button = go->AddComponent<RecordingButton>();
    const ColorBlock& c = button->colors;
    // Looks at the latest recorded transition only, so a step may cause several as long as the
    // last one is right.
    auto expect = [&](SelectionState state, const Color& tint, const char* step) {
        ASSERT_FALSE(button->seen.empty()) << step;
        EXPECT_EQ(button->seen.back().first, state) << step;
        kalvora::test::ExpectNear(
            Vector3(button->seen.back().second.r, button->seen.back().second.g, button->seen.back().second.a),
            Vector3(tint.r, tint.g, tint.a));
        EXPECT_EQ(button->currentSelectionState(), state) << step;
    };
    // Creation alone has already run a transition, before any input.
    expect(SelectionState::Normal, c.normalColor, "created");
    MoveTo(0, 0);
    expect(SelectionState::Highlighted, c.highlightedColor, "enter");
    Press();
    expect(SelectionState::Pressed, c.pressedColor, "press");
    Release();
    // The pointer is still over the button, yet selected takes precedence over highlighted.
    expect(SelectionState::Selected, c.selectedColor, "release, still selected");
    MoveTo(300, 0);
    expect(SelectionState::Selected, c.selectedColor, "exit");
    EventSystem::current()->SetSelectedGameObject(nullptr);
    // The pointer is at 300, outside the button's half width of 50, so clearing the selection
    // leads to normal and not to highlighted.
    expect(SelectionState::Normal, c.normalColor, "deselect");
    MoveTo(0, 0);
    button->SetInteractable(false);
    expect(SelectionState::Disabled, c.disabledColor, "disable");
    // The state stays disabled across the exit, so only a growing number of calls can show that it
    // was evaluated again.
    const size_t calls = button->seen.size();
    MoveTo(300, 0); // exit while disabled: re-evaluated, still disabled
    EXPECT_GT(button->seen.size(), calls);
    expect(SelectionState::Disabled, c.disabledColor, "exit while disabled");
    button->SetInteractable(true);
    expect(SelectionState::Normal, c.normalColor, "re-enable");

    // Sprite swap puts the state's sprite on the target image.
    auto sprite = std::make_shared<Sprite>();
    button->transition = Selectable::Transition::SpriteSwap;
    // Changing these fields is not expected to show by itself; the pointer entering below triggers
    // the transition that applies the sprite.
    button->spriteState.highlightedSprite = sprite;
    MoveTo(0, 0);
    EXPECT_EQ(go->GetComponent<Image>()->overrideSprite(), sprite.get());
    button->SetEnabled(false); // a disabled component starts over from normal
    EXPECT_EQ(go->GetComponent<Image>()->overrideSprite(), nullptr);
    button->SetEnabled(true);
    // The pointer has not left the button, but the highlight from before the disabling is not
    // restored.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
}

TEST_F(WidgetsTest, ValueWidgetsRaiseOnlyOnAChange) {
    std::string log;
    auto* t = Box("t")->AddComponent<Toggle>();
    auto* mark = Box("mark")->GetComponent<Image>();
    t->SetGraphic(mark);
    auto* group = UI("group", canvas->gameObject())->AddComponent<ToggleGroup>();
    auto* a = Box("a")->AddComponent<Toggle>();
    auto* b = Box("b")->AddComponent<Toggle>();
    a->SetGroup(group);
    b->SetGroup(group);
    auto* s = Box("s")->AddComponent<Slider>();
    auto* d = Box("d")->AddComponent<Dropdown>();
    auto* caption = UI("caption", canvas->gameObject())->AddComponent<Text>();
    d->captionText = Ref<Text>(caption);
    auto* in = Box("in")->AddComponent<InputField>();
    t->onValueChanged.AddListener([&](bool on) { log += std::string("t:") + (on ? "1" : "0") + ";"; });
    a->onValueChanged.AddListener([&](bool on) { log += std::string("a:") + (on ? "1" : "0") + ";"; });
    b->onValueChanged.AddListener([&](bool on) { log += std::string("b:") + (on ? "1" : "0") + ";"; });
    // Four characters are enough to tell the values apart: 10 gives "10.0" and 0 gives "0.00".
    s->onValueChanged.AddListener([&](float v) { log += "s:" + std::to_string(v).substr(0, 4) + ";"; });
    d->onValueChanged.AddListener([&](int v) { log += "d:" + std::to_string(v) + ";"; });
    in->onValueChanged.AddListener([&](const std::string& v) { log += "i:" + v + ";"; });
    in->onEndEdit.AddListener([&](const std::string& v) { log += "e:" + v + ";"; });
    const std::string pair = "\xF0\x9F\x98\x80"; // U+1F600: two 16-bit units

    // One row of the table: act runs, the log must then equal events exactly, and held must return
    // expected. A null expected skips that last check.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string events;
        std::function<std::string()> held;
        const char* expected;
    };
    auto toggles = [&] {
        return std::string(t->isOn() ? "t" : "") + (a->isOn() ? "a" : "") + (b->isOn() ? "b" : "");
    };
    auto slider = [&] { return std::to_string(s->value()).substr(0, 4); };
    // Shows index and caption together, as in "2/z", because the caption can change while the
    // index does not.
    auto dropdown = [&] { return std::to_string(d->value()) + "/" + caption->text(); };
    // A trailing bar marks a focused field.
    auto field = [&] { return in->text() + (in->isFocused() ? "|" : ""); };
    // The rows share the widgets and build on each other: each starts from the state the row
    // before it left, so moving or removing one changes what later rows must expect.
    const Case cases[] = {
        {"toggle on", [&] { t->SetIsOn(true); }, "t:1;", toggles, "t"},
        {"toggle on again", [&] { t->SetIsOn(true); }, "", toggles, "t"},
        {"toggle off", [&] { t->SetIsOn(false); }, "t:0;", toggles, ""},
        {"group: a on", [&] { a->SetIsOn(true); }, "a:1;", toggles, "a"},
        {"group: b on turns a off", [&] { b->SetIsOn(true); }, "a:0;b:1;", toggles, "b"},
        {"group: the last one on stays on", [&] { b->SetIsOn(false); }, "", toggles, "b"},
        {"group: allow switch off",
         [&] {
             // The same call had no effect in the row above; with the flag set, the last toggle of
             // the group may go off.
             group->allowSwitchOff = true;
             b->SetIsOn(false);
         },
         "b:0;", toggles, ""},
        {"slider above max",
         [&] {
             // Raising the maximum leaves the value 0 in range and raises nothing; 15 is then
             // clamped to 10, which gives the single event.
             s->SetMaxValue(10);
             s->SetValue(15);
         },
         "s:10.0;", slider, "10.0"},
        {"slider same value", [&] { s->SetValue(10); }, "", slider, "10.0"},
        {"slider below min", [&] { s->SetValue(-3); }, "s:0.00;", slider, "0.00"},
        {"slider whole numbers",
         [&] {
             // 2.4 is rounded to 2 before it is compared and stored, so 2.2 in the next row rounds
             // to the same value and stays silent.
             s->SetWholeNumbers(true);
             s->SetValue(2.4f);
         },
         "s:2.00;", slider, "2.00"},
        {"slider rounds to the same", [&] { s->SetValue(2.2f); }, "", slider, "2.00"},
        {"slider min not below max",
         [&] {
             // The minimum 20 now lies above the maximum 10. The value ends at 20, and the two
             // calls together raise one event.
             s->SetMinValue(20);
             s->SetValue(5);
         },
         "s:20.0;", slider, "20.0"},
        {"dropdown without options", [&] { d->SetValue(3); }, "", dropdown, "0/"},
        {"dropdown options added",
         [&] {
             // The index stays 0, so no event is raised, but the caption now shows the first
             // option.
             d->AddOptions(std::vector<std::string>{"x", "y", "z"});
         },
         "", dropdown, "0/x"},
        {"dropdown beyond the options", [&] { d->SetValue(5); }, "d:2;", dropdown, "2/z"},
        {"dropdown same index", [&] { d->SetValue(2); }, "", dropdown, "2/z"},
        {"dropdown below 0", [&] { d->SetValue(-1); }, "d:0;", dropdown, "0/x"},
        {"dropdown cleared",
         [&] {
             // Selecting index 1 logs an event of its own, which is wiped so that the row sees
             // only the clearing. That returns the index to 0 without an event.
             d->SetValue(1);
             log.clear();
             d->ClearOptions();
         },
         "", dropdown, "0/"},
        {"input typed while not focused", [&] { in->TypeText("zz"); }, "", field, ""},
        {"input focused and typed",
         [&] {
             // The limit counts 16-bit units: "ab" takes 2 and the pair in the next row takes the
             // other 2.
             in->characterLimit = 4;
             in->Focus();
             in->TypeText("ab");
         },
         "i:ab;", field, "ab|"},
        {"input pair exactly at the limit", [&] { in->TypeText(pair); }, "i:ab" + pair + ";", field, nullptr},
        {"input limit reached",
         [&] {
             // One unit is free but the pair needs two, so it is refused whole. The "d" after it
             // would fit, yet it is not inserted either: typing stops at the first character that
             // does not fit.
             in->SetText("abc");
             log.clear();
             in->TypeText(pair + "d");
         },
         "", field, "abc|"},
        {"input BMP char fits", [&] { in->TypeText("de"); }, "i:abcd;", field, "abcd|"},
        {"input same text", [&] { in->SetText("abcd"); }, "", field, "abcd|"},
        {"input code change beyond the limit", [&] { in->SetText("abcdef"); }, "i:abcdef;", field, "abcdef|"},
        {"input end edit",
         [&] {
             in->EndEdit();
             // The second call finds the field no longer focused and must not raise the event
             // again.
             in->EndEdit();
         },
         "e:abcdef;", field, "abcdef"},
    };
    for (const auto& c : cases) {
        log.clear();
        c.act();
        EXPECT_EQ(log, c.events) << c.what;
        // The row without an expected value has its text checked through the event already.
        if (c.expected) {
            EXPECT_EQ(c.held(), c.expected) << c.what;
        }
    }
    // The toggle graphic shows while on.
    EXPECT_EQ(mark->color().a, 0.0f);
    t->SetIsOn(true);
    EXPECT_EQ(mark->color().a, 1.0f);
}

TEST_F(WidgetsTest, InputFieldFocusesOnPressAndEndsOnDeselect) {
    auto* in = Box("in", -200)->AddComponent<InputField>();
    Box("other", 200)->AddComponent<Button>();
    std::string ended;
    in->onEndEdit.AddListener([&](const std::string& v) { ended += "[" + v + "]"; });
    Click(-200, 0);
    EXPECT_TRUE(in->isFocused());
    in->TypeText("hi");
    // Pressing on the other widget moves the selection there; that deselects the field and ends
    // its edit exactly once, with the typed text.
    Click(200, 0);
    EXPECT_FALSE(in->isFocused());
    EXPECT_EQ(ended, "[hi]");
    in->SetInteractable(false);
    // A field that is not interactable refuses focus and reports this by returning false.
    EXPECT_FALSE(in->Focus());
}

TEST_F(WidgetsTest, SubclassCreationStepAndSerializedFields) {
    GameObject* go = Box("accordion");
    auto* own = go->AddComponent<OwnStepToggle>();
    EXPECT_TRUE(own->ownStepSawTarget);
    // The value set in the subclass's own step stands after creation.
    EXPECT_EQ(own->transition, Selectable::Transition::None);

    auto* slider = Box("slider")->AddComponent<Slider>();
    slider->SetMaxValue(5);
    slider->SetWholeNumbers(true);
    // The maximum and the whole-number setting come first, so 3 is within range and is stored
    // unchanged.
    slider->SetValue(3);
    auto* toggle = slider->gameObject()->AddComponent<Toggle>();
    toggle->SetIsOn(true);
    toggle->onValueChanged.AddPersistentListener([](bool) {});
    toggle->onValueChanged.AddListener([](bool) {});
    GameObject* copy = Instantiate(slider->gameObject());
    auto* s2 = copy->GetComponent<Slider>();
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(s2->value(), 3.0f);
    EXPECT_TRUE(s2->wholeNumbers());
    EXPECT_TRUE(copy->GetComponent<Toggle>()->isOn());
    // The reference must lead to the Image of the copy; still pointing at the original's would
    // tint the wrong object.
    EXPECT_EQ(s2->targetGraphic(), copy->GetComponent<Image>());
}

} // namespace
