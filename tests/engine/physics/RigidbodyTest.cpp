/*
 * Runs rigid bodies through fixed steps and compares their motion with arithmetic done by hand.
 * SetUp pins the step length, Body makes a body at a point and Fixed advances the engine, which
 * calls FixedUpdate first and then integrates and resolves contacts. Where a test repeats the
 * engine's float operations it asks for exact equality, so the order of those operations matters.
 * The last two tests cover the replacement of a removed body and the link from a ray hit to its
 * body.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// A power of two is exact in float and double, so step times add up without rounding: two steps
// are exactly 2/64.
constexpr float kStep = 1.0f / 64.0f;

class RigidbodyTest : public kalvora::test::EngineFixture {
  protected:
    // The step length is set after the base set-up, so nothing done there to the clock can replace
    // it.
    void SetUp() override {
        EngineFixture::SetUp();
        Time::SetFixedDeltaTime(kStep);
    }
    Rigidbody* Body(Vector3 at) {
        GameObject* go = GameObject::Create("body");
        go->transform()->SetPosition(at);
        return go->AddComponent<Rigidbody>();
    }
    // The frame time equals the fixed step, so one frame runs one fixed step.
    void Fixed(int steps = 1) { Step(steps, kStep); }
};

// Records the body's velocity seen by FixedUpdate: the step order puts it before integration.
struct Probe : Behaviour {
    Rigidbody* body = nullptr;
    std::vector<float> seen;
    void FixedUpdate() override { seen.push_back(body->velocity().y); }
};

TEST_F(RigidbodyTest, IntegrationFollowsTheDocumentedFormula) {
    struct Case {
        const char* name;
        bool gravity;
        float drag;
        Vector3 force;
    } cases[] = {
        {"gravity", true, 0, {}},
        {"drag", true, 2, {}},
        {"force without gravity", false, 0, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        Rigidbody* b = Body({0, 100, 0});
        b->useGravity = c.gravity;
        b->drag = c.drag;
        b->AddForce(c.force);
        // The sum below has no division by mass, so it holds for a mass of 1; no case sets
        // another.
        Vector3 v, x(0, 100, 0);
        // The same arithmetic by hand: v += (F/m + g) dt; v /= 1 + drag dt; x += v dt.
        v = (v + (c.force + (c.gravity ? Vector3(0, -9.81f, 0) : Vector3())) * kStep) / (1 + c.drag * kStep);
        // The position moves with the new velocity, not the old one. In the drag case v.y is
        // -0.15328 / 1.03125 = -0.14864, and y becomes 100 - 0.14864 / 64 = 99.99768.
        x = x + v * kStep;
        Fixed();
        EXPECT_EQ(b->velocity(), v) << c.name;
        EXPECT_EQ(b->transform()->position(), x) << c.name;
        EXPECT_EQ(b->pendingForce(), Vector3()) << c.name << ": a force lasts one integration";
        // Removed at once, so that the next case steps with its own body alone.
        Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(RigidbodyTest, FixedUpdateRunsBeforeIntegrationAndTheClockIsDouble) {
    Rigidbody* b = Body({0, 100, 0});
    auto* probe = b->gameObject()->AddComponent<Probe>();
    probe->body = b;
    Fixed(2);
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0], 0.0f);
    // The second call sees what the first step's gravity left behind, -9.81 / 64 = -0.1533; the
    // first call saw the body still at rest.
    EXPECT_EQ(probe->seen[1], -9.81f * kStep);
    EXPECT_EQ(Time::fixedTimeAsDouble(), 2.0 / 64.0);
    Time::SetFixedDeltaTime(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Time::fixedDeltaTime(), kStep) << "a step that is not finite is refused";
    Physics::SetGravity({0, -1, 0});
    EXPECT_EQ(Physics::gravity(), Vector3(0, -1, 0));
}

TEST_F(RigidbodyTest, ContactsPushOutAlongTheNormalAndStopTheInwardSpeed) {
    // Each static shape has its top at y = 0; a sphere body of radius 0.5 falls on it.
    struct Case {
        const char* name;
        float vx; // along the ground: kept, no friction
        std::function<void(GameObject*)> make;
    } cases[] = {
        {"box", 1,
         [](GameObject* go) {
             // Two high and centred at y = -1, so the top face is at 0.
             go->AddComponent<BoxCollider>()->size = {20, 2, 20};
             go->transform()->SetPosition({0, -1, 0});
         }},
        {"plane", 1, [](GameObject* go) { go->AddComponent<PlaneCollider>(); }},
        {"sphere", 0,
         [](GameObject* go) {
             // On a round top the normal tilts with any sideways move, so this case has no speed
             // along x and its contact normal stays vertical.
             go->AddComponent<SphereCollider>()->radius = 5;
             go->transform()->SetPosition({0, -5, 0});
         }},
    };
    for (const auto& c : cases) {
        GameObject* ground = GameObject::Create("ground");
        c.make(ground);
        Rigidbody* b = Body({0, 0.6f, 0});
        b->gameObject()->AddComponent<SphereCollider>()->radius = 0.5f;
        b->SetVelocity({c.vx, -64 * 0.5f, 0}); // half a unit down per step: 0.1 units into the ground
        Fixed();
        // The centre falls from 0.6 to about 0.1, with gravity adding a little, and must be raised
        // by about 0.4 to rest one radius above the ground.
        EXPECT_NEAR(b->transform()->position().y, 0.5f, 1e-5) << c.name;
        EXPECT_NEAR(b->velocity().y, 0, 1e-5) << c.name << ": the speed into the ground is removed";
        EXPECT_NEAR(b->velocity().x, c.vx, 1e-5) << c.name << ": no friction along the ground";
        // Both objects go before the next case, or its body would also meet the old ground.
        Object::DestroyImmediate(b->gameObject());
        Object::DestroyImmediate(ground);
    }
}

TEST_F(RigidbodyTest, RemovedBodiesStopAndGetOrAddMakesANewOne) {
    Rigidbody* b = Body({0, 10, 0});
    GameObject* go = b->gameObject();
    EXPECT_EQ(Rigidbody::GetOrAdd(go), b);
    b->Remove();
    Rigidbody* fresh = Rigidbody::GetOrAdd(go);
    EXPECT_NE(fresh, b) << "a body pending destruction is never handed out";
    // With gravity off the new body stays put, so a change in height could come just from the
    // removed one.
    fresh->useGravity = false;
    Fixed();
    EXPECT_EQ(go->transform()->position().y, 10.0f) << "the removed body no longer moves";
    EXPECT_TRUE(b == nullptr || IsAlive(fresh));
    // By now the step has cleared away the removed body, leaving the new one.
    EXPECT_EQ(go->GetComponents<Rigidbody>().size(), 1u);
}

TEST_F(RigidbodyTest, IgnoreRaycastLayerIsOutOfTheDefaultMask) {
    GameObject* go = GameObject::Create("hidden");
    go->SetLayer(Physics::kIgnoreRaycastLayer);
    go->AddComponent<BoxCollider>();
    RaycastHit hit;
    const Ray ray({0, 5, 0}, Vector3::down);
    // The default mask leaves this layer out; naming kAllLayers brings it back.
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    EXPECT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::kAllLayers));
    EXPECT_EQ(hit.rigidbody(), nullptr);
    Rigidbody* b = go->AddComponent<Rigidbody>();
    // Cast again after adding the body: the same collider now reports the body on its object,
    // where it gave null before.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::kAllLayers));
    EXPECT_EQ(hit.rigidbody(), b);
}

} // namespace
