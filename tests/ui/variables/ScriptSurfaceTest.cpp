// The variables, tables and binds as scripts see them, through the real binding registry.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/Slider.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "script_api/UiVariableWraps.h"
#include "ui/UINameTable.h"
#include "ui/UIVariableBindValues.h"

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

// Runs scripts in a real Lua state beside the screen that ScreenFixture builds. A script check
// does not assert. It appends its label to the Lua table `failures`, and Run hands the labels back
// as one string, so a test compares that string with "" and a mismatch names every check that did
// not hold.
class VariableSurface : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The reader is handed over as a raw pointer before the state starts, while the fixture
        // keeps the ownership. It therefore has to outlive the state.
        reader = std::make_unique<MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // `err` gives '' when the call succeeds, so `has(err(...), part)` also fails when no error
        // was raised. `has` searches with the plain flag, so dots and parentheses in a message are
        // matched literally and not as a Lua pattern.
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
            function has(text, part) return text:find(part, 1, true) ~= nil end
        )");
    }
    void TearDown() override {
        // The state goes first, while the reader and the screen's objects that its globals refer
        // to still exist. The base tear-down comes last for the same reason.
        state.reset();
        reader.reset();
        LuaTypes::SetFallbackHook({});
        ScreenFixture::TearDown();
    }
    template <class T> void Global(const char* name, T* object) {
        LuaResult(state->L(), object);
        state->LuaSetGlobal(name);
    }
    // Runs a chunk and returns the labels of the failed checks, one per line. `failures` is not
    // emptied between calls, so a second Run in one test repeats the labels of the first.
    std::string Run(const std::string& code) {
        state->DoString(code);
        state->DoString("result = table.concat(failures, '\\n')");
        state->LuaGetGlobal("result");
        // Copied into a std::string before the pop, because the pointer from lua_tostring belongs
        // to the Lua value on the stack.
        std::string r = lua_tostring(state->L(), -1);
        state->LuaPop(1);
        return r;
    }
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

// The value 16777217 is 2^24 + 1, which a float cannot hold. As a plain script number it is
// rounded to 16777216 and printed as 1.677722E+07, while int64.new keeps every digit. The stored
// text therefore shows which form the binding chose.
TEST_F(VariableSurface, ValueFormsAreTriedFloatStringBooleanThen64Bit) {
    Var("text", UIVariableType::String);
    Var("int", UIVariableType::Integer);
    Var("flag", UIVariableType::Boolean);
    Show();
    Global("tbl", table);
    // A nil is taken as a null string. A String variable stores it, but a Boolean one has to parse
    // it and raises the null argument error. The value 4294967297 is 2^32 + 1, so the low 32 bits
    // read back as 1.
    EXPECT_EQ(Run(R"(
        local text, int, flag = tbl:FindVariable('text'), tbl:FindVariable('int'), tbl:FindVariable('flag')
        check(tbl:FindVariable('missing') == nil, 'a missing name is nil')
        check(has(err(tbl.FindVariable, tbl, nil), 'Value cannot be null'), 'a nil name is an argument error')
        text:SetValue(16777217)
        check(text:GetString() == '1.677722E+07', 'a script number takes the float form: ' .. text:GetString())
        text:SetValue(int64.new(16777217))
        check(text:GetString() == '16777217', 'a 64-bit value takes the 64-bit form')
        text:InitValue(true)
        check(text:GetString() == 'True', 'the boolean form')
        text:SetValue(nil)
        check(text:GetString() == nil and text.ValueObject == nil, 'nil takes the string form')
        int:SetValue(2.5)
        check(int:GetInteger() == 2, 'float into an integer truncates')
        int:SetValue('12')
        check(type(int.ValueObject) ~= 'number' and tostring(int.ValueObject) == '12', 'ValueObject is the 64-bit value')
        check(has(err(int.SetValue, int, 'abc'), 'not in a correct format'), 'unparsable text: ' .. err(int.SetValue, int, 'abc'))
        check(has(err(flag.SetValue, flag, nil), 'Value cannot be null'), 'a null text into a boolean')
        check(has(err(int.SetValue, int), 'invalid arguments to method: Kalvora.UIVariable.SetValue'), 'no value')
        check(has(err(int.SetValue, int, 1, 2), 'invalid arguments to method: Kalvora.UIVariable.SetValue'), 'two values')
        check(has(err(int.InitValue, int), 'invalid arguments to method: Kalvora.UIVariable.InitValue'), 'init, no value')
        int:SetInteger(4294967297)
        check(int:GetInteger() == 1, 'GetInteger gives the low 32 bits')
        check(flag.Name == 'flag' and flag.Type ~= nil and flag.Type ~= text.Type, 'Name and Type')
    )"),
              "");
}

TEST_F(VariableSurface, NewAssetFormsAndEvents) {
    // The count is traced through the script: two SetAsset calls give 2, and ResetAsset gives 3.
    // InitBoolean(true) raises just the other event. SetBoolean(false) is a real change that goes
    // unheard after the removal, and the System.Action handler brings the count to 4. `onChange`
    // is a named local because the subtraction has to name the same function that was added. With
    // one string the AssetID form is tried, and argument 1 is the variable itself, so the error
    // speaks of argument 2.
    EXPECT_EQ(Run(R"(
        local a, b = UIVariable.New(), UIVariable.New()
        check(a ~= nil and not rawequal(a, b), 'a new variable each call')
        check(has(err(UIVariable.New, 1), 'invalid arguments to ctor method: Kalvora.UIVariable.New'), 'New with an argument')
        local changes, inits = 0, 0
        local function onChange() changes = changes + 1 end
        a.OnValueChanged = a.OnValueChanged + onChange
        a.OnValueInitialized = a.OnValueInitialized + function() inits = inits + 1 end
        a:SetAsset('ui', 'icon')
        check(a:GetAsset().AssetName == 'icon' and changes == 1, 'bundle-and-asset form')
        a:SetAsset(AssetID.New('ui', 'other'))
        check(a:GetAsset().AssetName == 'other' and changes == 2, 'the AssetID form')
        local e = err(a.SetAsset, a, 'ui')
        check(has(e, 'bad argument #2') and has(e, 'AssetID expected'), 'one string: argument 2: ' .. e)
        check(has(err(a.SetAsset, a), 'invalid arguments to method: Kalvora.UIVariable.SetAsset'), 'no argument')
        a:ResetAsset()
        a:InitBoolean(true)
        check(changes == 3 and inits == 1, 'each event on its own')
        a.OnValueChanged = a.OnValueChanged - onChange
        a:SetBoolean(false)
        check(changes == 3, 'removed')
        check(has(err(function() a.OnValueChanged = onChange end),
            "The event 'Kalvora.UIVariable.OnValueChanged' can only appear on the left hand side of += or -= when used outside of the type 'Kalvora.UIVariable'"),
            'direct assignment')
        a.OnValueChanged = a.OnValueChanged + System.Action(onChange)
        a:SetBoolean(true)
        check(changes == 4, 'an action made by System.Action')
    )"),
              "");
}

TEST_F(VariableSurface, SliderBindAndNameTableMembers) {
    Var("v", UIVariableType::Float);
    auto* go = Child("Slider");
    go->AddComponent<engine::Slider>();
    auto* slider = go->AddComponent<UIVariableBindSlider>();
    // Set before Show, so that the name is in place when the table binds its subtree.
    slider->valueBind = "v";
    auto* names = root->AddComponent<UINameTable>();
    names->binds = std::vector<BindPair>{{"slider", go}};
    Show();
    Global("slider", slider);
    Global("names", names);
    Global("tbl", table);
    // `tbl` and `slider.VariableTable` are reached by different routes but wrap the same native
    // table, so they have to compare equal in the script.
    EXPECT_EQ(Run(R"(
        check(slider:FindVariable('v') ~= nil, 'FindVariable through the later-declared base')
        check(slider.VariableTable == tbl, 'VariableTable through the base')
        check(slider:FindVariable('') == nil, 'an empty name')
        slider.TweenSpeed = 2.5
        check(slider.TweenSpeed == 2.5, 'TweenSpeed')
        local bar = names:Find('slider')
        check(bar ~= nil and bar.name == 'Slider', 'Find')
        check(names:Find('nothing') == nil, 'Find of a missing name')
        check(names.Lookup ~= nil, 'Lookup')
    )"),
              "");
    // The script's write reached the native object. The value 2.5 is exact in a float, so no
    // tolerance is needed.
    EXPECT_EQ(slider->TweenSpeed(), 2.5f);
    // The Lua global `slider` still holds its wrapper after the native object is destroyed.
    // Reading a property through it has to end in a Lua error that names the property, for the
    // slider's own property and for the one from its base alike.
    engine::Object::Destroy(go);
    Step();
    EXPECT_EQ(Run(R"(
        check(has(err(function() return slider.TweenSpeed end), 'attempt to index TweenSpeed on a nil value'), 'gone')
        check(has(err(function() return slider.VariableTable end), 'attempt to index VariableTable on a nil value'), 'base')
    )"),
              "");
}

} // namespace
