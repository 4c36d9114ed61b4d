/*
 * Sets a scene up through a coroutine, then drives the actor from per-frame keys, gesture
 * callbacks and GUI buttons. Work that finishes later (the coroutine, gesture callbacks, tween
 * steps) holds an engine::Ref to the driver and tests it before use, because the driver can be
 * destroyed in between. Three flags gate the input: FlyUp sets isFly and isFlyUp, Risen clears
 * isFlyUp, Land sets isFlyDown and Landed clears all three. curFlyHeight links the parts: set-up
 * fills it from the ground, the buttons change it and the next rise aims for it.
 */
#include "render/driver/SceneDriver.h"

#include <cmath>
#include <limits>
#include <string>

#include "actors/CameraFollow.h"
#include "actors/MoveableObject.h"
#include "assets/AssetManager.h"
#include "core/ComponentExtensions.h"
#include "core/Scheduler.h"
#include "engine/anim/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/TouchGestures.h"
#include "engine/render/Camera.h"
#include "engine/render/TerrainShader.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneQueries.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/text/NumberFormat.h"
#include "host/GameRoot.h"
#include "render/GameLayers.h"
#include "render/SceneUtilities.h"

KALVORA_TYPE(Kalvora::SceneDriver, "Kalvora", engine::Behaviour);

namespace Kalvora {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Side of the two square control panels in the bottom corners, in GUI units.
constexpr float kBoxSize = 100;
// What MoveableObject.Height reports where there is no walkable ground.
constexpr float kNoGround = -std::numeric_limits<float>::infinity();

// The template a finished load produced, or null (logged) when there is none.
std::shared_ptr<GameObject> LoadedTemplate(WaitLoadObject& wait, const char* what) {
    auto go = wait.GetObject<GameObject>();
    if (!go) engine::Console::LogError(std::string("SceneDriver could not load ") + what + ".");
    return go;
}

} // namespace

void SceneDriver::Awake() {
    // Destroy takes the whole object, not just this component, and the return keeps the set-up
    // from starting inside the running game.
    if (GameRoot::Instance()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Scheduler::RunCoroutine(SetUp(engine::Ref<SceneDriver>(this)));
}

// Static, with the driver passed as a Ref, so that the coroutine can resume after the driver is
// gone. Each co_await is followed by a test of self for that reason. A missing camera is logged
// and set-up goes on; a missing actor ends it, leaving player null, no gestures subscribed and no
// batching done.
engine::Routine SceneDriver::SetUp(engine::Ref<SceneDriver> self) {
    auto cameraWait = AssetManager::LoadObject(kCameraBundle, kCameraAsset, engine::Type::Of<GameObject>());
    co_await std::static_pointer_cast<engine::CustomYieldInstruction>(cameraWait);
    if (!self) co_return;
    // The camera must exist before SetUpPlayer runs, since that looks up the main camera and hands
    // it the actor to follow.
    if (auto camera = LoadedTemplate(*cameraWait, kCameraAsset)) engine::Instantiate(camera.get());

    for (auto* terrain : engine::FindObjectsOfType<engine::TerrainShader>())
        terrain->Awake();

    // Any asset with another name is replaced by the default actor, so a value from the scene
    // survives only if its asset name matches; its bundle name is not compared.
    if (self->actorAsset.AssetName() != kActorAsset) self->actorAsset = AssetID(kActorBundle, kActorAsset);
    auto actorWait = AssetManager::LoadObject(self->actorAsset, engine::Type::Of<GameObject>());
    co_await std::static_pointer_cast<engine::CustomYieldInstruction>(actorWait);
    if (!self) co_return;
    auto actor = LoadedTemplate(*actorWait, kActorAsset);
    if (!actor) co_return;
    self->SetUpPlayer(engine::Instantiate(actor.get()));
    self->SetUpGestures();
    SceneOptimizeMgr::StaticBatch();
}

void SceneDriver::SetUpPlayer(GameObject* instance) {
    player = instance;
    GameObjectExtensions::SetLayerRecursively(instance, GameLayers::Role());
    animator = instance->GetComponentInChildren<engine::Animator>(true);
    moveable = GameObjectExtensions::GetOrAddComponent<MoveableObject>(instance);
    // The actor starts where the driver's object stands. This comes before GroundHeight, which
    // asks for the ground at the actor's current position.
    moveable->SetPosition(transform()->position());
    curFlyHeight = GroundHeight();
    engine::Ref<SceneDriver> self(this);
    // Returns the animation to status 0, whatever number the callback receives; Move and Tap set
    // it to 1 when they start a walk.
    moveable->SetMoveCallback([self](int) {
        if (self) self->SetStatus(0);
    });
    if (engine::Camera* main = engine::Camera::main()) {
        if (auto* follow = main->GetComponentInParent<CameraFollow>(true)) {
            follow->SetTarget(instance->transform());
            // Follows SetTarget because it has to sync to the new target.
            follow->SyncImmediate();
            cameraFollow = follow;
        }
    }
}

void SceneDriver::SetUpGestures() {
    GameObject::Create("TouchGestures")->AddComponent<engine::TouchGestures>();
    engine::Ref<SceneDriver> self(this);
    // The ids are kept because Unsubscribe needs them in OnDestroy. The callbacks read
    // cameraFollow at the time of the gesture, so swipes and pinches do nothing while there is no
    // follow camera.
    gestureIds_.push_back(
        engine::TouchGestures::Subscribe(engine::GestureEvent::Swipe, [self](const engine::Gesture& g) {
            if (self && self->cameraFollow) self->cameraFollow->Swipe(g.swipeVector.x, g.swipeVector.y);
        }));
    gestureIds_.push_back(
        engine::TouchGestures::Subscribe(engine::GestureEvent::Pinch, [self](const engine::Gesture& g) {
            if (self && self->cameraFollow) self->cameraFollow->Pinch(g.deltaPinch);
        }));
    gestureIds_.push_back(
        engine::TouchGestures::Subscribe(engine::GestureEvent::SimpleTap, [self](const engine::Gesture& g) {
            if (self) self->Tap(g.position);
        }));
}

void SceneDriver::OnDestroy() {
    // If the driver goes before set-up got as far as the gestures, the list is empty and nothing
    // is unsubscribed.
    for (int id : gestureIds_)
        engine::TouchGestures::Unsubscribe(id);
    gestureIds_.clear();
}

float SceneDriver::GroundHeight() {
    // A zero position asks at the actor's own position.
    return moveable ? moveable->Height(GameLayers::Walkable(), Vector3()) : kNoGround;
}

void SceneDriver::SetStatus(int status) {
    if (animator) animator->SetInteger("status", status);
}

void SceneDriver::Update() {
    // player stays null until the actor has loaded, so keys are ignored until then.
    if (!player) return;
    using engine::Input;
    using engine::KeyCode;
    // Each held key makes its own Move call: W and D together give two calls, one ahead and one to
    // the right, not a single diagonal one.
    if (Input::GetKey(KeyCode::W)) Move(0, 1);
    if (Input::GetKey(KeyCode::S)) Move(0, -1);
    if (Input::GetKey(KeyCode::A)) Move(-1, 0);
    if (Input::GetKey(KeyCode::D)) Move(1, 0);
}

void SceneDriver::Move(float fx, float fy) {
    if (isFlyUp || isFlyDown || !player || !moveable) return;
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    // Turns the key direction into a yaw and applies it to the camera's forward vector, then
    // flattens the result so that the camera's pitch neither tilts nor shortens the step. With the
    // camera looking along +Z and down, D gives a yaw of 90 degrees, dir becomes (1, 0, 0) and the
    // target lies kMoveStep, 8 units, along +X.
    Vector3 euler = engine::Quaternion::LookRotation(Vector3(fx, 0, fy)).eulerAngles();
    euler.z = 0;
    Vector3 dir = engine::Quaternion::Euler(euler) * main->transform()->forward();
    dir = Vector3(dir.x, 0, dir.z).normalized();
    engine::Console::Log(dir.ToString());
    const Vector3 target = player->transform()->position() + dir * kMoveStep;
    // The turn comes before the ground test, so the actor faces the chosen way even when it can't
    // walk there.
    moveable->RotateTo(target, kTurnSpeed);
    // An exact comparison works here because kNoGround is negative infinity, not a rounded value.
    // The test applies in flight too.
    if (moveable->Height(GameLayers::Walkable(), target) == kNoGround) return;
    moveable->MoveTo(target, moveSpeed);
    SetStatus(1);
}

void SceneDriver::Tap(const Vector2& screen) {
    if (isFly || isFlyUp || isFlyDown || !player || !moveable) return;
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    engine::RaycastHit hit;
    // Only the walkable layer is tested, so other colliders in front of the ground don't block the
    // tap, and a tap that hits no walkable ground changes nothing.
    const engine::Ray ray = main->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity,
                                  engine::LayerBit(GameLayers::Walkable())))
        return;
    moveable->RotateTo(hit.point, kTurnSpeed);
    moveable->MoveTo(hit.point, moveSpeed);
    SetStatus(1);
}

void SceneDriver::TweenPlayerHeight(float height, float seconds, void (SceneDriver::*done)()) {
    // Binds the tween to the player of this moment. done runs only if the driver and that object
    // still exist and it is still the current player, so Risen and Landed can use player without a
    // test.
    engine::Ref<GameObject> target = player;
    engine::Ref<SceneDriver> self(this);
    engine::Tweens::To([target] { return target ? target->transform()->position().y : 0.0f; },
                       [target](float y) {
                           if (!target) return; // destroyed: the tween runs out quietly
                           // Reads the position afresh at each step and replaces only y, so the
                           // tween leaves x and z as it finds them.
                           Vector3 p = target->transform()->position();
                           p.y = y;
                           target->transform()->SetPosition(p);
                       },
                       height, seconds)
        ->OnComplete([self, target, done] {
            if (self && target && self->player.get() == target.get()) (self.get()->*done)();
        });
}

void SceneDriver::FlyUp() {
    if (isFly || !moveable) return;
    moveable->StopMove();
    // Both flags are set before the tween starts: isFly turns down a second FlyUp, and isFlyUp
    // blocks moves, taps and landing until Risen clears it.
    isFly = true;
    isFlyUp = true;
    TweenPlayerHeight(curFlyHeight, 1, &SceneDriver::Risen);
}

void SceneDriver::Risen() {
    // The moveable is switched to flight only now, when the tween has stopped writing the height.
    moveable->SetIsFly(true);
    isFlyUp = false;
    moveSpeed = 15;
}

void SceneDriver::Land() {
    if (!isFly || isFlyUp || isFlyDown || !moveable) return;
    // The ground is checked before anything changes, so a refused landing leaves the actor flying
    // as before.
    const float ground = GroundHeight();
    if (ground == kNoGround) {
        engine::Console::LogError(kNoGroundError);
        return;
    }
    moveable->StopMove();
    isFlyDown = true;
    TweenPlayerHeight(ground, 1, &SceneDriver::Landed);
}

void SceneDriver::Landed() {
    isFly = isFlyUp = isFlyDown = false;
    moveable->SetIsFly(false);
    moveable->SetOffset(Vector3());
    // Hands the moveable the position that the tween wrote straight to the transform.
    moveable->SetPosition(player->transform()->position());
    if (wing) {
        engine::Object::Destroy(wing.get());
        wing = nullptr;
        if (animator) animator->SetLayerWeight(1, 0);
    }
    moveSpeed = 5;
}

void SceneDriver::TweenFlyHeight(float delta, bool echo) {
    engine::Ref<SceneDriver> self(this);
    // Animates curFlyHeight itself and passes each step on to the moveable. The end value is fixed
    // at the call, from the height at that moment.
    engine::Tweens::To([self] { return self ? self->curFlyHeight : 0.0f; },
                       [self, echo](float v) {
                           if (!self) return;
                           self->curFlyHeight = v;
                           if (echo) engine::Console::LogError("=====" + engine::ToString(v));
                           if (self->moveable) self->moveable->SetSetFlyHeight(v);
                       },
                       curFlyHeight + delta, 0.2f);
}

void SceneDriver::Rise() {
    // The test needs more than 1 unit of room but the step is 2. With the default maximum of 120,
    // a height of 118 rises to 120, while 119 is refused because 120 > 120 is false.
    if (maxFlyHeight > curFlyHeight + 1) TweenFlyHeight(2, true);
}

void SceneDriver::Descend() {
    // The lower limit moves with the ground under the actor. With ground at 0 and the default
    // offset of 2, a height of 5 passes (4 > 2) and goes to 3, where 2 > 2 fails and the next
    // press does nothing.
    if (curFlyHeight - 1 > GroundHeight() + minFlyOffset) TweenFlyHeight(-2, false);
}

void SceneDriver::OnGUI() {
    using engine::GUI;
    const auto skin = GUI::skin();
    GUI::Label(Rect(5, 5, 100, 25), "Speed:");
    // The slider's result is written back on every GUI pass, so it holds moveSpeed within 5 to 20.
    // The speeds set by Landed (5) and Risen (15) lie in that range and show up on the slider.
    moveSpeed = GUI::HorizontalSlider(Rect(50, 10, 100, 100), moveSpeed, 5, 20, skin->horizontalSlider,
                                      skin->horizontalSliderThumb);
    GUI::Label(Rect(5, 25, 100, 25), engine::ToString(moveSpeed));

    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const Rect left(0, h - kBoxSize, kBoxSize, kBoxSize);
    GUI::Box(left, "", skin->box);
    GUI::Label(Rect(left.x + 5, left.y + 5, 90, 25), "飞行切换：");
    const Rect leftButton(left.x + 5, left.y + 35, 90, 25);
    // Offers take-off on the ground and landing in the air, and no button while either tween runs.
    if (!isFly) {
        if (GUI::Button(leftButton, "飞行")) FlyUp();
    } else if (!isFlyUp && !isFlyDown) {
        if (GUI::Button(leftButton, "降落")) Land();
    }

    // The height buttons wait for the rise to end: its tween took its target when it started, so a
    // change to curFlyHeight would not reach it.
    if (isFly && !isFlyUp) {
        const Rect right(w - kBoxSize, h - kBoxSize, kBoxSize, kBoxSize);
        GUI::Box(right, "", skin->box);
        GUI::Label(Rect(right.x + 5, right.y + 5, 90, 25), "飞行高度：");
        if (GUI::Button(Rect(right.x + 5, right.y + 35, 90, 25), "上升")) Rise();
        if (GUI::Button(Rect(right.x + 5, right.y + 65, 90, 25), "下降")) Descend();
    }
}

void SceneDriver::DeclareFields(engine::FieldList<SceneDriver>& f) {
    f.Add("actorAsset", &SceneDriver::actorAsset)
        .Add("cameraFollow", &SceneDriver::cameraFollow)
        .Add("minFlyOffset", &SceneDriver::minFlyOffset)
        .Add("maxFlyHeight", &SceneDriver::maxFlyHeight);
}

} // namespace Kalvora
