/*
 * Runs a CameraShake one frame at a time on a camera at local (1, 2, 3) and compares the local
 * position after each step with that start. Exact offsets are checked by replacing the random
 * draws with a scripted queue; the other tests keep the component's own draws and check only
 * bounds, timing and the final position. A shake remembers where the camera stood when it began,
 * and must give back exactly that position when its time runs out.
 */
#include "actors/CameraShake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "engine/math/UniformSource.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

// Hands out the draws a test scripts; 0.5 (no offset) once they run out.
struct ScriptedSource : engine::IUniformSource {
    std::deque<float> draws;
    float Next() override {
        // An empty queue yields (2 x 0.5 - 1) = 0 on each axis, and mirroring a zero offset
        // changes nothing.
        if (draws.empty()) return 0.5f;
        const float v = draws.front();
        draws.pop_front();
        return v;
    }
};

class CameraShakeTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        camera = engine::GameObject::Create("Main Camera")->transform();
        camera->SetLocalPosition(start);
        shake = camera->gameObject()->AddComponent<CameraShake>();
    }
    const Vector3 start{1, 2, 3};
    engine::Transform* camera = nullptr;
    CameraShake* shake = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-6f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-6f) << what;
}

TEST_F(CameraShakeTest, ScriptedDrawsPickTheMirrorPattern) {
    struct Case {
        const char* name;
        float u, v, w, r;
        Vector3 offset;
    };
    // Intensity 0.2 per axis and no damper (a constant 1): each axis is (2d - 1) x 0.2, then
    // mirrored by pattern k = ceil(8r).
    const Case cases[] = {
        {"k=3 negates y", 0.75f, 0.25f, 0.5f, 0.3f, {0.1f, 0.1f, 0}},
        {"k=1 keeps", 1, 0, 1, 0.1f, {0.2f, -0.2f, 0.2f}},
        {"8r exactly 1 is k=1", 1, 0, 1, 0.125f, {0.2f, -0.2f, 0.2f}},
        {"k=2 negates z", 1, 0, 1, 0.2f, {0.2f, -0.2f, -0.2f}},
        {"k=4 negates y and z", 1, 0, 1, 0.5f, {0.2f, 0.2f, -0.2f}},
        {"k=5 negates x", 1, 0, 1, 0.6f, {-0.2f, -0.2f, 0.2f}},
        {"k=6 negates x and z", 1, 0, 1, 0.7f, {-0.2f, -0.2f, -0.2f}},
        {"k=7 negates x and y", 1, 0, 1, 0.8f, {-0.2f, 0.2f, 0.2f}},
        {"k=8 negates all", 1, 0, 1, 1.0f, {-0.2f, 0.2f, -0.2f}},
    };
    ScriptedSource source;
    shake->SetUniformSource(&source);
    // 100 seconds outlasts the nine cases, so a single shake serves them all.
    shake->Shake(100, {0.2f, 0.2f, 0.2f}, nullptr);
    for (const Case& c : cases) {
        // The order matters: x, y and z are drawn first and the pattern last. In the first case
        // 0.75, 0.25, 0.5 give (0.1, -0.1, 0), and r = 0.3 gives ceil(2.4) = 3, which turns y into
        // 0.1.
        source.draws = {c.u, c.v, c.w, c.r};
        Step();
        ExpectNear(camera->localPosition(), start + c.offset, c.name);
        EXPECT_TRUE(source.draws.empty()) << c.name << ": four draws a frame";
    }
    // r = 0 leaves the position of the frame before.
    const Vector3 before = camera->localPosition();
    source.draws = {0, 1, 0, 0};
    Step();
    EXPECT_EQ(camera->localPosition(), before);
}

TEST_F(CameraShakeTest, DampedShakeStaysWithinItsSpreadAndEndsExactlyAtTheStart) {
    // 1 at the start, 0 at the end; 16 frames of 1/32 s.
    const auto damper = engine::AnimationCurve::Linear(0, 1, 1, 0);
    shake->Shake(0.5f, {0.2f, 0.2f, 0}, &damper);
    for (int frame = 0; frame < 16; ++frame) {
        ASSERT_TRUE(shake->IsShakIng()) << frame;
        Step();
        const Vector3 offset = camera->localPosition() - start;
        // The sixteenth step uses up the 0.5 seconds, so its position is checked after the loop as
        // an exact return to the start.
        if (frame == 15) break;
        // The bound follows the damper: 0.2 at frame 0, 0.1 at frame 8. The small extra absorbs
        // float rounding.
        const float spread = 0.2f * (1 - frame / 16.0f) + 1e-6f;
        EXPECT_LE(std::fabs(offset.x), spread) << frame;
        EXPECT_LE(std::fabs(offset.y), spread) << frame;
        // Zero intensity on z must leave that axis exactly equal, not merely near.
        EXPECT_EQ(camera->localPosition().z, start.z) << frame;
    }
    EXPECT_FALSE(shake->IsShakIng());
    EXPECT_EQ(camera->localPosition(), start);
    Step(3);
    EXPECT_EQ(camera->localPosition(), start) << "idle afterwards";
}

TEST_F(CameraShakeTest, SecondShakeKeepsTheFirstStartAndTimeScaleZeroHoldsTheClock) {
    shake->Shake(0.25f, {1, 1, 1}, nullptr);
    Step(3);
    ASSERT_NE(camera->localPosition(), start);
    // The camera is displaced at this point. Taking the start position again here would make the
    // shake end at the wrong place.
    shake->Shake(0.25f, {0.5f, 0.5f, 0.5f}, nullptr);
    EXPECT_EQ(shake->startPosition(), start);

    engine::Time::SetTimeScale(0);
    const float left = shake->leftShakeTime();
    const Vector3 before = camera->localPosition();
    Step(4);
    EXPECT_EQ(shake->leftShakeTime(), left);
    EXPECT_NE(camera->localPosition(), before) << "the offset keeps changing";
    engine::Time::SetTimeScale(1);

    // Eight frames of 1/32 s cover the full 0.25 s of the second shake.
    Step(8);
    EXPECT_FALSE(shake->IsShakIng());
    EXPECT_EQ(camera->localPosition(), start);
}

TEST_F(CameraShakeTest, ZeroShakeTimeStaysIdle) {
    shake->Shake(0, {1, 1, 1}, nullptr);
    EXPECT_FALSE(shake->IsShakIng());
    Step(2);
    EXPECT_EQ(camera->localPosition(), start);
}

} // namespace
