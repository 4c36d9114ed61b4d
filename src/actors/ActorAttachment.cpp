/*
 * Seats an actor on a mount, or stands it on a circle, by moving the actor's own transform rather
 * than changing its parent. The add methods find a named point on the other object, choose one of
 * the actor's attach points and store a start and a target position. JumpUp then selects how
 * LateUpdate moves towards that target for one frame; in frames without a jump, LateUpdate holds
 * the actor to the mount. Mount and circle share the stored start and target, so the latest add or
 * effective removal decides them.
 */
#include "actors/ActorAttachment.h"

#include <algorithm>
#include <functional>

#include "core/ComponentExtensions.h"
#include "engine/data/Type.h"
#include "engine/runtime/Time.h"
#include "engine/support/Console.h"

KALVORA_TYPE(ActorAttachment, "", engine::Behaviour);

using engine::Transform;
using engine::Vector3;

namespace {

// Depth-first, the root first, then each child in order.
Transform* FindNamed(Transform* root, const std::string& name) {
    if (root->gameObject()->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (Transform* found = FindNamed(root->GetChild(i), name)) return found;
    return nullptr;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    // The clamp prevents overshoot on long frames: a factor of 5 * dt with dt = 0.3 would be 1.5
    // and is cut to 1, landing on the target.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

} // namespace

int ActorAttachment::AnimationIDStatus() {
    // The static local hashes the name on the first call only.
    static const int id = engine::Animator::StringToHash("status");
    return id;
}

int ActorAttachment::AnimationIDSpeed() {
    static const int id = engine::Animator::StringToHash("speed");
    return id;
}

int ActorAttachment::AnimationIDMount() {
    static const int id = engine::Animator::StringToHash("mount");
    return id;
}

void ActorAttachment::DeclareFields(engine::FieldList<ActorAttachment>& f) {
    f.Add("prof", &ActorAttachment::prof)
        .Add("attachPoints", &ActorAttachment::attachPoints)
        .Add("testWeapon", &ActorAttachment::testWeapon)
        .Add("testWeapon2", &ActorAttachment::testWeapon2)
        .Add("testMount", &ActorAttachment::testMount)
        .Add("testWing", &ActorAttachment::testWing);
}

void ActorAttachment::Awake() {
    animator_ = GetComponent<engine::Animator>();
}

void ActorAttachment::Start() {
    // The offset from seat to actor is measured once, in world space, and AddMount later builds
    // its target from it. With fewer than nine points or an empty seat slot, offSet_ keeps its
    // earlier value.
    if (attachPoints.size() >= 9)
        if (Transform* seat = attachPoints[kSeat].get()) offSet_ = transform()->position() - seat->position();
}

// With nine points, -1 gives null and 9 gives the actor's own transform. An index in range returns
// its slot as it is, so an empty slot gives null too.
Transform* ActorAttachment::GetAttachPoint(int index) const {
    if (index < 0) return nullptr;
    if (static_cast<size_t>(index) >= attachPoints.size()) return transform();
    return attachPoints[static_cast<size_t>(index)].get();
}

Transform* ActorAttachment::PointOrSelf(int index) const {
    // A negative index becomes a huge unsigned value and fails the test, so it ends at the actor's
    // own transform, as does an empty slot.
    if (static_cast<size_t>(index) < attachPoints.size())
        if (Transform* t = attachPoints[static_cast<size_t>(index)].get()) return t;
    return transform();
}

void ActorAttachment::ResetLocalPose() {
    transform()->SetLocalPosition(Vector3());
    transform()->SetLocalRotation(engine::Quaternion::identity);
}

bool ActorAttachment::TakeMount(engine::GameObject* mount, const char* what) {
    if (!engine::IsAlive(mount)) {
        engine::Console::LogWarning(std::string(what) + " without a mount: ignored.", gameObject());
        return false;
    }
    // The old mount must go before the new one is stored, because RemoveMount clears mount_. It
    // also zeroes the local pose, so on a swap the callers read lastPos_ after that reset.
    if (HasMount()) RemoveMount();
    mount_ = mount;
    mountAnimator_ = mount->GetComponent<engine::Animator>();
    Transform* point = FindNamed(mount->transform(), "mount_point");
    // A mount without a "mount_point" is ridden at its root.
    mountPoint_ = point ? point : mount->transform();
    return true;
}

void ActorAttachment::Ride(int layer) {
    // Done before the animator check, so the mount takes the actor's layer even when the actor has
    // no animator.
    Kalvora::GameObjectExtensions::SetLayerRecursively(mount_.get(), gameObject()->layer());
    engine::Animator* a = animator_.get();
    if (!a) return;
    a->SetBool(AnimationIDMount(), true);
    a->SetLayerWeight(layer, 1);
    // Runs after the riding layer is raised, so a layer of 9, 10 or 11 passed in would end at
    // weight 0.
    for (int l : {9, 10, 11})
        a->SetLayerWeight(l, 0);
}

void ActorAttachment::AddMount(engine::GameObject* mount) {
    if (!TakeMount(mount, "AddMount")) return;
    mountAttach_ = PointOrSelf(kSeat);
    lastPos_ = transform()->localPosition();
    targetPos_ = offSet_ + mountPoint_->localPosition();
    isFightMount_ = false;
    Ride(kRidingLayer);
}

void ActorAttachment::AddFightMount(engine::GameObject* mount) {
    if (!TakeMount(mount, "AddFightMount")) return;
    mountAttach_ = PointOrSelf(kFightSeat);
    lastPos_ = transform()->localPosition();
    // Moves the mount point's local position by the gap between actor and attach point: heights of
    // 0 for the actor, 1 for the attach point and 3 for the mount point give a target of 2.
    targetPos_ = (lastPos_ - mountAttach_->localPosition()) + mountPoint_->localPosition();
    isFightMount_ = true;
    Ride(kFightRidingLayer);
}

void ActorAttachment::RemoveMount() {
    if (!HasMount()) return;
    // Clearing mount_ alone stops the following, since LateUpdate tests it together with the two
    // points.
    mount_ = nullptr;
    lastPos_ = transform()->localPosition();
    targetPos_ = Vector3();
    ResetLocalPose();
    engine::Animator* a = animator_.get();
    // The pose is already reset by now; without an active animator of at least two layers, the
    // animation part is skipped.
    if (!a || !a->isActiveAndEnabled() || a->layerCount() < 2) return;
    a->SetBool(AnimationIDMount(), false);
    if (enable_) a->SetTrigger("MountDown");
    a->SetLayerWeight(kRidingLayer, 0);
    a->SetLayerWeight(kFightRidingLayer, 0);
}

void ActorAttachment::AddFaZhen(engine::GameObject* circle) {
    if (!engine::IsAlive(circle)) {
        engine::Console::LogWarning("AddFaZhen without a circle: ignored.", gameObject());
        return;
    }
    if (fazhen_) RemoveFazhen();
    fazhen_ = circle;
    Transform* point = FindNamed(circle->transform(), "fazhen_point");
    fazhenPoint_ = point ? point : circle->transform();
    fazhenAttach_ = PointOrSelf(kCircleStand);
    lastPos_ = transform()->localPosition();
    targetPos_ = (lastPos_ - fazhenAttach_->localPosition()) + fazhenPoint_->localPosition();
    isFaZhen_ = true;
}

void ActorAttachment::RemoveFazhen() {
    if (fazhen_) {
        fazhen_ = nullptr;
        lastPos_ = transform()->localPosition();
        targetPos_ = Vector3();
        ResetLocalPose();
    }
    // Outside the test, so the flag is cleared even if the circle reference is already empty.
    isFaZhen_ = false;
}

void ActorAttachment::JumpUp(int i) {
    jumpState_ = i;
    // State 0 snaps back to the zero pose only when some part of the mount link is missing; a
    // mounted actor keeps its pose.
    if (i == 0 && (!mountPoint_ || !mountAttach_ || !mount_)) ResetLocalPose();
}

void ActorAttachment::LateUpdate() {
    Transform* self = transform();
    const float dt = engine::Time::deltaTime();
    // State 3 jumps to the target at once. With dt = 0.02, state 2 covers a tenth of the remaining
    // way, and state 1 covers a fiftieth in x and z while holding the starting height.
    switch (jumpState_) {
    case 3:
        self->SetLocalPosition(targetPos_);
        break;
    case 2:
        self->SetLocalPosition(Lerp(self->localPosition(), targetPos_, 5 * dt));
        break;
    case 1: {
        Vector3 p = Lerp(self->localPosition(), targetPos_, dt);
        p.y = lastPos_.y;
        self->SetLocalPosition(p);
        break;
    }
    default:
        break;
    }
    // Comes after the jump step and sets the world position, so a live circle point overrides that
    // step.
    if (isFaZhen_)
        if (Transform* point = fazhenPoint_.get()) self->SetPosition(point->position());
    Transform* seat = mountPoint_.get();
    Transform* attach = mountAttach_.get();
    if (!seat || !attach || !mount_ || jumpState_ >= 1) {
        // A jump state lasts for one LateUpdate, so a longer movement needs JumpUp in each frame.
        // The mount is not followed in a jump frame.
        jumpState_ = 0;
        return;
    }
    // Adding this offset to the seat puts the attach point, not the actor's origin, on it: actor
    // at 2, attach point at 3 and seat at 5 move the actor to 4. A fight mount places the origin
    // itself on the seat.
    const Vector3 d = self->position() - attach->position();
    self->SetPosition(isFightMount_ ? seat->position() : seat->position() + d);
    if (isFightMount_) return;
    engine::Animator* mine = animator_.get();
    engine::Animator* theirs = mountAnimator_.get();
    if (!mine || !theirs) return;
    // Copied from actor to mount in each followed frame, so the mount's animation keeps up with
    // its rider's; fight mounts have returned before this.
    theirs->SetInteger(AnimationIDStatus(), mine->GetInteger(AnimationIDStatus()));
    theirs->SetFloat(AnimationIDSpeed(), mine->GetFloat(AnimationIDSpeed()));
}
