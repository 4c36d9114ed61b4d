#pragma once
// A development harness for playing a scene on its own, without the game's start-up: it loads
// the follow camera and a test actor, walks the actor with keys (W, S, A, D relative to the
// camera) and taps on walkable ground, flies it up and down, orbits and zooms the camera with
// swipes and pinches, and runs the scene's static batching. It shows a small control panel
// through the immediate-mode GUI. Inside the running game (a GameRoot exists) it removes its
// own object at once. Main thread only.
//
// States: on the ground, rising (a 1 s tween), flying, landing (a 1 s tween). Key moves are
// ignored while rising or landing, taps in every flight state. A player destroyed during a
// tween ends it quietly.
#include <vector>

#include "assets/AssetID.h"
#include "engine/data/Field.h"
#include "engine/gui/Gui.h"
#include "engine/math/Vector.h"
#include "engine/platform/Tween.h"
#include "engine/runtime/Coroutine.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class CameraFollow;
class MoveableObject;

namespace Kalvora {

class SceneDriver : public engine::GuiBehaviour {
  public:
    static constexpr const char* kCameraBundle = "scenes_prefab";
    static constexpr const char* kCameraAsset = "CameraFollow.prefab";
    static constexpr const char* kActorBundle = "actors/role/1201001_prefab";
    static constexpr const char* kActorAsset = "1201001.prefab";
    static constexpr const char* kNoGroundError = "不能在不可行走区域停止飞行！";
    static constexpr float kMoveStep = 8;
    static constexpr float kTurnSpeed = 10;

    AssetID actorAsset;
    engine::Ref<CameraFollow> cameraFollow;
    float minFlyOffset = 2;
    float maxFlyHeight = 120;

    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Animator> animator;
    engine::Ref<MoveableObject> moveable;
    float moveSpeed = 5;
    float curFlyHeight = 0;
    bool isFly = false, isFlyUp = false, isFlyDown = false;
    engine::Ref<engine::GameObject> wing;

    void Awake() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    // Walks towards (fx, fy) relative to the main camera.
    void Move(float fx, float fy);
    // A simple tap at a screen position (pixels from the bottom left).
    void Tap(const engine::Vector2& screen);
    void FlyUp();
    void Land();
    void Rise();
    void Descend();

    // Set-up is done once the actor exists.
    bool Ready() const { return bool(player); }

    static void DeclareFields(engine::FieldList<SceneDriver>& f);

  private:
    static engine::Routine SetUp(engine::Ref<SceneDriver> self);
    void SetUpPlayer(engine::GameObject* instance);
    void SetUpGestures();
    float GroundHeight();
    void SetStatus(int status);
    // Tweens the player's height to `height` over `seconds`, then calls `done` if the player
    // still exists.
    void TweenPlayerHeight(float height, float seconds, void (SceneDriver::*done)());
    void TweenFlyHeight(float delta, bool echo);
    void Risen();
    void Landed();

    std::vector<int> gestureIds_;
};

} // namespace Kalvora
