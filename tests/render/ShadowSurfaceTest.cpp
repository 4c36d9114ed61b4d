// Blob shadows, occlusion items and the scene-effect helpers through the real binding.
#include <gtest/gtest.h>

#include "ShadowTestSupport.h"
#include "lua/LuaTestSupport.h"
#include "render/MaterialUtilities.h"
#include "script_api/LuaBinder.h"
#include "script_api/ShadowWraps.h"

using namespace Kalvora;

namespace {

// Puts one blob shadow over a floor and exposes it to Lua as s, with its material as a and a spare
// one as b. Tests write through the script and then look at the C++ fields and at the mesh the
// shadow has joined, so a property that stores a value without its side effect is noticed.
class ShadowSurface : public kalvora::test::ShadowFixture {
  protected:
    void SetUp() override {
        ShadowFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // The floor comes first so that the shadow has ground beneath it from the start.
        Floor(0);
        shadow = MakeShadow("s", {0, 1, 0}, a);
        Global("s", shadow);
        Global("a", a);
        Global("b", b);
    }
    void TearDown() override {
        // The state is closed before the reader it loads through and before the base fixture takes
        // the scene down.
        state.reset();
        reader.reset();
        ShadowFixture::TearDown();
    }
    // A template because both shared materials and plain component or object pointers are pushed
    // this way.
    template <class T> void Global(const char* name, const T& object) {
        LuaPushObject(state->L(), object);
        state->LuaSetGlobal(name);
    }
    void Run(const std::string& code) { state->DoString(code); }
    // Reduces the expression to a boolean under Lua rules, where only nil and false count as
    // false.
    bool Truth(const std::string& expr) {
        Run("result = (" + expr + ") and true or false");
        state->LuaGetGlobal("result");
        const bool v = lua_toboolean(state->L(), -1) != 0;
        state->LuaPop(1);
        return v;
    }
    // Gives an empty string when the code runs through, otherwise the first line of the error.
    std::string Error(const std::string& code) {
        Run("local ok, e = pcall(function() " + code + " end); result = ok and '' or tostring(e)");
        state->LuaGetGlobal("result");
        std::string v = lua_tostring(state->L(), -1);
        state->LuaPop(1);
        return v.substr(0, v.find('\n'));
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    // Member initialisers run when the fixture is constructed, so both materials exist by the time
    // SetUp uses them.
    std::shared_ptr<engine::Material> a = NewMaterial("A");
    std::shared_ptr<engine::Material> b = NewMaterial("B");
    SimpleShadow* shadow = nullptr;
};

TEST_F(ShadowSurface, ShadowMembers) {
    EXPECT_TRUE(Truth("s.ShadowMaterial == a and s.GroundMask == -1 and s.ScaleDistance == 1"));
    // Offset is a float widened to a Lua number, so it is not exactly 0.01 and needs a tolerance;
    // 0.5 is exact and can be compared directly.
    EXPECT_TRUE(Truth("math.abs(s.Offset - 0.01) < 1e-6 and s.ShadowSize.x == 0.5"));
    Run("s.ShadowSize = Vector2.New(2, 1) s.GroundMask = 4 s.Offset = 0.5 s.ScaleDistance = 2");
    EXPECT_EQ(shadow->shadowSize, engine::Vector2(2, 1));
    EXPECT_EQ(shadow->groundMask, 4);
    EXPECT_EQ(shadow->offset, 0.5f);
    EXPECT_EQ(shadow->scaleDistance, 2.0f);
    Run("s:RawSetShadowMaterial(b)");
    EXPECT_EQ(shadow->shadowMaterial, b);
    // The raw setter stores the material and leaves the shadow in the mesh of a. The property
    // assignment below goes with a mesh that matches its material.
    EXPECT_EQ(shadow->meshSlot.shadowMesh.get(), MeshOf(a));
    Run("s.ShadowMaterial = a");
    EXPECT_EQ(shadow->meshSlot.shadowMesh.get(), MeshOf(a));
    EXPECT_TRUE(Truth("s == s and tostring(s) == 's (SimpleShadow)'"));
}

TEST_F(ShadowSurface, OcclusionItemsAreValues) {
    auto* target = engine::GameObject::Create("target");
    Global("target", target);
    auto* holder = engine::GameObject::Create("holder");
    auto* occlusion = holder->AddComponent<OcclusionObject>();
    occlusion->items = {{target, a}};
    Global("o", occlusion);
    // The item at C++ index 0 is read as Items[1] in Lua.
    EXPECT_TRUE(
        Truth("#o.Items == 1 and o.Items[1].renderer == target and o.Items[1].occlusionMaterial == a"));
    EXPECT_NE(Error("o.Items = {}"), "");

    // New reads no argument: three give an empty item.
    EXPECT_EQ(Error("item = OcclusionObject.OcclusionItme.New(1, 'x', {})"), "");
    // item was assigned without "local" inside the protected function, so it is a global and can
    // still be read here.
    EXPECT_TRUE(Truth("item.renderer == nil and item.occlusionMaterial == nil"));
    Run("item.renderer = target item.occlusionMaterial = b");
    EXPECT_TRUE(Truth("item.renderer == target and item.occlusionMaterial == b"));
    // A copy taken from the component: writing it leaves the component's item alone.
    Run("local copy = o.Items[1] copy.renderer = nil");
    // Items are handed to Lua by value, so a script cannot edit the component's list through them.
    EXPECT_EQ(occlusion->items[0].renderer.get(), target);
    EXPECT_TRUE(Truth("tostring(item) ~= nil"));
}

TEST_F(ShadowSurface, EffectHelpersCompareAndPrintOnly) {
    auto* go = engine::GameObject::Create("fx");
    Global("limit", go->AddComponent<LimitSceneEffects>());
    Global("mip", go->AddComponent<MipmapControl>());
    EXPECT_TRUE(Truth("limit == limit and mip == mip and tostring(mip) == 'fx (MipmapControl)'"));
    EXPECT_TRUE(Truth("tostring(limit) == 'fx (LimitSceneEffects)'"));
    // Comparing and printing work, but calling a method on the helper raises an error.
    EXPECT_NE(Error("limit:CheckEffects()"), "");
}

} // namespace
