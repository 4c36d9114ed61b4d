#pragma once
// Keeps an actor on the scene's ground: every placement snaps to the ground under it (downward
// rays into one shared 8-hit buffer), water surfaces lift it when deep enough, flying actors
// keep a height over the ground. Walks and turns towards script targets on unscaled frame
// time with completion callbacks, and hands the actor to the leap physics (ActorQingGong) for
// jumps, falls off ledges and landings.
#include <functional>
#include <memory>

#include "actors/ActorQingGong.h"
#include "engine/data/Field.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

class ActorQingGongObject;

namespace Kalvora {
class GridFindWay;
}

class MoveableObject : public engine::Behaviour {
  public:
    using IntCallback = std::function<void(int)>;
    using BoolCallback = std::function<void(bool)>;
    using StateCallback = std::function<void(QingGongState)>;

    // The largest step up or drop that walking with leap physics takes in its stride.
    static float heightDifference;
    static constexpr int kHitBufferSize = 8;

    bool rotating = false;
    engine::Quaternion rotateTarget{0, 0, 0, 0};
    float rotateSpeed = 0;
    bool moving = false;
    engine::Vector3 moveTarget;
    float moveSpeed = 0;
    engine::Vector3 offset;
    bool checkWater = false;
    float waterHeight = 0;
    bool isInWater = false;
    bool isFly = false;
    engine::Vector3 fly_offset;
    float flyHeight = 0;
    float min_fly_height = 2;
    float max_fly_height = 120;
    bool enableQingGong = false;
    bool checkBuilding = false;
    float jumpHorizonSpeed = 5;
    bool isSimpleJump = false;
    bool isOnGround = true;

    // Placement.
    void SetPosition(const engine::Vector3& position);
    void SetOffset(const engine::Vector3& value);
    void SetFlyOffset(const engine::Vector3& value);
    void SetRotation(const engine::Vector3& euler);
    void SetRotation(const engine::Quaternion& rotation);
    void SetRotationOffset(const engine::Vector3& euler);
    void SetRotationX(float x);

    // Ground queries.
    engine::Vector3 FixToGround(const engine::Vector3& position);
    float Height(int layer, const engine::Vector3& position);
    // The highest ground under a position on the mask; negative infinity when none. The zero
    // vector stands for the actor's own position.
    float HeightByMask(int layerMask, const engine::Vector3& position);
    float GetNearestHeight(const engine::Vector3& position);

    // Walking and turning.
    void MoveTo(const engine::Vector3& target, float speed);
    void StopMove();
    void RotateTo(const engine::Vector3& target, float speed);
    void StopRotate();
    void SetMoveCallback(IntCallback callback) { moveCallback_ = std::move(callback); }
    void SetRotateCallback(IntCallback callback) { rotateCallback_ = std::move(callback); }
    bool IsOnGround() const { return isOnGround; }
    void SetIsOnGround(bool value);

    // Water.
    bool CheckWater() const { return checkWater; }
    void SetCheckWater(bool value);
    float WaterHeight() const { return waterHeight; }
    void SetWaterHeight(float value);
    bool IsInWater() const { return isInWater; }
    void SetEnterWaterCallBack(BoolCallback callback);

    // Flying.
    bool IsFly() const { return isFly; }
    void SetIsFly(bool value);
    float SetFlyHeight() const { return flyHeight; }
    void SetSetFlyHeight(float value) { flyHeight = value; }

    // Leap hand-over.
    void Jump(ActorQingGongObject* qinggongObject);
    void SimpleJump(ActorQingGongObject* qinggongObject, const engine::Vector3& target, bool autoJump);
    void JumpFormAir(float height, const engine::Vector3& target, ActorQingGongObject* qinggongObject,
                     float progress);
    void ForceLanding();
    void SetQingGongTarget(const engine::Vector3& target);
    void AdjustMoveMent(float fx, float fy);
    void SetGravityMultiplier(float multiplier);
    void SetDrag(float drag);
    float JumpHorizonSpeed() const { return jumpHorizonSpeed; }
    void SetJumpHorizonSpeed(float value);
    float GravityIncrement();
    void SetGravityIncrement(float value);
    bool IsTunnelArea(const engine::Vector3& position) const;
    void SetStateChangeCallBack(StateCallback callback) { stateCallBack_ = std::move(callback); }
    static void SetGridFindWay(std::shared_ptr<Kalvora::GridFindWay> grid);
    static void SetLogicMap(int originX, int originY, float width, float height);

    // The leap component, added (disabled, with the state hand-over wired) on first use.
    ActorQingGong* QingGong();
    ActorQingGong* qingGongIfAny() const;

    void Update() override;
    void FixedUpdate() override;

    static void DeclareFields(engine::FieldList<MoveableObject>& f);

  private:
    // Still alive, not being destroyed and enabled: a callback may have changed that.
    bool Running() const;
    void Place(const engine::Vector3& p);
    // The next position of a walk (E); `ok` false when a callback stopped the component.
    engine::Vector3 DoPosition(bool& ok);
    engine::Quaternion DoRotation(bool& ok);
    void OnQingGongState(QingGongState state);
    bool Call(const IntCallback& callback, int code);
    void KeepFlyHeight();

    IntCallback rotateCallback_;
    IntCallback moveCallback_;
    BoolCallback enterWaterCallBack_;
    StateCallback stateCallBack_;
    engine::Ref<ActorQingGong> qingGong_;
};
