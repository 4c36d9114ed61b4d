/*
 * Small behaviours that steer their own transform every frame. The attach and look components
 * track a target in LateUpdate and share the two helpers below, while the others work in Update.
 * CurveMove runs a timed move along curves, and FollowTarget chases a moving goal with an optional
 * jump. Both can report their end through a callback, and both put their own state in order before
 * calling it, so the callback can start the next move.
 */
#include "actors/FollowComponents.h"

#include "engine/data/Type.h"
#include "engine/runtime/Time.h"

KALVORA_TYPE(AttachTransform, "", engine::Behaviour);
KALVORA_TYPE(LockRotation, "", engine::Behaviour);
KALVORA_TYPE(SelfRotate, "", engine::Behaviour);
KALVORA_TYPE(CurveMove, "", engine::Behaviour);
KALVORA_TYPE(FollowTarget, "", engine::Behaviour);
KALVORA_TYPE(Kalvora::FollowConstraint, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::LookAtConstraint, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::LookTarget, "Kalvora", engine::Behaviour);

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

void Attach(Transform& self, const Transform& target, const Vector3& offset, const Vector3& rotation) {
    // The offset turns with the target but ignores its scale: with the target yawed by 180
    // degrees, an offset of (0, 0, 2) ends up at z - 2. The extra rotation is likewise applied in
    // the target's frame.
    const Quaternion turn = target.rotation();
    self.SetPositionAndRotation(target.position() + turn * offset, turn * Quaternion::Euler(rotation));
}

void Look(Transform& self, const Transform& target) {
    self.LookAt(target.position(), Vector3::up);
}

} // namespace

void AttachTransform::DeclareFields(engine::FieldList<AttachTransform>& f) {
    f.Add("target", &AttachTransform::target)
        .Add("offset", &AttachTransform::offset)
        .Add("rotation", &AttachTransform::rotation);
}

void AttachTransform::LateUpdate() {
    if (const Transform* t = target.get()) Attach(*transform(), *t, offset, rotation);
}

void LockRotation::DeclareFields(engine::FieldList<LockRotation>&) {}

// Written anew each frame, because a turning parent carries the child's world rotation with it.
void LockRotation::Update() {
    // A pure world yaw of offY, whatever the parent does.
    if (parentTransform_) transform()->SetRotation(Quaternion::Euler(0, offY_, 0));
}

void SelfRotate::DeclareFields(engine::FieldList<SelfRotate>& f) {
    f.Add("x", &SelfRotate::x).Add("y", &SelfRotate::y).Add("z", &SelfRotate::z);
}

void SelfRotate::Update() {
    const float dt = engine::Time::deltaTime();
    // The fields are rates per second: y = 90 with a frame of 0.02 s turns by 1.8.
    transform()->Rotate(Vector3(x * dt, y * dt, z * dt), true);
}

engine::AnimationCurve CurveMove::DefaultCurve() {
    return engine::AnimationCurve::Linear(0, 0, 1, 1);
}

void CurveMove::DeclareFields(engine::FieldList<CurveMove>& f) {
    f.Add("elasticX", &CurveMove::elasticX)
        .Add("elasticY", &CurveMove::elasticY)
        .Add("elasticZ", &CurveMove::elasticZ)
        .Add("scale", &CurveMove::scale);
}

// The distance counts from the local position at the time of the call. Calling this during a move
// starts over from wherever the object is, and the earlier callback is replaced without being
// called.
void CurveMove::Move(const Vector3& distanceUnit, float totalTime, Callback moveEndCallback) {
    startPos_ = transform()->localPosition();
    distanceUnit_ = distanceUnit;
    moveEndCallback_ = std::move(moveEndCallback);
    elapseTime_ = 0;
    if (totalTime > 0) {
        totalTime_ = totalTime;
        return;
    }
    // A move without time would never run nor call back: it ends at once, at its end.
    totalTime_ = 0;
    Place(1);
    Finish(1);
}

// The object lands on the target where the axis curves evaluate to 1 at the end, since they scale
// the distance computed here.
void CurveMove::MoveTo(const Vector3& targetLocalPos, float totalTime, Callback moveEndCallback) {
    Move(targetLocalPos - transform()->localPosition(), totalTime, std::move(moveEndCallback));
}

// Each axis follows its own curve: start 2, distance 10 and a curve value of 0.5 give 7.
void CurveMove::Place(float t) {
    transform()->SetLocalPosition(startPos_ + Vector3(distanceUnit_.x * elasticX.Evaluate(t),
                                                      distanceUnit_.y * elasticY.Evaluate(t),
                                                      distanceUnit_.z * elasticZ.Evaluate(t)));
}

void CurveMove::Finish(float t) {
    // Read before the callback runs, as the component may be destroyed afterwards.
    const float s = scale.Evaluate(t);
    if (moveEndCallback_) {
        // The callback may destroy the component or start the next move; the copy keeps the
        // callable alive while it runs.
        const Callback callback = moveEndCallback_;
        callback();
        // A move started by the callback sets the scale itself, so the old move's final scale must
        // not be written over it.
        if (IsBeingDestroyed() || IsMoveing()) return;
    }
    transform()->SetLocalScale(Vector3(s, s, s));
}

void CurveMove::Update() {
    // A total time of 0 marks the idle state and also keeps the division below from dividing by
    // zero.
    if (totalTime_ <= 0) return;
    elapseTime_ += engine::Time::deltaTime();
    // Not clamped: the last frame may read the curves a little past 1.
    const float t = elapseTime_ / totalTime_;
    Place(t);
    if (elapseTime_ >= totalTime_) {
        // Cleared before Finish; done afterwards, it would wipe out a move started by the
        // callback.
        elapseTime_ = 0;
        totalTime_ = 0;
        Finish(t);
        return;
    }
    const float s = scale.Evaluate(t);
    transform()->SetLocalScale(Vector3(s, s, s));
}

void FollowTarget::DeclareFields(engine::FieldList<FollowTarget>& f) {
    f.Add("target", &FollowTarget::target)
        .Add("speedCurve", &FollowTarget::speedCurve)
        .Add("speed", &FollowTarget::speed)
        .Add("jumpCurve", &FollowTarget::jumpCurve)
        .Add("jumpHeight", &FollowTarget::jumpHeight);
}

void FollowTarget::Follow(Transform* newTarget, Callback complete) {
    target = newTarget;
    complete_ = std::move(complete);
    time_ = 0;
    // The path without the jump lift. Update advances it separately, so the lift of one frame does
    // not add up into the next.
    normalPosition_ = transform()->position();
}

void FollowTarget::OnEnable() {
    // Restarts only the clock of the curves; the target, the callback and the path position are
    // kept.
    time_ = 0;
}

void FollowTarget::Update() {
    const Transform* goal = target.get();
    if (!goal) return;
    const float dt = engine::Time::deltaTime();
    time_ += dt;
    // Both curves are read at the seconds elapsed since the start, not at a fraction of the way.
    const float lift = jumpHeight * jumpCurve.Evaluate(time_);
    const float v = speed * speedCurve.Evaluate(time_);
    const Vector3 goalPosition = goal->position();
    const Vector3 toTarget = goalPosition - transform()->position();
    const Vector3 step = toTarget.normalized() * (v * dt);
    // Arrival is a step that would reach or pass the goal: at speed 10 and 0.1 s the step is 1, so
    // a goal 0.8 away is taken at once. Comparing squares gives the same answer without roots.
    if (step.sqrMagnitude() >= toTarget.sqrMagnitude()) {
        transform()->SetPosition(goalPosition);
        // The target stays set after arrival, so later frames keep landing here while the goal is
        // within one step, without a second call.
        if (!complete_) return;
        // Cleared before the call: the callback may follow something new.
        const Callback callback = std::move(complete_);
        complete_ = Callback();
        callback();
        return;
    }
    normalPosition_ += step;
    transform()->SetPosition(normalPosition_ + Vector3::up * lift);
}

namespace Kalvora {

void FollowConstraint::DeclareFields(engine::FieldList<FollowConstraint>& f) {
    f.Add("target", &FollowConstraint::target_)
        .Add("offset", &FollowConstraint::offset_)
        .Add("rotation", &FollowConstraint::rotation_);
}

void FollowConstraint::LateUpdate() {
    if (const Transform* t = target_.get()) Attach(*transform(), *t, offset_, rotation_);
}

void LookAtConstraint::DeclareFields(engine::FieldList<LookAtConstraint>& f) {
    f.Add("target", &LookAtConstraint::target);
}

void LookAtConstraint::LateUpdate() {
    if (const Transform* t = target.get()) Look(*transform(), *t);
}

void LookTarget::DeclareFields(engine::FieldList<LookTarget>& f) {
    f.Add("target", &LookTarget::target);
}

void LookTarget::LateUpdate() {
    // The handle is checked each frame; once the target is gone, the last rotation simply stays.
    if (const Transform* t = target.get()) Look(*transform(), *t);
}

} // namespace Kalvora
