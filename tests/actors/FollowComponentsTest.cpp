/*
 * Checks the components that move, turn or follow an object and the one that clears trails. Tests
 * place objects, let whole frames of 1/32 s pass and compare the resulting transforms. Constraints
 * work after the updates of a frame, so a follower is already in its place when Step returns.
 * Moves and flights report their end through a callback, which the tests count to show that it
 * comes once and in the right frame.
 */
#include "actors/FollowComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actors/TrailRendererController.h"
#include "engine/math/Quaternion.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

class FollowComponentsTest : public kalvora::test::EngineFixture {};

// Compares each axis by itself, so a failure names the axis that is off, with the label added to
// tell which case it was.
void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST_F(FollowComponentsTest, AfterUpdateConstraints) {
    // Serves as Euler angles in degrees: the follower's own tilt of 10 about x, applied on top of
    // the target's rotation.
    const Vector3 own(10, 0, 0);
    const Vector3 lookerAt(0, 0, 0), targetAt(1, 2, 3);
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    struct Case {
        const char* name;
        // Adds the component and gives it its target, so that one loop can drive components set
        // through fields as well as the one set through Configure.
        std::function<void(GameObject*, Transform*)> add;
        bool attaches; // else it looks at the target
    };
    const Case cases[] = {
        {"AttachTransform",
         [&](GameObject* go, Transform* t) {
             auto* c = go->AddComponent<AttachTransform>();
             c->target = t, c->offset = {0, 0, 1}, c->rotation = own;
         },
         true},
        {"FollowConstraint",
         [&](GameObject* go, Transform* t) {
             go->AddComponent<Kalvora::FollowConstraint>()->Configure(t, {0, 0, 1}, own);
         },
         true},
        {"LookAtConstraint",
         [](GameObject* go, Transform* t) { go->AddComponent<Kalvora::LookAtConstraint>()->target = t; },
         false},
        {"LookTarget",
         [](GameObject* go, Transform* t) { go->AddComponent<Kalvora::LookTarget>()->target = t; }, false},
    };
    for (const Case& c : cases) {
        Transform* target = GameObject::Create("target")->transform();
        target->SetPositionAndRotation(targetAt, turned);
        GameObject* follower = GameObject::Create(c.name);
        c.add(follower, target);
        Step();
        Transform* self = follower->transform();
        if (c.attaches) {
            // One unit along the target's turned forward axis (+x), the target's rotation
            // times its own.
            ExpectNear(self->position(), targetAt + Vector3(1, 0, 0), 1e-5f, c.name);
            EXPECT_LT(Quaternion::Angle(self->rotation(), turned * Quaternion::Euler(own)), 1e-3f) << c.name;
        } else {
            // The follower was created at the origin and stays there, so its forward axis must
            // point along (1, 2, 3), normalized.
            ExpectNear(self->forward(), (targetAt - lookerAt).normalized(), 1e-5f, c.name);
        }
        // A destroyed target does nothing.
        engine::Object::DestroyImmediate(target->gameObject());
        // A new pose far from the old result makes any further write by the component show up, as
        // the next frame has to leave it exactly as set.
        self->SetPosition({5, 5, 5});
        self->SetRotation(Quaternion::identity);
        Step();
        EXPECT_EQ(self->position(), Vector3(5, 5, 5)) << c.name;
        EXPECT_EQ(self->rotation(), Quaternion::identity) << c.name;
    }
}

TEST_F(FollowComponentsTest, ConstraintsRunAfterUpdatesInCreationOrder) {
    // b follows a, which follows the target: b sees a's new place in the same frame, also
    // after a was disabled and enabled again (which moves it to the end of the update order).
    Transform* target = GameObject::Create("target")->transform();
    auto* a = GameObject::Create("a")->AddComponent<AttachTransform>();
    auto* b = GameObject::Create("b")->AddComponent<AttachTransform>();
    a->target = target, a->offset = {0, 1, 0};
    b->target = a->transform(), b->offset = {0, 1, 0};
    // Disabling and enabling before the first frame changes the update order but must not change
    // the order among the constraints.
    a->SetEnabled(false);
    a->SetEnabled(true);
    target->SetPosition({3, 0, 0});
    Step();
    // The target's 3 along x plus one unit up for each link gives (3, 2, 0). Had b run before a,
    // it would have used a's old place at the origin and ended at (0, 1, 0).
    EXPECT_EQ(b->transform()->position(), Vector3(3, 2, 0));
}

// Rates are degrees per second, so after 32 frames, one second, the rotation equals the rate
// itself. Each object turns about a single axis, which keeps the order of Euler angles out of the
// comparison.
TEST_F(FollowComponentsTest, SelfRotateRatesPerAxis) {
    for (const Vector3 rate : {Vector3(90, 0, 0), Vector3(0, 45, 0), Vector3(0, 0, 30)}) {
        auto* spin = GameObject::Create("spin")->AddComponent<SelfRotate>();
        spin->x = rate.x, spin->y = rate.y, spin->z = rate.z;
        Step(32);
        EXPECT_LT(Quaternion::Angle(spin->transform()->rotation(), Quaternion::Euler(rate)), 1e-2f)
            << rate.ToString();
        engine::Object::DestroyImmediate(spin->gameObject());
    }
}

TEST_F(FollowComponentsTest, LockRotationHoldsAPureYaw) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetRotation(Quaternion::Euler(20, 70, 10));
    Transform* plate = GameObject::Create("plate")->transform();
    plate->SetParent(parent);
    auto* lock = plate->gameObject()->AddComponent<LockRotation>();
    plate->SetLocalRotation(Quaternion::Euler(0, 5, 0));
    // The world rotation under the tilted parent, kept to show that a component without a parent
    // transform leaves it alone.
    const Quaternion free = plate->rotation();
    Step();
    EXPECT_EQ(plate->rotation(), free) << "no parent set: not locked";
    lock->SetParentTransform(parent);
    // The offset is a yaw in world space: the plate must face 30 degrees whatever the parent's own
    // yaw or tilt.
    lock->SetOffY(30);
    Step();
    EXPECT_LT(Quaternion::Angle(plate->rotation(), Quaternion::Euler(0, 30, 0)), 1e-3f);
    // A large turn of the parent must not carry over, although the plate is still its child.
    parent->SetRotation(Quaternion::Euler(0, -120, 0));
    Step();
    EXPECT_LT(Quaternion::Angle(plate->rotation(), Quaternion::Euler(0, 30, 0)), 1e-3f);
}

class CurveMoveTest : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mover = GameObject::Create("pick-up")->AddComponent<CurveMove>();
    }
    // Makes a fresh callback on each call, all of them raising the same counter, so a test can
    // follow several moves with one number.
    CurveMove::Callback Count() {
        return CurveMove::Callback([this] { ++calls; });
    }
    CurveMove* mover = nullptr;
    int calls = 0;
};

// Position and scale grow evenly with time. Of the 2 units up, frame 8 has covered 0.5 with the
// scale at 0.25, and frame 32 reaches the end and calls back within the same step.
TEST_F(CurveMoveTest, RisesAndGrowsAndCallsBackInTheLastFrame) {
    mover->Move({0, 2, 0}, 1, Count());
    EXPECT_TRUE(mover->IsMoveing());
    // The loop ends one frame short of the second, so the check after it proves that the callback
    // does not come early.
    for (int frame = 1; frame <= 31; ++frame) {
        Step();
        EXPECT_NEAR(mover->transform()->localPosition().y, 2 * frame / 32.0f, 1e-6f) << frame;
        EXPECT_NEAR(mover->transform()->localScale().x, frame / 32.0f, 1e-6f) << frame;
    }
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(mover->IsMoveing());
    ExpectNear(mover->transform()->localPosition(), {0, 2, 0}, 1e-6f, "risen");
    ExpectNear(mover->transform()->localScale(), {1, 1, 1}, 1e-6f, "that frame's scale");
    // More frames after the end show that the callback is not repeated.
    Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(CurveMoveTest, StopMoveDownwardMoveToAndZeroTime) {
    mover->Move({0, 2, 0}, 1, Count());
    Step(8);
    const Vector3 at = mover->transform()->localPosition();
    const Vector3 scale = mover->transform()->localScale();
    mover->StopMove();
    // The stopped move had 24 frames left, so 40 are enough to show that neither motion nor
    // callback comes later.
    Step(40);
    EXPECT_FALSE(mover->IsMoveing());
    EXPECT_EQ(mover->transform()->localPosition(), at);
    EXPECT_EQ(mover->transform()->localScale(), scale);
    EXPECT_EQ(calls, 0);

    // A target below moves down (the signed difference).
    mover->transform()->SetLocalPosition({0, 5, 0});
    // MoveTo takes a place to end at, while Move takes an offset from the current place. Half a
    // second is 16 frames.
    mover->MoveTo({1, 1, -2}, 0.5f, Count());
    Step(16);
    EXPECT_EQ(calls, 1);
    ExpectNear(mover->transform()->localPosition(), {1, 1, -2}, 1e-5f, "MoveTo");

    // No time: at the end at once, scale included, called back at once.
    mover->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
    // Everything happens inside the call, with no frame stepped. The offset goes on top of where
    // MoveTo ended, (1, 1, -2), and the scale set to 0.2 just before shows that the end scale is
    // written too.
    mover->Move({1, 0, 0}, 0, Count());
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(mover->IsMoveing());
    ExpectNear(mover->transform()->localPosition(), {2, 1, -2}, 1e-5f, "no time");
    ExpectNear(mover->transform()->localScale(), {1, 1, 1}, 1e-6f, "scale at the end");
}

TEST_F(CurveMoveTest, CallbackMayChainOrDestroy) {
    // The callback starts the next move: it runs on from where the first ended.
    mover->Move({0, 1, 0}, 0.25f, CurveMove::Callback([this] {
                    // Runs within the step that ends the first move, in frame 8. The finished move
                    // must have let go of its state by then, or it would undo the one started
                    // here. The second move ends in frame 16 at (0, 1, 1).
                    ++calls;
                    mover->Move({0, 0, 1}, 0.25f, Count());
                }));
    Step(8);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(mover->IsMoveing());
    Step(8);
    EXPECT_EQ(calls, 2);
    ExpectNear(mover->transform()->localPosition(), {0, 1, 1}, 1e-5f, "chained");

    // The callback destroys the component at once: nothing more touches it.
    mover->Move({0, 1, 0}, 0.25f, CurveMove::Callback([this] {
                    // The move ends in frame 8 of the 10 stepped, so two frames run after the
                    // component is gone. The mover pointer must not be used after this.
                    ++calls;
                    engine::Object::DestroyImmediate(mover);
                }));
    Step(10);
    EXPECT_EQ(calls, 3);
}

TEST_F(FollowComponentsTest, FollowTargetArrivesOnceThenSnaps) {
    Transform* goal = GameObject::Create("goal")->transform();
    goal->SetPosition({10, 0, 0});
    auto* flyer = GameObject::Create("coin")->AddComponent<FollowTarget>();
    flyer->speed = 5;
    // A speed curve held at 1 and a jump curve held at 0 leave a straight flight at constant
    // speed, so the arrival time can be worked out: 10 units at 5 a second.
    flyer->speedCurve = engine::AnimationCurve::Constant(0, 10, 1);
    flyer->jumpCurve = engine::AnimationCurve::Constant(0, 10, 0);
    int calls = 0, arrivalFrame = 0;
    Step();
    flyer->Follow(goal, FollowTarget::Callback([&] { ++calls; }));
    // Stops at the first callback, and the limit of 80 frames, 2.5 s, keeps a flight that does not
    // arrive from running on.
    for (int frame = 1; frame <= 80 && calls == 0; ++frame) {
        Step();
        arrivalFrame = frame;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(arrivalFrame / 32.0f, 2.0f, 2 / 32.0f) << "about 2 s at 5 units a second";
    EXPECT_EQ(flyer->transform()->position(), goal->position());
    // The goal moves about 0.11 units, less than the 5/32 = 0.16 a frame covers. The flyer is
    // exactly on it one frame later, and this does not count as a second arrival.
    goal->SetPosition(goal->position() + Vector3(0.1f, 0, 0.05f));
    Step();
    EXPECT_EQ(flyer->transform()->position(), goal->position());
    EXPECT_EQ(calls, 1);

    // A target destroyed in flight: it stops where it is.
    Transform* other = GameObject::Create("other")->transform();
    // Ten units further on, so after 4 frames the flyer is still well short of it when the target
    // is destroyed.
    other->SetPosition({20, 0, 0});
    flyer->Follow(other, {});
    Step(4);
    const Vector3 at = flyer->transform()->position();
    engine::Object::DestroyImmediate(other->gameObject());
    Step(4);
    EXPECT_EQ(flyer->transform()->position(), at);
}

TEST_F(FollowComponentsTest, TrailsClearOnJumpsOfFourUnits) {
    GameObject* effect = GameObject::Create("effect");
    GameObject* child = GameObject::Create("trail");
    child->transform()->SetParent(effect->transform());
    auto* trail = child->AddComponent<engine::TrailRenderer>();
    GameObject* hidden = GameObject::Create("hidden trail");
    hidden->transform()->SetParent(effect->transform());
    auto* inactive = hidden->AddComponent<engine::TrailRenderer>();
    hidden->SetActive(false);
    // Added last, because it collects the active trails below it as soon as it is added and clears
    // each one.
    auto* controller = effect->AddComponent<TrailRendererController>();
    EXPECT_EQ(trail->clearCount(), 1) << "cleared when collected";
    EXPECT_EQ(inactive->clearCount(), 0) << "inactive ones are not collected";
    ASSERT_EQ(controller->trailRendererList().size(), 1u);

    Step();
    EXPECT_EQ(trail->clearCount(), 1);
    // The distance is measured between one frame and the next, so going out 3.9 units and back
    // again in two steps counts as two jumps, each too short.
    child->transform()->SetPosition({3.9f, 0, 0});
    Step();
    EXPECT_EQ(trail->clearCount(), 1) << "3.9 units keep the trail";
    child->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(trail->clearCount(), 1);
    // The limit itself counts as a jump: exactly 4 units from the origin clears the trail.
    child->transform()->SetPosition({0, 0, 4});
    Step();
    EXPECT_EQ(trail->clearCount(), 2) << "4 units clear it";
    // The trail has not moved since the last step, so a refresh by hand finds no jump.
    controller->RefreshTrailRender();
    EXPECT_EQ(trail->clearCount(), 2);

    // Re-enabling re-collects and clears.
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    EXPECT_EQ(trail->clearCount(), 3);

    // A destroyed renderer is dropped.
    engine::Object::DestroyImmediate(trail);
    // The list still holds the destroyed renderer until the next frame goes through it and takes
    // it out.
    Step();
    EXPECT_TRUE(controller->trailRendererList().empty());
}

} // namespace
