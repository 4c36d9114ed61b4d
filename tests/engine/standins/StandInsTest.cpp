/*
 * Checks engine components through the results a caller can see: private material copies, particle
 * time, animator event listeners and point tests on a polygon. Each test builds its own objects on
 * the engine fixture. Where time matters, it moves the clock with Step, at 1/32 s a step, or
 * leaves the game clock standing and simulates by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Material.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using StandInsTest = kalvora::test::EngineFixture;

// Asking for materials() replaces the shared entries with copies owned by the renderer. Later
// calls return the same copies, sharedMaterial() then gives the copy too, and an empty slot stays
// null.
TEST_F(StandInsTest, RendererMaterialCopiesArePrivateAndDieWithIt) {
    auto shared = std::make_shared<Material>();
    shared->SetName("glow");
    auto* go = GameObject::Create("fx");
    auto* r = go->AddComponent<Renderer>();
    r->SetSharedMaterials({shared, nullptr});
    const auto copies = r->materials(); // shared_ptr copies: we can still look at them
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_NE(copies[0], nullptr);
    EXPECT_NE(copies[0], shared);
    EXPECT_EQ(copies[0]->name(), "glow (Instance)");
    EXPECT_EQ(copies[1], nullptr);
    EXPECT_EQ(r->materials()[0], copies[0]); // made once
    EXPECT_EQ(r->sharedMaterial(), copies[0]);
    copies[0]->EnableKeyword("ENABLE_UI_CLIP");
    EXPECT_FALSE(shared->IsKeywordEnabled("ENABLE_UI_CLIP"));
    Object::Destroy(go);
    // The test looks at the result of Destroy after a step. The held shared_ptr keeps the copy's
    // memory readable, while IsDestroyed tells that the engine object is gone.
    Step();
    EXPECT_TRUE(copies[0]->IsDestroyed());
    EXPECT_FALSE(shared->IsDestroyed());
}

TEST_F(StandInsTest, ParticlesPlayOnScaledTimeAndSimulateAccumulates) {
    auto* root = GameObject::Create("fx");
    auto* child = GameObject::Create("sparks");
    child->transform()->SetParent(root->transform());
    auto* p = root->AddComponent<ParticleSystem>();
    auto* sub = child->AddComponent<ParticleSystem>();
    Step(4);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), 4.0f / 32.0f);
    Time::SetTimeScale(0);
    Step(4);
    EXPECT_FLOAT_EQ(p->time(), 4.0f / 32.0f); // stands still on game time
    p->Simulate(0.25f, false, false, true);
    p->Simulate(0.25f, false, false, true);
    // The 0.125 s already played plus two simulated quarters. simulatedTime below counts the
    // simulated part alone, so it is 0.5.
    EXPECT_FLOAT_EQ(p->time(), 0.625f);
    EXPECT_DOUBLE_EQ(p->simulatedTime(), 0.5);
    EXPECT_EQ(p->simulateCount(), 2);
    EXPECT_EQ(sub->simulateCount(), 0); // its sub-system was not included
    EXPECT_FALSE(p->isPlaying());       // simulating pauses until the next play
    p->Play(true);
    EXPECT_TRUE(p->isPlaying() && sub->isPlaying());
    // The third argument restarts the system, so the time is 0.1 and not 0.725; the second takes
    // the child along.
    p->Simulate(0.1f, true, true, false);
    EXPECT_FLOAT_EQ(p->time(), 0.1f);
    EXPECT_EQ(sub->simulateCount(), 1);
    // The time scale is set through a static call and not on an object of this test, so it is put
    // back here.
    Time::SetTimeScale(1);
    p->Stop(true);
    EXPECT_FALSE(sub->isPlaying());
}

// A listener that throws must not break the caller or the other listeners. Its exception becomes
// an error line, and it stays registered: two raised events give two error lines, while the
// removed listener heard just the first.
TEST_F(StandInsTest, AnimatorPassesStateEventsToItsListeners) {
    auto* go = GameObject::Create("effect");
    auto* a = go->AddComponent<Animator>();
    std::vector<std::string> heard;
    const int id =
        a->AddStateEventListener([&](const std::string& e, const std::string& p, const AnimatorStateInfo& s) {
            heard.push_back(e + ":" + p + ":" + std::to_string(s.shortNameHash));
        });
    a->AddStateEventListener([](const std::string&, const std::string&, const AnimatorStateInfo&) {
        throw std::runtime_error("listener broke");
    });
    // The braces fill the state info's short name hash, which comes back as the 7 in the heard
    // text.
    a->RaiseStateEvent("exit", "fade", {7});
    a->RemoveStateEventListener(id);
    a->RaiseStateEvent("exit");
    EXPECT_EQ(heard, (std::vector<std::string>{"exit:fade:7"}));
    EXPECT_EQ(ErrorLines().size(), 2u);
}

// Edges and corners count as inside, and the notch counts as outside although the outline
// surrounds it on three sides.
TEST_F(StandInsTest, PolygonPointTable) {
    auto* go = GameObject::Create("block");
    auto* c = go->AddComponent<PolygonCollider2D>();
    // A U shape: a square 0..10 with a notch 4..6 cut from the top down to y = 5.
    c->SetPoints({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 5}, {4, 5}, {4, 10}, {0, 10}});
    go->transform()->SetPosition({100, 200, 0});
    go->transform()->SetLocalScale({2, 2, 1});
    struct Case {
        Vector2 local;
        bool inside;
    };
    const Case cases[] = {
        {{2, 2}, true},   {{5, 2}, true},   {{5, 8}, false}, // in the notch
        {{11, 5}, false}, {{-1, 5}, false}, {{0, 5}, true},  // on the left edge
        {{6, 7}, true},                                      // on the notch's edge
        {{10, 10}, true},                                    // a corner
    };
    for (const auto& k : cases) {
        // Applies the object's scale and position by hand: local (5, 8) becomes world (110, 216),
        // which lies in the notch.
        const Vector2 world{100 + 2 * k.local.x, 200 + 2 * k.local.y};
        EXPECT_EQ(c->OverlapPoint(world), k.inside) << k.local.x << "," << k.local.y;
    }
    c->offset = {100, 0};
    // The offset is in local units and is scaled too: local x 102 less the offset 100 is 2, inside
    // the left arm.
    EXPECT_TRUE(c->OverlapPoint({100 + 2 * 102, 200 + 2 * 2}));
    c->SetPoints({{0, 0}, {10, 0}}); // fewer than three points
    // With the offset this is (5, 0), right on the line between the two points, and still not a
    // hit.
    EXPECT_FALSE(c->OverlapPoint({100 + 2 * 105, 200}));
}

} // namespace
