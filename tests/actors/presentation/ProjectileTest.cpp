// Projectile flights on the manual clock (1/32 s frames, exact in binary).
#include <gtest/gtest.h>

#include <cmath>

#include "actors/Projectile.h"
#include "actors/presentation/PresentationFakes.h"
#include "engine/runtime/Time.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {
namespace {

using engine::Vector3;
using Kalvora::EffectState;
using Kalvora::ProjectileMulitiply;
using Kalvora::ProjectileObject;
using Kalvora::ProjectileSingle;

class ProjectileTest : public FrameworkFixture {
  protected:
    void TearDown() override {
        // Let every spawned effect run out, then nothing may still be out of the pool.
        Step(200);
        EXPECT_EQ(pool.Balance(), 0);
        FrameworkFixture::TearDown();
    }

    engine::Transform* Point(const Vector3& at, const char* name = "target") {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }
    ProjectileSingle* Single(const Vector3& at = Vector3(0, 0, 0)) {
        auto* go = engine::GameObject::Create("single");
        go->transform()->SetPosition(at);
        return go->AddComponent<ProjectileSingle>();
    }
    // Steps until the callback count changes; the frame number it came in, or -1.
    int FramesUntil(const int& counter, int limit = 400) {
        const int before = counter;
        for (int f = 1; f <= limit; ++f) {
            Step();
            if (counter != before) return f;
        }
        return -1;
    }

    FakeInstanceSource pool;
    int hits = 0, completes = 0;
    Kalvora::ProjectileCallback onHit = [this] { ++hits; };
    Kalvora::ProjectileCallback onComplete = [this] { ++completes; };
};

TEST_F(ProjectileTest, DefaultsArriveInFrame32AtSpeed15) {
    auto* p = Single();
    p->Play(Vector3::one, Point(Vector3(0, 0, 10)), 0, onHit, onComplete);
    EXPECT_EQ(FramesUntil(completes), 32);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(p->CurrentSpeed(), 15.0f);
    EXPECT_EQ(p->transform()->position(), Vector3(0, 0, 10));
    Step(5);
    EXPECT_EQ(completes, 1); // idle after its callbacks
}

TEST_F(ProjectileTest, TargetAtTheStartArrivesInTheFirstFrameWithItsHitEffect) {
    auto* p = Single(Vector3(1, 0, 0));
    p->hitEffect = pool.EffectTemplate("hit")->GetComponent<Kalvora::EffectControl>();
    int order = 0, hitAt = 0, completeAt = 0;
    p->Play(
        Vector3(2, 2, 2), Point(Vector3(1, 0, 0)), 7, [&] { hitAt = ++order; },
        [&] { completeAt = ++order; });
    Step();
    EXPECT_EQ(hitAt, 1);
    EXPECT_EQ(completeAt, 2);
    EXPECT_EQ(pool.handedOut, 1);
}

TEST_F(ProjectileTest, UpwardOffsetRidesTwoAboveTheLineAndDropsOnArrival) {
    auto* p = Single();
    p->moveYMultiplier = 2;
    p->Play(Vector3::one, Point(Vector3(0, 0, 10)), 0, onHit, onComplete);
    for (int f = 0; f < 31; ++f) {
        Step();
        ASSERT_FLOAT_EQ(p->transform()->position().y, 2.0f) << "frame " << f + 1;
    }
    Step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(p->transform()->position(), Vector3(0, 0, 10));
}

TEST_F(ProjectileTest, TargetsLastPositionOriginAndDestroyedTarget) {
    auto* p = Single(Vector3(0, 0, -1));
    // No target on the first use: the world origin.
    p->Play(Vector3::one, nullptr, 0, onHit, onComplete);
    ASSERT_GT(FramesUntil(completes), 0);
    EXPECT_EQ(p->transform()->position(), Vector3(0, 0, 0));
    // A target destroyed mid-flight: on to the last position seen.
    auto* t = Point(Vector3(4, 0, 0));
    p->Play(Vector3::one, t, 0, onHit, onComplete);
    Step(3);
    engine::Object::Destroy(t->gameObject());
    ASSERT_GT(FramesUntil(completes), 0);
    EXPECT_EQ(p->transform()->position(), Vector3(4, 0, 0));
    // Later uses without a target go to the previous flight's last target position.
    p->transform()->SetPosition(Vector3(0, 0, 0));
    p->Play(Vector3::one, nullptr, 0, onHit, onComplete);
    ASSERT_GT(FramesUntil(completes), 0);
    EXPECT_EQ(p->transform()->position(), Vector3(4, 0, 0));
    EXPECT_EQ(hits, 3);
}

TEST_F(ProjectileTest, HitEffectTakesScaleLayerAndTheRotationOnlyWhenAsked) {
    for (bool withRotation : {true, false}) {
        auto* p = Single();
        auto* prefab = pool.EffectTemplate("hit");
        prefab->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 30));
        p->hitEffect = prefab->GetComponent<Kalvora::EffectControl>();
        p->hitEffectWithRotation = withRotation;
        p->Play(Vector3(2, 3, 4), Point(Vector3(5, 0, 0)), 9, onHit, onComplete);
        const int before = pool.handedOut;
        ASSERT_GT(FramesUntil(completes), 0);
        ASSERT_EQ(pool.handedOut, before + 1);
        auto* hit = pool.last->GetComponent<Kalvora::EffectControl>();
        ASSERT_NE(hit->State(), EffectState::Stopped);
        EXPECT_EQ(hit->transform()->position(), Vector3(5, 0, 0));
        EXPECT_EQ(hit->transform()->localScale(), Vector3(2, 3, 4));
        EXPECT_EQ(hit->gameObject()->layer(), 9);
        const auto expected = withRotation ? p->transform()->rotation() : engine::Quaternion::Euler(0, 0, 30);
        EXPECT_NEAR(engine::Quaternion::Angle(hit->transform()->rotation(), expected), 0.0f, 0.01f)
            << withRotation;
        Step(100); // the effect runs out and goes back
    }
}

TEST_F(ProjectileTest, NoNaNWhenTheGoalIsBackAtTheStart) {
    struct Case {
        const char* name;
        Vector3 goal, start, now;
        float progress;
    };
    const Case cases[] = {
        {"half way", Vector3(0, 0, 10), Vector3(0, 0, 0), Vector3(0, 0, 5), 0.5f},
        {"goal at the start, still there", Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 0), 0.0f},
        {"goal back at the start, some way left", Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 3), 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kalvora::FlightStep::Measure(c.goal, c.start, c.now).progress, c.progress) << c.name;
    // In flight: the target goes back to where the projectile started.
    auto* p = Single();
    p->moveYMultiplier = 2;
    auto* target = Point(Vector3(0, 0, 10));
    p->Play(Vector3::one, target, 0, onHit, onComplete);
    Step(8);
    target->SetPosition(Vector3(0, 0, 0));
    for (int f = 0; f < 64 && completes == 0; ++f) {
        Step();
        const auto at = p->transform()->position();
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << f;
    }
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(p->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(ProjectileTest, AHitCallbackThatDestroysItsProjectileEndsTheFlight) {
    auto* p = Single();
    p->Play(
        Vector3::one, Point(Vector3(0, 0, 1)), 0,
        [&] {
            ++hits;
            engine::Object::DestroyImmediate(p->gameObject());
        },
        onComplete);
    Step(10);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(completes, 0) << "nothing is called on a destroyed projectile";
}

class VolleyTest : public ProjectileTest {
  protected:
    ProjectileMulitiply* Volley(std::initializer_list<float> delays) {
        auto* go = engine::GameObject::Create("volley");
        auto* v = go->AddComponent<ProjectileMulitiply>();
        for (float d : delays) {
            ProjectileObject part;
            part.delay = d;
            part.effectPrefab = flying->GetComponent<Kalvora::EffectControl>();
            v->projectileObjects.push_back(part);
        }
        return v;
    }
    void SetUp() override {
        ProjectileTest::SetUp();
        flying = FakeInstanceSource::EffectTemplate("flying", 2, 0.25f);
    }
    engine::GameObject* flying = nullptr;
};

TEST_F(VolleyTest, StaggeredPartsGiveOneHitOneCompleteAndFadeOutBackToThePool) {
    auto* v = Volley({0, 0.1f, 0.2f});
    v->Play(Vector3::one, Point(Vector3(0, 0, 5)), 0, onHit, onComplete);
    const int first = FramesUntil(hits);
    EXPECT_EQ(completes, 0);
    const int last = FramesUntil(completes);
    ASSERT_GT(first, 0);
    ASSERT_GT(last, 0);
    EXPECT_EQ(hits, 1);
    // Each flying effect stopped at its goal, fading out.
    int fading = 0;
    for (const auto& part : v->projectileObjects) {
        ASSERT_NE(part.Effect(), nullptr);
        EXPECT_EQ(part.Effect()->transform()->position(), Vector3(0, 0, 5));
        fading += part.Effect()->State() == EffectState::FadingOut;
    }
    EXPECT_EQ(fading, 3);
    EXPECT_EQ(pool.Balance(), 3);
    Step(64); // the fade-outs end with each effect's run (2 s) plus its fade-out
    EXPECT_EQ(pool.Balance(), 0);
    Step(10);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(VolleyTest, EmptyVolleyAndAPlayDuringAVolley) {
    auto* empty = Volley({});
    empty->Play(Vector3::one, Point(Vector3(0, 0, 5)), 0, onHit, onComplete);
    Step();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(hits, 0);

    auto* v = Volley({0});
    v->Play(Vector3::one, Point(Vector3(0, 0, 5)), 0, onHit, onComplete);
    Step(2);
    int lateHits = 0, lateCompletes = 0;
    v->Play(
        Vector3::one, Point(Vector3(9, 0, 0)), 0, [&] { ++lateHits; }, [&] { ++lateCompletes; });
    EXPECT_EQ(lateCompletes, 1); // at once
    ASSERT_GT(FramesUntil(completes), 0);
    EXPECT_EQ(v->projectileObjects[0].Effect()->transform()->position(), Vector3(0, 0, 5));
    EXPECT_EQ(lateHits, 0);
    EXPECT_EQ(hits, 1);
}

TEST_F(VolleyTest, DefaultPartFliesTenPerSecondOneAboveAndBesideTheLine) {
    auto* v = Volley({0});
    v->Play(Vector3::one, Point(Vector3(0, 0, 20)), 0, onHit, onComplete);
    Step(8); // 0.25 s at 10 units per second
    const auto at = v->projectileObjects[0].Effect()->transform()->position();
    // Flying along +z: side is (-1, 0, 0).
    EXPECT_FLOAT_EQ(at.z, 2.5f);
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    EXPECT_FLOAT_EQ(at.x, -1.0f);
    ASSERT_GT(FramesUntil(completes), 0);
}

TEST_F(VolleyTest, PartWithoutAFlyingEffectCountsAsArrivedAtOnce) {
    auto* v = Volley({0, 0});
    v->projectileObjects[1].effectPrefab = nullptr;
    v->Play(Vector3::one, Point(Vector3(0, 0, 5)), 0, onHit, onComplete);
    EXPECT_EQ(FramesUntil(hits), 1); // the empty part "arrives" in the first frame
    ASSERT_GT(FramesUntil(completes), 0);
    EXPECT_EQ(hits, 1);
}

TEST_F(VolleyTest, AHitCallbackThatDestroysItsVolleyEndsIt) {
    auto* v = Volley({0, 0.5f});
    v->Play(
        Vector3::one, Point(Vector3(0, 0, 1)), 0,
        [&] {
            ++hits;
            engine::Object::DestroyImmediate(v->gameObject());
        },
        onComplete);
    // The part already flying finishes on its own and goes back; the later one never spawns.
    Step(60);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(completes, 0);
}

} // namespace
} // namespace kalvora::test
