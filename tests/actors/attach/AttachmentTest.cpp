/*
 * Checks what holds objects together: an actor seated on a mount, an object following a bone, a
 * circle scaled and timed to fit, and an owner that loads a child from a pool. Following happens
 * during the frame, so the tests change something, call Step and then compare world positions with
 * a small tolerance. Animator parameters and layer weights show how the actor's animation follows
 * mounting and dismounting. The loading tests count pool instances, so one that is lost or kept
 * twice shows up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/ActorAttachment.h"
#include "actors/AttachObject.h"
#include "actors/attach/PoolFake.h"
#include "engine/anim/AnimatorController.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/FrameworkFixture.h"
#include "ui/GameObjectAttach.h"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class AttachmentTest : public kalvora::test::FrameworkFixture {
  protected:
    static GameObject* Child(GameObject* parent, const char* name, Vector3 at = {}) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(at);
        return go;
    }
    // Declares the parameters that the mount code writes or relays. The layer count is a parameter
    // because animators with a single layer are treated differently.
    static std::shared_ptr<engine::AnimatorController> Controller(int layers) {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("mount", engine::AnimatorControllerParameterType::Bool);
        c->AddParameter("MountDown", engine::AnimatorControllerParameterType::Trigger);
        c->AddParameter("status", engine::AnimatorControllerParameterType::Int);
        c->AddParameter("speed", engine::AnimatorControllerParameterType::Float);
        for (int i = 0; i < layers; ++i) {
            c->AddLayer("L" + std::to_string(i));
            c->AddState(i, "Idle");
        }
        return c;
    }
    // An actor with 11 attach points (seat 8 at y 1, fight seat 5 at y 0.5).
    ActorAttachment* MakeActor(int layers, size_t points = 11) {
        auto* root = GameObject::Create("Actor");
        // The component sits on a child of the actor's root, so mounting moves the model and its
        // local position can be reset to zero on dismounting.
        auto* model = Child(root, "Model");
        auto* animator = model->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(Controller(layers));
        auto* a = model->AddComponent<ActorAttachment>();
        for (size_t i = 0; i < points; ++i)
            a->attachPoints.emplace_back(Child(model, ("p" + std::to_string(i)).c_str(),
                                               {0,
                                                i == 8   ? 1.0f
                                                : i == 5 ? 0.5f
                                                         : 0,
                                                0})
                                             ->transform());
        Step(); // Start measures the seat offset
        return a;
    }
    // The mount stands at x 10 and its seat is 3 above, at (10, 3, 0). mount_point is a
    // grandchild, so it is found only by a search deeper than the direct children.
    static GameObject* MakeMount(bool withPoint, bool withAnimator) {
        auto* m = GameObject::Create("Horse");
        m->transform()->SetPosition({10, 0, 0});
        if (withPoint) Child(Child(m, "body"), "mount_point", {0, 3, 0});
        if (withAnimator) m->AddComponent<Animator>()->SetRuntimeAnimatorController(Controller(1));
        return m;
    }
};

// The two out-of-range sides differ: past the end the component's own transform comes back, below
// zero null.
TEST_F(AttachmentTest, AttachPointBounds) {
    auto* a = MakeActor(1, 4);
    a->attachPoints[2] = nullptr;
    EXPECT_EQ(a->GetAttachPoint(1), a->attachPoints[1].get());
    EXPECT_EQ(a->GetAttachPoint(2), nullptr) << "an empty entry";
    EXPECT_EQ(a->GetAttachPoint(4), a->transform()) << "at the length";
    EXPECT_EQ(a->GetAttachPoint(-1), nullptr) << "negative";
}

// A normal mount uses layer 2 and a fight mount layer 3. Twelve layers are made so that the weight
// of layer 10 can be read as well.
TEST_F(AttachmentTest, MountFightMountAndBack) {
    auto* a = MakeActor(12);
    auto* anim = a->GetComponent<Animator>();
    // The offset is the seat point's height negated: the point is 1 above the model, so the model
    // hangs 1 below the mount's seat, at y 2.
    EXPECT_FLOAT_EQ(a->offSet().y, -1.0f);
    auto* mount = MakeMount(true, true);
    a->AddMount(mount);
    EXPECT_TRUE(anim->GetBool("mount"));
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 1.0f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(10), 0.0f);
    Step();
    // The seat point (attach point 8) sits on the mount's seat point.
    EXPECT_NEAR((a->attachPoints[8]->position() - Vector3(10, 3, 0)).magnitude(), 0, 1e-4f);

    // The actor's status and speed are copied to a normal mount's animator during the next frame.
    anim->SetInteger("status", 4);
    anim->SetFloat("speed", 2.5f);
    Step();
    auto* mountAnim = mount->GetComponent<Animator>();
    EXPECT_EQ(mountAnim->GetInteger("status"), 4);
    EXPECT_FLOAT_EQ(mountAnim->GetFloat("speed"), 2.5f);

    auto* fight = MakeMount(false, true);
    // Adding a fight mount removes the normal one first, which fires the dismount trigger and
    // clears the weight of layer 2.
    a->AddFightMount(fight);
    EXPECT_TRUE(anim->IsTriggerSet(Animator::StringToHash("MountDown"))) << "the normal mount came off first";
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(2), 0.0f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(3), 1.0f);
    anim->SetInteger("status", 9);
    Step();
    // Without a mount_point the model's own origin goes to the mount's root, with no seat offset.
    EXPECT_NEAR((a->transform()->position() - Vector3(10, 0, 0)).magnitude(), 0, 1e-4f)
        << "no mount_point: the mount's root";
    EXPECT_EQ(fight->GetComponent<Animator>()->GetInteger("status"), 0) << "no relay on a fight mount";

    // The trigger is still set from the first dismount. It must be cleared, or the check below
    // could not tell whether RemoveMount set it again.
    anim->ResetTrigger("MountDown");
    a->SetMountUpTriggerEnable(false);
    a->RemoveMount();
    EXPECT_FALSE(anim->GetBool("mount"));
    EXPECT_FALSE(anim->IsTriggerSet(Animator::StringToHash("MountDown")));
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(3), 0.0f);
    EXPECT_EQ(a->transform()->localPosition(), Vector3());
    EXPECT_FALSE(a->HasMount());
}

// With 3 points, index 8 lies past the end, so the lookup for the seat gives the model's own
// transform.
TEST_F(AttachmentTest, SingleLayerShortTableAndNullArguments) {
    auto* a = MakeActor(1, 3);
    auto* anim = a->GetComponent<Animator>();
    a->AddMount(MakeMount(true, false));
    EXPECT_FLOAT_EQ(a->offSet().y, 2.0f) << "no seat point: the default offset";
    Step();
    // A missing seat point is the own transform: the model itself sits on the seat.
    EXPECT_NEAR((a->transform()->position() - Vector3(10, 3, 0)).magnitude(), 0, 1e-4f);
    // Set by hand to show that dismounting does not clear it on an animator with one layer.
    anim->SetBool("mount", true);
    a->RemoveMount();
    EXPECT_TRUE(anim->GetBool("mount")) << "a single-layer animator is left alone";
    EXPECT_EQ(a->transform()->localPosition(), Vector3());

    // Null arguments are ignored without logging an error.
    a->AddMount(nullptr);
    a->AddFaZhen(nullptr);
    EXPECT_FALSE(a->HasMount());
    EXPECT_FALSE(a->isFaZhen());
    EXPECT_EQ(ErrorLines().size(), 0u);
}

// A jump state replaces the seat follow for one frame and then falls back to 0. State 3 goes
// straight to the target, state 2 covers 5/32 of the way, and state 1 covers 1/32 of it,
// horizontally only.
TEST_F(AttachmentTest, JumpUpActsForOneFrame) {
    auto* a = MakeActor(4);
    a->AddMount(MakeMount(true, false));
    Transform* t = a->transform();
    const Vector3 target = a->targetPos();
    struct Case {
        int state;
        Vector3 expect;
    };
    for (const Case& c :
         {Case{3, target}, Case{2, target * (5 / 32.0f)}, Case{1, Vector3(target.x, 0, target.z) / 32.0f}}) {
        // Starting from the origin makes the expected position simply the target times the
        // fraction covered.
        t->SetLocalPosition({});
        a->JumpUp(c.state);
        Step();
        EXPECT_NEAR((t->localPosition() - c.expect).magnitude(), 0, 1e-4f) << c.state;
        EXPECT_EQ(a->jumpState(), 0) << c.state;
    }
    Step(); // the seat follow resumes
    EXPECT_NEAR((a->attachPoints[8]->position() - Vector3(10, 3, 0)).magnitude(), 0, 1e-4f);
    const Vector3 seated = t->localPosition();
    a->JumpUp(0);
    EXPECT_EQ(t->localPosition(), seated) << "0 while mounted changes nothing";
    a->RemoveMount();
    // With no mount, state 0 puts the model back at its local origin.
    t->SetLocalPosition({1, 1, 1});
    a->JumpUp(0);
    EXPECT_EQ(t->localPosition(), Vector3());
}

// The bone is at x 1 with scale 2, so the wing's local offset of 1 in y becomes 2 in the world:
// (1, 2, 0). The wing also takes over the bone's layer.
TEST_F(AttachmentTest, AttachObjectPosesAndFazhen) {
    auto* bone = GameObject::Create("Bone");
    bone->SetLayer(5);
    bone->transform()->SetPosition({1, 0, 0});
    bone->transform()->SetLocalScale({2, 2, 2});
    auto* go = GameObject::Create("Wing");
    go->transform()->SetLocalPosition({0, 1, 0});
    auto* o = go->AddComponent<AttachObject>();
    o->physiqueConfig = {{1, {0, 0, 1}, {0, 90, 0}, {3, 3, 3}}};
    o->SetAttached(bone->transform());
    EXPECT_EQ(go->layer(), 5);
    Step();
    EXPECT_NEAR((go->transform()->position() - Vector3(1, 2, 0)).magnitude(), 0, 1e-4f)
        << "offset before scale";

    o->SetTransform(7); // absent: unchanged
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
    // Changing the returned list must leave the component's own configuration alone.
    auto copy = o->GetPhysiqueConfig();
    (*copy)[0].Prof = 99;
    EXPECT_EQ(o->physiqueConfig[0].Prof, 1) << "a copy";
    // Replaces the whole table. Both new entries have the key 1, and the second one sets the
    // scale.
    o->ChangeTransformAllProf({{1, {0, 0, 2}, {}, {4, 4, 4}}, {1, {0, 0, 5}, {}, {5, 5, 5}}});
    o->SetTransform(1);
    EXPECT_EQ(go->transform()->localScale(), Vector3(5, 5, 5)) << "the later entry wins";
    o->SetAttached(nullptr);
    EXPECT_EQ(o->attached(), nullptr);

    auto* circle = GameObject::Create("Circle");
    auto* anim = circle->AddComponent<Animator>();
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddLayer("Base");
    c->AddState(0, "Spin", 2.0f);
    anim->SetRuntimeAnimatorController(c);
    Step(); // the animator binds its controller
    auto* f = circle->AddComponent<Fazhen>();
    f->animator = anim;
    f->Awake(); // the animator was given after creation
    struct SizeCase {
        engine::Vector2 original, size;
        Vector3 expect;
    };
    // The first case gives 2/1 = 3/1.5 = 2. The other two have a zero in the original or in the
    // new size and leave the scale at the 2 set before.
    for (const auto& s : {SizeCase{{1, 1.5f}, {2, 3}, {2, 2, 2}}, SizeCase{{0, 1}, {2, 3}, {2, 2, 2}},
                          SizeCase{{1, 1}, {0, 0}, {2, 2, 2}}}) {
        f->originalSize = s.original;
        f->SetSize(s.size);
        EXPECT_EQ(circle->transform()->localScale(), s.expect);
    }
    f->SetRotateY(45);
    EXPECT_NEAR(circle->transform()->eulerAngles().y, 45, 1e-3f);
    // The state lasts 2 s and is to fill 4 s, so the speed becomes 2/4 = 0.5.
    f->Play(0, 4);
    EXPECT_FLOAT_EQ(anim->speed(), 0.5f);
    f->Play(1, 0);
    EXPECT_FLOAT_EQ(anim->speed(), 0.5f) << "no duration: nothing";
}

// The owner's layer is 3, so a loaded child that takes its layer over can be recognised.
class GameObjectAttachTest : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        owner = GameObject::Create("Owner");
        owner->SetLayer(3);
        attach = owner->AddComponent<Kalvora::GameObjectAttach>();
    }
    kalvora::test::PoolFake pool{2};
    GameObject* owner = nullptr;
    Kalvora::GameObjectAttach* attach = nullptr;
};

TEST_F(GameObjectAttachTest, AssetAfterEnablingAttachesAndWaitListens) {
    std::vector<GameObject*> heard;
    // Registered before anything is loaded, this listener is kept and hears each later load.
    attach->Wait([&](GameObject* g) { heard.push_back(g); });
    attach->SetAsset({"b", "sword"}); // enabled with an empty asset, not started
    EXPECT_TRUE(attach->started());
    Step(4);
    ASSERT_NE(attach->loadedObject(), nullptr);
    EXPECT_EQ(attach->loadedObject()->transform()->parent(), owner->transform());
    EXPECT_EQ(attach->loadedObject()->layer(), 3);
    EXPECT_EQ(heard.size(), 1u);

    // The dirty check goes by the two names, so an asset that differs only in its GUID counts as
    // the same.
    Kalvora::AssetID sameNames("b", "sword");
    sameNames.assetGUID = std::string("other-guid");
    attach->SetAsset(sameNames);
    EXPECT_FALSE(attach->assetDirty()) << "a GUID-only change does not reload";

    int late = 0;
    // An object is already attached, so the listener gets it immediately and is then forgotten;
    // the next load leaves late at 1.
    attach->Wait([&](GameObject*) { ++late; });
    EXPECT_EQ(late, 1) << "called at once, not kept";
    attach->SetAsset({"b", "axe"});
    Step(4);
    EXPECT_EQ(heard.size(), 2u) << "the kept listener hears every later load";
    EXPECT_EQ(late, 1);
    // The sword went back to the pool when the axe replaced it.
    EXPECT_EQ(pool.outstanding(), 1);
}

// A load cannot be called back once started. One that arrives while the component is disabled is
// released unheard, and of several overlapping loads only the latest requested stays attached.
TEST_F(GameObjectAttachTest, DisableDuringLoadAndLoadsInFlight) {
    int heard = 0;
    attach->Wait([&](GameObject*) { ++heard; });
    attach->SetAsset({"b", "a1"});
    Step(1); // load started
    attach->SetEnabled(false);
    Step(3); // arrives, released at once, back next frame
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(pool.outstanding(), 0);

    attach->SetEnabled(true);
    // One frame between requests leaves earlier loads still under way when the next asset is set.
    for (const char* name : {"a2", "a3", "a4"}) {
        attach->SetAsset({"b", name});
        Step(1);
    }
    Step(8);
    ASSERT_NE(attach->loadedObject(), nullptr);
    EXPECT_EQ(attach->loadedObject()->name(), "a4");
    EXPECT_EQ(pool.outstanding(), 1) << "exactly one stays attached";
    EXPECT_EQ(owner->transform()->childCount(), 1);
}

TEST_F(GameObjectAttachTest, DestroyedInstanceFreedByIdAndFailures) {
    attach->SetAsset({"b", "a1"});
    Step(4);
    GameObject* loaded = attach->loadedObject();
    ASSERT_NE(loaded, nullptr);
    // The id is read while the object is alive, because the pointer must not be used after the
    // destruction below.
    const int id = loaded->GetInstanceID();
    // Disabling gives the instance up, but the pool gets it back a frame later. Destroying it in
    // between leaves only the id to free it by.
    attach->SetEnabled(false);
    engine::Object::DestroyImmediate(loaded);
    Step();
    EXPECT_EQ(pool.freedIds, std::vector<int32_t>{id});

    // A failed load is logged with the asset's two names and leaves nothing attached.
    pool.failing = true;
    attach->SetEnabled(true);
    Step(4);
    EXPECT_TRUE(LogContains("Load attach object from 'b: a1' failed: no such asset"));
    EXPECT_EQ(attach->loadedObject(), nullptr);
}

TEST_F(GameObjectAttachTest, EditModeDestroysAtOnce) {
    attach->SetAsset({"b", "a1"});
    Step(4);
    GameObject* loaded = attach->loadedObject();
    ASSERT_NE(loaded, nullptr);
    engine::Application::SetPlaying(false);
    attach->ChangeAsset(); // released outside play mode: destroyed, nothing loaded
    // The playing flag is global, so it is switched back before the checks, where a failing one
    // could otherwise leave it off for later tests.
    engine::Application::SetPlaying(true);
    EXPECT_TRUE(loaded->IsBeingDestroyed() || loaded->IsDestroyed());
    // Outside play mode the instance is destroyed directly and not handed back to the pool.
    EXPECT_EQ(pool.freed, 0);
}

} // namespace
