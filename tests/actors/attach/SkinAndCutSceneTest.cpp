/*
 * Checks how a clothing part is bound to a character's skeleton and how a cut-scene takes over,
 * plays and gives back its actors. The skin tests build a small bone tree, attach parts whose
 * bones carry the same names, and compare the mesh's bone pointers before and after. The cut-scene
 * tests build a timeline with repeated track names, bind actors through the controller, and step
 * frames so that it can notice playback starting and ending. Render settings are global, so the
 * fog test sets its own starting values before a camera changes them. Frames matter throughout:
 * end callbacks and deferred destruction show only after a step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/AttachSkin.h"
#include "actors/CGController.h"
#include "actors/FollowComponents.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/FrameworkFixture.h"
#include "ui/GameObjectAttach.h"

namespace {

using engine::GameObject;
using engine::PlayableDirector;
using engine::SkinnedMeshRenderer;
using engine::Transform;

// Creates a named object and hangs it under the parent; a null parent leaves it unparented.
// Siblings keep the order of the calls, which the lookup and follower tests depend on.
GameObject* Child(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Fixture with one character skeleton and a factory for parts. The name "spine" occurs twice on
// purpose: the copy under hand comes later in pre-order, so a lookup that returned the last match,
// or went on into the repeated subtree, would be noticed.
class SkinTest : public kalvora::test::FrameworkFixture {
  protected:
    // Character: root > hip > (spine > head, hand); a second "spine" under hand with "tail".
    void SetUp() override {
        FrameworkFixture::SetUp();
        character = Child(nullptr, "Character");
        auto* root = Child(character, "root");
        hip = Child(root, "hip");
        spine = Child(hip, "spine");
        head = Child(spine, "head");
        auto* hand = Child(hip, "hand");
        auto* spine2 = Child(hand, "spine");
        Child(spine2, "tail");
        skin = character->AddComponent<Game::AttachSkin>();
        skin->rootBone = root->transform();
        // Called by hand once rootBone is set, because AddComponent returned before the skin had a
        // bone tree to look at.
        skin->Awake();
    }
    // A part with its own bones named like the character's, and a skinned mesh using them.
    GameObject* MakePart(const std::vector<std::string>& boneNames, SkinnedMeshRenderer** out) {
        auto* part = Child(nullptr, "Cloth");
        auto* bones = Child(part, "bones");
        auto* mesh = Child(part, "mesh");
        auto* r = mesh->AddComponent<SkinnedMeshRenderer>();
        std::vector<engine::Ref<Transform>> list;
        // An empty name becomes a null entry instead of being dropped, so later bones keep their
        // index. {"hip", "", "head"} gives three slots with a null at index 1.
        for (const auto& n : boneNames)
            list.emplace_back(n.empty() ? nullptr : Child(bones, n)->transform());
        r->SetBones(list);
        // The part starts with its own root bone, so a mesh that was never rebound can be told
        // from one that now uses the character's.
        r->rootBone = bones->transform();
        *out = r;
        return part;
    }
    GameObject *character = nullptr, *hip = nullptr, *spine = nullptr, *head = nullptr;
    Game::AttachSkin* skin = nullptr;
};

// Names are resolved from the character's root downward: hip, spine, head, hand, then the second
// spine. That one is a repeat, so it is passed over with everything below it, and "tail" can't be
// found although it exists in the scene.
TEST_F(SkinTest, RebindByNameWithWarnings) {
    EXPECT_EQ(skin->FindBone("spine"), spine->transform()) << "the first in pre-order wins";
    EXPECT_EQ(skin->FindBone("tail"), nullptr) << "the second subtree is skipped";
    SkinnedMeshRenderer* r = nullptr;
    // Five slots cover each outcome: "hip", "spine" and "head" match, "wing" has no counterpart,
    // and index 3 is null from the start.
    auto* part = MakePart({"hip", "spine", "wing", "", "head"}, &r);
    skin->AttachMesh(part);
    const auto bones = r->GetBones();
    // Unmatched bones become null and are not removed. Skin weights refer to bones by index, so a
    // shorter list would shift the ones behind it.
    ASSERT_EQ(bones.size(), 5u);
    EXPECT_EQ(bones[0].get(), hip->transform());
    EXPECT_EQ(bones[1].get(), spine->transform());
    EXPECT_EQ(bones[2].get(), nullptr);
    EXPECT_EQ(bones[3].get(), nullptr);
    EXPECT_EQ(bones[4].get(), head->transform());
    EXPECT_TRUE(LogContains("Can not find the bone: wing"));
    EXPECT_TRUE(LogContains("The skinned mesh missing a bone at index: 3"));
    EXPECT_EQ(r->rootBone.get(), skin->rootBone.get());
}

// Shows which bone becomes the mesh's root. A head bone takes precedence over the skin's rootBone,
// and in cut-scene mode attachRootBone takes precedence over both. Without an attachRootBone,
// cut-scene mode falls back to the head bone; outside that mode attachRootBone is ignored, as the
// second row shows.
TEST_F(SkinTest, RootBoneTable) {
    auto* cgRoot = Child(character, "cgRoot");
    struct Case {
        bool isCG;
        Transform* headBone;
        Transform* attachRoot;
        Transform* expect;
    };
    const Case cases[] = {
        {false, nullptr, nullptr, skin->rootBone.get()},
        {false, head->transform(), cgRoot->transform(), head->transform()},
        {true, head->transform(), cgRoot->transform(), cgRoot->transform()},
        {true, head->transform(), nullptr, head->transform()},
    };
    for (const auto& c : cases) {
        skin->isCG = c.isCG;
        skin->headBone = c.headBone;
        skin->attachRootBone = c.attachRoot;
        SkinnedMeshRenderer* r = nullptr;
        // Each row gets a newly made part, so the root bone left by the row before can't satisfy
        // the check.
        skin->AttachMesh(MakePart({"hip"}, &r));
        EXPECT_EQ(r->rootBone.get(), c.expect) << c.isCG;
    }
}

// A follower is an object in the part with a GameObjectAttach. The name of its parent is looked up
// among the character's bones, and the follower gets an AttachTransform aimed at the bone found. A
// name that isn't found ends the whole pass, so the order of the children decides which followers
// get bound.
TEST_F(SkinTest, FollowersStopAtAMissingName) {
    SkinnedMeshRenderer* r = nullptr;
    auto* part = MakePart({"hip"}, &r);
    auto* onHead = Child(Child(part, "head"), "HeadGem");
    onHead->AddComponent<Game::GameObjectAttach>();
    auto* lost = Child(Child(part, "nowhere"), "Lost");
    lost->AddComponent<Game::GameObjectAttach>();
    // Its parent is called "hip", which the character does have. It stays unbound only because
    // "nowhere" comes before it.
    auto* after = Child(Child(part, "hip"), "HipGem");
    after->AddComponent<Game::GameObjectAttach>();
    skin->AttachMesh(part);
    ASSERT_NE(onHead->GetComponent<AttachTransform>(), nullptr);
    EXPECT_EQ(onHead->GetComponent<AttachTransform>()->target.get(), head->transform());
    EXPECT_TRUE(LogContains("Error bone name: nowhere"));
    EXPECT_EQ(after->GetComponent<AttachTransform>(), nullptr)
        << "followers after the failing one stay unbound";

    // One on the part's root has no parent: the same error with an empty name.
    ClearLog();
    SkinnedMeshRenderer* r2 = nullptr;
    auto* bare = MakePart({"hip"}, &r2);
    bare->AddComponent<Game::GameObjectAttach>();
    skin->AttachMesh(bare);
    EXPECT_TRUE(LogContains("Error bone name: "));
    // Attaching null changes nothing, so the part attached last is still the one reported.
    skin->AttachMesh(nullptr);
    EXPECT_EQ(skin->attachObj(), bare);
}

// ClearMeshes gives a part its own bones back, provided the AttachSkinObject sits on the part
// itself. The second half covers the skin's weapon copy, which comes and goes with the component's
// enabled state.
TEST_F(SkinTest, ClearMeshesAndCutSceneCopies) {
    SkinnedMeshRenderer* r = nullptr;
    auto* part = MakePart({"hip", "spine"}, &r);
    // Taken before AttachMesh overwrites the bones, as it is the only record here of what has to
    // come back.
    const auto own = r->GetBones();
    Transform* ownRoot = r->rootBone.get();
    part->AddComponent<Game::AttachSkinObject>();
    skin->AttachMesh(part);
    ASSERT_EQ(r->GetBones()[0].get(), hip->transform());
    skin->ClearMeshes(part);
    EXPECT_EQ(r->GetBones()[0].get(), own[0].get());
    EXPECT_EQ(r->rootBone.get(), ownRoot);

    SkinnedMeshRenderer* r2 = nullptr;
    auto* nested = MakePart({"hip"}, &r2);
    Child(nested, "holder")->AddComponent<Game::AttachSkinObject>();
    skin->AttachMesh(nested);
    skin->ClearMeshes(nested);
    // The bone is still the character's hip, so ClearMeshes looks for the component on the given
    // object and not below it.
    EXPECT_EQ(r2->GetBones()[0].get(), hip->transform()) << "the component sits on a child: nothing";

    // Cut-scene mode: each enabling makes a fresh copy.
    auto prefab = GameObject::CreateDetached("WeaponPrefab");
    skin->attachPrefab = prefab;
    skin->isCG = true;
    // The component was already enabled when isCG was set. It has to be switched off first,
    // because the copy is made at the moment of enabling.
    skin->SetEnabled(false);
    skin->SetEnabled(true);
    GameObject* first = skin->weapon();
    ASSERT_NE(first, nullptr);
    skin->SetEnabled(false);
    // Disabling lets go of the copy, so weapon() is null until the next enabling.
    EXPECT_EQ(skin->weapon(), nullptr);
    skin->SetEnabled(true);
    EXPECT_NE(skin->weapon(), nullptr);
    EXPECT_NE(skin->weapon(), first);
}

// Fixture for a one-second cut-scene. Four tracks are named "hero": two at the root and two below
// "group". Only the first root track starts with a binding, a placeholder that follows a seat, so
// binding by name can be told from replacing what was bound before.
class CutSceneTest : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        auto* root = Child(nullptr, "CG");
        director = root->AddComponent<PlayableDirector>();
        timeline = std::make_shared<engine::TimelineAsset>();
        timeline->duration = 1.0;
        heroTrack = timeline->AddTrack("hero");
        heroTrack2 = timeline->AddTrack("hero");
        // The false marks a track that isn't an animation track; AddActor must not accept its
        // name.
        timeline->AddTrack("fx", false);
        auto group = timeline->AddTrack("group");
        group->AddChild("hero")->AddChild("hero");
        director->playableAsset = timeline;
        placeholder = Child(nullptr, "Placeholder");
        auto* follow = placeholder->AddComponent<AttachTransform>();
        followTarget = Child(nullptr, "Seat");
        follow->target = followTarget->transform();
        follow->offset = {0, 1, 0};
        // Not zero on purpose: if the rotation were copied to the actor along with the target and
        // offset, it would show.
        follow->rotation = {0, 90, 0};
        director->SetGenericBinding(heroTrack.get(), placeholder);
        // Added last, so the director already has its timeline and binding when the controller
        // first looks at it.
        controller = root->AddComponent<CGController>();
    }
    PlayableDirector* director = nullptr;
    std::shared_ptr<engine::TimelineAsset> timeline;
    std::shared_ptr<engine::TrackAsset> heroTrack, heroTrack2;
    GameObject *placeholder = nullptr, *followTarget = nullptr;
    CGController* controller = nullptr;
};

// Follows an actor from joining to restoring. AddActor binds it to both root tracks of that name,
// hides the placeholder, and takes over the placeholder's follow target and offset. When playback
// ends, the actor stays active and loses its follower.
TEST_F(CutSceneTest, AddActorBindsAndRestores) {
    auto* actor = Child(nullptr, "Hero");
    // Starts inactive, so the later activeSelf check proves that AddActor switched it on.
    actor->SetActive(false);
    EXPECT_TRUE(controller->AddActor(actor, "hero"));
    EXPECT_EQ(director->GetGenericBinding(heroTrack.get()), actor);
    EXPECT_EQ(director->GetGenericBinding(heroTrack2.get()), actor);
    EXPECT_FALSE(placeholder->activeSelf());
    EXPECT_TRUE(actor->activeSelf());
    ASSERT_NE(actor->GetComponent<AttachTransform>(), nullptr);
    EXPECT_EQ(actor->GetComponent<AttachTransform>()->target.get(), followTarget->transform());
    EXPECT_EQ(actor->GetComponent<AttachTransform>()->offset, engine::Vector3(0, 1, 0));
    EXPECT_EQ(actor->GetComponent<AttachTransform>()->rotation, engine::Vector3()) << "rotation not copied";
    EXPECT_NE(actor->GetComponent<engine::Animator>(), nullptr);

    auto* other = Child(nullptr, "Other");
    EXPECT_FALSE(controller->AddActor(other, "missing"));
    EXPECT_FALSE(controller->AddActor(other, "fx")) << "a non-animation track has no key";
    EXPECT_EQ(director->GetGenericBinding(nullptr), nullptr);
    // A refused actor still ends up with an Animator, so false doesn't mean that the object was
    // left untouched.
    EXPECT_NE(other->GetComponent<engine::Animator>(), nullptr);
    EXPECT_FALSE(controller->AddActor(nullptr, "hero"));
    // Neither the refused actor nor the null one was recorded; the list drives the restore at the
    // end.
    EXPECT_EQ(controller->newActorList().size(), 1u);

    int ended = 0;
    // The function replaces itself while it runs. The controller clears the stored callback at the
    // end, and the replacement goes with it: after the second play the count is still 1 and not
    // 101.
    controller->SetPlayEndCallback([&] {
        ++ended;
        controller->SetPlayEndCallback([&] { ended += 100; }); // dropped
    });
    controller->Play();
    // The end is noticed as a change from playing to not playing, so one frame has to pass while
    // the director is running.
    Step();   // seen playing
    Step(40); // reaches the end (wrap none: stops)
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(actor->activeSelf());
    Step(); // the destroy of the follower lands
    EXPECT_EQ(actor->GetComponent<AttachTransform>(), nullptr);
    EXPECT_FALSE(placeholder->activeSelf()) << "the placeholder is never reactivated";
    controller->Play();
    Step(40);
    EXPECT_EQ(ended, 1) << "the callback set during the end callback was dropped";
}

// Covers the ways to leave a cut-scene early. Skip and Pause report the end, Stop doesn't, and a
// Skip with nothing playing leaves the callback in place for the next run.
TEST_F(CutSceneTest, SkipStopPauseAndMute) {
    int ended = 0;
    controller->SetPlayEndCallback([&] { ++ended; });
    controller->Skip(); // not playing
    EXPECT_EQ(ended, 0);
    controller->Play();
    Step();
    controller->Skip();
    // Skip stops the director, which the per-frame check could also take for an end. Two more
    // frames show that no second report follows.
    Step(2);
    EXPECT_EQ(ended, 1) << "exactly once";

    // Set again for each run, since an end uses the callback up.
    controller->SetPlayEndCallback([&] { ++ended; });
    controller->Play();
    Step();
    controller->Stop();
    Step(2);
    EXPECT_EQ(ended, 1) << "Stop never calls back";

    controller->SetPlayEndCallback([&] { ++ended; });
    controller->Play();
    Step();
    controller->Pause();
    Step();
    // Going from 1 to 2, not 3, also shows that the callback of the stopped run is gone.
    EXPECT_EQ(ended, 2) << "Pause counts as the end";

    controller->SetTrackMute("hero", true);
    // The outputs list the root tracks, so each one is walked depth first to reach the "hero"
    // tracks inside the group.
    int muted = 0;
    for (const auto& out : timeline->outputs)
        out.sourceObject->VisitDepthFirst([&](engine::TrackAsset& t) { muted += t.muted ? 1 : 0; });
    EXPECT_EQ(muted, 4) << "both root tracks and the two nested ones";
    // A name that matches no track is accepted quietly.
    controller->SetTrackMute("nothing", true);
}

// CGNext starts the following director only when the current one reaches its end in Hold mode; it
// then pauses the current one. The second half checks that a cut-scene camera sets its fog while
// active and puts the previous values back afterwards.
TEST_F(CutSceneTest, NextOnlyOnHoldAndCameraFog) {
    auto* nextRoot = Child(nullptr, "Second");
    auto* second = nextRoot->AddComponent<PlayableDirector>();
    second->playableAsset = std::make_shared<engine::TimelineAsset>();
    // Long enough to be still playing when its state is checked, 40 frames after the first
    // one-second timeline was started.
    second->playableAsset->duration = 5;
    auto* chain = nextRoot->AddComponent<CGNext>();
    chain->current = director;
    chain->next = second;
    int fired = 0;
    chain->SetNextCallback([&] { ++fired; });

    director->Play(); // wrap none: stops at its end without holding
    Step(40);
    EXPECT_EQ(second->state(), engine::PlayState::Paused);
    director->extrapolationMode = engine::DirectorWrapMode::Hold;
    director->Play();
    Step(40);
    EXPECT_EQ(second->state(), engine::PlayState::Playing);
    EXPECT_EQ(director->state(), engine::PlayState::Paused);
    // Frames go on after the hand-over, so a count of 1 shows that the held end is reported once
    // and not on each frame.
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(LogContains("Play: Second"));

    // Each global value differs from the camera's own, so both applying and restoring are visible.
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = {0.5f, 0.5f, 0.5f, 1};
    engine::RenderSettings::fogMode = engine::FogMode::ExponentialSquared;
    engine::RenderSettings::fogEndDistance = 300;
    auto* cam = Child(nullptr, "CgCamera");
    // Inactive while the fog fields are filled in. Activation is what applies them, so they must
    // be complete by then.
    cam->SetActive(false);
    auto* fog = cam->AddComponent<CGCameraFog>();
    fog->color = {1, 0, 0, 1};
    fog->start = 5;
    fog->end = 50;
    cam->SetActive(true);
    EXPECT_EQ(engine::RenderSettings::fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 50);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogColor.r, 1);
    cam->SetActive(false);
    EXPECT_EQ(engine::RenderSettings::fogMode, engine::FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 300);
    EXPECT_TRUE(engine::RenderSettings::fog) << "the switch is not touched";
}

} // namespace

namespace {

// Stop must restore the remaining actors even when one in the list has been destroyed, and must
// leave the list empty. It does so here without the cut-scene ever having been played.
TEST_F(CutSceneTest, DestroyedActorsAreSkippedOnRestore) {
    auto* gone = Child(nullptr, "Gone");
    auto* kept = Child(nullptr, "Kept");
    ASSERT_TRUE(controller->AddActor(gone, "hero"));
    ASSERT_TRUE(controller->AddActor(kept, "group"));
    // Destroyed immediately and not at the end of the frame, so the entry is already dead when
    // Stop walks the list.
    engine::Object::DestroyImmediate(gone);
    // Switched off by hand, so only the restore in Stop can make it active again.
    kept->SetActive(false);
    controller->Stop();
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_TRUE(controller->newActorList().empty());
}

} // namespace
