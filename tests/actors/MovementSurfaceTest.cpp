// Actor movement, leap data and leap states as scripts use them, through the real binding.
#include <gtest/gtest.h>

#include "ActorFixture.h"

using namespace Kalvora;

namespace {

// Binds the fixture's actor to the script global m, so script code and C++ checks act on the same
// object.
class MovementSurface : public kalvora::test::ActorFixture {
  protected:
    void SetUp() override {
        ActorFixture::SetUp();
        Global("m", mover);
    }
};

TEST_F(MovementSurface, FormsByCountAndTheirErrors) {
    // The roof covers x 15..25 with its top at 5. Height therefore finds it at the actor's x of 20
    // but reports -inf at x 50.
    Box("roof", {20, 4.5f, 0}, {10, 1, 10}, GameLayers::BigBuilding());
    Run("m:SetPosition(20, 0, 0)");
    EXPECT_EQ(Eval("m:Height(" + std::to_string(GameLayers::BigBuilding()) + ")"), "5")
        << "one argument measures at the actor";
    EXPECT_EQ(Eval("m:Height(" + std::to_string(GameLayers::BigBuilding()) + ", Vector3.New(50, 0, 0))"),
              "-inf");
    // The height of 9 is dropped, since SetPosition puts the actor on the ground at 0. The
    // rotation offset is added to the rotation: 90 + 10 = 100.
    Run("m:SetPosition(Vector3.New(3, 9, 0)); m:SetRotation(0, 90, 0); m:SetRotationOffset(0, 10, 0)");
    EXPECT_EQ(Position(), engine::Vector3(3, 0, 0));
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 100, 1e-3);
    // SetLogicMap and SetGridFindWay belong to the class. The colon form passes m as an extra
    // first argument and fails, while the dot form after the loop succeeds.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"m:SetPosition(1, 2)", "invalid arguments to method: MoveableObject.SetPosition"},
        {"m:JumpFormAir(1, Vector3.New(0, 0, 0))", "invalid arguments to method: MoveableObject.JumpFormAir"},
        {"m:Height()", "invalid arguments to method: MoveableObject.Height"},
        {"m:SetLogicMap(0, 0, 1, 1)", ""},
        {"m:SetGridFindWay(GridFindWay.New(2, 2))", ""},
        {"ActorQingGongObject.New(1)", "invalid arguments to ctor method: ActorQingGongObject.New"},
        {"local a = ActorQingGongObject.New(); a.Time = 3", ""},
    };
    for (const auto& c : cases) {
        const std::string error = Error(c.code);
        EXPECT_NE(error, "") << c.code << ": must fail";
        EXPECT_NE(error.find(c.message), std::string::npos) << c.code << ": " << error;
    }
    Run("MoveableObject.SetLogicMap(0, 0, 1, 1); MoveableObject.SetGridFindWay(GridFindWay.New(2, 2))");
    // The grid set through MoveableObject is read back from ActorQingGong, so both work with one
    // shared grid.
    EXPECT_NE(ActorQingGong::GridFindWay(), nullptr);
}

TEST_F(MovementSurface, LeapDataStatesAndCallbacks) {
    EXPECT_EQ(Eval("QingGongState.IntToEnum(3) == QingGongState.ReadyToGround"), "true");
    EXPECT_EQ(Eval("QingGongState.IntToEnum(4) == QingGongState.OnGround"), "true");
    Run("local a = ActorQingGongObject.New(); leapTime = a.Time; leapFlags = "
        "tostring(a.EnableVerticalCurve)");
    EXPECT_EQ(Eval("leapTime .. leapFlags"), "0false");
    Run("codes = ''; m:SetMoveCallback(System.Action_int(function(c) codes = codes .. c end)); m:StopMove()");
    Run("m:SetStateChangeCallBack(function(s) codes = codes .. ':' .. (s == QingGongState.Up and 'Up' or "
        "'?') end)");
    Run("water = ''; m:SetEnterWaterCallBack(function(w) water = tostring(w) end)");
    // StopMove contributes the 0, and registering the water callback reports false at once.
    EXPECT_EQ(Eval("codes .. water"), "0false");
    auto asset = Leap(5, 0.25f);
    mover->enableQingGong = true;
    Run("MoveableObject.heightDifference = 2; m.JumpHorizonSpeed = 3");
    EXPECT_EQ(MoveableObject::heightDifference, 2);
    // The speed set on the actor from script reaches its leap component.
    EXPECT_EQ(mover->QingGong()->forwardSpeed, 3);
    mover->Jump(asset.get());
    Fixed();
    // The first 0 is left from the StopMove above, the second comes from the jump ending the move,
    // and the state change to Up follows it.
    EXPECT_EQ(Eval("codes"), "00:Up") << "leaving the ground stops the move, then the state";
    EXPECT_EQ(Eval("m.IsOnGround"), "false");
}

// In Lua 0/0 gives NaN and 1/0 infinity without raising an error. The binding logs the refusal and
// the script carries on, so Run is enough here.
TEST_F(MovementSurface, ValuesThatAreNotFiniteAreRefused) {
    const char* calls[] = {"m:SetPosition(0/0, 0, 0)",
                           "m:MoveTo(1/0, 0, 0, 5)",
                           "m:MoveTo(1, 0, 0, 0/0)",
                           "m:SetOffset(Vector3.New(0, 1/0, 0))",
                           "m:SetFlyOffset(Vector3.New(0, -1/0, 0))",
                           "m.SetFlyHeight = 0/0",
                           "m.WaterHeight = 1/0",
                           "MoveableObject.heightDifference = 0/0"};
    for (const char* call : calls) {
        // Clearing the log for each call keeps an earlier refusal from satisfying the check.
        ClearLog();
        Run(call);
        EXPECT_TRUE(LogContains("a value that is not a finite number is refused")) << call;
    }
    // A few frames show that nothing was partly applied: no walk started, and position, offsets
    // and the shared heightDifference keep their values.
    Step(4);
    EXPECT_EQ(Position(), engine::Vector3());
    EXPECT_EQ(mover->offset, engine::Vector3());
    EXPECT_EQ(mover->fly_offset, engine::Vector3());
    EXPECT_FALSE(mover->moving);
    EXPECT_EQ(MoveableObject::heightDifference, 1);
}

} // namespace
