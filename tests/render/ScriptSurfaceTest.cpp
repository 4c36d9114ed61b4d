// KalvoraRenderer and GameLayers as the scripts reach them through the real binding.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/LayerNames.h"
#include "lua/LuaTestSupport.h"
#include "render/GameLayers.h"
#include "script_api/LuaBinder.h"
#include "script_api/RenderWraps.h"

using namespace Kalvora;

namespace {

// Each test gets a fresh Lua state with the real binding, and finds one renderer as the global r
// and one material as mat. Tests change things through Run and then check the C++ object, or ask
// Lua through Truth and Error, which both pass their answer back in the global "result".
class ScriptSurface : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Layer names and the cached layer numbers are static, so both are reset here and again in
        // TearDown. A number cached by an earlier test would hide a lookup.
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        // Install takes a raw pointer, so the fixture must keep the reader alive as long as the
        // state may load through it.
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        material = NewMaterial("m");
        renderer = MakeRenderer("r");
        LuaPushObject(state->L(), renderer);
        state->LuaSetGlobal("r");
        LuaPushObject(state->L(), material);
        state->LuaSetGlobal("mat");
    }
    void TearDown() override {
        // The state goes before the reader it was set up with.
        state.reset();
        reader.reset();
        GameLayers::ResetForTest();
        engine::LayerMask::ResetForTest();
        RenderFixture::TearDown();
    }
    void Run(const std::string& code) { state->DoString(code); }
    // "and true or false" turns whatever the expression yields into a real boolean. Lua rules
    // apply: nil and false fail, while 0 and an empty string pass.
    bool Truth(const std::string& expr) {
        Run("result = (" + expr + ") and true or false");
        state->LuaGetGlobal("result");
        const bool v = lua_toboolean(state->L(), -1) != 0;
        // Taking the value off again keeps the Lua stack level across calls.
        state->LuaPop(1);
        return v;
    }
    // Runs the code in a protected function and returns the first line of its error, or an empty
    // string on success. The wrapper makes "return r.X" valid as code, and cutting at the newline
    // drops a stack trace; without a newline the whole text is kept.
    std::string Error(const std::string& code) {
        Run("local ok, e = pcall(function() " + code + " end); result = ok and '' or tostring(e)");
        state->LuaGetGlobal("result");
        std::string v = lua_tostring(state->L(), -1);
        state->LuaPop(1);
        return v.substr(0, v.find('\n'));
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    std::shared_ptr<engine::Material> material;
    KalvoraRenderer* renderer = nullptr;
};

TEST_F(ScriptSurface, RendererMembersReadAndWrite) {
    EXPECT_TRUE(Truth("r.Materials == nil and r.CustomBounds == nil and r.RenderQueue == -1"));
    Run("r.Materials = { mat, mat } r.RenderQueue = 3000 r.IsStatic = true r:SetKeyword(2)");
    // The material list is unset until a script assigns it, so the test stops here before
    // dereferencing nothing.
    ASSERT_TRUE(renderer->materials);
    EXPECT_EQ(renderer->materials->size(), 2u);
    // C++ index 1 is the second entry of the Lua table, where the same material was listed twice;
    // duplicates are kept.
    EXPECT_EQ((*renderer->materials)[1], material);
    EXPECT_EQ(renderer->renderQueue, 3000);
    EXPECT_TRUE(renderer->IsStatic());
    EXPECT_TRUE(renderer->keywordSet().HasKeyword(2));
    Run("r:UnsetKeyword(2)");
    EXPECT_TRUE(renderer->keywordSet().IsEmpty());
    EXPECT_TRUE(Truth("#r.Materials == 2 and r.Materials[1] == mat"));
    EXPECT_TRUE(
        Truth("r.EngineRenderer ~= nil and r.PropertyBlock ~= nil and r.PropertyBlock == r.PropertyBlock"));
    EXPECT_TRUE(Truth("#r:FindAllEffect() == 0 and tostring(r) ~= nil and r == r"));
    Run("r:SetDefaultMaterial() r:AddDefaultMaterial() r:ClearPropertyBlock()");

    // Bounds arrive as boxed values.
    LuaResult(state->L(), engine::Bounds({0, 0, 5}, {2, 2, 2}));
    state->LuaSetGlobal("box");
    Run("r:SetCustomBounds({ box })");
    ASSERT_TRUE(renderer->CustomBounds());
    EXPECT_EQ((*renderer->CustomBounds())[0].center, engine::Vector3(0, 0, 5));
    // Setting custom bounds also registers the renderer for culling, and clearing them takes the
    // registration back.
    EXPECT_TRUE(renderer->cullingRegistered());
    EXPECT_TRUE(Truth("#r.CustomBounds == 1"));
    Run("r:ClearCustomBounds()");
    EXPECT_FALSE(renderer->cullingRegistered());
}

TEST_F(ScriptSurface, ReadOnlyMembersAndNilReceivers) {
    for (const char* member : {"CustomBounds", "EngineRenderer", "PropertyBlock"}) {
        SCOPED_TRACE(member);
        // Only the fact of an error is checked here, not its wording.
        EXPECT_NE(Error(std::string("r.") + member + " = nil"), "");
    }
    // The Lua global r still holds its wrapper after the engine object is destroyed, and a member
    // read through it must report a nil value.
    engine::Object::DestroyImmediate(renderer->gameObject());
    Step();
    EXPECT_EQ(Error("return r.EngineRenderer"), "attempt to index EngineRenderer on a nil value");
}

TEST_F(ScriptSurface, LayersAreCachedLookups) {
    engine::LayerMask::SetLayerName(9, "Walkable");
    EXPECT_TRUE(Truth("GameLayers.Default == 0"));
    // Default is answered without asking the engine for a layer name.
    EXPECT_EQ(engine::LayerMask::lookups(), 0);
    EXPECT_TRUE(
        Truth("GameLayers.Walkable == 9 and GameLayers.Walkable == 9 and GameLayers.UIEffect3 == -1"));
    // Three reads cost two lookups: Walkable is searched once and then cached, and UIEffect3,
    // which has no layer, is searched once and gives -1.
    EXPECT_EQ(engine::LayerMask::lookups(), 2);
    EXPECT_NE(Error("GameLayers.Water = 3"), "");
}

} // namespace
