// Actor attachments and cut-scene control as scripts use them, through the real binding.
#include <gtest/gtest.h>

#include "actors/ActorAttachment.h"
#include "actors/AttachObject.h"
#include "actors/CGController.h"
#include "actors/attach/PoolFake.h"
#include "engine/scene/GameObject.h"
#include "support/ScriptSurfaceFixture.h"
#include "ui/GameObjectAttach.h"

using namespace Kalvora;

namespace {

class LooksSurface : public kalvora::test::ScriptSurfaceFixture {};

TEST_F(LooksSurface, EndCallbackByCountAndReadOnlyProf) {
    auto* root = engine::GameObject::Create("CG");
    auto* director = root->AddComponent<engine::PlayableDirector>();
    director->playableAsset = std::make_shared<engine::TimelineAsset>();
    director->playableAsset->duration = 1;
    auto* cg = root->AddComponent<CGController>();
    Global("cg", cg);
    // The second call passes nothing but the receiver, and that removes the function set by the
    // first. The counter must therefore still be 0 after the cut-scene has been played and
    // skipped.
    Run("ended = 0; cg:SetPlayEndCallback(function() ended = ended + 1 end); cg:SetPlayEndCallback()");
    Run("cg:Play()");
    Step(2);
    Run("cg:Skip()");
    EXPECT_EQ(Eval("ended"), "0") << "the receiver alone clears";
    // A surplus third argument matches no accepted form of the method, so the binding raises an
    // error.
    EXPECT_EQ(Error("cg:SetPlayEndCallback(function() end, 3)"),
              "invalid arguments to method: CGController.SetPlayEndCallback");

    auto* actor = engine::GameObject::Create("Actor");
    auto* attachment = actor->AddComponent<ActorAttachment>();
    attachment->prof = 3;
    Global("att", attachment);
    EXPECT_EQ(Eval("att.Prof"), "3");
    EXPECT_NE(Error("att.Prof = 4"), "");
    // Checked on the C++ side as well, so an assignment that raised an error but still stored 4
    // would show.
    EXPECT_EQ(attachment->prof, 3);
}

TEST_F(LooksSurface, AttachWaitAndPhysiqueTable) {
    kalvora::test::PoolFake pool{1};
    auto* owner = engine::GameObject::Create("Owner");
    auto* attach = owner->AddComponent<GameObjectAttach>();
    Global("attach", attach);
    // The wait is registered before an asset is chosen, so the callback has to outlive the change
    // of Asset. With a latency of 1 the spawn's first poll waits and its second ends the wait,
    // which three frames cover.
    Run("got = nil; attach:Wait(function(go) got = go.name end); attach.Asset = AssetID.Parse('b:sword')");
    Step(3);
    EXPECT_EQ(Eval("got"), "sword");
    EXPECT_EQ(Eval("attach.Asset.AssetName"), "sword");

    auto* wing = engine::GameObject::Create("Wing");
    auto* o = wing->AddComponent<AttachObject>();
    o->physiqueConfig = {{2, {0, 1, 0}, {}, {1, 1, 1}}};
    Global("o", o);
    // The table goes out to the script and back in unchanged, so this covers both conversions.
    // SetTransform(2) then picks the entry keyed 2, whose position is (0, 1, 0).
    Run("t = o:GetPhysiqueConfig(); o:ChangeTransformAllProf(t); o:SetTransform(2)");
    EXPECT_EQ(wing->transform()->localPosition(), engine::Vector3(0, 1, 0));
}

} // namespace
