/*
 * Moves an actor through the air one physics step at a time. AddJumpForce copies a leap's curves
 * and sets the clock they are read against; FixedUpdate then tests for landing, probes the ground,
 * applies gravity, turns, moves forward, writes the vertical speed and at last derives the rising
 * or falling state. A state callback may stop the component, so a report is followed by a check or
 * a return, or ends the step. The grid and its cell mapping are shared by the whole process and
 * must be set before an area test can answer true.
 */
#include "actors/ActorQingGong.h"

#include <algorithm>
#include <cmath>

#include "actors/ActorQingGongObject.h"
#include "actors/GridFindWay.h"
#include "engine/data/Type.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "render/GameLayers.h"

KALVORA_TYPE(ActorQingGong, "", engine::Behaviour);

using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;

namespace {

// The default cell size of 0 makes Axis refuse, so a grid without a mapping still answers no
// query.
struct LogicMap {
    std::shared_ptr<Kalvora::GridFindWay> grid;
    int originX = 0, originY = 0;
    float width = 0, height = 0;
};

LogicMap& Map() {
    static LogicMap map;
    return map;
}

// One axis of world to cell, truncated towards zero; false for a cell size of 0 or less, or a
// value that is not finite or does not fit an int.
bool Axis(float v, int origin, float size, int& cell) {
    // Written as a negation so that a NaN size is refused too.
    if (!(size > 0)) return false;
    const float c = (v - float(origin)) / size;
    // The bound is the largest float below 2^31; converting a value outside the int range would be
    // undefined behaviour. With origin 10 and size 2, v = 15 gives 2.5 and so cell 2.
    if (!std::isfinite(c) || std::fabs(c) >= 2147483520.0f) return false;
    cell = int(c);
    return true;
}

// False also stands for "cannot tell": without a grid or a usable cell, a position is neither
// valid, nor border, nor tunnel.
template <class Query> bool CellTest(const Vector3& p, Query&& query) {
    const LogicMap& m = Map();
    int x = 0, y = 0;
    if (!m.grid || !Axis(p.x, m.originX, m.width, x) || !Axis(p.z, m.originY, m.height, y)) return false;
    return query(*m.grid, x, y);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void ActorQingGong::SetGridFindWay(std::shared_ptr<Kalvora::GridFindWay> grid) {
    Map().grid = std::move(grid);
}

const std::shared_ptr<Kalvora::GridFindWay>& ActorQingGong::GridFindWay() {
    return Map().grid;
}

void ActorQingGong::SetLogicMap(int originX, int originY, float width, float height) {
    LogicMap& m = Map();
    m.originX = originX, m.originY = originY, m.width = width, m.height = height;
}

// Keeps the fraction that Axis cuts off: x = 15 with origin 10 and width 2 gives 2.5. There is no
// check of the cell size here, so the mapping must be set first.
engine::Vector2 ActorQingGong::WorldToLogic(float x, float z) {
    const LogicMap& m = Map();
    return {(x - float(m.originX)) / m.width, (z - float(m.originY)) / m.height};
}

bool ActorQingGong::IsValidArea(const Vector3& p) {
    return CellTest(p, [](const Kalvora::GridFindWay& g, int x, int y) { return !g.IsBlock(x, y, false); });
}

bool ActorQingGong::IsBorder(const Vector3& p) {
    return CellTest(p, [](const Kalvora::GridFindWay& g, int x, int y) { return g.IsBorder(x, y); });
}

bool ActorQingGong::IsTunnelArea(const Vector3& p) {
    return CellTest(p, [](const Kalvora::GridFindWay& g, int x, int y) { return g.IsTunnelArea(x, y); });
}

void ActorQingGong::ResetForTest() {
    Map() = LogicMap{};
}

bool ActorQingGong::Running() const {
    return !IsDestroyQueued() && gameObject() && !gameObject()->IsDestroyQueued() && isActiveAndEnabled();
}

// The cached pointer may refer to a body already removed or queued for destruction; such a body
// counts as none.
Rigidbody* ActorQingGong::bodyIfAny() const {
    return body_ && !body_->IsDestroyQueued() && !body_->removed() ? body_ : nullptr;
}

// The setup below runs only when no usable body is cached, so later calls return at once and leave
// the body's settings alone.
Rigidbody* ActorQingGong::M_Rigidbody() {
    if (Rigidbody* b = bodyIfAny()) return b;
    body_ = Rigidbody::GetOrAdd(gameObject());
    if (!body_) return nullptr;
    // Turning is done on the transform in FixedUpdate, so collisions must not spin the body.
    body_->freezeRotation = true;
    // FixedUpdate adds gravity itself, scaled, and leaves it out while a vertical curve runs;
    // built-in gravity would come on top.
    body_->useGravity = false;
    body_->interpolation = engine::RigidbodyInterpolation::Interpolate;
    body_->drag = drag;
    if (auto* c = gameObject()->GetComponentInChildren<engine::Collider>(true)) {
        auto material = std::make_shared<engine::PhysicMaterial>();
        // With Multiply, a factor of 0 brings the product to 0 whatever value the other surface
        // has, so the actor slides along walls instead of sticking or bouncing.
        material->frictionCombine = engine::PhysicMaterialCombine::Multiply;
        material->bounceCombine = engine::PhysicMaterialCombine::Multiply;
        material->dynamicFriction = 0;
        material->staticFriction = 0;
        material->bounciness = 0;
        c->sharedMaterial = std::move(material);
    }
    return body_;
}

void ActorQingGong::SetDrag(float value) {
    if (value == drag) return;
    drag = value;
    // Without a body the value just stays in the field, and M_Rigidbody applies it when it makes
    // one.
    if (Rigidbody* b = bodyIfAny()) b->drag = value;
}

void ActorQingGong::AddJumpForce(ActorQingGongObject* asset, float progress) {
    if (!engine::IsAlive(asset)) return;
    verticalCurve_ =
        asset->UsesVertical() ? std::make_shared<engine::AnimationCurve>(asset->verticalCurve) : nullptr;
    if (asset->UsesHorizon()) {
        // A leap with its own forward curve starts without old steering; one without it keeps the
        // current input.
        inputDir = Vector3();
        horizonCurve_ = std::make_shared<engine::AnimationCurve>(asset->horizonCurve);
    } else {
        horizonCurve_ = nullptr;
    }
    // Backdates the start so that the curves begin part way in: at time 10, a 2 second leap with
    // progress 0.5 gets timer 9 and is first read at about 1.
    timer = float(engine::Time::fixedTimeAsDouble()) - asset->Time() * progress;
    stuckTimer = 0;
    lastFallingSpeed = 0;
    readyToGround = false;
    curState = QingGongState::None;
    const Vector3 here = transform()->position();
    // Kept as the place to return to after a fall into the void, so a start off the valid area
    // must not overwrite it.
    if (IsValidArea(here)) lastValidPos = here;
}

void ActorQingGong::ForceLanding() {
    if (isForceLand) return;
    isForceLand = true;
    verticalCurve_ = nullptr;
    horizonCurve_ = nullptr;
    // Keeps a faster fall and turns anything else into one: -25 stays -25, while 3 becomes -10.
    if (Rigidbody* b = M_Rigidbody()) b->SetVelocity({0, std::min(b->velocity().y, -10.0f), 0});
}

void ActorQingGong::AdjustMoveMent(float fx, float fy) {
    if (isForceLand) return;
    Vector3 v(fx, 0, fy);
    // Caps the length at 1 but leaves weaker input as it is: (3, 4) becomes (0.6, 0.8).
    if (v.magnitude() > 1) v = v.normalized();
    inputDir = v;
}

void ActorQingGong::StopForwardMove() {
    horizonCurve_ = nullptr;
    // Cleared along with the curve, since ForwardMotion would otherwise set the speed again on the
    // next falling step.
    forwardSpeed = 0;
    if (Rigidbody* b = M_Rigidbody()) b->SetVelocity({0, b->velocity().y, 0});
}

void ActorQingGong::OnEnable() {
    inputDir = Vector3();
    curState = QingGongState::None;
    stuckTimer = downTimer = lastFallingSpeed = 0;
    isForceLand = readyToGround = autoJump = false;
}

void ActorQingGong::OnDisable() {
    // Uses bodyIfAny because M_Rigidbody would create a body just to have it removed.
    if (Rigidbody* b = bodyIfAny()) b->Remove();
    body_ = nullptr;
}

bool ActorQingGong::Report(QingGongState state) {
    if (!stateCallBack_) return true;
    auto callback = stateCallBack_; // the callback may replace itself
    callback(state);
    return Running();
}

// A listener gets ReadyToGround before OnGround even when the probe in FixedUpdate never sent it,
// and no OnGround if the first report stopped the component.
bool ActorQingGong::Land() {
    m_IsGrounded = true;
    if (!stateCallBack_) return Running();
    if (!readyToGround) {
        readyToGround = true;
        if (!Report(QingGongState::ReadyToGround)) return false;
    }
    return Report(QingGongState::OnGround);
}

// Time into the leap, held at the last key. With a last key at 0.8, a step at 0.82 reads the curve
// at 0.8 and sets release, so the final value is still applied once before the caller drops the
// curve. The curve needs at least one key, which UsesVertical and UsesHorizon ensure.
float ActorQingGong::CurveTime(const engine::AnimationCurve& curve, bool& release) const {
    float t = float(engine::Time::fixedTimeAsDouble()) - timer;
    const float last = curve.keys().back().time;
    release = t >= last;
    return release ? last : t;
}

// Forward motion and the border scan; false when the step must end.
bool ActorQingGong::ForwardMotion(Rigidbody& body, float dt) {
    Transform* t = transform();
    if (curState == QingGongState::Down) {
        // While falling, forwardSpeed drives the actor and the horizontal curve is not read.
        const Vector3 f = t->forward() * forwardSpeed;
        body.SetVelocity({f.x, body.velocity().y, f.z});
    }
    const Vector3 v = body.velocity();
    const Vector3 step = v * dt;
    const float s = step.sqrMagnitude();
    const Vector3 dir = v.normalized();
    if (Finite(v)) {
        const Vector3 here = t->position();
        int samples = 0;
        for (float d = 0; d <= s && samples < kMaxBorderSamples; d += 0.5f, ++samples) {
            if (!IsBorder(here + dir * d)) continue;
            if (!autoJump) {
                // Returning here keeps the curve below from restoring the forward speed in the
                // same step; the vertical speed is untouched.
                body.SetVelocity({0, body.velocity().y, 0});
                return true;
            }
            break;
        }
    }
    if (curState != QingGongState::Down && horizonCurve_) {
        bool release = false;
        auto curve = horizonCurve_;
        const float speed = curve->Evaluate(CurveTime(*curve, release));
        if (release) horizonCurve_ = nullptr;
        const Vector3 f = t->forward() * speed;
        body.SetVelocity({f.x, body.velocity().y, f.z});
    }
    if (autoJump) {
        const Vector3 here = t->position();
        // An automatic jump ignores borders until the coming step would leave the valid area; then
        // it stops, and with autoJump off the border rule holds again.
        if (IsValidArea(here) && !IsValidArea(here + step)) {
            StopForwardMove();
            autoJump = false;
        }
    }
    return true;
}

void ActorQingGong::FixedUpdate() {
    Rigidbody* body = M_Rigidbody();
    if (!body) return;
    const float dt = engine::Time::fixedDeltaTime();
    Transform* t = transform();
    const bool curves = verticalCurve_ || horizonCurve_;
    // Landing rules.
    if (!curves && std::fabs(body->velocity().y) < 0.5f) {
        // Neither curve is running and the body hardly moves vertically, so it is probably resting
        // on something. The time adds up over such steps until a new leap or OnEnable clears it.
        stuckTimer += dt;
        if (stuckTimer >= 1.0f) {
            Land();
            return;
        }
    }
    if (curState == QingGongState::Down) {
        const float vy = body->velocity().y;
        // A free fall gets faster, so a slower one means that something is holding the actor up:
        // after -6, a speed of -2 lands, while -7 falls on.
        if (vy > lastFallingSpeed) {
            Land();
            return;
        }
        lastFallingSpeed = vy;
        engine::RaycastHit hit;
        const engine::Ray down(t->position() - Vector3(0, 2, 0), Vector3::down);
        if (!engine::Physics::Raycast(down, hit, 1000, engine::Physics::kDefaultRaycastLayers)) {
            // Counts falling time with nothing found below; past 3 seconds the actor goes back to
            // the last valid take-off point and lands there.
            downTimer += dt;
            if (downTimer > 3.0f) {
                t->SetPosition(lastValidPos);
                Land();
                return;
            }
        }
    }
    // Ground probe.
    if (curState != QingGongState::Up) {
        // Leaves the character and clickable layers out, so that the actor itself or another one
        // is not taken for ground.
        const int mask = ~(engine::LayerBit(GameLayers::MainRole()) | engine::LayerBit(GameLayers::Role()) |
                           engine::LayerBit(GameLayers::Clickable()));
        // A long ray announces the landing early; once announced, the short one tells whether the
        // actor is still near the ground. A hit does not set m_IsGrounded, which is left to Land.
        const float length = readyToGround ? m_GroundCheckDistance : 3.0f;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(engine::Ray(t->position() + Vector3(0, 0.1f, 0), Vector3::down), hit,
                                     length, mask)) {
            if (!readyToGround && !verticalCurve_) {
                readyToGround = true;
                if (!Report(QingGongState::ReadyToGround)) return;
                // The callback may have had the body removed, so the old pointer must not be used
                // further down.
                body = M_Rigidbody();
            }
        } else {
            m_IsGrounded = false;
        }
    } else {
        m_IsGrounded = false;
    }
    // A landed actor needs no more forces or turning, but a running curve means that a new leap
    // has begun.
    if (m_IsGrounded && !verticalCurve_ && !horizonCurve_) return;
    // Gravity.
    if (!verticalCurve_) {
        const float scale = m_GravityMultiplier * (isForceLand ? gravityIncrement : 1.0f);
        body->AddForce(engine::Physics::gravity() * scale);
    }
    // Turning.
    if (!isForceLand && inputDir.sqrMagnitude() > 0.01f) {
        // In local space atan2(x, z) is the signed angle from the actor's forward, in radians, so
        // the turn slows as the actor lines up. Input straight to the right gives 1.57, and with
        // turnSpeed 1000 and a step of 0.02 that is a turn of about 31 degrees.
        const Vector3 l = t->InverseTransformDirection(inputDir);
        const float angle = std::atan2(l.x, l.z) * turnSpeed * dt;
        t->Rotate(Vector3::up, angle, true);
    }
    // Comes after the turn, so the forward speed follows the new heading.
    if (!isForceLand) ForwardMotion(*body, dt);
    // Vertical curve.
    if (verticalCurve_) {
        bool release = false;
        auto curve = verticalCurve_;
        const float vy = curve->Evaluate(CurveTime(*curve, release));
        if (release) verticalCurve_ = nullptr;
        // Overwrites only the y axis, keeping the horizontal speed set just before. After the
        // curve's last value, gravity takes over from the next step.
        body->SetVelocityAxis(1, vy);
    }
    // State.
    const float vy = body->velocity().y;
    // A vertical speed of exactly 0 keeps the old state, so the top of a leap is not reported as a
    // change of its own.
    const QingGongState next = vy > 0 ? QingGongState::Up : vy < 0 ? QingGongState::Down : curState;
    if (next != curState) {
        curState = next;
        if (next == QingGongState::Down) downTimer = 0;
        Report(next);
    }
}

// Lists tuning values; the timers and curves are left out because AddJumpForce sets them for each
// leap.
void ActorQingGong::DeclareFields(engine::FieldList<ActorQingGong>& f) {
    f.Add("forwardSpeed", &ActorQingGong::forwardSpeed)
        .Add("m_GravityMultiplier", &ActorQingGong::m_GravityMultiplier)
        .Add("turnSpeed", &ActorQingGong::turnSpeed)
        .Add("drag", &ActorQingGong::drag)
        .Add("autoJump", &ActorQingGong::autoJump)
        .Add("gravityIncrement", &ActorQingGong::gravityIncrement)
        .Add("m_GroundCheckDistance", &ActorQingGong::m_GroundCheckDistance);
}
