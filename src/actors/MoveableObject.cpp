/*
 * Moves an actor over the scene's colliders, in one of two modes chosen by isOnGround. On the
 * ground, Update steps towards moveTarget and takes the height from downward rays; in the air, an
 * ActorQingGong component, added on first need, takes over and reports its state back through
 * OnQingGongState. Callbacks run in the middle of these steps and may destroy or disable the
 * actor, so code that goes on after one tests Running() before it touches the transform again.
 */
#include "actors/MoveableObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/ActorQingGongObject.h"
#include "core/LogSystem.h"
#include "engine/data/Type.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "render/GameLayers.h"

KALVORA_TYPE(MoveableObject, "", engine::Behaviour);

using engine::Quaternion;
using engine::Vector3;

// The largest height change one walking step accepts while enableQingGong is set, shared by all
// actors. At height 10, ground at 8.5 sends the actor into the air and ground at 11.5 blocks the
// walk.
float MoveableObject::heightDifference = 1;

namespace {

// Minus infinity loses every std::max against a real height and makes the water comparison false
// when there is no water.
constexpr float kNoGround = -std::numeric_limits<float>::infinity();
// Below this distance a direction normalises to zero.
constexpr float kArrived = 1e-5f;

// Shared by every ground query; valid only within one query.
engine::RaycastHit hits[MoveableObject::kHitBufferSize];

void NoAsset(const char* operation) {
    Kalvora::LogSystem::GetLogger("MoveableObject")
        ->LogWarning(std::string("MoveableObject.") + operation +
                     ": no leap data given; the actor stays on the ground");
}

} // namespace

// Queued destruction is tested as well, because an object can still be reachable after it has been
// marked for removal.
bool MoveableObject::Running() const {
    return !IsDestroyQueued() && gameObject() && !gameObject()->IsDestroyQueued() && isActiveAndEnabled();
}

// The result tells whether the actor may go on, not whether a callback was set. The codes are 0
// for stopped, 1 for arrived and 2 for a walk blocked by higher ground.
bool MoveableObject::Call(const IntCallback& callback, int code) {
    if (!callback) return Running();
    auto copy = callback; // the callback may replace itself
    copy(code);
    return Running();
}

// ---- ground -------------------------------------------------------------------------------

float MoveableObject::HeightByMask(int layerMask, const Vector3& position) {
    // An exactly zero position stands for the actor's own; KeepFlyHeight and SetIsFly ask this
    // way.
    const Vector3 p =
        position.x == 0 && position.y == 0 && position.z == 0 ? transform()->position() : position;
    // The ray starts 10000 units above the point, so surfaces above the actor are found too, such
    // as a roof over its head.
    const engine::Ray ray(p + Vector3(0, 10000, 0), Vector3::down);
    const int count =
        engine::Physics::RaycastNonAlloc(ray, hits, kHitBufferSize, engine::Physics::kInfinity, layerMask);
    if (count == 0) return kNoGround;
    // The highest hit wins, whatever order the hits come in.
    float best = hits[0].point.y;
    for (int i = 1; i < count; ++i)
        best = std::max(best, hits[i].point.y);
    return best;
}

float MoveableObject::Height(int layer, const Vector3& position) {
    return HeightByMask(engine::LayerBit(layer), position);
}

float MoveableObject::GetNearestHeight(const Vector3& position) {
    const float y = transform()->position().y;
    float a = HeightByMask(engine::LayerBit(GameLayers::Walkable()), position);
    // Missing walkable ground falls back to the actor's own height, and a missing building to that
    // result, so this method doesn't return kNoGround.
    if (a == kNoGround) a = y;
    float c = HeightByMask(engine::LayerBit(GameLayers::SmallBuilding()) |
                               engine::LayerBit(GameLayers::BigBuilding()),
                           position);
    if (c == kNoGround) c = a;
    // In a tunnel the surface closest to the actor's current height wins, elsewhere the highest.
    // At height 2 with walkable ground at 10 and a building surface at 1.5, the tunnel answer is
    // 1.5 and the open one 10.
    if (ActorQingGong::IsTunnelArea(position)) return std::fabs(c - y) <= std::fabs(a - y) ? c : a;
    return std::max(a, c);
}

Vector3 MoveableObject::FixToGround(const Vector3& position) {
    float g = 0;
    if (enableQingGong) {
        g = GetNearestHeight(position);
    } else {
        // checkBuilding matters in this branch alone; GetNearestHeight looks at buildings in any
        // case.
        int mask = engine::LayerBit(GameLayers::Walkable());
        if (checkBuilding)
            mask |=
                engine::LayerBit(GameLayers::SmallBuilding()) | engine::LayerBit(GameLayers::BigBuilding());
        g = HeightByMask(mask, position);
    }
    if (checkWater) {
        const float w = HeightByMask(engine::LayerBit(GameLayers::Water()), position);
        // With waterHeight 1, ground at 3 and water at 5 give 2 > 1, so the actor is put on the
        // surface at 5. Water without any ground below also counts as in.
        const bool in = w - g > waterHeight;
        // Only a change is reported, and isInWater still holds the old value while the callback
        // runs.
        if (enterWaterCallBack_ && in != isInWater) {
            auto copy = enterWaterCallBack_;
            copy(in);
        }
        isInWater = in;
        if (in) g = w;
    }
    if (g > kNoGround) return {position.x, g, position.z};
    return position;
}

void MoveableObject::Place(const Vector3& p) {
    const Vector3 grounded = FixToGround(p);
    // The water callback inside FixToGround may have ended the actor. The offsets come after
    // grounding, so they lift it from the surface found.
    if (!Running()) return;
    transform()->SetPosition(grounded + offset + fly_offset);
}

// ---- placement ----------------------------------------------------------------------------

void MoveableObject::SetPosition(const Vector3& position) {
    // Ignored in the air, where the leap component is in charge of the position.
    if (isOnGround) Place(position);
}

void MoveableObject::SetOffset(const Vector3& value) {
    offset = value;
    if (isOnGround) Place(transform()->position());
}

void MoveableObject::SetFlyOffset(const Vector3& value) {
    fly_offset = value;
    Place(transform()->position());
}

void MoveableObject::SetRotation(const Vector3& euler) {
    transform()->SetRotation(Quaternion::Euler(euler));
}

void MoveableObject::SetRotation(const Quaternion& rotation) {
    transform()->SetRotation(rotation);
}

// Adds to the current angles, so repeated calls accumulate.
void MoveableObject::SetRotationOffset(const Vector3& euler) {
    transform()->SetRotation(Quaternion::Euler(transform()->eulerAngles() + euler));
}

// Keeps the yaw and clears the roll.
void MoveableObject::SetRotationX(float x) {
    transform()->SetRotation(Quaternion::Euler(x, transform()->eulerAngles().y, 0));
}

// ---- walking and turning ------------------------------------------------------------------

void MoveableObject::MoveTo(const Vector3& target, float speed) {
    // Dropped without a callback while in the air. Otherwise the walk is just recorded here, and
    // Update carries it out.
    if (!isOnGround) return;
    moveSpeed = speed;
    moveTarget = target;
    moving = true;
}

void MoveableObject::StopMove() {
    // Cleared before the callback, so a MoveTo made inside it stays in force. Code 0 is sent even
    // if no walk was under way.
    moving = false;
    Call(moveCallback_, 0);
}

void MoveableObject::RotateTo(const Vector3& target, float speed) {
    if (!isOnGround) return;
    Vector3 d = target - transform()->position();
    d.y = 0;
    // A target straight above or below leaves no horizontal direction to face. The negated
    // comparison also turns away a NaN.
    if (!(d.sqrMagnitude() > std::numeric_limits<float>::denorm_min())) return;
    rotateTarget = Quaternion::LookRotation(d, Vector3::up);
    rotateSpeed = speed;
    rotating = true;
}

void MoveableObject::StopRotate() {
    rotating = false;
    Call(rotateCallback_, 0);
}

void MoveableObject::SetIsOnGround(bool value) {
    if (value == isOnGround) return;
    // Leaving the ground ends walk and turn with code 0 while the flag is still true; it changes
    // last, and not at all if a callback ends the actor.
    if (!value) {
        StopMove();
        if (!Running()) return;
        StopRotate();
        if (!Running()) return;
    }
    isOnGround = value;
}

// Computes this frame's position without applying it. When `ok` comes back false, the caller must
// leave the transform alone.
Vector3 MoveableObject::DoPosition(bool& ok) {
    ok = true;
    const Vector3 p = transform()->position();
    Vector3 d = moveTarget - p;
    d.y = 0;
    // Horizontal step in unscaled time. At speed 5 and a frame of 0.02 s it is 0.1 long, so with
    // 0.08 left the walk ends exactly on the target.
    const Vector3 step = d.normalized() * (engine::Time::unscaledDeltaTime() * moveSpeed);
    Vector3 n;
    // Within 1e-5 the direction normalises to zero and the step with it: that is arrival too,
    // or a walk would stop a hair short of its target for ever.
    if (step.sqrMagnitude() >= d.sqrMagnitude() || d.sqrMagnitude() <= kArrived * kArrived) {
        n = moveTarget;
        moving = false;
        if (!(ok = Call(moveCallback_, 1))) return p;
    } else {
        n = p + step;
        n.y = p.y;
    }
    if (enableQingGong) {
        const float g = GetNearestHeight(n);
        const float y0 = transform()->position().y;
        if (y0 - g > heightDifference) {
            // Walked off an edge: the walk is stopped first, then the leap component takes over
            // from the current height instead of the ground below.
            SetIsOnGround(false);
            if (!(ok = Running())) return p;
            if (ActorQingGong* q = QingGong()) q->SetEnabled(true);
            if (!(ok = Running())) return p;
            n.y = y0;
        } else if (g - y0 > heightDifference) {
            // The ground ahead is too high, so the actor stays in place and the walk ends with
            // code 2.
            n = transform()->position();
            moving = false;
            if (!(ok = Call(moveCallback_, 2))) return p;
        } else {
            n.y = g;
        }
    } else {
        n = FixToGround(n);
        if (!(ok = Running())) return p;
    }
    return n + offset + fly_offset;
}

Quaternion MoveableObject::DoRotation(bool& ok) {
    ok = true;
    // Each frame turns by a share of the angle that is left, so the turn slows down towards its
    // end. At speed 10 and 0.02 s the share is 0.2: 90 degrees become 72, then 57.6. The snap
    // below 0.01 degrees is what finishes it.
    Quaternion r = Quaternion::Slerp(transform()->rotation(), rotateTarget,
                                     engine::Time::unscaledDeltaTime() * rotateSpeed);
    if (Quaternion::Angle(r, rotateTarget) < 0.01f) {
        r = rotateTarget;
        rotating = false;
        ok = Call(rotateCallback_, 1);
    }
    return r;
}

void MoveableObject::Update() {
    if (isOnGround) {
        // Read once up front, because callbacks can change both flags; a turn started by the
        // arrival callback begins in the next frame.
        const bool mv = moving, rt = rotating;
        bool ok = true;
        if (mv && rt) {
            const Vector3 p = DoPosition(ok);
            if (!ok) return;
            const Quaternion r = DoRotation(ok);
            if (!Running()) return;
            transform()->SetPositionAndRotation(p, r);
        } else if (mv) {
            const Vector3 p = DoPosition(ok);
            if (!ok) return;
            transform()->SetPosition(p);
        } else if (rt) {
            const Quaternion r = DoRotation(ok);
            if (!Running()) return;
            transform()->SetRotation(r);
        }
    }
    KeepFlyHeight();
}

void MoveableObject::KeepFlyHeight() {
    // SetIsFly over no ground leaves flyHeight at minus infinity, which this test also turns away.
    if (!isFly || !(flyHeight > 0)) return;
    const float g = HeightByMask(engine::LayerBit(GameLayers::Walkable()), Vector3());
    if (g == kNoGround) return;
    // flyHeight is a world height that rises with the ground but doesn't sink again. With
    // min_fly_height 5 and flyHeight 15, ground at 12 raises it to 17 (offset 5), and back over
    // ground at 4 the offset is 13.
    flyHeight = std::max(g + min_fly_height, flyHeight);
    SetFlyOffset({0, flyHeight - g, 0});
}

void MoveableObject::FixedUpdate() {
    // Steers a simple jump towards moveTarget at each physics step, so a target changed by
    // SetQingGongTarget takes effect in flight.
    if (isOnGround || !isSimpleJump) return;
    Vector3 dir = moveTarget - transform()->position();
    dir.y = 0;
    dir = dir.normalized();
    AdjustMoveMent(dir.x, dir.z);
}

// ---- water and flying ---------------------------------------------------------------------

void MoveableObject::SetCheckWater(bool value) {
    if (value == checkWater) return;
    checkWater = value;
    // Placing again applies the new setting at once instead of at the next move.
    Place(transform()->position());
}

void MoveableObject::SetWaterHeight(float value) {
    if (value == waterHeight) return;
    waterHeight = value;
    if (checkWater) Place(transform()->position());
}

void MoveableObject::SetEnterWaterCallBack(BoolCallback callback) {
    enterWaterCallBack_ = std::move(callback);
    // A new callback is told the current state straight away, since later calls report changes
    // only.
    if (enterWaterCallBack_) {
        auto copy = enterWaterCallBack_;
        copy(isInWater);
    }
}

void MoveableObject::SetIsFly(bool value) {
    if (value) {
        // Only the height is set here; the lift itself comes from KeepFlyHeight in the next
        // Update.
        flyHeight = min_fly_height + HeightByMask(engine::LayerBit(GameLayers::Walkable()), Vector3());
    } else {
        flyHeight = 0;
        SetFlyOffset(Vector3());
        if (!Running()) return;
    }
    isFly = value;
}

// ---- leaps --------------------------------------------------------------------------------

ActorQingGong* MoveableObject::qingGongIfAny() const {
    ActorQingGong* q = qingGong_.get();
    return q && !q->IsDestroyQueued() ? q : nullptr;
}

// Adds the component on first use, or again if the old one is queued for destruction. It starts
// disabled, so that merely setting drag or gravity doesn't set the actor in motion.
ActorQingGong* MoveableObject::QingGong() {
    if (ActorQingGong* q = qingGongIfAny()) return q;
    if (!engine::IsAlive(gameObject())) return nullptr;
    ActorQingGong* q = gameObject()->AddComponent<ActorQingGong>();
    q->SetEnabled(false);
    // The callback holds a Ref instead of `this`, because the component may still report after
    // this object is gone.
    engine::Ref<MoveableObject> self(this);
    q->SetStateChangeCallBack([self](QingGongState state) {
        if (MoveableObject* m = self.get(); m && !m->IsDestroyQueued()) m->OnQingGongState(state);
    });
    qingGong_ = q;
    return q;
}

void MoveableObject::OnQingGongState(QingGongState state) {
    // Landing hands control back to Update and switches the leap component off. Any other state
    // goes through SetIsOnGround, which ends a running walk or turn first.
    if (state == QingGongState::OnGround) {
        isOnGround = true;
        if (ActorQingGong* q = qingGongIfAny()) q->SetEnabled(false);
    } else {
        SetIsOnGround(false);
    }
    if (!Running() || !stateCallBack_) return;
    auto copy = stateCallBack_;
    copy(state);
}

void MoveableObject::Jump(ActorQingGongObject* asset) {
    if (!enableQingGong) return;
    if (!engine::IsAlive(asset)) return NoAsset("Jump");
    // Keeps FixedUpdate from steering this jump towards an old moveTarget. isOnGround isn't
    // changed here; that happens when the component reports its state.
    isSimpleJump = false;
    ActorQingGong* q = QingGong();
    if (!q) return;
    q->SetEnabled(true);
    q->autoJump = false;
    q->forwardSpeed = jumpHorizonSpeed;
    q->AddJumpForce(asset, 0);
}

void MoveableObject::SimpleJump(ActorQingGongObject* asset, const Vector3& target, bool autoJump) {
    if (!enableQingGong) return;
    if (!engine::IsAlive(asset)) return NoAsset("SimpleJump");
    moveTarget = target;
    isSimpleJump = true;
    ActorQingGong* q = QingGong();
    if (!q) return;
    q->SetEnabled(true);
    q->autoJump = autoJump;
    q->forwardSpeed = jumpHorizonSpeed;
    q->AddJumpForce(asset, 0);
}

void MoveableObject::JumpFormAir(float height, const Vector3& target, ActorQingGongObject* asset,
                                 float progress) {
    if (!enableQingGong) return;
    if (!engine::IsAlive(asset)) return NoAsset("JumpFormAir");
    engine::Transform* t = transform();
    const Vector3 p = t->position();
    t->SetPosition({p.x, height, p.z});
    // Taking the target at the actor's new height keeps the look direction level; a target
    // directly above or below leaves the rotation as it was.
    const Vector3 look(target.x, height, target.z);
    Vector3 d = look - t->position();
    if (d.sqrMagnitude() > 0) t->SetRotation(Quaternion::LookRotation(d, Vector3::up));
    moveTarget = look;
    isSimpleJump = true;
    ActorQingGong* q = QingGong();
    if (!q) return;
    q->SetEnabled(true);
    q->forwardSpeed = jumpHorizonSpeed;
    q->AddJumpForce(asset, progress);
    // Ends walking and turning here if no state report has done so yet; otherwise the call returns
    // at once.
    SetIsOnGround(false);
}

void MoveableObject::ForceLanding() {
    if (!enableQingGong) return;
    // Uses the existing component only, so no new one is added just to be told to land.
    if (ActorQingGong* q = qingGongIfAny(); q && q->enabled()) q->ForceLanding();
}

void MoveableObject::SetQingGongTarget(const Vector3& target) {
    if (enableQingGong && isSimpleJump) moveTarget = target;
}

void MoveableObject::AdjustMoveMent(float fx, float fy) {
    if (!enableQingGong || isOnGround) return;
    if (ActorQingGong* q = QingGong()) q->AdjustMoveMent(fx, fy);
}

void MoveableObject::SetGravityMultiplier(float multiplier) {
    if (!enableQingGong) return;
    if (ActorQingGong* q = QingGong()) q->m_GravityMultiplier = multiplier;
}

void MoveableObject::SetDrag(float drag) {
    if (!enableQingGong) return;
    if (ActorQingGong* q = QingGong()) q->SetDrag(drag);
}

void MoveableObject::SetJumpHorizonSpeed(float value) {
    // Stored even while leaps are disabled, because each jump copies it into the component; a leap
    // under way gets it right away.
    jumpHorizonSpeed = value;
    if (!enableQingGong) return;
    if (ActorQingGong* q = QingGong()) q->forwardSpeed = value;
}

float MoveableObject::GravityIncrement() {
    // Not tied to enableQingGong: even this read adds the component if there is none. The result
    // is 1 when the game object is gone.
    ActorQingGong* q = QingGong();
    return q ? q->gravityIncrement : 1.0f;
}

void MoveableObject::SetGravityIncrement(float value) {
    if (ActorQingGong* q = QingGong()) q->gravityIncrement = value;
}

bool MoveableObject::IsTunnelArea(const Vector3& position) const {
    return enableQingGong && ActorQingGong::IsTunnelArea(position);
}

void MoveableObject::SetGridFindWay(std::shared_ptr<Kalvora::GridFindWay> grid) {
    // Goes to a static function of ActorQingGong, as SetLogicMap does, so the grid isn't held by
    // this actor.
    ActorQingGong::SetGridFindWay(std::move(grid));
}

void MoveableObject::SetLogicMap(int originX, int originY, float width, float height) {
    ActorQingGong::SetLogicMap(originX, originY, width, height);
}

void MoveableObject::DeclareFields(engine::FieldList<MoveableObject>& f) {
    f.Add("offset", &MoveableObject::offset)
        .Add("checkWater", &MoveableObject::checkWater)
        .Add("waterHeight", &MoveableObject::waterHeight)
        .Add("isFly", &MoveableObject::isFly)
        .Add("fly_offset", &MoveableObject::fly_offset)
        .Add("flyHeight", &MoveableObject::flyHeight)
        .Add("min_fly_height", &MoveableObject::min_fly_height)
        .Add("max_fly_height", &MoveableObject::max_fly_height)
        .Add("enableQingGong", &MoveableObject::enableQingGong)
        .Add("checkBuilding", &MoveableObject::checkBuilding)
        .Add("jumpHorizonSpeed", &MoveableObject::jumpHorizonSpeed);
}
