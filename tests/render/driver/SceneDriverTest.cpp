// The scene test driver in a scene with box ground on the walkable layer, over real bundles
// holding a stand-in follow camera and a stand-in test actor.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "actors/CameraFollow.h"
#include "actors/MoveableObject.h"
#include "assets/AssetManager.h"
#include "assets/AssetTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/LayerNames.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/TerrainShader.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "host/GameRoot.h"
#include "render/GameLayers.h"
#include "render/driver/SceneDriver.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Kalvora::SceneDriver;

namespace {

// Records what exists when the driver runs its creation step again.
class WatchedTerrain : public engine::TerrainShader {
  public:
    // Each Awake overwrites both flags, so they describe the latest run. The first run comes from
    // SetUp, when neither clone exists; the driver causes the second.
    bool cameraSeen = false, actorSeen = false;
    void Awake() override {
        TerrainShader::Awake();
        cameraSeen = GameObject::Find("CameraFollow(Clone)") != nullptr;
        actorSeen = GameObject::Find("1201001(Clone)") != nullptr;
    }
};

// Builds real bundles, then a ground box and a watched terrain, and leaves the driver to the
// tests, because some need objects in the scene before it starts.
class SceneDriverTest : public kalvora::test::AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // The names come before the ground is made, since its layer is looked up through
        // GameLayers.
        engine::LayerMask::SetLayerName(8, "Walkable");
        engine::LayerMask::SetLayerName(11, "Role");
        GameLayers::ResetForTest();
        engine::StaticBatchingUtility::ClearCalls();
        engine::GUI::ResetState();
        BuildContent();
        // Ground: top at y = 1 over x and z in -50..50.
        ground = GameObject::Create("ground");
        ground->SetLayer(GameLayers::Walkable());
        ground->transform()->SetPosition({0, 0, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {100, 2, 100};
        // Adding the component runs Awake once, which is why a count of 1 later means the driver
        // never touched the terrain.
        terrain = GameObject::Create("terrain")->AddComponent<WatchedTerrain>();
    }
    void TearDown() override {
        // Tweens are stopped before the scene goes, so that one still under way does not run on
        // into the next test.
        engine::Tweens::KillAll();
        Kalvora::AssetManager::ResetForTest();
        AssetsFixture::TearDown();
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
        engine::StaticBatchingUtility::ClearCalls();
    }
    // Writes the content files, builds them into the package and loads the local manifest, in that
    // order, as each step reads what the one before produced.
    void BuildContent() {
        const auto content = contentDir();
        auto write = [&](const std::string& rel, const std::string& text) {
            WriteText((content / rel).string(), text);
        };
        // The follow component sits on the root and the tagged camera on a child. Camera::main()
        // therefore finds the child, and a search through its parents leads to the follow
        // component.
        write("camera/CameraFollow.prefab",
              R"({"kalvora": "template", "version": 1, "root": {"name": "CameraFollow",
            "components": [{"type": "Transform"}, {"type": "CameraFollow"}],
            "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [
                {"type": "Transform"},
                {"type": "Camera"}]}]}})");
        // The Animator is on the child "model" and not on the root, so the driver has to look
        // below the root for it. The child also shows whether the layer reaches the whole actor.
        write("actor/1201001.prefab", R"({"kalvora": "template", "version": 1, "root": {"name": "1201001",
            "components": [{"type": "Transform"}],
            "children": [{"name": "model", "components": [{"type": "Transform"}, {"type": "Animator"}]}]}})");
        // The file patterns decide which prefab lands in which bundle. The actor's bundle has to
        // match the one the driver's own constants name, or set-up would never become ready.
        write("description.json", R"({"bundles": [
            {"name": "scenes_prefab", "files": ["camera/*"]},
            {"name": "actors/role/1201001_prefab", "files": ["actor/*"]}]})");
        auto built = BuildContentIntoPackage();
        ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);
        auto wait = Kalvora::AssetManager::LoadLocalManifest("AssetBundle");
        ASSERT_NE(wait, nullptr);
        // The manifest arrives over several frames, so frames are stepped until the wait ends.
        ASSERT_TRUE(StepUntil([&] { return !wait->keepWaiting(); }));
        Kalvora::AssetManager::SetIgnoreHashCheck(true);
    }
    // The position is set before the component is added, so it is already there when the driver
    // wakes. The actor is later expected at the same point, (3, 1, 4) by default, which is on the
    // ground's surface.
    SceneDriver* Driver(Vector3 at = {3, 1, 4}) {
        auto* go = GameObject::Create("driver");
        go->transform()->SetPosition(at);
        return go->AddComponent<SceneDriver>();
    }
    // Set up, with an animator controller that has the "status" parameter.
    SceneDriver* ReadyDriver() {
        SceneDriver* d = Driver();
        // An ASSERT returns without a value and so cannot be used in a function that returns a
        // pointer; EXPECT records the failure and goes on.
        EXPECT_TRUE(StepUntil([&] { return d->Ready(); }));
        // The prefab's Animator comes without a controller. Tests read the walk state from
        // "status", so the parameter has to exist before the driver moves the actor.
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("status", engine::AnimatorControllerParameterType::Int);
        c->AddLayer("Base");
        c->AddState(0, "Idle");
        d->animator->SetRuntimeAnimatorController(c);
        Step();
        return d;
    }
    // The record of the last repaint pass with this kind and text (null when none).
    static const engine::GuiRecord* Record(engine::GuiRecordKind kind, const std::string& text) {
        // The kind counts as well as the text, because a label and a button may read alike. The
        // result points into the recording, so use it before another frame is stepped.
        for (const auto& r : engine::GUI::recording())
            if (r.kind == kind && r.text == text) return &r;
        return nullptr;
    }
    bool Press(const char* button) {
        engine::GuiDriver gui(1.0f / 32.0f);
        return gui.ClickText(button);
    }
    // Counts 32 frames to a second, like the GuiDriver in Press. Adding 0.5 rounds to the nearest
    // frame: 0.5 s gives 16.5, cut to 16.
    void Seconds(float s) { Step(int(s * 32 + 0.5f)); }
    // Steps one frame more than asked, so that the release is seen too: a hold of 1 runs two
    // frames.
    void HoldKey(engine::KeyCode key, int frames) {
        engine::Input::InjectKey(key, true);
        Step(frames);
        engine::Input::InjectKey(key, false);
        Step();
    }
    // Began and Ended go into separate frames, so the driver meets each phase on its own.
    void Tap(Vector2 screen) {
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, screen);
        Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, screen);
        Step();
    }
    // Drops the height and scales to length 1, which makes directions comparable whatever the
    // camera's tilt.
    static Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z).normalized(); }

    GameObject* ground = nullptr;
    WatchedTerrain* terrain = nullptr;
};

TEST_F(SceneDriverTest, RemovesItselfWhenARootExists) {
    auto* rootObject = GameObject::Create("root");
    // The object is inactive while the root is added, and the instance is checked once it is
    // switched on.
    rootObject->SetActive(false);
    rootObject->AddComponent<Kalvora::GameRoot>();
    rootObject->SetActive(true);
    ASSERT_NE(Kalvora::GameRoot::Instance(), nullptr);
    // A Ref turns false when its object is destroyed, which a plain pointer would not show.
    engine::Ref<SceneDriver> d = Driver();
    // The root goes before any frame is stepped. A driver that first looked for it in a later
    // frame would find none and start loading.
    engine::Object::DestroyImmediate(rootObject);
    Step(3);
    EXPECT_FALSE(d) << "its object is gone";
    EXPECT_EQ(GameObject::Find("driver"), nullptr);
    EXPECT_EQ(GameObject::Find("CameraFollow(Clone)"), nullptr) << "nothing was loaded";
    EXPECT_EQ(terrain->creationRuns(), 1);
}

TEST_F(SceneDriverTest, SetsUpCameraTerrainActorAndEndsWithStaticBatching) {
    // The static batch group, so that the batching leaves a record.
    auto* batch = GameObject::Create("batch");
    batch->SetTag("StaticBatching");
    auto* part = GameObject::Create("part");
    part->transform()->SetParent(batch->transform());
    part->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>();
    part->AddComponent<engine::MeshRenderer>();

    SceneDriver* d = Driver();
    // A value that differs from the driver's own constants, to show that set-up overwrites it.
    d->actorAsset = Kalvora::AssetID("elsewhere", "other.prefab");
    bool batchedBeforeActor = false;
    // The condition runs again as frames pass, so it also catches batching that happens while the
    // driver is not yet ready. SetUp cleared the calls, so a call found here belongs to this run.
    ASSERT_TRUE(StepUntil([&] {
        if (!d->Ready() && !engine::StaticBatchingUtility::calls().empty()) batchedBeforeActor = true;
        return d->Ready();
    }));
    EXPECT_FALSE(batchedBeforeActor);
    EXPECT_FALSE(engine::StaticBatchingUtility::calls().empty()) << "batching ends the set-up";

    // One run from SetUp and one from the driver. The two flags then place the second run between
    // the camera and the actor.
    EXPECT_EQ(terrain->creationRuns(), 2);
    EXPECT_TRUE(terrain->cameraSeen) << "after the camera";
    EXPECT_FALSE(terrain->actorSeen) << "before the actor";
    EXPECT_EQ(d->actorAsset, Kalvora::AssetID(SceneDriver::kActorBundle, SceneDriver::kActorAsset));

    GameObject* player = d->player.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->layer(), GameLayers::Role());
    EXPECT_EQ(player->transform()->GetChild(0)->gameObject()->layer(), GameLayers::Role());
    EXPECT_NE(d->animator.get(), nullptr);
    ASSERT_NE(d->moveable.get(), nullptr);
    EXPECT_EQ(player->GetComponent<MoveableObject>(), d->moveable.get());
    EXPECT_EQ(player->transform()->position(), Vector3(3, 1, 4));
    // The ground box is 2 high and centred on 0, so its top is at 1.
    EXPECT_FLOAT_EQ(d->curFlyHeight, 1) << "the walkable height";
    ASSERT_NE(d->cameraFollow.get(), nullptr);
    EXPECT_EQ(d->cameraFollow->Target(), player->transform());
    EXPECT_EQ(engine::Camera::main()->GetComponentInParent<CameraFollow>(), d->cameraFollow.get());
}

TEST_F(SceneDriverTest, KeysWalkAlongTheCameraAndTapsWalkToTheHitPoint) {
    SceneDriver* d = ReadyDriver();
    GameObject* player = d->player.get();
    const Vector3 start = player->transform()->position();
    const Vector3 forward = Flat(engine::Camera::main()->transform()->forward());
    // Flat gives length 1, or zero for a camera looking straight down, in which case the
    // comparisons below would mean nothing.
    ASSERT_GT(forward.sqrMagnitude(), 0.9f) << "the camera looks along the ground";
    HoldKey(engine::KeyCode::W, 1); // one move, from the start
    // A key press aims 8 units ahead along the camera's flattened forward direction, measured from
    // where the actor stood.
    EXPECT_NEAR(d->moveable->moveTarget.x, start.x + forward.x * 8, 1e-3);
    EXPECT_NEAR(d->moveable->moveTarget.z, start.z + forward.z * 8, 1e-3);
    EXPECT_EQ(d->animator->GetInteger("status"), 1);
    const Vector3 moved = Flat(player->transform()->position() - start);
    EXPECT_NEAR(moved.x, forward.x, 1e-3);
    EXPECT_NEAR(moved.z, forward.z, 1e-3);
    EXPECT_TRUE(LogContains(forward.ToString())) << "the direction is written out";

    // D turns the direction a quarter to the right of the camera.
    HoldKey(engine::KeyCode::D, 1);
    // In these axes up x forward gives right: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    const Vector3 right = Vector3::Cross(Vector3::up, forward);
    // Measured from the actor's present position, since the W walk has already moved it away from
    // the start.
    const Vector3 target = d->moveable->moveTarget - player->transform()->position();
    EXPECT_NEAR(Flat(target).x, right.x, 1e-2);
    EXPECT_NEAR(Flat(target).z, right.z, 1e-2);

    // A tap on the ground walks to the hit point (the camera settles first).
    d->moveable->StopMove();
    Seconds(3);
    // Halfway across and a quarter of the way up the screen, below the centre, where the ray meets
    // the ground.
    const Vector2 screen(float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.25f);
    engine::RaycastHit hit;
    // The expected point is computed before the tap with the same camera, and the mask keeps the
    // ray from stopping at the actor.
    ASSERT_TRUE(
        engine::Physics::Raycast(engine::Camera::main()->ScreenPointToRay(Vector3(screen.x, screen.y, 0)),
                                 hit, engine::Physics::kInfinity, engine::LayerBit(GameLayers::Walkable())));
    Tap(screen);
    EXPECT_TRUE(d->moveable->moving);
    EXPECT_NEAR(d->moveable->moveTarget.x, hit.point.x, 1e-3);
    EXPECT_NEAR(d->moveable->moveTarget.z, hit.point.z, 1e-3);

    // The walk ends with status 0.
    ASSERT_TRUE(StepUntil([&] { return !d->moveable->moving; }));
    EXPECT_FALSE(d->moveable->moving);
    EXPECT_EQ(d->animator->GetInteger("status"), 0);
}

TEST_F(SceneDriverTest, PanelFliesUpAndLandsAndIgnoresInputWhileRising) {
    SceneDriver* d = ReadyDriver();
    using engine::GuiRecordKind;
    const float h = float(engine::Screen::height()), w = float(engine::Screen::width());
    ASSERT_NE(Record(GuiRecordKind::Label, "Speed:"), nullptr);
    EXPECT_EQ(Record(GuiRecordKind::Label, "Speed:")->rect, engine::Rect(5, 5, 100, 25));
    ASSERT_NE(Record(GuiRecordKind::Label, "5"), nullptr);
    EXPECT_EQ(Record(GuiRecordKind::Label, "5")->rect, engine::Rect(5, 25, 100, 25));
    bool slider = false;
    // Record searches by text, so the slider is found by its rectangle instead.
    for (const auto& r : engine::GUI::recording())
        slider |= r.kind == GuiRecordKind::Slider && r.rect == engine::Rect(50, 10, 100, 100);
    EXPECT_TRUE(slider);
    // The panel's texts: 飞行切换 switches flight, 飞行 takes off, 降落 lands, 飞行高度 is the fly height, and
    // 上升 and 下降 go up and down.
    ASSERT_NE(Record(GuiRecordKind::Label, "飞行切换："), nullptr);
    EXPECT_EQ(Record(GuiRecordKind::Label, "飞行切换：")->rect.y, h - 95);
    EXPECT_NE(Record(GuiRecordKind::Button, "飞行"), nullptr);
    EXPECT_EQ(Record(GuiRecordKind::Button, "降落"), nullptr);
    EXPECT_EQ(Record(GuiRecordKind::Label, "飞行高度："), nullptr);

    // Rising: keys and taps do nothing.
    ASSERT_TRUE(Press("飞行"));
    EXPECT_TRUE(d->isFly);
    EXPECT_TRUE(d->isFlyUp);
    HoldKey(engine::KeyCode::W, 2);
    Tap(Vector2(w * 0.5f, h * 0.25f));
    EXPECT_FALSE(d->moveable->moving);
    EXPECT_EQ(Record(GuiRecordKind::Label, "飞行高度："), nullptr) << "no height box while rising";
    EXPECT_EQ(Record(GuiRecordKind::Button, "降落"), nullptr) << "no landing while rising";

    // The rise has to finish within this second. Landing and the height box then appear, and the
    // speed goes from 5 to 15.
    Seconds(1);
    EXPECT_FALSE(d->isFlyUp);
    EXPECT_TRUE(d->moveable->IsFly());
    EXPECT_EQ(d->moveSpeed, 15);
    ASSERT_NE(Record(GuiRecordKind::Label, "飞行高度："), nullptr);
    EXPECT_EQ(Record(GuiRecordKind::Label, "飞行高度：")->rect.x, w - 95);

    // Up by 2, with the fly height handed to the movement.
    ASSERT_TRUE(Press("上升"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(d->curFlyHeight, 3);
    // Called without an argument, SetFlyHeight gives back the height the movement holds.
    EXPECT_FLOAT_EQ(d->moveable->SetFlyHeight(), 3);
    EXPECT_TRUE(LogContains("=====3"));
    // Down only while it stays above the ground (1) plus minFlyOffset (2) by more than 1.
    ASSERT_TRUE(Press("下降"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(d->curFlyHeight, 3);
    ASSERT_TRUE(Press("上升"));
    Seconds(0.5f);
    ASSERT_TRUE(Press("下降"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(d->curFlyHeight, 3);
    EXPECT_FLOAT_EQ(d->moveable->SetFlyHeight(), 3);
    // Flying: taps are ignored, keys walk.
    Tap(Vector2(w * 0.5f, h * 0.25f));
    EXPECT_FALSE(d->moveable->moving);

    ASSERT_TRUE(Press("降落"));
    EXPECT_TRUE(d->isFlyDown);
    Seconds(1.5f);
    EXPECT_FALSE(d->isFly);
    EXPECT_FALSE(d->isFlyDown);
    EXPECT_FALSE(d->moveable->IsFly());
    EXPECT_EQ(d->moveSpeed, 5);
    EXPECT_NEAR(d->player->transform()->position().y, 1, 1e-4);
    EXPECT_NE(Record(GuiRecordKind::Button, "飞行"), nullptr);
}

TEST_F(SceneDriverTest, LandingOverNoGroundFailsAndADestroyedPlayerEndsTheTweenQuietly) {
    SceneDriver* d = ReadyDriver();
    ASSERT_TRUE(Press("飞行"));
    Seconds(1.5f);
    ASSERT_TRUE(d->moveable->IsFly());
    // With the collider off there is no walkable ground to land on. The press must report that and
    // leave the driver flying, so that a later press can still land.
    ground->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // Clearing first ties the message to this press.
    ClearLog();
    ASSERT_TRUE(Press("降落"));
    EXPECT_TRUE(LogContains(SceneDriver::kNoGroundError));
    EXPECT_TRUE(d->isFly);
    EXPECT_FALSE(d->isFlyDown);

    ground->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    ASSERT_TRUE(Press("降落"));
    // The actor is destroyed while the landing tween is still moving it.
    engine::Object::DestroyImmediate(d->player.get());
    ClearLog();
    // Longer than the 1.5 s that the other test allows a landing, so a surviving tween would have
    // completed by now.
    Seconds(2);
    EXPECT_TRUE(ErrorLines().empty());
    // The flag is cleared when a landing completes. It stays set here, and the tween itself must
    // be gone as well.
    EXPECT_TRUE(d->isFlyDown) << "the landing never completed";
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

} // namespace
