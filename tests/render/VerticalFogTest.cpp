// Height fog, area atmospheres and the fog's forwarder on a second camera.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/assets/Shader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Triggers3D.h"
#include "engine/render/LayerNames.h"
#include "render/GameLayers.h"
#include "render/VerticalFog.h"

using namespace engine;
using namespace Kalvora;

namespace {

// Drives trigger volumes and cameras frame by frame and checks what the fog holds and what each
// camera render sees. The fixture puts one fog on the main camera and a collider far from the
// areas; a test then builds areas, moves the collider and steps frames. Entering an area pushes it
// on the fog's stack and starts a blend towards its values, and leaving it blends back to what
// lies beneath. A frame lasts 0.125 s, which a float holds exactly, so transition times divide
// into whole frames: 0.5 s takes four.
constexpr float kDt = 0.125f;
constexpr int kAreaLayer = 9;

class VerticalFogTest : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Shader::ResetGlobalsForTest();
        // The layer needs its name before an area exists: MakeArea sets no layer itself, yet the
        // first test expects the area's object on this one.
        LayerMask::SetLayerName(kAreaLayer, "AreaAtmosphere");
        GameLayers::ResetForTest();
        Physics::ResetLayerCollisionMatrix();
        Camera* cam = MakeCamera("main");
        // An area takes the fog of the main camera, so the tag has to be in place before the first
        // MakeArea.
        cam->gameObject()->SetTag(Camera::kMainCameraTag);
        fog = cam->gameObject()->AddComponent<VerticalFog>();
        // Starting from black and zero makes a blend easy to read: on the way to a white area, the
        // red channel equals the fraction of the transition that has passed.
        fog->color = Color(0, 0, 0, 1);
        fog->density = 0;
        fog->startHeight = 0;
        fog->endHeight = 0;
        player = GameObject::Create("player");
        player->transform()->SetPosition({100, 0, 0});
        player->AddComponent<SphereCollider>();
    }
    void TearDown() override {
        LayerMask::ResetForTest();
        GameLayers::ResetForTest();
        Shader::ResetGlobalsForTest();
        RenderFixture::TearDown();
    }
    // Builds a trigger cube 4 units wide, so an area at x = 0 reaches from -2 to 2. The heights
    // follow from the density, which keeps areas distinct: density 3 gives start 30 and end -3.
    AreaAtmosphere* MakeArea(const std::string& name, Vector3 at, float density, float transmit = 0.5f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 4};
        auto* area = go->AddComponent<AreaAtmosphere>();
        area->vfogColor = Color(1, 1, 1, 1);
        area->vfogDensity = density;
        area->vfogStartHeight = density * 10;
        area->vfogEndHeight = -density;
        area->transmitTime = transmit;
        return area;
    }
    void MoveTo(GameObject* go, Vector3 at) { go->transform()->SetPosition(at); }
    VerticalFog* fog = nullptr;
    GameObject* player = nullptr;
};

TEST_F(VerticalFogTest, EnteringBlendsInAndLeavingBlendsBack) {
    AreaAtmosphere* area = MakeArea("A", {0, 0, 0}, 1);
    EXPECT_EQ(area->gameObject()->layer(), kAreaLayer);
    EXPECT_EQ(area->verticalFog.get(), fog) << "the main camera's fog";
    fog->density = 0.2f; // the outside value saved at entry
    MoveTo(player, {0, 0, 0});
    // Four frames of 0.125 s fill the 0.5 s transition. At t = 0.5 the density is 0.2 + 0.8 * 0.5
    // = 0.6.
    for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
        Step(1, kDt);
        EXPECT_NEAR(fog->density, 0.2f + 0.8f * t, 1e-6) << t;
        EXPECT_NEAR(fog->color.r, t, 1e-6) << t;
        EXPECT_NEAR(fog->startHeight, 10 * t, 1e-5) << t;
    }
    Step(1, kDt);
    EXPECT_FLOAT_EQ(fog->density, 1) << "a frame on the targets";
    EXPECT_LT(fog->transmitLeftTime(), 0);
    // With the transition over nothing writes to the fog, so a value set by hand has to survive
    // the next frame.
    fog->density = 7;
    Step(1, kDt);
    EXPECT_FLOAT_EQ(fog->density, 7) << "idle";

    fog->density = 1;
    MoveTo(player, {100, 0, 0});
    // Two of the four frames bring the density halfway from 1 back to 0.2, to 0.6. The three steps
    // after that finish the blend and add one frame on the targets.
    Step(2, kDt);
    EXPECT_NEAR(fog->density, 1 - 0.8f * 0.5f, 1e-6);
    Step(3, kDt);
    EXPECT_FLOAT_EQ(fog->density, 0.2f);
    EXPECT_FLOAT_EQ(fog->color.r, 0);
    EXPECT_EQ(fog->stackSize(), 0u);
}

TEST_F(VerticalFogTest, LeavingTheInnerAreaReturnsToTheOuterOneAndOnlyTheLastColliderPops) {
    // A covers x from -2 to 2 and B from 1 to 5, so x = -1 lies in A alone, 1.5 in both and 4 in B
    // alone.
    MakeArea("A", {0, 0, 0}, 1, 0.25f);
    AreaAtmosphere* b = MakeArea("B", {3, 0, 0}, 3, 0.5f);
    MoveTo(player, {-1, 0, 0});
    Step(3, kDt);
    EXPECT_FLOAT_EQ(fog->density, 1);
    MoveTo(player, {1.5f, 0, 0}); // inside both
    Step(5, kDt);
    EXPECT_FLOAT_EQ(fog->density, 3);
    // A second collider in B pushes nothing; B stays until both have left.
    auto* friendObject = GameObject::Create("friend");
    friendObject->transform()->SetPosition({4, 0, 0});
    friendObject->AddComponent<SphereCollider>();
    Step(1, kDt);
    EXPECT_EQ(fog->stackSize(), 2u);
    EXPECT_EQ(b->enterCount(), 2);
    MoveTo(player, {-1, 0, 0}); // left B, still in A
    Step(1, kDt);
    EXPECT_EQ(fog->stackSize(), 2u);
    MoveTo(friendObject, {100, 0, 0});
    Step(1, kDt);
    EXPECT_EQ(fog->stackSize(), 1u);
    EXPECT_FLOAT_EQ(fog->transmitTotalTime(), 0.25f) << "A's time";
    // One of the two frames of A's 0.25 s has run, so the density is halfway from 3 to 1, at 2.
    EXPECT_NEAR(fog->density, 3 - 2 * 0.5f, 1e-6);
    Step(2, kDt);
    EXPECT_FLOAT_EQ(fog->density, 1);
    // Back outside: the values saved when A was first entered, not the blended ones.
    MoveTo(player, {100, 0, 0});
    Step(4, kDt);
    EXPECT_FLOAT_EQ(fog->density, 0);
}

TEST_F(VerticalFogTest, ZeroAndNegativeTransmitTimes) {
    // A zero time leaves no frames to blend over, so the area's values must be in place after the
    // first one.
    MakeArea("instant", {0, 0, 0}, 2, 0);
    MoveTo(player, {0, 0, 0});
    Step(1, kDt);
    EXPECT_FLOAT_EQ(fog->density, 2) << "one frame";
    MoveTo(player, {100, 0, 0});
    Step(1, kDt);
    EXPECT_FLOAT_EQ(fog->density, 0);

    MakeArea("never", {20, 0, 0}, 5, -1);
    MoveTo(player, {20, 0, 0});
    // With a negative time the area is still pushed, but the density keeps its outside value
    // through all three frames.
    Step(3, kDt);
    EXPECT_EQ(fog->stackSize(), 1u);
    EXPECT_FLOAT_EQ(fog->density, 0) << "no transition starts";
}

TEST_F(VerticalFogTest, AColourWriteDuringATransitionLastsOneFrame) {
    MakeArea("A", {0, 0, 0}, 1);
    MoveTo(player, {0, 0, 0});
    Step(1, kDt);
    // The blend starts from the colour saved at entry, not from the current one. Black to white at
    // half time gives 0.5 in green, whereas blending from the colour written here would leave
    // green at 1.
    fog->SetColor(Color(0, 1, 0, 1));
    Step(1, kDt);
    EXPECT_NEAR(fog->Color().r, 0.5f, 1e-6);
    EXPECT_NEAR(fog->Color().g, 0.5f, 1e-6) << "overwritten by the blend";
}

TEST_F(VerticalFogTest, ShaderValuesOnlyInsideFogCameraRenders) {
    fog->density = 0.5f;
    fog->startHeight = 1;
    fog->endHeight = -2;
    fog->color = Color(0.1f, 0.2f, 0.3f, 1);
    Camera* plain = MakeCamera("plain");
    // The depths fix the render order, so the list below reads main, plain, second.
    plain->depth = 1;
    Camera* second = MakeCamera("second");
    second->depth = 2;
    second->gameObject()->AddComponent<VerticalFogAttach>();
    Step();
    auto renders = CameraPass::renders();
    ASSERT_EQ(renders.size(), 3u);
    auto hasFog = [](const CameraRender& r) {
        return std::find(r.globalKeywords.begin(), r.globalKeywords.end(), VerticalFog::kKeyword) !=
               r.globalKeywords.end();
    };
    EXPECT_TRUE(hasFog(renders[0]));
    EXPECT_FALSE(hasFog(renders[1]));
    EXPECT_TRUE(hasFog(renders[2])) << "the attached camera";
    // The keyword is global, so it has to be off again after a fog camera's render; otherwise the
    // plain camera in between would see it.
    EXPECT_FALSE(Shader::IsKeywordEnabled(VerticalFog::kKeyword));
    ASSERT_EQ(renders[0].globalVectors.size(), 1u);
    EXPECT_EQ(renders[0].globalVectors[0].first, VerticalFog::VerticalFogParamKey());
    EXPECT_EQ(renders[0].globalVectors[0].second, Vector4(0.5f, 1, -2, 0));
    ASSERT_EQ(renders[0].globalColors.size(), 1u);
    EXPECT_EQ(renders[0].globalColors[0].second, Vector4(0.1f, 0.2f, 0.3f, 1));
    const int lookups = Shader::propertyLookups();
    Step();
    EXPECT_EQ(Shader::propertyLookups(), lookups) << "ids resolved once";
}

TEST_F(VerticalFogTest, TwoFogsGiveTheAttachErrorForEach) {
    MakeCamera("other fog")->gameObject()->AddComponent<VerticalFog>();
    // No frame is stepped here, so the search for a fog happens while the component is being
    // added.
    auto* attach = MakeCamera("second")->gameObject()->AddComponent<VerticalFogAttach>();
    EXPECT_FALSE(attach->vertical_fog);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Single VerticalFog Expected! Multi Inmain");
    EXPECT_EQ(errors[1], "Single VerticalFog Expected! Multi Inother fog");
}

TEST_F(VerticalFogTest, ADestroyedAreaStaysOnTheStackWithItsValues) {
    AreaAtmosphere* a = MakeArea("A", {0, 0, 0}, 1, 0.25f);
    MakeArea("B", {3, 0, 0}, 3, 0.25f);
    MoveTo(player, {-1.5f, 0, 0});
    Step(3, kDt);
    MoveTo(player, {1.5f, 0, 0});
    Step(3, kDt);
    Object::Destroy(a->gameObject());
    Step(1, kDt);
    EXPECT_EQ(fog->stackSize(), 2u) << "only an exit removes an area";
    MoveTo(player, {4.5f, 0, 0}); // leaves A's (gone) volume: no exit for it, leaves nothing else
    Step(1, kDt);
    MoveTo(player, {100, 0, 0}); // leaves B
    // B's exit uncovers A's entry, and the fog blends to density 1 although A's object no longer
    // exists.
    Step(3, kDt);
    EXPECT_EQ(fog->stackSize(), 1u);
    EXPECT_FLOAT_EQ(fog->density, 1) << "A's copied values";
}

TEST_F(VerticalFogTest, AFogDestroyedBeforeItsAreasIsSkipped) {
    AreaAtmosphere* a = MakeArea("A", {0, 0, 0}, 1);
    MoveTo(player, {0, 0, 0});
    Step(1, kDt);
    // The player is still inside when the fog goes. The exit that follows has to bring the area's
    // count to 0 without needing the fog.
    Object::Destroy(fog);
    Step(1, kDt);
    MoveTo(player, {100, 0, 0});
    Step(1, kDt);
    EXPECT_EQ(a->enterCount(), 0);
    EXPECT_TRUE(ErrorLines().empty());
}

} // namespace
