// The controller as the scripts drive it.
#include <gtest/gtest.h>

#include "actors/ActorController.h"
#include "actors/presentation/PresentationFakes.h"
#include "support/ScriptSurfaceFixture.h"

namespace kalvora::test {
namespace {

class ActorControllerSurface : public ScriptSurfaceFixture {};

TEST_F(ActorControllerSurface, TablesAreReadOnlyAndPlayHurtReportsNumbers) {
    FakeInstanceSource pool;
    auto* actor = engine::GameObject::Create("actor")->AddComponent<ActorController>();
    ActorController::HurtData h;
    h.Action = "slash";
    h.HitCount = 2;
    h.HitInterval = 0.1f;
    actor->hurts = {h};
    int next = 0;
    // Gives 30 for the first hit and 10 for the second, so the split is the same on each run.
    ActorController::SetWeightSource([&] { return next++ == 0 ? 30 : 10; });
    Global("actor", actor);
    // The script can read both tables, but an assignment is answered as if the name didn't exist.
    EXPECT_NE(Error("actor.Projectiles = 1")
                  .find("field or property Projectiles does not exist in ActorController"),
              std::string::npos);
    EXPECT_NE(Error("actor.Hurts = 1").find("field or property Hurts does not exist in ActorController"),
              std::string::npos);
    Run(R"(
        shares = {}
        actor:PlayHurt("slash", function(share) shares[#shares + 1] = share end)
        actor:PlayHurt("none", function(share) shares[#shares + 1] = share end)
        actor.IsMainRole = false
        actor.beHurtAttach = true
    )");
    Step(10);
    // Two reports come from "slash" and one from "none". For two hits the expected shares equal
    // 0.25 + 0.25 × the hit's part of the total weight: 30 of 40 gives 0.4375 and 10 of 40 gives
    // 0.3125.
    EXPECT_EQ(Eval("#shares"), "3");
    // The first share comes inside the call; the undivided report of the unknown action next.
    EXPECT_EQ(Eval("shares[1]"), "0.4375");
    EXPECT_EQ(Eval("shares[2]"), "1");
    // The second hit waits out its 0.1 s interval, so it arrives after the report of the later
    // call.
    EXPECT_EQ(Eval("shares[3]"), "0.3125");
    EXPECT_FALSE(actor->IsMainRole());
    EXPECT_TRUE(actor->beHurtAttach);
    EXPECT_EQ(Eval("actor.Hurts ~= nil and actor.Projectiles ~= nil"), "true");
    // The source is static and its lambda refers to a local counter, so it has to be removed
    // before this function returns.
    ActorController::SetWeightSource(nullptr);
}

} // namespace
} // namespace kalvora::test
