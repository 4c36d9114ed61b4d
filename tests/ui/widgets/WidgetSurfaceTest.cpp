// The joystick, drag, safe-area and effect classes as scripts use them, through the real
// binding registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WidgetFixture.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "ui/SafeAreaAdpater.h"
#include "ui/UIDrag.h"
#include "ui/UIEffect.h"
#include "ui/UIJoystick.h"

using namespace Kalvora;
using namespace KalvoraTest;
using engine::GameObject;

namespace {

// Runs Lua snippets against the bound widget classes and mixes them with direct C++ calls on the
// same objects. Global hands an object to the scripts, Run executes a snippet and returns the
// failed checks as text, and the test compares that text with the empty string.
class WidgetSurface : public kalvora::test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        // Install gets a bare pointer, so the fixture keeps ownership and the reader has to
        // outlive the Lua state that is started next.
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // check collects messages instead of stopping at the first failure. err turns a raised
        // error into its message and gives an empty string when the call succeeds, so a comparison
        // with '' tells whether it failed.
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
        )");
    }
    void TearDown() override {
        // Closing the state first lets it drop its references while the framework still runs, and
        // keeps the reader alive for as long as scripts could ask it for files.
        state.reset();
        reader.reset();
        LuaTypes::SetFallbackHook({});
        WidgetFixture::TearDown();
    }
    template <class T> void Global(const char* name, T* object) {
        LuaPushObject(state->L(), object);
        lua_setglobal(state->L(), name);
    }
    // The failures table is not cleared between calls, so a message from one Run also shows up in
    // later ones of the same test. Script globals last between calls too, while locals end with
    // their snippet. The text is copied into v before the pop takes the Lua value off the stack.
    std::string Run(const std::string& code) {
        state->DoString(code);
        state->DoString("result = table.concat(failures, '\\n')");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(WidgetSurface, JoystickAddersCombineAndFieldWritesReplace) {
    auto* j = UI("joy")->AddComponent<UIJoystick>();
    Global("joy", j);
    EXPECT_EQ(Run(R"(
        log = {}
        function a(x, y) log[#log + 1] = 'a' .. x .. ',' .. y end
        function b(x, y) log[#log + 1] = 'b' .. x .. ',' .. y end
        joy:AddDragUpdateListener(a)
        joy:AddDragUpdateListener(b)
        local combined = joy.OnDragUpdate
        check(type(combined) == 'function', 'a read gives a callable')
        combined(1, 2)
        joy:AddIsTouchedListener(function(t, f) log[#log + 1] = tostring(t) .. f end)
        check(err(function() joy.OnDragBegin = 5 end) ~= '', 'a number is no callback')
    )"),
              "");
    // Called from C++, the delegate must reach both script listeners in the order they were added.
    // The log also holds the two entries from calling the combined value in Lua.
    j->OnDragUpdate(3, 4);
    j->OnIsTouched(false, -1);
    EXPECT_EQ(Run(R"(
        check(table.concat(log, ' ') == 'a1,2 b1,2 a3,4 b3,4 false-1', table.concat(log, ' '))
        log = {}
        joy.OnDragUpdate = b
        check(joy.OnDragUpdate == b, 'one script function reads back as itself')
    )"),
              "");
    // The assignment replaced the whole list, so a is silent and only b logs.
    j->OnDragUpdate(5, 6);
    EXPECT_EQ(Run(R"(
        check(table.concat(log, ' ') == 'b5,6', table.concat(log, ' '))
        joy.OnDragUpdate = nil
        check(joy.OnDragUpdate == nil, 'nil clears every listener')
    )"),
              "");
    EXPECT_TRUE(j->OnDragUpdate.IsEmpty());
    engine::Object::Destroy(j->gameObject());
    Step();
    // The script variable joy outlives the object, and reading a field through it must raise this
    // error. The last argument of find turns off pattern matching, so the message is compared
    // literally.
    EXPECT_EQ(Run(R"(
        local e = err(function() return joy.OnDragBegin end)
        check(e:find('attempt to index OnDragBegin on a nil value', 1, true), e)
    )"),
              "");
}

TEST_F(WidgetSurface, JoystickModeValuesAndIntToEnum) {
    // rawequal skips any __eq metamethod, so IntToEnum has to return the very same Lua value as
    // the named member and not just an equal one.
    EXPECT_EQ(Run(R"(
        local M = UIJoystick.JoystickMode
        check(rawequal(M.IntToEnum(0), M.Fixed), 'IntToEnum(0) is the Fixed object')
        check(rawequal(M.IntToEnum(1), M.Dynamic), 'Dynamic is 1')
        check(tostring(M.Dynamic) == 'Dynamic', tostring(M.Dynamic))
        check(M.Fixed ~= M.Dynamic, 'distinct values')
    )"),
              "");
}

TEST_F(WidgetSurface, DragDataRoundTripAndUnlistenOfAFunctionNeverAdded) {
    auto* slot = UI("slot")->AddComponent<UIDrag>();
    auto* item = UI("item")->AddComponent<UIDrag>();
    Global("slot", slot);
    Global("item", item);
    EXPECT_EQ(Run(R"(
        local t = {kind = 'sword'}
        item:SetDragData(t)
        check(rawequal(item:GetDragData(), t), 'a table comes back as itself')
        slot:SetDragData(42)
        check(slot:GetDragData() == 42, 'a number comes back')
        dropped = nil
        function onDrop(data, go) dropped = data.kind .. '@' .. go.name end
        slot:SetIsCanDrop(true)
        slot:ListenDropCallback(onDrop)
        slot:UnListenDropCallback(function() end)
        check(err(slot.SetIsCanDrop) ~= '', 'a wrong count fails')
    )"),
              "");
    // Removing a function that was never added leaves onDrop in place.
    EXPECT_EQ(slot->dropListenerCount(), 1u);
    engine::PointerEventData e(nullptr);
    // The drop target finds the dragged item through pointerDrag and passes on that item's data
    // and object. The data table was a local of the earlier snippet, so item itself must have kept
    // it alive.
    e.pointerDrag = item->gameObject();
    slot->OnDrop(e);
    EXPECT_EQ(Run(R"(
        check(dropped == 'sword@item', tostring(dropped))
        slot:UnListenDropCallback(UIDrag.DropCallBackAction(onDrop))
    )"),
              "");
    // The script wrapped onDrop in a new DropCallBackAction for the removal, so listeners are
    // matched by the function inside and not by the wrapper.
    EXPECT_EQ(slot->dropListenerCount(), 0u);
}

TEST_F(WidgetSurface, BindTwiceGivesOneAdapterAndEffectHidesItsTimeScaleFlag) {
    auto* panel = UI("panel");
    Global("panel", panel);
    auto* fx = UI("fx")->AddComponent<UIEffect>();
    Global("fx", fx);
    EXPECT_EQ(Run(R"(
        local a = SafeAreaAdpater.Bind(panel)
        local b = SafeAreaAdpater.Bind(panel)
        check(a ~= nil and a == b, 'the same adapter both times')
        check(fx.Target == fx.gameObject, 'Target is its own object')
        check(err(function() return fx.IsIgnoreTimeScale end):find('does not exist', 1, true), 'no reading')
        check(err(function() fx.IsIgnoreTimeScale = true end):find('does not exist', 1, true), 'no writing')
        fx:SetOverrideOrder(2147483647)
        clipErr = err(function() fx:SetClipRect({}, true) end)
        check(clipErr:find('Engine.Rect expected, got table', 1, true), 'a table is no rectangle: ' .. clipErr)
    )"),
              "");
    // Counting in C++ rules out two adapters that merely compare equal in Lua.
    EXPECT_EQ(panel->GetComponents<SafeAreaAdpater>().size(), 1u);
    EXPECT_FALSE(fx->IsIgnoreTimeScale);
}

} // namespace
