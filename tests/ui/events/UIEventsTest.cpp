// Named UI events: the table on a screen's root, the binds on its widgets.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "UiEventsFixture.h"
#include "engine/support/Errors.h"
#include "engine/ui/Button.h"
#include "ui/UIEventBind.h"
#include "ui/UIEventTable.h"

using namespace Kalvora;
using engine::GameObject;

namespace {

// Drives the event table and the bind components through real widgets and injected input, checking
// which named events are raised and with what. A test puts a table on a root, adds binds below it,
// and listens with recorders that turn each raise into text in a vector. A press or value change
// travels from widget to bind to table to recorder, so the vector shows order, values and
// duplicates at once. Names go into the table before anything listens, because building the lookup
// empties the list.
class UIEvents : public kalvora::test::UiEventsFixture {
  protected:
    // The component exists before its names are assigned, so the lookup has to be built later than
    // creation; fill the names before the first listen or find.
    UIEventTable* Table(GameObject* go, std::vector<std::string> names) {
        auto* t = go->AddComponent<UIEventTable>();
        t->events = std::move(names);
        return t;
    }
    // Listens to `name` and records the first argument of each raise as text ("-" for none).
    SignalHandle Record(UIEventTable* t, const std::string& name, std::vector<std::string>& out) {
        // out is held by reference and must outlive the raises. The pointer form of any_cast gives
        // null unless the stored type matches exactly, so the chain tells types apart without
        // throwing: 0.5f becomes "0.500000" and int32_t 2 becomes "#2".
        return t->ListenEvent(name, [&out](const SignalArgs& args) {
            if (args.empty()) return out.push_back("-");
            const std::any& a = args[0];
            if (auto* b = std::any_cast<bool>(&a)) return out.push_back(*b ? "true" : "false");
            if (auto* f = std::any_cast<float>(&a)) return out.push_back(std::to_string(*f));
            if (auto* i = std::any_cast<int32_t>(&a)) return out.push_back("#" + std::to_string(*i));
            if (auto* s = std::any_cast<std::string>(&a)) return out.push_back("'" + *s + "'");
            // A type outside the chain still leaves an entry, so an unexpected argument shows as a
            // mismatch and not as a missing raise.
            out.push_back("?");
        });
    }
};

TEST_F(UIEvents, TableNamesLookupsAndMisses) {
    GameObject* root = UI("Screen");
    auto* table = Table(root, {"open", "close", "open"});
    std::vector<std::string> got;
    // Both recorders write into one vector, so its length after a raise tells how many of them are
    // still subscribed.
    SignalHandle a = Record(table, "open", got);
    SignalHandle b = Record(table, "open", got);
    EXPECT_TRUE(table->events.empty()) << "the names are released once the lookup is built";
    ASSERT_NE(table->FindEvent("open"), nullptr);
    ASSERT_NE(table->FindEvent("close"), nullptr);
    EXPECT_EQ(table->FindEvent("open")->Count(), 2u) << "one event for the repeated name";
    // An empty name and nullopt are plain misses for FindEvent, whereas ListenEvent throws on
    // nullopt further down.
    EXPECT_EQ(table->FindEvent(""), nullptr);
    EXPECT_EQ(table->FindEvent(std::nullopt), nullptr);
    EXPECT_FALSE(LogContains("open")) << "a repeated name is skipped silently";

    // An unknown name still yields a handle, so a caller can dispose it without first checking
    // that the event existed.
    SignalHandle missing = table->ListenEvent("gone", [](const SignalArgs&) {});
    EXPECT_TRUE(LogContains("Screen is trying to listen event gone, but it does not existed."));
    EXPECT_NO_THROW(missing.Dispose());
    table->ClearEvent("gone");
    EXPECT_TRUE(LogContains("Screen is trying to clear event gone, but it does not existed."));
    EXPECT_THROW(table->ListenEvent(std::nullopt, [](const SignalArgs&) {}), engine::ArgumentNullException);

    // With a disposed, b alone hears the raise, which carries no argument and gives a single "-".
    a.Dispose();
    table->FindEvent("open")->Invoke();
    EXPECT_EQ(got, (std::vector<std::string>{"-"}));
    // Clearing drops the listeners but keeps the events: both lookups still return one, now with
    // count 0.
    table->ClearAllEvents();
    EXPECT_EQ(table->FindEvent("open")->Count(), 0u);
    EXPECT_EQ(table->FindEvent("close")->Count(), 0u);
    got.clear();
    SignalHandle again = Record(table, "close", got);
    table->FindEvent("close")->Invoke();
    EXPECT_EQ(got, (std::vector<std::string>{"-"})) << "listening after ClearAllEvents works";
}

TEST_F(UIEvents, BindFindsTheNearestTableAboveAlsoThroughInactiveParentsAndFillsItsField) {
    GameObject* root = UI("Screen");
    auto* outer = Table(root, {"tap"});
    GameObject* panel = UI("Panel", root);
    auto* inner = Table(panel, {"tap"});
    inner->SetEnabled(false); // a disabled table still counts as the nearest
    // Built inactive: the bind is created only when the branch comes alive.
    GameObject* holder = UI("Holder", panel);
    holder->SetActive(false);
    GameObject* leaf = UI("Leaf", holder);
    // The bind has no table while its branch is inactive. Activation makes it search upwards, past
    // Holder, and stop at Panel's table before reaching Screen's.
    auto* bind = leaf->AddComponent<UIEventBindClick>();
    EXPECT_EQ(bind->EventTable(), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(bind->EventTable(), inner);
    EXPECT_EQ(bind->eventTable.get(), inner) << "the serialized field shows the table found";

    // A table set in data is kept.
    GameObject* other = UI("Other", panel);
    auto* preset = other->AddComponent<UIEventBindTouch>();
    EXPECT_EQ(preset->EventTable(), inner);
    GameObject* third = UI("Third", panel);
    // Deactivated first so that eventTable is filled before the bind comes alive. The nearest
    // table is inner, so getting outer back proves that the search leaves a filled field alone.
    third->SetActive(false);
    auto* chosen = third->AddComponent<UIEventBindTouch>();
    chosen->eventTable = engine::Ref<UIEventTable>(outer);
    third->SetActive(true);
    EXPECT_EQ(chosen->EventTable(), outer);
}

TEST_F(UIEvents, PointerBindsSkipANonInteractableSelectableAndAlwaysRaiseWithoutOne) {
    struct Case {
        const char* name;
        int selectable; // 0 none, 1 interactable button, 2 non-interactable button
        int expected;
    };
    // One click should raise each of the three events once without a selectable or with an
    // interactable button, and not at all with a non-interactable one; press and release are held
    // back just like the click.
    const Case cases[] = {{"none", 0, 1}, {"interactable", 1, 1}, {"disabled", 2, 0}};
    for (const auto& c : cases) {
        GameObject* root = UI(std::string("Screen-") + c.name, canvas->gameObject());
        auto* table = Table(root, {"click", "down", "up"});
        GameObject* go = Box("target", root);
        if (c.selectable) {
            auto* button = go->AddComponent<engine::Button>();
            button->SetInteractable(c.selectable == 1);
        }
        // The names are set on live binds, so a bind has to pick its name up after creation.
        go->AddComponent<UIEventBindClick>()->eventName = "click";
        go->AddComponent<UIEventBindPressDown>()->eventName = "down";
        go->AddComponent<UIEventBindPressUp>()->eventName = "up";
        std::vector<std::string> clicks, downs, ups;
        auto h1 = Record(table, "click", clicks);
        auto h2 = Record(table, "down", downs);
        auto h3 = Record(table, "up", ups);
        Click();
        EXPECT_EQ(int(clicks.size()), c.expected) << c.name;
        EXPECT_EQ(int(downs.size()), c.expected) << c.name;
        EXPECT_EQ(int(ups.size()), c.expected) << c.name;
        // Each round places its target at the same screen centre, so the old one must be gone
        // before the next click or the two would overlap.
        engine::Object::DestroyImmediate(root);
        Step();
    }
}

TEST_F(UIEvents, TouchBindRaisesDownAndUpAndMissingNamesDropSilently) {
    GameObject* root = UI("Screen", canvas->gameObject());
    auto* table = Table(root, {"pressed", "released"});
    GameObject* go = Box("pad", root);
    auto* touch = go->AddComponent<UIEventBindTouch>();
    touch->downEventName = "pressed";
    // The table has no such event, so the release half of the click exercises the miss while the
    // press half still raises.
    touch->upEventName = "nothing";
    std::vector<std::string> downs;
    auto h = Record(table, "pressed", downs);
    // Drops whatever the setup logged, so that the emptiness check below covers the click alone.
    ClearLog();
    Click();
    EXPECT_EQ(downs.size(), 1u);
    EXPECT_TRUE(LogLines().empty()) << "a name the table lacks is dropped without a message";
}

TEST_F(UIEvents, WidgetBindsRaiseWithTheirValueOnlyWhileEnabled) {
    GameObject* root = UI("Screen", canvas->gameObject());
    auto* table = Table(root, {"toggled", "slid", "picked", "typed", "done"});
    std::vector<std::string> got;
    std::vector<SignalHandle> handles;
    for (const char* n : {"toggled", "slid", "picked", "typed", "done"})
        handles.push_back(Record(table, n, got));

    auto* toggle = UI("Toggle", root)->AddComponent<engine::Toggle>();
    auto* tb = toggle->gameObject()->AddComponent<UIEventBindToggle>();
    tb->eventName = "toggled";
    auto* slider = UI("Slider", root)->AddComponent<engine::Slider>();
    auto* sb = slider->gameObject()->AddComponent<UIEventBindSlider>();
    sb->eventName = "slid";
    auto* dropdown = UI("Dropdown", root)->AddComponent<engine::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"a", "b", "c"});
    auto* db = dropdown->gameObject()->AddComponent<UIEventBindDropdown>();
    db->valueChangedEventName = "picked";
    auto* field = UI("Field", root)->AddComponent<engine::InputField>();
    auto* fb = field->gameObject()->AddComponent<UIEventBindInputField>();
    fb->valueChangedEventName = "typed";
    fb->endEditEventName = "done";

    // Calls alternate true and false so that each widget really changes value. One call yields
    // five entries: one each from toggle, slider and dropdown, then the field's "typed" from
    // SetText and "done" from EndEdit.
    auto drive = [&](bool on) {
        toggle->SetIsOn(on);
        slider->SetValue(on ? 0.5f : 0.25f);
        dropdown->SetValue(on ? 2 : 1);
        field->SetText(on ? "hi" : "ho");
        if (field->Focus()) field->EndEdit();
    };
    drive(true);
    drive(false);
    EXPECT_EQ(got, (std::vector<std::string>{"true", "0.500000", "#2", "'hi'", "'hi'", "false", "0.250000",
                                             "#1", "'ho'", "'ho'"}));
    got.clear();
    for (engine::Behaviour* b : std::initializer_list<engine::Behaviour*>{tb, sb, db, fb})
        b->SetEnabled(false);
    // The widgets take the new values although no bind reports them, which leaves real changes for
    // the later drive(false).
    drive(true);
    EXPECT_TRUE(got.empty()) << "a disabled bind raises nothing";
    // The extra off and on exposes a subscription that outlives disabling: a second copy would
    // turn the five raises of one drive into ten.
    for (engine::Behaviour* b : std::initializer_list<engine::Behaviour*>{tb, sb, db, fb}) {
        b->SetEnabled(true);
        b->SetEnabled(false);
        b->SetEnabled(true);
    }
    drive(false);
    EXPECT_EQ(got.size(), 5u) << "re-enabling subscribes once: " << got.size();
}

TEST_F(UIEvents, KeyBindRaisesOnlyWhileItsFieldIsFocusedAndWarnsOfMissingEvents) {
    GameObject* root = UI("Screen", canvas->gameObject());
    auto* table = Table(root, {"send"});
    GameObject* go = UI("Field", root);
    // The key list must be filled before the bind comes alive, since activation is when the
    // missing name is reported.
    go->SetActive(false);
    auto* field = go->AddComponent<engine::InputField>();
    auto* keys = go->AddComponent<UIEventBindInputFieldKey>();
    keys->keyEvents.push_back({"send", engine::KeyCode::Return});
    keys->keyEvents.push_back({"nope", engine::KeyCode::Escape});
    go->SetActive(true);
    EXPECT_TRUE(LogContains("Can not find event: nope"));
    std::vector<std::string> got;
    auto h = Record(table, "send", got);
    // The key is down for one step and up for the next, so a frame sees each state. ASSERT_TRUE
    // returns from the lambda alone, which must therefore return void.
    auto tap = [&](engine::KeyCode key) {
        ASSERT_TRUE(engine::Input::InjectKey(key, true));
        Step();
        ASSERT_TRUE(engine::Input::InjectKey(key, false));
        Step();
    };
    tap(engine::KeyCode::Return);
    EXPECT_TRUE(got.empty()) << "not focused";
    ASSERT_TRUE(field->Focus());
    // Return adds the one entry; Escape is tied to the missing event and adds none, even after the
    // field was focused.
    tap(engine::KeyCode::Return);
    tap(engine::KeyCode::Escape);
    EXPECT_EQ(got.size(), 1u);
}

} // namespace
