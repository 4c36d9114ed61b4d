// The presentation controller's tasks over the fake instance source, on the manual clock.
#include <gtest/gtest.h>

#include <vector>

#include "actors/ActorController.h"
#include "actors/ActorTriggers.h"
#include "actors/Projectile.h"
#include "actors/presentation/PresentationFakes.h"
#include "engine/physics/Collider.h"
#include "engine/render/LayerNames.h"
#include "engine/runtime/Time.h"
#include "render/GameLayers.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {
namespace {

using engine::Vector3;
using Kalvora::AssetID;

// Puts an actor at (1, 0, 0) and a struck object six units ahead, with the hurt point one unit
// above it, at (1, 1, 6) in the world. The fake pool holds one effect, one projectile and one
// object without a projectile. Tests count answers through onHit and spawns through the pool, and
// TearDown checks that what was handed out came back.
class ActorControllerTest : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        auto* go = engine::GameObject::Create("actor");
        // Layer and scale differ from the defaults, so a spawned object that failed to take them
        // over from the actor would be noticed.
        go->SetLayer(3);
        go->transform()->SetPosition(Vector3(1, 0, 0));
        go->transform()->SetLocalScale(Vector3(2, 2, 2));
        host = go->AddComponent<ActorTriggers>();
        actor = go->AddComponent<ActorController>();
        root = engine::GameObject::Create("struck")->transform();
        root->SetPosition(Vector3(1, 0, 6));
        hurtPoint = engine::GameObject::Create("hurtPoint")->transform();
        hurtPoint->SetParent(root, false);
        hurtPoint->SetLocalPosition(Vector3(0, 1, 0));
        pool.assets["hit"] = [] { return FakeInstanceSource::EffectTemplate("hit", 0.5f, 0.25f); };
        pool.assets["bolt"] = [] {
            auto* go = engine::GameObject::Create("bolt");
            go->AddComponent<Kalvora::ProjectileSingle>();
            // The child lets a test check that the actor's layer reaches below the projectile's
            // root.
            engine::GameObject::Create("child")->transform()->SetParent(go->transform(), false);
            return go;
        };
        pool.assets["plain"] = [] { return engine::GameObject::Create("plain"); };
    }
    void TearDown() override {
        // Enough frames for running effects and waits to finish, so the balance below counts only
        // instances that were never returned.
        Step(300);
        EXPECT_EQ(pool.Balance(), 0);
        // The source is static and would otherwise outlive the test whose locals it refers to.
        ActorController::SetWeightSource(nullptr);
        FrameworkFixture::TearDown();
    }
    // Builds a hurt entry. An empty effect name means that no effect is spawned, which is the
    // default for both effects.
    static ActorController::HurtData Hurt(const char* action, int hits, float interval,
                                          const char* hitEffect = "", const char* hurtEffect = "") {
        ActorController::HurtData h;
        h.Action = action;
        h.HitCount = hits;
        h.HitInterval = interval;
        h.HitEffect = AssetID("fx", hitEffect);
        h.HurtEffect = AssetID("fx", hurtEffect);
        return h;
    }

    FakeInstanceSource pool;
    ActorTriggers* host = nullptr;
    ActorController* actor = nullptr;
    engine::Transform* root = nullptr;
    engine::Transform* hurtPoint = nullptr;
    int hits = 0;
    ActorController::Callback onHit = [this] { ++hits; };
};

// The two lookups differ. A projectile entry with an empty asset is passed over, so "a" finds
// index 1 and not 0. A hurt entry is taken at the first matching name, even if it has no effects.
TEST_F(ActorControllerTest, LookupPassesOverEmptyProjectilesAndTakesTheFirstHurt) {
    actor->projectiles = {{"a", HurtPositionEnum::Root, AssetID("fx", ""), nullptr},
                          {"a", HurtPositionEnum::Root, AssetID("fx", "bolt"), nullptr},
                          {std::nullopt, HurtPositionEnum::Root, AssetID("fx", "x"), nullptr}};
    actor->hurts = {Hurt("h", 1, 0), Hurt("h", 2, 0, "hit")};
    EXPECT_EQ(actor->FindProjectile("a"), &actor->projectiles[1]);
    EXPECT_EQ(actor->FindProjectile(std::nullopt), &actor->projectiles[2]); // null equals null
    EXPECT_EQ(actor->FindProjectile("A"), nullptr);                         // ordinal
    EXPECT_EQ(actor->FindHurt("h"), &actor->hurts[0]);
}

// Each way a launch can go must answer the caller exactly once, so hits rises by one per path: no
// entry 1, spawn error 2, no Projectile component 3, arrival 4.
TEST_F(ActorControllerTest, ProjectilePaths) {
    actor->projectiles = {{"bolt", HurtPositionEnum::Root, AssetID("fx", "bolt"), nullptr},
                          {"plain", HurtPositionEnum::Root, AssetID("fx", "plain"), nullptr},
                          {"broken", HurtPositionEnum::Root, AssetID("fx", "broken"), nullptr}};
    pool.errors["broken"] = "no such asset";
    // No entry: answered at once, nothing spawned; a null callback is fine.
    actor->PlayProjectile("none", root, hurtPoint, onHit);
    actor->PlayProjectile("none", root, hurtPoint, nullptr);
    EXPECT_EQ(hits, 1);
    // A spawn error is logged and the caller still answered.
    ClearLog();
    actor->PlayProjectile("broken", root, hurtPoint, onHit);
    Step(3);
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(LogContains("no such asset"));
    // A template without a Projectile: logged, given back, answered.
    actor->PlayProjectile("plain", root, hurtPoint, onHit);
    Step(3);
    EXPECT_EQ(hits, 3);
    EXPECT_TRUE(LogContains("has no Projectile component"));
    // A normal launch: placed at the actor as it was at the call, scaled and layered like it.
    actor->PlayProjectile("bolt", root, hurtPoint, onHit);
    // Moved after the call but before the spawn lands. The projectile must still start near (1, 0,
    // 0), not near (50, 0, 0).
    actor->transform()->SetPosition(Vector3(50, 0, 0));
    Step(2); // the spawn lands in the second frame
    ASSERT_NE(pool.last, nullptr);
    ASSERT_EQ(pool.last->name(), "bolt");
    EXPECT_EQ(pool.last->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(pool.last->transform()->GetChild(0)->gameObject()->layer(), 3);
    // Less than one unit and not exact, because the projectile may already have flown a little.
    EXPECT_LT((pool.last->transform()->position() - Vector3(1, 0, 0)).magnitude(), 1.0f);
    // Stops in the frame of the hit, so the position is read on arrival; 200 frames is the limit
    // if no answer comes.
    for (int f = 0; f < 200 && hits == 3; ++f)
        Step();
    EXPECT_EQ(hits, 4);
    EXPECT_EQ(pool.last->transform()->position(), hurtPoint->position());
    EXPECT_EQ(pool.Balance(), 0); // complete gave it back
    // The broken, plain and bolt launches each asked the pool once; the unknown name never did.
    EXPECT_EQ(pool.spawnCalls, 3);
}

// With effects off nothing is spawned, but the caller still gets its answer after a wait of half a
// second. At 1/32 s a frame, 15 frames are about 0.47 s, too early, and 17 are about 0.53 s.
TEST_F(ActorControllerTest, EffectsSwitchedOffAnswerAfterHalfASecondUnlessTheActorIsGone) {
    actor->projectiles = {{"bolt", HurtPositionEnum::Root, AssetID("fx", "bolt"), nullptr}};
    actor->EnableEffect(false);
    actor->PlayProjectile("bolt", root, hurtPoint, onHit);
    Step(15);
    EXPECT_EQ(hits, 0);
    Step(2);
    EXPECT_EQ(hits, 1);
    actor->PlayProjectile("bolt", root, hurtPoint, onHit);
    // Destroyed while the wait is running: the wait ends with its actor, so the second call is
    // never answered.
    engine::Object::Destroy(actor->gameObject());
    Step(40);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(pool.spawnCalls, 0);
}

// The number of reports follows HitCount, except that a count of 0 and an unknown action still
// give one. Where there is a hit effect, a report has to wait for the spawn; otherwise the first
// one comes inside the call.
TEST_F(ActorControllerTest, HurtShowCallbackCountsAndTimings) {
    actor->hurts = {Hurt("zero", 0, 0, "", "hit"), Hurt("three", 3, 0.2f), Hurt("fx", 2, 0.1f, "hit")};
    std::vector<float> at;
    auto note = [&] { at.push_back(engine::Time::time()); };
    // HitCount 0 with a hurt effect: one report at once, before the effect shows.
    actor->PlayHurtShow("zero", root, hurtPoint, note);
    EXPECT_EQ(at.size(), 1u);
    EXPECT_EQ(pool.handedOut, 0);
    Step(2);
    EXPECT_EQ(pool.handedOut, 1);
    EXPECT_EQ(at.size(), 1u);
    // Three hits without a hit effect: at once, then 0.2 s apart.
    at.clear();
    const float t0 = engine::Time::time();
    actor->PlayHurtShow("three", root, hurtPoint, note);
    Step(40);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], t0);
    for (int i = 1; i < 3; ++i) { // each wait ends in the first frame past its 0.2 s
        EXPECT_GE(at[i] - at[i - 1], 0.2f);
        EXPECT_LT(at[i] - at[i - 1], 0.2f + 1.0f / 32);
    }
    // With a hit effect, each report follows its effect's start; none for an unknown action
    // beyond the one at once.
    at.clear();
    actor->PlayHurtShow("fx", root, hurtPoint, note);
    // Nothing yet, because the first effect is still being spawned when the call returns.
    EXPECT_TRUE(at.empty());
    Step(2);
    EXPECT_EQ(at.size(), 1u);
    // Covers the 0.1 s interval and the second effect's spawn time.
    Step(20);
    EXPECT_EQ(at.size(), 2u);
    actor->PlayHurtShow("nothing", root, hurtPoint, note);
    EXPECT_EQ(at.size(), 3u);
    // A null callback: a warning and nothing more.
    ClearLog();
    actor->PlayHurtShow("three", root, hurtPoint, nullptr);
    actor->PlayHurt("three", nullptr);
    EXPECT_TRUE(LogContains("PlayHurtShow: perHit is null."));
    EXPECT_TRUE(LogContains("PlayHurt: perHit is null."));
}

// Losing the hurt point stops all three hits, even though the struck root still exists. The
// instance already on its way is returned to the pool, and no further one is requested.
TEST_F(ActorControllerTest, HurtPointDestroyedDuringTheFirstSpawnEndsTheSequenceSilently) {
    actor->hurts = {Hurt("fx", 3, 0.1f, "hit")};
    pool.latencyFrames = 3; // the destruction lands while the spawn is in flight
    actor->PlayHurtShow("fx", root, hurtPoint, onHit);
    engine::Object::Destroy(hurtPoint->gameObject());
    Step(40);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(pool.handedOut, 1); // spawned, then given back (balance checked at the end)
}

// Checks how the weights are turned into shares. With 30 and 10 the first hit has 0.75 of the
// weight and gets 0.4375, the second has 0.25 and gets 0.3125. Equal weights give 0.375 each, and
// a single hit gets the whole 1 whatever its weight.
TEST_F(ActorControllerTest, HurtSharesFromTheWeights) {
    struct Case {
        int hits;
        std::vector<int> weights;
        std::vector<float> shares;
    };
    const Case cases[] = {
        {2, {30, 10}, {0.4375f, 0.3125f}},
        {1, {42}, {1.0f}},
        {2, {0, 0}, {0.375f, 0.375f}}, // all zero: equal weights
        {0, {}, {1.0f}},               // undivided, at once
    };
    for (const auto& c : cases) {
        size_t next = 0;
        // Hands out the row's weights in order. It refers to locals of this round, so each round
        // installs its own source before calling PlayHurt.
        ActorController::SetWeightSource([&] { return c.weights[next++]; });
        actor->hurts = {Hurt("h", c.hits, 0.1f)};
        std::vector<float> got;
        actor->PlayHurt("h", [&](float share) { got.push_back(share); });
        Step(20);
        // Exact comparison works because these shares are sums of powers of two: 0.4375 is 7/16
        // and 0.3125 is 5/16.
        EXPECT_EQ(got, c.shares) << c.hits;
        // One weight is drawn per hit, and none when HitCount is 0.
        EXPECT_EQ(next, c.weights.size());
    }
}

// Either way the effect appears at the chosen point. With beHurtAttach it becomes a child of that
// point; without it, it has no parent and is merely placed there.
TEST_F(ActorControllerTest, BeHurtAttachesOrPlaces) {
    actor->beHurtEffecct = AssetID("fx", "hit");
    auto* point = engine::GameObject::Create("chest")->transform();
    point->SetPosition(Vector3(0, 3, 0));
    actor->beHurtPosition = point;
    for (bool attach : {true, false}) {
        actor->beHurtAttach = attach;
        actor->PlayBeHurt();
        Step(2);
        auto* fx = pool.last->transform();
        EXPECT_EQ(fx->parent(), attach ? point : nullptr) << attach;
        EXPECT_EQ(fx->position(), Vector3(0, 3, 0)) << attach;
        // Lets the effect run out before the next round spawns its own.
        Step(40);
    }
    actor->beHurtEffecct = AssetID();
    actor->PlayBeHurt();
    Step(3);
    // Still the two from the loop: an empty asset spawns nothing.
    EXPECT_EQ(pool.handedOut, 2);
}

// Changing the main-role flag moves the area collider's object between layer 0 and the layer named
// "MainRole". Setting the value it already has does nothing, so the object keeps layer 5 at first.
// Target and halt settings are passed on to the ActorTriggers on the same object.
TEST_F(ActorControllerTest, MainRoleFlagMovesTheAreaColliderAndTargetReachesTheHost) {
    engine::LayerMask::SetLayerName(12, "MainRole");
    // Has to follow the naming, so that the game layers are looked up again and "MainRole"
    // resolves to 12.
    GameLayers::ResetForTest();
    auto* area = engine::GameObject::Create("area");
    area->SetLayer(5);
    actor->areaCollider = area->AddComponent<engine::BoxCollider>();
    actor->SetIsMainRole(true); // unchanged: nothing
    EXPECT_EQ(area->layer(), 5);
    actor->SetIsMainRole(false);
    EXPECT_EQ(area->layer(), 0);
    actor->SetIsMainRole(true);
    EXPECT_EQ(area->layer(), 12);
    actor->SetTarget(root);
    EXPECT_EQ(host->Target(), root);
    actor->EnableHalt(false);
    EXPECT_FALSE(host->EnableHalt());
    // Layer names are global, so the name is removed and the lookup reset again, or later tests
    // would still see layer 12.
    engine::LayerMask::SetLayerName(12, "");
    GameLayers::ResetForTest();
}

} // namespace
} // namespace kalvora::test
