// The grid path finder and world clicks as scripts use them, through the real binding.
#include <gtest/gtest.h>

#include "actors/ClickManager.h"
#include "engine/render/LayerNames.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "lua/LuaTestSupport.h"
#include "render/GameLayers.h"
#include "script_api/LuaBinder.h"
#include "support/FrameworkFixture.h"
#include "support/MaskMaker.h"

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

// Offers three ways into Lua: Run lets errors through, Eval gives the text of an expression, and
// Error gives the message of a failing piece of code.
class GridAndClickSurface : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
    }
    // The state goes before the reader it was started with. Layer names and the game's layer
    // numbers are shared by the whole process, so they are put back to keep one test's layers out
    // of the next.
    void TearDown() override {
        state.reset();
        reader.reset();
        FrameworkFixture::TearDown();
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
    }
    void Run(const std::string& code) { state->DoString(code); }
    // Converts the value on top of the stack before popping it, so the stack stays level. The
    // caller picks a type that fits the Lua value.
    template <class T> T Global(const char* name) {
        state->LuaGetGlobal(name);
        T v = LuaTo<T>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    // The expression passes through tostring, so numbers, booleans and enum values can all be
    // compared as text. Several results have to be joined or counted within the expression.
    std::string Eval(const std::string& expr) {
        Run("result = tostring(" + expr + ")");
        return Global<std::string>("result");
    }
    // The code runs as the body of a function under pcall, so it has to be made of statements. An
    // empty string means that no error was raised.
    std::string Error(const std::string& code) {
        Run("local ok, e = pcall(function() " + code + " end); result = ok and '' or tostring(e)");
        return Global<std::string>("result");
    }
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(GridAndClickSurface, GridFindWayForms) {
    // 6 x 2: a free top row, an obstacle at (2, 1).
    std::vector<uint8_t> cells(12, 1);
    // Cells are stored row by row, so (2, 1) lies at 2 + 1 * 6 = 8; zero marks the obstacle and
    // one a free cell.
    cells[2 + 6] = 0;
    Run("mask = '" + kalvora::test::MakeMask(cells) + "'");
    Run("g = GridFindWay.New(6, 2); g:LoadData(6, 2, mask)");
    EXPECT_EQ(Eval("g.Width .. 'x' .. g.Height"), "6x2");
    EXPECT_EQ(Eval("g:FindWay(0, 0, 5.9, 0, false)"), "true") << "numbers are truncated";
    // The straight way along the top row shrinks to its two ends, (0, 0) and (5, 0), hence a
    // length of 2.
    Run("g:GenerateInflexPoints(0)");
    EXPECT_EQ(Eval("g:GetPathLenth()"), "2");
    // Points count from 0, so index 1 is the far end. The last two arguments merely hold the
    // places of the results, which come back as return values, so a string or a table does as well
    // as a number.
    EXPECT_EQ(
        Eval(
            "select('#', g:GetPathPoint(1, 0, 0)) .. ':' .. table.concat({g:GetPathPoint(1, 'a', {})}, ',')"),
        "2:5,0");
    EXPECT_NE(Error("g:GetPathPoint(1)"), "") << "the placeholders are required";
    // Index 2 is the first one outside a path of length 2, and the message has to name both
    // numbers.
    const std::string outside = Error("g:GetPathPoint(2, 0, 0)");
    EXPECT_NE(outside.find("index 2"), std::string::npos) << outside;
    EXPECT_NE(outside.find("length 2"), std::string::npos) << outside;
    // Even nil will do as a placeholder, as long as it is passed.
    EXPECT_EQ(Eval("table.concat({g:GetTargetXY(0, 0, 5, 0, 2, nil, nil, nil)}, ',')"), "4,0,1");
    EXPECT_EQ(Eval("select('#', g:GetTargetXY(0, 0, 5, 0, 2, 1, 2, 3))"), "3");
    // The cell asked for is the obstacle itself, and the answer is the free cell beside it.
    EXPECT_EQ(Eval("table.concat({g:FindNearestValidPoint(2, 1, 1, 'x', 'y')}, ',')"), "3,1");
    EXPECT_EQ(Eval("g:IsBlock(2, 1) == g:IsBlock(2, 1, false)"), "true");
    // The line along the bottom row ends at (1, 1), the last free cell before the obstacle at (2,
    // 1).
    EXPECT_EQ(Eval("table.concat({g:GetLineEndXY(0, 1, 5, 1, 1, 0, 0)}, ',')"), "1,1");
    EXPECT_EQ(Eval("table.concat({g:GetLineEndXY(0, 1, 5, 1, 1, 0, 0, true)}, ',')"), "1,1");
    EXPECT_EQ(Eval("table.concat({g:GetLineEndXY2(0, 1, 2, 1, 0, 0)}, ',')"), "1,1");
    EXPECT_EQ(Eval("g:IsWayLine(0, 0, 5, 0)"), "true");
    // The cell lies in the free top row, so its blocked state comes from SetBlock alone and
    // RevertBlock has to take it away again.
    Run("g:SetBlock(3, 0)");
    EXPECT_EQ(Eval("g:IsBlockFindWay(3, 0)"), "true");
    Run("g:RevertBlock(3, 0)");
    EXPECT_EQ(Eval("g:IsBlockFindWay(3, 0)"), "false");
    // Seven and eight arguments were accepted above; a ninth fits no form of the method.
    EXPECT_NE(Error("g:GetLineEndXY(0, 0, 1, 1, 1, 0, 0, false, 1)")
                  .find("invalid arguments to method: GridFindWay.GetLineEndXY"),
              std::string::npos);
    EXPECT_NE(Error("g:IsBlock(0)").find("invalid arguments to method: GridFindWay.IsBlock"),
              std::string::npos);
    EXPECT_NE(Error("GridFindWay.New(1)").find("invalid arguments to ctor method: GridFindWay.New"),
              std::string::npos);
    // The bad data comes with a size of 2 x 2, so the old width afterwards shows that the size is
    // not taken over before the data has been read.
    EXPECT_NE(Error("g:LoadData(2, 2, 'XQAAAQ==')").find("input .lzma is too short"), std::string::npos);
    EXPECT_EQ(Eval("g.Width"), "6") << "a failed load changes nothing";
    EXPECT_NE(Error("g.Width = 3"), "");
}

TEST_F(GridAndClickSurface, GridCellTypeValues) {
    EXPECT_EQ(Eval("GridCellType.IntToEnum(9) == GridCellType.HighArea"), "true");
    EXPECT_EQ(Eval("GridCellType.Road"), "Road");
}

TEST_F(GridAndClickSurface, GroundListenersAndClickables) {
    engine::LayerMask::SetLayerName(8, "Walkable");
    engine::LayerMask::SetLayerName(9, "Clickable");
    // Comes after the naming, so that the game's layer numbers are looked up from the names just
    // given.
    GameLayers::ResetForTest();
    engine::Screen::SetResolution(800, 600);
    engine::GameObject* cam = engine::GameObject::Create("camera");
    cam->AddComponent<engine::Camera>();
    auto* manager = cam->AddComponent<ClickManager>();
    engine::GameObject* ground = engine::GameObject::Create("ground");
    ground->SetLayer(GameLayers::Walkable());
    // The camera stays at the origin looking along +z, and the tap at (400, 300) is the middle of
    // the 800 x 600 screen, so its ray meets this box 50 units ahead.
    ground->transform()->SetPosition({0, 0, 50});
    ground->AddComponent<engine::BoxCollider>()->size = {100, 100, 1};

    EXPECT_EQ(Eval("ClickManager.Instance ~= nil"), "true");
    // Each listener adds its own letter, so the string shows who was called and in what order. The
    // first one also adds the Lua type of the hit. With a single listener the same delegate comes
    // back, while a second one yields a new, combined delegate.
    Run(R"(
        calls = ''
        first = ClickManager.ClickGroundDelegate(function(hit) calls = calls .. 'a' .. type(hit) end)
        second = ClickManager.ClickGroundDelegate(function(hit) calls = calls .. 'b' end)
        local m = ClickManager.Instance
        alone = m:ListenClickGround(first) == first
        both = m:ListenClickGround(second)
        bothIsFirst = both == first
    )");
    EXPECT_TRUE(Global<bool>("alone"));
    EXPECT_FALSE(Global<bool>("bothIsFirst"));
    engine::Gesture tap;
    tap.position = {400, 300};
    manager->HandleOnTap(tap);
    EXPECT_EQ(Global<std::string>("calls"), "auserdatab");
    Run("calls = ''; ClickManager.Instance:UnlistenClickGround(first)");
    // Removing the first delegate takes it out of the combined one and leaves the second
    // listening.
    manager->HandleOnTap(tap);
    EXPECT_EQ(Global<std::string>("calls"), "b");
    // The combined delegate handed back adds both again as one listener.
    Run("calls = ''; ClickManager.Instance:ListenClickGround(both)");
    // The second listener is still there and comes first; the pair follows in its own order, which
    // gives b, then a with its type, then b.
    manager->HandleOnTap(tap);
    EXPECT_EQ(Global<std::string>("calls"), "bauserdatab");

    auto* owner = engine::GameObject::Create("actor")->AddComponent<ClickableObject>();
    LuaPushObject(state->L(), owner);
    state->LuaSetGlobal("actor");
    Run("clicked = 0; actor:SetClickListener(function() clicked = clicked + 1 end); "
        "actor:SetClickable(false)");
    EXPECT_FALSE(owner->clickable());
    // The clickable flag is off, yet the listener runs: TriggerClick does not look at the flag, so
    // a caller who cares has to check it first.
    owner->TriggerClick();
    EXPECT_EQ(Global<int>("clicked"), 1);
    EXPECT_NE(Error("actor:TriggerClick()"), "") << "not offered to scripts";
}

} // namespace
