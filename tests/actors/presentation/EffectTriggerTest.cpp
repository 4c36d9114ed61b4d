// The effect trigger over the fake instance source: placement, stop, speed and its warnings.
#include <gtest/gtest.h>

#include <memory>

#include "actors/ActorTriggerEffect.h"
#include "actors/presentation/PresentationFakes.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "support/FrameworkFixture.h"
#include "ui_visuals/UI3DDisplay.h"

namespace kalvora::test {
namespace {

using engine::Quaternion;
using engine::Vector3;

class EffectTriggerTest : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        pool.assets["fx"] = [] { return FakeInstanceSource::EffectTemplate("fx", 1, 0.5f); };
        pool.assets["plain"] = [] { return engine::GameObject::Create("plain"); };
    }
    void TearDown() override {
        Step(200);
        EXPECT_EQ(pool.Balance(), 0);
        FrameworkFixture::TearDown();
    }
    std::shared_ptr<ActorTriggerEffect> Trigger(const char* asset = "fx") {
        auto t = std::make_shared<ActorTriggerEffect>();
        t->eventName = "cast";
        t->stopEvent = "stop";
        t->effectAsset = Kalvora::AssetID("fx", asset);
        auto* go = engine::GameObject::Create("actor");
        go->SetActive(false);
        go->SetLayer(6);
        go->transform()->SetPosition(Vector3(0, 0, 0));
        host = go->AddComponent<ActorTriggers>();
        host->effects = std::vector<std::shared_ptr<ActorTriggerBase>>{t};
        go->SetActive(true);
        return t;
    }
    static void Fire(ActorTriggerBase& t, float speed = 1) {
        engine::AnimatorStateInfo s{};
        s.speedMultiplier = speed;
        t.OnAnimatorEvent("", s);
    }
    FakeInstanceSource pool;
    ActorTriggers* host = nullptr;
};

TEST_F(EffectTriggerTest, PlacementTable) {
    auto* node = engine::GameObject::Create("node")->transform();
    node->SetPosition(Vector3(1, 0, 0));
    node->SetRotation(Quaternion::Euler(0, 90, 0));
    // A 3D-in-UI display whose fit-scale root shows the actor, with or without the holder node
    // the effects of shown actors go under.
    auto* display = engine::GameObject::Create("display")->AddComponent<Kalvora::UI3DDisplay>();
    auto* fit = engine::GameObject::Create("fit")->transform();
    fit->SetParent(display->transform(), false);
    display->fitScaleRoot = fit;
    auto* holder = engine::GameObject::Create("New Game Object")->transform();
    holder->SetParent(fit, false);
    enum class From { Node, Actor, DestroyedNode, DisplayWithHolder, DisplayWithoutHolder, MissingTarget };
    struct Case {
        const char* name;
        From from;
        bool attach, deliverer;
        Vector3 rotation, offset;
        Vector3 position;
        engine::Transform* parent;
    };
    const Vector3 zero(0, 0, 0);
    const Case cases[] = {
        {"free, node offset", From::Node, false, false, zero, Vector3(0, 1, 0), Vector3(1, 1, 0), nullptr},
        {"attached: the offset turned by the actor, no base", From::Node, true, false, zero, Vector3(0, 0, 2),
         Vector3(2, 0, 0), node},
        {"deliverer, zero rotation", From::Node, true, true, zero, Vector3(0, 0, 2), Vector3(3, 0, 0), node},
        {"deliverer, turned", From::Node, true, true, Vector3(0, 10, 0), Vector3(0, 0, 2), Vector3(3, 0, 0),
         node},
        {"no reference node: at the actor", From::Actor, false, false, zero, Vector3(0, 0, 1),
         Vector3(2, 0, 0), nullptr},
        {"reference node destroyed: at the actor", From::DestroyedNode, false, false, zero, Vector3(0, 0, 1),
         Vector3(2, 0, 0), nullptr},
        {"UI display with \"New Game Object\"", From::DisplayWithHolder, false, false, zero, Vector3(0, 0, 1),
         Vector3(2, 0, 0), holder},
        {"UI display without it: top level", From::DisplayWithoutHolder, false, false, zero, Vector3(0, 0, 1),
         Vector3(2, 0, 0), nullptr},
        {"target missing: nothing", From::MissingTarget, false, false, zero, zero, zero, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Trigger();
        auto* actor = host->transform();
        // The actor at (1, 0, 0) facing +x.
        actor->SetPosition(Vector3(1, 0, 0));
        actor->SetRotation(Quaternion::Euler(0, 90, 0));
        if (c.from == From::Node) t->referenceNode = node;
        if (c.from == From::DestroyedNode) {
            auto* gone = engine::GameObject::Create("gone");
            t->referenceNode = gone->transform();
            engine::Object::DestroyImmediate(gone);
        }
        if (c.from == From::DisplayWithHolder || c.from == From::DisplayWithoutHolder) {
            holder->SetParent(c.from == From::DisplayWithHolder ? fit : nullptr, false);
            actor->SetParent(fit, true);
        }
        t->playAtTarget = c.from == From::MissingTarget;
        t->isAttach = c.attach;
        t->isDeliverer = c.deliverer;
        t->rotationValue = c.rotation;
        t->positionValue = c.offset;
        const int spawns = pool.spawnCalls;
        Fire(*t);
        Step(2);
        if (c.from == From::MissingTarget) {
            EXPECT_EQ(pool.spawnCalls, spawns);
            EXPECT_EQ(t->PlayingCount(), 0u);
            continue;
        }
        ASSERT_EQ(t->PlayingCount(), 1u);
        auto* fx = pool.last->transform();
        EXPECT_EQ(fx->parent(), c.parent);
        EXPECT_EQ(fx->position(), c.position);
        EXPECT_EQ(pool.last->layer(), 6);
        Step(60);
    }
}

TEST_F(EffectTriggerTest, StopEventStopsEveryInstanceAndSpeedFollowsTheState) {
    auto t = Trigger();
    Fire(*t, 1.5f);
    Fire(*t);
    Fire(*t);
    Step(2);
    ASSERT_EQ(t->PlayingCount(), 3u);
    host->StopEffects();
    Step(1);
    EXPECT_EQ(t->PlayingCount(), 3u); // fading out, still listed
    Step(32); // 1.5 times as fast: the first is through its run and fade-out (1.5 s) first
    EXPECT_EQ(t->PlayingCount(), 2u);
    Step(20);
    EXPECT_EQ(t->PlayingCount(), 0u);
    EXPECT_EQ(pool.Balance(), 0);
}

TEST_F(EffectTriggerTest, InstancesDestroyedBehindItsBackAreDropped) {
    auto t = Trigger();
    Fire(*t);
    Fire(*t);
    Step(2);
    ASSERT_EQ(t->PlayingCount(), 2u);
    auto* gone = pool.last;
    const int32_t id = gone->GetInstanceID();
    engine::Object::DestroyImmediate(gone);
    pool.Free(id); // as whoever destroys a handed-out instance must
    EXPECT_EQ(t->PlayingCount(), 1u);
    host->StopEffects(); // the live one ends its run and fades out; the gone one is not touched
    Step(50);
    EXPECT_EQ(t->PlayingCount(), 0u);
}

TEST_F(EffectTriggerTest, WarningsAndFaults) {
    auto t = Trigger("");
    ClearLog();
    Fire(*t);
    EXPECT_TRUE(LogContains("Missing effect trigger's prefab."));
    t->effectAsset = Kalvora::AssetID("fx", "plain");
    Fire(*t);
    Step(3);
    EXPECT_TRUE(LogContains("The prefab fx: plain does not has EffectControl."));
    EXPECT_EQ(pool.Balance(), 0); // freed, not left in the scene
    t->effectAsset = Kalvora::AssetID("fx", "fx");
    t->playAtTarget = true; // no target: nothing, silently
    ClearLog();
    Fire(*t);
    Step(3);
    EXPECT_EQ(pool.spawnCalls, 1);
    EXPECT_TRUE(LogLines().empty());
    // The actor gone while the spawn is in flight: the instance goes back.
    t->playAtTarget = false;
    pool.latencyFrames = 3;
    Fire(*t);
    engine::Object::Destroy(host->gameObject());
    Step(5);
    EXPECT_EQ(pool.Balance(), 0);
}

} // namespace
} // namespace kalvora::test
