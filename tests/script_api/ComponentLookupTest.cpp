// A script reaches a component of an object by its type's name, as the demo's screen does.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "support/EngineFixture.h"
#include "ui/UIVariableTable.h"

using namespace Kalvora;

namespace {

// Gives a test a started Lua state with the script bindings on top of a live engine fixture. The
// test hands C++ objects to the script as globals, and Truth evaluates a Lua expression about them
// and returns it as a C++ bool by way of the global result.
class ComponentLookup : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
    }
    void TearDown() override {
        // The state is closed first, while the reader it was started with and the engine world
        // still exist.
        state.reset();
        reader.reset();
        LuaTypes::SetFallbackHook({});
        EngineFixture::TearDown();
    }
    bool Truth(const std::string& expr) {
        // The parentheses keep an expression with its own operators whole, and the tail folds any
        // Lua value into a boolean: nil becomes false, while 0 becomes true as Lua counts it.
        state->DoString("result = (" + expr + ") and true or false");
        state->LuaGetGlobal("result");
        const bool v = lua_toboolean(state->L(), -1) != 0;
        state->LuaPop(1);
        return v;
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

// Both objects are pushed as globals, so the script can compare what GetComponent returns with the
// very component that C++ added.
TEST_F(ComponentLookup, ByFullOrShortNameOrABaseNilOtherwise) {
    auto* go = engine::CreateUIObject("Panel", nullptr);
    go->AddComponent<engine::Image>();
    auto* table = go->AddComponent<UIVariableTable>();
    table->variables.emplace();
    LuaPushObject(state->L(), go);
    state->LuaSetGlobal("go");
    LuaPushObject(state->L(), table);
    state->LuaSetGlobal("table");
    EXPECT_TRUE(Truth("go:GetComponent('Kalvora.UIVariableTable') == table"));
    EXPECT_TRUE(Truth("go:GetComponent('UIVariableTable') == table")); // the one type of that name
    EXPECT_TRUE(Truth("table:GetComponent('Image') ~= nil"));          // from a sibling component
    EXPECT_TRUE(Truth("go:GetComponent('engine.Behaviour') ~= nil"));  // a base: the first below it
    EXPECT_TRUE(Truth("go:GetComponent('Kalvora.UIEventTable') == nil"));
    EXPECT_TRUE(Truth("go:GetComponent('No.Such.Type') == nil"));
    EXPECT_TRUE(Truth("go:GetComponent('engine.ScriptableObject') == nil")); // not a component
    EXPECT_TRUE(Truth("go:GetComponent('GameObject') == nil"));
}

} // namespace
