/*
 * Binds the follow camera and four small movers to script classes, putting a check for finite
 * numbers between the scripts and the components. Functions that take risky numbers go through
 * Accept, which decides whether the component is called at all. Camera fields are bound in one of
 * two ways: BindFinite adds the same check to the setter, and BindField reads and writes the
 * member directly. Each Register opens a class, binds its members and closes it. The only state
 * kept here is the script name stored for each checked field, which is set during registration and
 * read when a value is refused.
 */
#include "script_api/CameraFollowWraps.h"

#include <cmath>
#include <string>

#include "actors/CameraFollow.h"
#include "actors/FollowComponents.h"
#include "actors/TrailRendererController.h"
#include "script_api/FiniteArgs.h"

namespace Kalvora {

namespace {

using engine::Vector2;
using engine::Vector3;
using Callback = KeyedDelegate<void()>;

// True when every value is finite; otherwise warns, naming the member, and the call is dropped.
template <class... T> bool Accept(const char* className, const char* member, const T&... values) {
    // The single gate for the functions and setters below. All values of one call are passed
    // together, so one bad value drops the whole call and no half of it is applied.
    return AcceptFinite(className, member, values...);
}

// ---- CameraFollow ----
void Swipe(CameraFollow& c, float x, float y) {
    // With x = 0/0 and y = 2 the swipe is dropped whole; the good y is not applied alone.
    if (Accept("CameraFollow", "Swipe", x, y)) c.Swipe(x, y);
}
void Pinch(CameraFollow& c, float delta) {
    if (Accept("CameraFollow", "Pinch", delta)) c.Pinch(delta);
}
void ChangeAngle(CameraFollow& c, Vector2 angle) {
    // The vector is checked as one value before it is split, so the camera gets both angles or
    // neither.
    if (Accept("CameraFollow", "ChangeAngle", angle)) c.ChangeAngle(angle.x, angle.y);
}
// Scripts pass the lock as a number: 0 unlocks, and 1 or another nonzero number such as 2 locks.
// This short form passes false for reset, so a script must use the two-argument form to ask for
// one.
void LockRotation1(CameraFollow& c, double lock) {
    c.LockRotation(lock != 0, false);
}
void LockRotation2(CameraFollow& c, double lock, bool reset) {
    c.LockRotation(lock != 0, reset);
}
// The tween is returned to the script, so the caller can hold on to the running change.
engine::TweenPtr DOFieldOfView(CameraFollow& c, float endValue, float duration) {
    return c.DOFieldOfView(endValue, duration);
}

// A script variable over a field whose value must be finite.
template <auto Field> struct FiniteField {
    using Value = std::remove_cvref_t<decltype(std::declval<CameraFollow&>().*Field)>;
    // Returns a copy. For a vector field such as targetOffset, changing the value that was read
    // does not move the camera; the script has to assign the whole vector back.
    static Value Get(const CameraFollow& c) { return c.*Field; }
    // A refused value leaves the field as it was. A vector is stored whole or not at all, so one
    // bad component also keeps the good ones out.
    static void Set(CameraFollow& c, Value v) {
        if (Accept("CameraFollow", name, v)) c.*Field = v;
    }
    // The setter is bound as a template argument and has no room for a name at run time, so the
    // name sits in a static. The template is keyed by the member pointer and not by the type, so
    // distance and maxDistance each have their own copy although both go through the same code.
    // Only the pointer is stored, so the text must outlive the binding; the callers in this file
    // pass string literals, which do.
    static inline const char* name = "";
};
// Sets the name before the variable is bound, so a warning from the first write can already name
// the field.
template <auto Field> void BindFinite(LuaState& s, const char* name) {
    FiniteField<Field>::name = name;
    LuaBind::Variable(s, name, LuaGetter<&FiniteField<Field>::Get>, LuaSetter<&FiniteField<Field>::Set>);
}
// For flags and tuning values such as allowZoom or rotationSmoothing. The member pointer serves as
// both getter and setter, so what the script writes is stored with no finite check on the way.
template <auto Field> void BindField(LuaState& s, const char* name) {
    LuaBind::Variable(s, name, LuaGetter<Field>, LuaSetter<Field>);
}

// ---- movers ----
void Move(CurveMove& m, Vector3 distanceUnit, float totalTime, Callback callback) {
    // The distance and the time are checked together, before the callback is moved. When the move
    // is refused the callback is not handed on and does not run, so a script must not count on it
    // to continue after bad numbers.
    if (Accept("CurveMove", "Move", distanceUnit, totalTime))
        m.Move(distanceUnit, totalTime, std::move(callback));
}
void MoveTo(CurveMove& m, Vector3 target, float totalTime, Callback callback) {
    // Follows the same rule as Move, but takes a target in place of a distance. A refused call
    // does not reach the component, so this call changes nothing about a move already under way.
    if (Accept("CurveMove", "MoveTo", target, totalTime)) m.MoveTo(target, totalTime, std::move(callback));
}
// The spelling matches the component's method and the name bound below. Scripts call the member by
// that text, so correcting it in one place would break them.
bool IsMoveing(CurveMove& m) {
    return m.IsMoveing();
}
void StopMove(CurveMove& m) {
    m.StopMove();
}
void SetParentTransform(LockRotation& l, engine::Transform* transform) {
    l.SetParentTransform(transform);
}
void SetOffY(LockRotation& l, float y) {
    if (Accept("LockRotation", "SetOffY", y)) l.SetOffY(y);
}
// No numbers are passed here, so no check is needed. The callback is moved on to the component and
// this function keeps no copy.
void Follow(FollowTarget& f, engine::Transform* target, Callback complete) {
    f.Follow(target, std::move(complete));
}
void RefreshTrailRender(TrailRendererController& t) {
    t.RefreshTrailRender();
}

} // namespace

// Members with no loose numbers to check are bound straight to the component's methods, while
// Swipe, Pinch and ChangeAngle go through the checked functions above. Binding one of those three
// directly would skip the check without any compile error.
void CameraFollowWrap::Register(LuaState& s) {
    using C = CameraFollow;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "SyncFieldOfView", LuaMethod<&C::SyncFieldOfView>);
    LuaBind::Function(s, "DOFieldOfView", LuaMethod<&DOFieldOfView>);
    // The number of arguments tells the two forms apart: LockRotation(1) takes the first and
    // LockRotation(1, true) the second.
    LuaBind::Function(s, "LockRotation", LuaOverloads<M<&LockRotation1>, M<&LockRotation2>>);
    // This spelling is the name scripts use, and it is the same as the method's own. Treat it as
    // part of the script interface.
    LuaBind::Function(s, "ChanegeDefaultRotation", LuaMethod<&C::ChanegeDefaultRotation>);
    LuaBind::Function(s, "ChangeDefaultDistance", LuaMethod<&C::ChangeDefaultDistance>);
    LuaBind::Function(s, "Swipe", LuaMethod<&Swipe>);
    LuaBind::Function(s, "Pinch", LuaMethod<&Pinch>);
    LuaBind::Function(s, "SyncImmediate", LuaMethod<&C::SyncImmediate>);
    LuaBind::Function(s, "SyncRotation", LuaMethod<&C::SyncRotation>);
    LuaBind::Function(s, "ClampRotationAndDistance", LuaMethod<&C::ClampRotationAndDistance>);
    LuaBind::Function(s, "MoveToTarget", LuaMethod<&C::MoveToTarget>);
    LuaBind::Function(s, "ChangeAngle", LuaMethod<&ChangeAngle>);
    LuaBind::Function(s, "__eq", LuaEq<C>);
    LuaBind::Function(s, "__tostring", LuaToString<C>);
    // The split below follows where a value ends up. Offsets, angles and distances place the
    // camera, so they use BindFinite; flags, speeds and smoothing values use BindField. A new
    // field that feeds the position should join the first group.
    BindFinite<&C::targetOffset>(s, "targetOffset");
    BindField<&C::smoothOffsetSpeed>(s, "smoothOffsetSpeed");
    BindField<&C::allowRotation>(s, "allowRotation");
    BindField<&C::allowXRotation>(s, "allowXRotation");
    BindField<&C::allowYRotation>(s, "allowYRotation");
    BindFinite<&C::originAngle>(s, "originAngle");
    BindField<&C::rotationSensitivity>(s, "rotationSensitivity");
    BindFinite<&C::minAngle>(s, "minAngle");
    BindFinite<&C::maxAngle>(s, "maxAngle");
    BindField<&C::rotationSmoothing>(s, "rotationSmoothing");
    BindField<&C::autoSmoothing>(s, "autoSmoothing");
    BindField<&C::allowZoom>(s, "allowZoom");
    BindFinite<&C::distance>(s, "distance");
    BindFinite<&C::maxDistance>(s, "maxDistance");
    BindFinite<&C::minDistance>(s, "minDistance");
    BindField<&C::zoomSmoothing>(s, "zoomSmoothing");
    BindFinite<&C::angle>(s, "angle");
    BindField<&C::autoRotationCD>(s, "autoRotationCD");
    BindField<&C::autoRotationSpeedX>(s, "autoRotationSpeedX");
    BindField<&C::autoRotationSpeedY>(s, "autoRotationSpeedY");
    BindField<&C::bestRotationX>(s, "bestRotationX");
    BindField<&C::adjustHeight>(s, "adjustHeight");
    // These three are properties and not raw fields: reading and writing go through the
    // component's own methods, so whatever SetTarget and its like do besides storing also happens
    // for a script.
    LuaBind::Variable(s, "Target", LuaGetter<&C::Target>, LuaSetter<&C::SetTarget>);
    LuaBind::Variable(s, "FieldOfView", LuaGetter<&C::FieldOfView>, LuaSetter<&C::SetFieldOfView>);
    LuaBind::Variable(s, "AutoRotation", LuaGetter<&C::AutoRotation>, LuaSetter<&C::SetAutoRotation>);
    LuaBind::EndClass(s);
}

// Move and MoveTo are bound through the checked functions above, so both refuse numbers that are
// not finite before a move begins.
void CurveMoveWrap::Register(LuaState& s) {
    LuaBeginClass<CurveMove, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "MoveTo", LuaMethod<&MoveTo>);
    LuaBind::Function(s, "Move", LuaMethod<&Move>);
    LuaBind::Function(s, "IsMoveing", LuaMethod<&IsMoveing>);
    LuaBind::Function(s, "StopMove", LuaMethod<&StopMove>);
    LuaBind::Function(s, "__eq", LuaEq<CurveMove>);
    LuaBind::Function(s, "__tostring", LuaToString<CurveMove>);
    LuaBind::EndClass(s);
}

void LockRotationWrap::Register(LuaState& s) {
    // The leading colons pick the component type from the global namespace, whatever a name lookup
    // inside Kalvora would find.
    LuaBeginClass<::LockRotation, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "SetParentTransform", LuaMethod<&SetParentTransform>);
    LuaBind::Function(s, "SetOffY", LuaMethod<&SetOffY>);
    LuaBind::Function(s, "__eq", LuaEq<::LockRotation>);
    LuaBind::Function(s, "__tostring", LuaToString<::LockRotation>);
    LuaBind::EndClass(s);
}

void FollowTargetWrap::Register(LuaState& s) {
    LuaBeginClass<FollowTarget, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "Follow", LuaMethod<&Follow>);
    LuaBind::Function(s, "__eq", LuaEq<FollowTarget>);
    LuaBind::Function(s, "__tostring", LuaToString<FollowTarget>);
    LuaBind::EndClass(s);
}

void TrailRendererControllerWrap::Register(LuaState& s) {
    // As with the other movers, the script base is given as Engine.ScriptBehaviour while the C++
    // base is engine::Behaviour, the nearest base with an engine type to tie to.
    LuaBeginClass<TrailRendererController, engine::Behaviour>(s, kScriptName, kFullName,
                                                              "Engine.ScriptBehaviour");
    LuaBind::Function(s, "RefreshTrailRender", LuaMethod<&RefreshTrailRender>);
    LuaBind::Function(s, "__eq", LuaEq<TrailRendererController>);
    LuaBind::Function(s, "__tostring", LuaToString<TrailRendererController>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
