#pragma once
// Carries an actor through a leap on a rigid body: the rise and the forward speed follow the
// leap description's curves, gravity takes over when the vertical curve ends, the actor turns
// towards a steering input, is held back at border cells of the path grid, and lands by the
// stuck, slowing-fall or void rule. Every state change goes to one callback (MoveableObject
// registers it). Enabled only while a leap or fall is under way.
#include <functional>
#include <memory>

#include "engine/data/Field.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

class ActorQingGongObject;

namespace Kalvora {
class GridFindWay;
}

enum class QingGongState : int { None = 0, Up = 1, Down = 2, ReadyToGround = 3, OnGround = 4 };

class ActorQingGong : public engine::Behaviour {
  public:
    using StateCallback = std::function<void(QingGongState)>;

    // Border samples per step at most; a huge velocity must not scan without bound.
    static constexpr int kMaxBorderSamples = 1024;

    float forwardSpeed = 0;
    float m_GravityMultiplier = 1;
    float turnSpeed = 1000;
    float drag = 0;
    bool autoJump = false;
    float gravityIncrement = 1;
    bool m_IsGrounded = true;
    float m_GroundCheckDistance = 0.3f;
    QingGongState curState = QingGongState::None;
    engine::Vector3 inputDir;
    float stuckTimer = 0;
    float timer = 0;
    bool isForceLand = false;
    engine::Vector3 lastValidPos;
    float downTimer = 0;
    float lastFallingSpeed = 0;
    bool readyToGround = false;

    // Starts a leap `progress` (0..1) into its duration.
    void AddJumpForce(ActorQingGongObject* qinggongObject, float progress);
    void ForceLanding();
    void AdjustMoveMent(float fx, float fy);
    void StopForwardMove();
    void SetStateChangeCallBack(StateCallback callback) { stateCallBack_ = std::move(callback); }

    float Drag() const { return drag; }
    void SetDrag(float drag);
    // The body, made when missing (never made or removed).
    engine::Rigidbody* M_Rigidbody();
    engine::Rigidbody* bodyIfAny() const;
    bool verticalCurveActive() const { return verticalCurve_ != nullptr; }
    bool horizonCurveActive() const { return horizonCurve_ != nullptr; }

    // The process-wide grid and world-to-cell mapping.
    static void SetGridFindWay(std::shared_ptr<Kalvora::GridFindWay> grid);
    static const std::shared_ptr<Kalvora::GridFindWay>& GridFindWay();
    static void SetLogicMap(int originX, int originY, float width, float height);
    static engine::Vector2 WorldToLogic(float x, float z);
    static bool IsValidArea(const engine::Vector3& position);
    static bool IsBorder(const engine::Vector3& position);
    static bool IsTunnelArea(const engine::Vector3& position);
    // Tests: no grid, origin (0, 0), cells of size 0.
    static void ResetForTest();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void DeclareFields(engine::FieldList<ActorQingGong>& f);

  private:
    bool Running() const;
    // Reports a state; false when the callback disabled or destroyed the component.
    bool Report(QingGongState state);
    // Landing; false when a report stopped the component.
    bool Land();
    bool ForwardMotion(engine::Rigidbody& body, float dt);
    float CurveTime(const engine::AnimationCurve& curve, bool& release) const;

    engine::Rigidbody* body_ = nullptr;
    // The active curves: copies of the asset's, held while they run.
    std::shared_ptr<engine::AnimationCurve> verticalCurve_;
    std::shared_ptr<engine::AnimationCurve> horizonCurve_;
    StateCallback stateCallBack_;
};
