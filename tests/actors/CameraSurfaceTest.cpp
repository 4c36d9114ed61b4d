// The follow camera and the small movers as scripts use them, through the real binding.
#include <gtest/gtest.h>

#include "actors/CameraFollow.h"
#include "actors/FollowComponents.h"
#include "actors/TrailRendererController.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

// Runs Lua snippets against a fresh state with the real bindings, then checks the C++ objects
// behind them. The rig and the hero are visible to scripts as the globals "rig" and "hero".
class CameraSurface : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        // Only a raw pointer is handed over; the fixture keeps ownership of the reader.
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        hero = engine::GameObject::Create("hero")->transform();
        hero->SetPosition({1, 2, 3});
        engine::GameObject* rigObject = engine::GameObject::Create("rig");
        engine::GameObject* cameraObject = engine::GameObject::Create("camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        // The camera becomes a child of the rig before CameraFollow is added. Field of view writes
        // on the rig are expected to reach this camera.
        cameraObject->transform()->SetParent(rigObject->transform());
        rig = rigObject->AddComponent<CameraFollow>();
        Global("rig", rig);
        Global("hero", hero);
    }
    void TearDown() override {
        // The Lua state goes first, while the reader and the framework still exist.
        state.reset();
        reader.reset();
        FrameworkFixture::TearDown();
    }
    // Pushes the object onto the Lua stack and lets the global assignment pop it, so the stack
    // depth is unchanged.
    template <class T> void Global(const char* name, T* object) {
        LuaPushObject(state->L(), object);
        state->LuaSetGlobal(name);
    }
    void Run(const std::string& code) { state->DoString(code); }
    // Evaluates an expression and returns it as text, so numbers, booleans and nil can be compared
    // the same way. The value travels through the global "result", and the pop restores the stack.
    std::string Eval(const std::string& expr) {
        Run("result = tostring(" + expr + ")");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    // Returns the first line of the error raised by the code. pcall gives a success flag and then
    // the message; select(2, ...) drops the flag. Code that succeeds without returning a value
    // gives an empty string, while code that returns one gives that value as text.
    std::string Error(const std::string& code) {
        const std::string e = Eval("select(2, pcall(function() " + code + " end)) or ''");
        return e.substr(0, e.find('\n'));
    }
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    engine::Transform* hero = nullptr;
    engine::Camera* camera = nullptr;
    CameraFollow* rig = nullptr;
};

TEST_F(CameraSurface, CameraFollowCallsAndVariables) {
    // LockRotation by count: a number alone means no reset.
    Run("rig.distance = 12; rig:LockRotation(1)");
    EXPECT_FALSE(rig->allowRotation);
    EXPECT_EQ(rig->distance, 12);
    // The second argument asks for the reset: distance 12 goes back to 18 and the angle to (10,
    // 10).
    Run("rig:LockRotation(0); rig.distance = 12; rig:LockRotation(1, true)");
    EXPECT_EQ(rig->distance, 18);
    EXPECT_EQ(rig->angle, engine::Vector2(10, 10));
    // Both too few and too many arguments must be rejected with the same message.
    EXPECT_EQ(Error("rig:LockRotation()"), "invalid arguments to method: CameraFollow.LockRotation");
    EXPECT_EQ(Error("rig:LockRotation(1, true, 3)"),
              "invalid arguments to method: CameraFollow.LockRotation");
    // Unlocks again, because a locked rig ignores swipes.
    Run("rig:LockRotation(0)");

    // The Target write moves the focal point onto it, with the offset in the target's frame.
    Run("rig.targetOffset = Vector3.New(0, 1, 0); rig.Target = hero");
    EXPECT_EQ(rig->Target(), hero);
    // The hero at (1, 2, 3) is unrotated, so the offset (0, 1, 0) gives (1, 3, 3). No frame is
    // stepped: the write itself must move the focal point.
    EXPECT_EQ(rig->focalPoint()->position(), engine::Vector3(1, 3, 3));
    EXPECT_EQ(Eval("rig.Target == hero"), "true");

    Run("rig.angle = Vector2.New(45, 10); rig:Swipe(10, 0); rig:Pinch(100); rig:ChangeAngle(Vector2.New(30, "
        "20))");
    // The earlier reset left the distance at 18, and a pinch of 100 takes off 3.
    EXPECT_EQ(rig->distance, 15);
    EXPECT_EQ(rig->originAngle, engine::Vector2(30, 20));
    Run("rig.FieldOfView = 33");
    EXPECT_EQ(camera->fieldOfView, 33);
    Run("tween = rig:DOFieldOfView(40, 0.5)");
    EXPECT_EQ(Eval("tween ~= nil"), "true");
    Run("rig.AutoRotation = true");
    EXPECT_TRUE(rig->AutoRotation());
    // The fields target and rotationSpeed are not offered.
    EXPECT_EQ(Error("return rig.target"),
              "[string \"LuaState.DoString\"]:1: field or property target does not exist in CameraFollow");
    EXPECT_NE(Error("return rig.rotationSpeed"), "");
}

// In Lua 0/0 is NaN and 1/0 is infinity, so the calls cover both kinds, as plain arguments, vector
// components and field writes.
TEST_F(CameraSurface, NonFiniteNumbersAreRefusedWithAWarning) {
    rig->angle = {45, 10};
    const char* calls[] = {
        "rig:Swipe(0/0, 1)",
        "rig:Pinch(1/0)",
        "rig:ChangeAngle(Vector2.New(0/0, 0))",
        "rig.distance = 1/0",
        "rig.angle = Vector2.New(-1/0, 3)",
        "rig.targetOffset = Vector3.New(0, 0/0, 0)",
    };
    for (const char* call : calls) {
        // Cleared for each call, so that a warning from an earlier one cannot satisfy the check.
        ClearLog();
        Run(call);
        EXPECT_TRUE(LogContains("is refused")) << call;
    }
    // Checked after all six calls: a refused write must leave the old value in place, not a partly
    // changed vector.
    EXPECT_EQ(rig->angle, engine::Vector2(45, 10));
    EXPECT_EQ(rig->distance, 18);
    EXPECT_EQ(rig->targetOffset, engine::Vector3());
}

TEST_F(CameraSurface, MoversAndTrails) {
    auto* mover = engine::GameObject::Create("coin")->AddComponent<CurveMove>();
    Global("mover", mover);
    Run("done = 0; mover:Move(Vector3.New(0, 2, 0), 0.25, function() done = done + 1 end)");
    EXPECT_EQ(Eval("mover:IsMoveing()"), "true");
    // Eight frames of 1/32 s make up the 0.25 s of the move, so the callback has run once.
    Step(8);
    EXPECT_EQ(Eval("done"), "1");
    Run("mover:MoveTo(Vector3.New(0, 0, 0), 0.25, function() done = done + 1 end); mover:StopMove()");
    EXPECT_EQ(Eval("mover:IsMoveing()"), "false");
    ClearLog();
    Run("mover:Move(Vector3.New(0, 1, 0), 0/0, function() done = done + 1 end)");
    EXPECT_TRUE(LogContains("is refused"));
    // Still 1: neither the stopped move nor the one with a NaN duration may call its callback.
    EXPECT_EQ(Eval("done"), "1");

    auto* lock = engine::GameObject::Create("plate")->AddComponent<LockRotation>();
    Global("lock", lock);
    Run("lock:SetParentTransform(hero); lock:SetOffY(30)");
    EXPECT_EQ(lock->parentTransform(), hero);
    EXPECT_EQ(lock->offY(), 30);

    auto* flyer = engine::GameObject::Create("flyer")->AddComponent<FollowTarget>();
    Global("flyer", flyer);
    Run("flyer:Follow(hero, function() done = done + 10 end)");
    EXPECT_EQ(flyer->target.get(), hero);

    auto* trails = engine::GameObject::Create("trails")->AddComponent<TrailRendererController>();
    auto* trail = trails->gameObject()->AddComponent<engine::TrailRenderer>();
    // The trail was added after its controller, so the controller is switched off and on with the
    // trail already in place. The count of two below covers this cycle and the script call
    // together.
    trails->SetEnabled(false);
    trails->SetEnabled(true);
    trail->transform()->SetPosition({9, 0, 0});
    Global("trails", trails);
    Run("trails:RefreshTrailRender()");
    EXPECT_EQ(trail->clearCount(), 2);
}

} // namespace
