// The UI event classes as scripts use them, through the real binding registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiEventsFixture.h"
#include "engine/platform/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "script_api/UiEventWraps.h"
#include "ui/ButtonComponents.h"
#include "ui/UIEventTable.h"

using namespace Kalvora;
using namespace KalvoraTest;
using engine::GameObject;

namespace {

// Runs Lua snippets against live UI components to check what scripts see of the bound event
// classes, from delegates and error texts to tweens. A test publishes C++ objects as globals with
// Set, then hands code to Run, where failed checks are collected and returned as text, so an empty
// string means success. Globals outlive a Run, which lets one snippet install listeners, C++
// inject real input and a later snippet inspect what arrived. The file reader is installed before
// the Lua state starts and is released after it.
class UiEventSurface : public kalvora::test::UiEventsFixture {
  protected:
    void SetUp() override {
        UiEventsFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // check records a failure and carries on, so one run can report several. err gives the
        // error text, or '' when the call succeeds, so a has test on it fails if nothing was
        // raised. has searches plainly, which keeps dots and brackets in expected messages
        // literal.
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
            function has(text, part) return text:find(part, 1, true) ~= nil end
        )");
    }
    void TearDown() override {
        // Reverse of SetUp: the state goes while its reader still exists, and both go before the
        // base takes the UI world down.
        state.reset();
        reader.reset();
        LuaTypes::SetFallbackHook({});
        UiEventsFixture::TearDown();
    }
    // LuaPushObject sees the deduced type, so component pointers and shared_ptr event records both
    // go through here.
    template <class T> void Set(const char* name, const T& value) {
        LuaPushObject(state->L(), value);
        state->LuaSetGlobal(name);
    }
    std::string Run(const std::string& code) {
        state->DoString(code);
        // failures lasts for the whole test, so a later Run also returns what earlier ones
        // collected. The doubled backslash leaves the newline escape for Lua to interpret.
        state->DoString("result = table.concat(failures, '\\n')");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        // Undoes the push of LuaGetGlobal, so repeated runs leave the stack balanced.
        state->LuaPop(1);
        return v;
    }
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(UiEventSurface, ListenerAddersHandlersAndEventVariables) {
    // Box centres the target on the canvas, where the plain Click() below lands.
    GameObject* go = Box("Target");
    auto* listener = go->AddComponent<EventTriggerListener>();
    Set("l", listener);
    Set("rec", std::make_shared<engine::PointerEventData>());
    Set("axis", std::make_shared<engine::AxisEventData>());
    // n traces the calls: 1 after the first click, 2 after the refused assignment, since the
    // adder's function is still in place. With f added twice a click gives 2 + 1 + 10 + 10 = 23,
    // and with one f removed 23 + 1 + 10 = 34. rawequal demands the very same Lua object, so the
    // record must pass through the handler without a new wrapper.
    EXPECT_EQ(Run(R"(
        n, got = 0, nil
        l:AddPointerClickListener(function(d) n = n + 1; got = d end)
        l:OnPointerClick(rec)
        check(n == 1 and rawequal(got, rec), 'the adder, then the handler from the script, with that object')
        local e = err(function() l.PointerClickEvent = function() end end)
        check(has(e, "The event 'Kalvora.EventTriggerListener.PointerClickEvent' can only appear on the left hand side of += or -= when used outside of the type 'Kalvora.EventTriggerListener'"), 'direct assignment: ' .. e)
        l:OnPointerClick(rec)
        check(n == 2, 'the assignment changed nothing')
        function f() n = n + 10 end
        l.PointerClickEvent = l.PointerClickEvent + f
        l.PointerClickEvent = l.PointerClickEvent + f
        l:OnPointerClick(rec)
        check(n == 23, 'a function added twice runs twice: ' .. n)
        l.PointerClickEvent = l.PointerClickEvent - f
        l:OnPointerClick(rec)
        check(n == 34, 'removed once, runs once: ' .. n)
        moved = 0
        l:AddMoveListener(EventTriggerListener.AxisEventDelegate(function(d) moved = rawequal(d, axis) and 1 or -1 end))
        l:OnMove(axis)
        check(moved == 1, 'axis record through the class delegate constructor')
        check(type(Kalvora.EventTriggerListener.BaseEventDelegate) == 'function', 'nested constructors in the Kalvora table')
        check(has(err(l.OnSelect, l, nil), 'Object reference not set'), 'a handler needs its record')
        check(has(err(l.AddDragListener, l, 5), 'expected'), 'an adder checks its delegate')
        clicked = nil
        l.PointerDownEvent = l.PointerDownEvent + function(d) clicked = d end
    )"),
              "");
    // The press goes through the engine's event system to the function the script added to
    // PointerDownEvent, so clicked receives the engine's record and not rec.
    Click();
    // Reading an unknown field is the way to get the class name out of the error text.
    EXPECT_EQ(Run(R"(
        check(clicked ~= nil and tostring(clicked) ~= nil and not rawequal(clicked, rec), 'an engine record arrives as an object of its own')
        local e = err(function() return clicked.nothing end)
        check(has(e, 'Engine.EventSystems.PointerEventData'), 'pushed as the event-system class: ' .. e)
    )"),
              "");
}

TEST_F(UiEventSurface, EventTableToggleClickHandlerPressScaleAndTheEngineClassHelpers) {
    GameObject* root = UI("Screen", canvas->gameObject());
    auto* table = root->AddComponent<UIEventTable>();
    table->events = {"open"};
    Set("t", table);
    GameObject* tg = Box("Toggle", root);
    auto* toggle = tg->AddComponent<engine::Toggle>();
    Set("toggle", toggle);
    auto* handler = tg->AddComponent<ToggleClickHandler>();
    Set("h", handler);
    // At x 200 this box covers 150 to 250 while the toggle covers -50 to 50, so each later click
    // hits just one of them.
    GameObject* bg = Box("Button", root, 200, 0);
    Set("button", bg->AddComponent<engine::Button>());
    auto* scale = bg->AddComponent<ButtonClickScale>();
    Set("scale", scale);
    Set("slider", UI("Slider", root)->AddComponent<engine::Slider>());
    Set("group", UI("Group", root)->AddComponent<engine::CanvasGroup>());
    Set("rec", std::make_shared<engine::PointerEventData>());
    // The click listener adds 1 for rec and 100 for another object, so a total of 1 proves both
    // that the same record arrived and that RemoveAllListeners silenced the second call. The
    // button and toggle listeners are installed here but fill order later, when C++ clicks.
    EXPECT_EQ(Run(R"(
        opened = nil
        local handle = t:ListenEvent('open', function(args) opened = args[1] end)
        check(handle ~= nil, 'a handle')
        local none = t:ListenEvent('gone', function() end)
        check(none ~= nil, 'an empty handle for a missing name')
        none:Dispose()
        t:ClearEvent('gone')
        clicks = 0
        h:AddClickListener(function(d) clicks = clicks + (rawequal(d, rec) and 1 or 100) end)
        h:OnPointerClick(rec)
        h:RemoveAllListeners()
        h:OnPointerClick(rec)
        check(clicks == 1, 'toggle click handler: ' .. clicks)
        check(Kalvora.ToggleClickHandler.PointerEventDelegate ~= nil, 'its delegate constructor')
        check(scale.maxScale > 1.09 and scale.maxScale < 1.11 and scale.defScale == 1, 'defaults')
        scale:OnPointerDown(rec)
        order = {}
        button:SetClickListener(function() order[#order + 1] = 'set' end)
        button:AddClickListener(function() order[#order + 1] = 'add' end)
        toggle:AddClickListener(function() order[#order + 1] = 'toggle click' end)
        toggle:AddValueChangedListener(function(on) order[#order + 1] = tostring(on) end)
        tween = slider:DoValueLiner(0, 1, 0.25, nil, false)
        fade = group:DoAlpha(1, 0, 0.25)
        check(tween ~= nil and fade ~= nil, 'tweens are returned')
        check(type(Engine.UI.Image.LoadSprite) == 'function' and type(Engine.UI.InputField.AddEndEditListener) == 'function', 'image and input field helpers')
        check(has(err(scale.OnPointerDown), "no overload for method takes '0' arguments") or err(scale.OnPointerDown) ~= '', 'argument count')
    )"),
              "");
    // The script's listener reads this bool as args[1], since Lua counts from 1.
    table->FindEvent("open")->Invoke({std::any(true)});
    EXPECT_TRUE(LogContains("Screen is trying to listen event gone, but it does not existed."));
    // Checked ahead of the real clicks, whose own press could also scale the button and hide
    // whether the script's call had worked.
    Step(7);
    EXPECT_FLOAT_EQ(bg->transform()->localScale().x, 1.1f) << "the script's press tweens as a real one";
    Click(200, 0);
    Click(0, 0);
    // The button is clicked first, so its entries lead. The toggle's true ahead of its click entry
    // shows that the value changes before the click listener runs.
    EXPECT_EQ(Run(R"(
        check(opened == true, 'the signal argument')
        check(table.concat(order, ',') == 'set,add,true,toggle click', table.concat(order, ','))
    )"),
              "");
    // scale lives on bg, so the Lua global now names a component that is gone; reading its field
    // must end in a Lua error.
    engine::Object::DestroyImmediate(bg);
    Step(); // freed at the frame's end
    EXPECT_EQ(Run(R"(
        local e = err(function() return scale.maxScale end)
        check(has(e, 'attempt to index maxScale on a nil value'), 'a gone receiver: ' .. e)
    )"),
              "");
}

} // namespace
