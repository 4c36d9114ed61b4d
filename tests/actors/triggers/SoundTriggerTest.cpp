// The sound trigger's main-role rule and class-wide cap, up to the load.
#include <gtest/gtest.h>

#include <memory>

#include "actors/ActorController.h"
#include "actors/ActorTriggerSound.h"
#include "assets/AssetPools.h"
#include "engine/scene/GameObject.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {
namespace {

using Kalvora::ActorTriggerSound;
using Kalvora::AssetID;

class SoundTriggerTest : public FrameworkFixture {
  protected:
    void TearDown() override {
        ActorTriggerSound::SetOtherRoleMaxCount(0);
        FrameworkFixture::TearDown();
    }
    // A host on an actor, with or without a presentation controller.
    std::shared_ptr<ActorTriggerSound> Sound(const char* name, const char* asset, int controller) {
        auto s = std::make_shared<ActorTriggerSound>();
        s->eventName = "step";
        s->audioAsset = AssetID("sounds", asset);
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        if (controller >= 0) go->AddComponent<ActorController>()->SetIsMainRole(controller == 1);
        go->AddComponent<ActorTriggers>()->sounds = std::vector<std::shared_ptr<ActorTriggerBase>>{s};
        go->SetActive(true);
        return s;
    }
    static void Fire(ActorTriggerBase& t) { t.OnAnimatorEvent("", engine::AnimatorStateInfo{}); }
    // The item was asked for: the scriptable-asset pool holds an entry for it.
    static bool Requested() { return Kalvora::ScriptablePool::Instance().EntryCount() > 0; }
};

TEST_F(SoundTriggerTest, CapZeroSilencesOtherRolesOnly) {
    EXPECT_EQ(ActorTriggerSound::OtherRoleMaxCount(), 0);
    auto other = Sound("other", "o", 0);
    auto bare = Sound("bare", "b", -1); // no controller: another role
    ClearLog();
    Fire(*other);
    Fire(*bare);
    EXPECT_FALSE(Requested());
    EXPECT_EQ(ActorTriggerSound::CurrentSoundCount(), 0);
}

TEST_F(SoundTriggerTest, MissingAssetWarnsOnTheClassLogger) {
    auto s = Sound("main", "", 1);
    ClearLog();
    Fire(*s);
    EXPECT_TRUE(LogContains("Missing audio trigger's prefab."));
}

} // namespace
} // namespace kalvora::test
