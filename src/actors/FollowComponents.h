#pragma once
// Small components that move, turn or clean up one object every frame in a fixed relation to
// something else: effects, name plates, weapons and pick-ups carried around the actors.
// The constraints (AttachTransform, FollowConstraint, LookAtConstraint, LookTarget) run after
// all per-frame updates, in creation order; the others in the per-frame update. A missing or
// destroyed target makes a component do nothing that frame. Times are scaled game time.
#include "core/KeyedDelegate.h"
#include "engine/data/Field.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

// Takes the target's rotation times `rotation` (Euler angles) and sits at `offset` in the
// target's frame.
class AttachTransform : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;
    engine::Vector3 rotation;

    void LateUpdate() override;
    static void DeclareFields(engine::FieldList<AttachTransform>& f);
};

// Holds the world yaw at offY while a parent transform is set (none switches the lock off).
class LockRotation : public engine::Behaviour {
  public:
    void SetParentTransform(engine::Transform* transform) { parentTransform_ = transform; }
    void SetOffY(float y) { offY_ = y; }
    engine::Transform* parentTransform() const { return parentTransform_.get(); }
    float offY() const { return offY_; }

    void Update() override;
    static void DeclareFields(engine::FieldList<LockRotation>& f);

  private:
    engine::Ref<engine::Transform> parentTransform_;
    float offY_ = 0;
};

// Turns about its own axes by (x, y, z) degrees per second.
class SelfRotate : public engine::Behaviour {
  public:
    float x = 0, y = 0, z = 0;

    void Update() override;
    static void DeclareFields(engine::FieldList<SelfRotate>& f);
};

// Moves its local position by distanceUnit scaled per axis by the elastic curves over
// totalTime, and sets a uniform local scale from the scale curve; the default curves move
// linearly and grow from 0 to 1. A callback may start another move or destroy the component.
class CurveMove : public engine::Behaviour {
  public:
    using Callback = Kalvora::KeyedDelegate<void()>;

    engine::AnimationCurve elasticX = DefaultCurve(), elasticY = DefaultCurve(), elasticZ = DefaultCurve();
    engine::AnimationCurve scale = DefaultCurve();

    // A total time of 0 or less (or not a number) places the object at the curves' end (t = 1,
    // scale included) and calls back at once.
    void Move(const engine::Vector3& distanceUnit, float totalTime, Callback moveEndCallback);
    // Moves by the signed difference between targetLocalPos and the current local position.
    void MoveTo(const engine::Vector3& targetLocalPos, float totalTime, Callback moveEndCallback);
    bool IsMoveing() const { return totalTime_ > 0; }
    // Stops where it is, without calling back.
    void StopMove() { totalTime_ = 0; }

    void Update() override;
    static void DeclareFields(engine::FieldList<CurveMove>& f);
    static engine::AnimationCurve DefaultCurve();

  private:
    // Sets the position and scale for progress t; false when the component died in between.
    void Place(float t);
    void Finish(float t);

    engine::Vector3 startPos_, distanceUnit_;
    float elapseTime_ = 0, totalTime_ = 0;
    Callback moveEndCallback_;
};

// Flies to its target with a speed (speed x speedCurve(time)) and a lift (jumpHeight x
// jumpCurve(time)) that follow curves over the absolute flight time in seconds; on arrival it
// calls back once and then keeps snapping to the target while the target exists.
class FollowTarget : public engine::Behaviour {
  public:
    using Callback = Kalvora::KeyedDelegate<void()>;

    engine::Ref<engine::Transform> target;
    engine::AnimationCurve speedCurve;
    float speed = 1;
    engine::AnimationCurve jumpCurve;
    float jumpHeight = 1;

    void Follow(engine::Transform* newTarget, Callback complete);
    float time() const { return time_; }

    void OnEnable() override;
    void Update() override;
    static void DeclareFields(engine::FieldList<FollowTarget>& f);

  private:
    Callback complete_;
    engine::Vector3 normalPosition_;
    float time_ = 0;
};

namespace Kalvora {

// AttachTransform's rule with template-only settings.
class FollowConstraint : public engine::Behaviour {
  public:
    void LateUpdate() override;
    static void DeclareFields(engine::FieldList<FollowConstraint>& f);

    // Tests and tools: the template settings.
    void Configure(engine::Transform* newTarget, const engine::Vector3& newOffset,
                   const engine::Vector3& newRotation) {
        target_ = newTarget, offset_ = newOffset, rotation_ = newRotation;
    }

  private:
    engine::Ref<engine::Transform> target_;
    engine::Vector3 offset_;
    engine::Vector3 rotation_;
};

// Points its forward axis at the target, world up as up.
class LookAtConstraint : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;

    void LateUpdate() override;
    static void DeclareFields(engine::FieldList<LookAtConstraint>& f);
};

// The same rule as LookAtConstraint.
class LookTarget : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;

    void LateUpdate() override;
    static void DeclareFields(engine::FieldList<LookTarget>& f);
};

} // namespace Kalvora
