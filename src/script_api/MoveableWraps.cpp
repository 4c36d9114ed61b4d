/*
 * Puts a movable actor, its leap asset and a leap-state enum within reach of Lua scripts. The
 * small functions in the unnamed namespace are the landing points for script calls: each takes
 * already converted C++ arguments, puts script-supplied numbers through Accept where it checks
 * them, and hands the call to the engine object. The Register functions at the end tie those
 * landing points to script names. A call whose numbers are turned down is dropped before it
 * reaches the object, so its state stays as it was. Apart from the list of script-made leap assets
 * and the static members of MoveableObject, no state is shared between calls.
 */
#include "script_api/MoveableWraps.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "actors/GridFindWay.h"
#include "script_api/FiniteArgs.h"

namespace Kalvora {

namespace {

using O = MoveableObject;
using engine::Quaternion;
using engine::Vector3;

// Gates a call on its numeric arguments as a group: one false result drops the whole call, so no
// setter applies half a vector. The member text is the script-facing name, which is why
// SetPosition1 passes "SetPosition" and not its own name.
template <class... T> bool Accept(const char* member, const T&... values) {
    return AcceptFinite("MoveableObject", member, values...);
}

// On rejection the script gets its own point back unchanged, so the result can still be used as a
// position.
Vector3 FixToGround(O& o, Vector3 p) {
    return Accept("FixToGround", p) ? o.FixToGround(p) : p;
}
void SetRotateCallback(O& o, MoveableObject::IntCallback cb) {
    o.SetRotateCallback(std::move(cb));
}
void SetMoveCallback(O& o, MoveableObject::IntCallback cb) {
    o.SetMoveCallback(std::move(cb));
}
void SetOffset(O& o, Vector3 v) {
    if (Accept("SetOffset", v)) o.SetOffset(v);
}
void SetFlyOffset(O& o, Vector3 v) {
    if (Accept("SetFlyOffset", v)) o.SetFlyOffset(v);
}
void SetPosition1(O& o, Vector3 p) {
    if (Accept("SetPosition", p)) o.SetPosition(p);
}
// Packs the numbers and goes through the vector form, so the check runs once and both forms behave
// alike: (10, 0, 5) arrives as Vector3(10, 0, 5).
void SetPosition3(O& o, float x, float y, float z) {
    SetPosition1(o, {x, y, z});
}
void SetRotation1(O& o, Quaternion q) {
    if (Accept("SetRotation", q)) o.SetRotation(q);
}
// Cannot forward to SetRotation1 as the position pair does, because that one takes a Quaternion.
// The three numbers go to the Vector3 overload of the object's SetRotation, so this form needs its
// own check.
void SetRotation3(O& o, float x, float y, float z) {
    if (Accept("SetRotation", x, y, z)) o.SetRotation(Vector3(x, y, z));
}
void SetRotationOffset1(O& o, Vector3 v) {
    if (Accept("SetRotationOffset", v)) o.SetRotationOffset(v);
}
void SetRotationOffset3(O& o, float x, float y, float z) {
    SetRotationOffset1(o, {x, y, z});
}
void SetRotationX(O& o, float x) {
    if (Accept("SetRotationX", x)) o.SetRotationX(x);
}
// Target and speed are checked together: a rejected speed also discards a good target, and a turn
// already under way is not touched by the dropped call.
void RotateTo2(O& o, Vector3 target, float speed) {
    if (Accept("RotateTo", target, speed)) o.RotateTo(target, speed);
}
void RotateTo4(O& o, float x, float y, float z, float speed) {
    RotateTo2(o, {x, y, z}, speed);
}
void StopRotate(O& o) {
    o.StopRotate();
}
void MoveTo2(O& o, Vector3 target, float speed) {
    if (Accept("MoveTo", target, speed)) o.MoveTo(target, speed);
}
void MoveTo4(O& o, float x, float y, float z, float speed) {
    MoveTo2(o, {x, y, z}, speed);
}
void StopMove(O& o) {
    o.StopMove();
}
// The form without a point passes a default-constructed Vector3. No float comes from the script,
// so there is nothing to check.
float Height1(O& o, int32_t layer) {
    return o.Height(layer, Vector3());
}
// A rejected point yields negative infinity, which is below every finite height. A script testing
// "height > limit" with a finite limit therefore gets false, but it should not do sums with the
// result before checking for it.
float Height2(O& o, int32_t layer, Vector3 p) {
    return Accept("Height", p) ? o.Height(layer, p) : -std::numeric_limits<float>::infinity();
}
void SetEnterWaterCallBack(O& o, MoveableObject::BoolCallback cb) {
    o.SetEnterWaterCallBack(std::move(cb));
}
void SetStateChangeCallBack(O& o, MoveableObject::StateCallback cb) {
    o.SetStateChangeCallBack(std::move(cb));
}
void Jump(O& o, ActorQingGongObject* asset) {
    o.Jump(asset);
}
// Same as SimpleJump3 with autoJump false; a change to that default belongs here.
void SimpleJump2(O& o, ActorQingGongObject* asset, Vector3 target) {
    if (Accept("SimpleJump", target)) o.SimpleJump(asset, target, false);
}
void SimpleJump3(O& o, ActorQingGongObject* asset, Vector3 target, bool autoJump) {
    if (Accept("SimpleJump", target)) o.SimpleJump(asset, target, autoJump);
}
void ForceLanding(O& o) {
    o.ForceLanding();
}
void AdjustMoveMent(O& o, float fx, float fy) {
    if (Accept("AdjustMoveMent", fx, fy)) o.AdjustMoveMent(fx, fy);
}
void SetQingGongTarget(O& o, Vector3 target) {
    if (Accept("SetQingGongTarget", target)) o.SetQingGongTarget(target);
}
void SetGravityMultiplier(O& o, float m) {
    if (Accept("SetGravityMultiplier", m)) o.SetGravityMultiplier(m);
}
// Takes no object because the grid is set on the MoveableObject class, so one call affects all
// movable objects. The shared pointer is moved on, which spares a reference count change.
void SetGridFindWay(std::shared_ptr<GridFindWay> grid) {
    MoveableObject::SetGridFindWay(std::move(grid));
}
void SetLogicMap(int32_t originX, int32_t originY, float width, float height) {
    MoveableObject::SetLogicMap(originX, originY, width, height);
}
void SetDrag(O& o, float drag) {
    if (Accept("SetDrag", drag)) o.SetDrag(drag);
}
// Leaves progress at 0, so a call with height 5 and no progress equals JumpFormAir4 with 5 and 0.
void JumpFormAir3(O& o, float height, Vector3 target, ActorQingGongObject* asset) {
    if (Accept("JumpFormAir", height, target)) o.JumpFormAir(height, target, asset, 0);
}
void JumpFormAir4(O& o, float height, Vector3 target, ActorQingGongObject* asset, float progress) {
    if (Accept("JumpFormAir", height, target, progress)) o.JumpFormAir(height, target, asset, progress);
}

// Variables.
bool GetEnableQingGong(O& o) {
    return o.enableQingGong;
}
void SetEnableQingGong(O& o, bool v) {
    o.enableQingGong = v;
}
bool GetCheckBuilding(O& o) {
    return o.checkBuilding;
}
void SetCheckBuilding(O& o, bool v) {
    o.checkBuilding = v;
}
// One value for the whole class: a write through SetHeightDifference is seen by every object.
float GetHeightDifference() {
    return MoveableObject::heightDifference;
}
void SetHeightDifference(float v) {
    if (Accept("heightDifference", v)) MoveableObject::heightDifference = v;
}
bool GetIsOnGround(O& o) {
    return o.IsOnGround();
}
float GetJumpHorizonSpeed(O& o) {
    return o.JumpHorizonSpeed();
}
void SetJumpHorizonSpeed(O& o, float v) {
    if (Accept("JumpHorizonSpeed", v)) o.SetJumpHorizonSpeed(v);
}
float GetGravityIncrement(O& o) {
    return o.GravityIncrement();
}
void SetGravityIncrement(O& o, float v) {
    if (Accept("GravityIncrement", v)) o.SetGravityIncrement(v);
}
// The object's SetFlyHeight() without arguments is the reader, despite its name; the matching
// writer is SetSetFlyHeight, used just below.
float GetFlyHeight(O& o) {
    return o.SetFlyHeight();
}
void SetFlyHeight(O& o, float v) {
    if (Accept("SetFlyHeight", v)) o.SetSetFlyHeight(v);
}
float GetMinFlyHeight(O& o) {
    return o.min_fly_height;
}
// Writes the field directly and does not compare it with max_fly_height, so a script may set the
// two limits in either order.
void SetMinFlyHeight(O& o, float v) {
    if (Accept("MinFlyHeight", v)) o.min_fly_height = v;
}
float GetMaxFlyHeight(O& o) {
    return o.max_fly_height;
}
void SetMaxFlyHeight(O& o, float v) {
    if (Accept("MaxFlyHeight", v)) o.max_fly_height = v;
}
bool GetIsFly(O& o) {
    return o.IsFly();
}
void SetIsFly(O& o, bool v) {
    o.SetIsFly(v);
}
bool GetCheckWater(O& o) {
    return o.CheckWater();
}
void SetCheckWater(O& o, bool v) {
    o.SetCheckWater(v);
}
float GetWaterHeight(O& o) {
    return o.WaterHeight();
}
void SetWaterHeight(O& o, float v) {
    if (Accept("WaterHeight", v)) o.SetWaterHeight(v);
}
bool GetIsInWater(O& o) {
    return o.IsInWater();
}

// The leap description: read-only; the curves are handed out as copies.
using A = ActorQingGongObject;
// Scripts hold engine objects weakly, so one they make is kept here until it is destroyed (as
// a data asset made at run time lives until then).
std::shared_ptr<A> NewLeap() {
    // Function-local static, so the list outlives the single call and is shared by every Lua state
    // that creates leaps.
    static std::vector<std::shared_ptr<A>> made;
    // The sweep runs only when another leap is made, so a destroyed one keeps its memory until
    // then. With three held and two destroyed, the next call drops two, adds the new one and
    // leaves two.
    std::erase_if(made, [](const auto& a) { return a->IsDestroyed(); });
    auto leap = engine::ScriptableObject::CreateInstance<A>();
    // Keeps null out of the list, since the sweep above dereferences every entry. A failed
    // creation is still returned to the caller as null.
    if (leap) made.push_back(leap);
    return leap;
}
// Each read builds a new curve object, so edits to it do not reach the asset and two reads give
// two distinct objects. Scripts that sample repeatedly should read it once into a local.
std::shared_ptr<engine::AnimationCurve> GetVerticalCurve(A& a) {
    return std::make_shared<engine::AnimationCurve>(a.VerticalCurve());
}
std::shared_ptr<engine::AnimationCurve> GetHorizonCurve(A& a) {
    return std::make_shared<engine::AnimationCurve>(a.HorizonCurve());
}
bool GetEnableVerticalCurve(A& a) {
    return a.EnableVerticalCurve();
}
bool GetEnableHorizonCurve(A& a) {
    return a.EnableHorizonCurve();
}
float GetTime(A& a) {
    return a.Time();
}

} // namespace

// Every Function and Variable call has to sit between LuaBeginClass and EndClass, as they name no
// class themselves and apply to the one currently open.
void MoveableObjectWrap::Register(LuaState& s) {
    // The C++ base and the script base name are given separately and differ here:
    // engine::Behaviour against "Engine.ScriptBehaviour". Changing one does not change the other.
    LuaBeginClass<O, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "FixToGround", LuaMethod<&FixToGround>);
    LuaBind::Function(s, "SetRotateCallback", LuaMethod<&SetRotateCallback>);
    LuaBind::Function(s, "SetMoveCallback", LuaMethod<&SetMoveCallback>);
    LuaBind::Function(s, "SetOffset", LuaMethod<&SetOffset>);
    LuaBind::Function(s, "SetFlyOffset", LuaMethod<&SetFlyOffset>);
    // Both forms share one script name and differ in argument count, one vector against three
    // numbers, not counting the object itself.
    LuaBind::Function(s, "SetPosition", LuaOverloads<M<&SetPosition1>, M<&SetPosition3>>);
    LuaBind::Function(s, "SetRotation", LuaOverloads<M<&SetRotation1>, M<&SetRotation3>>);
    LuaBind::Function(s, "SetRotationOffset", LuaOverloads<M<&SetRotationOffset1>, M<&SetRotationOffset3>>);
    LuaBind::Function(s, "SetRotationX", LuaMethod<&SetRotationX>);
    LuaBind::Function(s, "RotateTo", LuaOverloads<M<&RotateTo2>, M<&RotateTo4>>);
    LuaBind::Function(s, "StopRotate", LuaMethod<&StopRotate>);
    LuaBind::Function(s, "MoveTo", LuaOverloads<M<&MoveTo2>, M<&MoveTo4>>);
    LuaBind::Function(s, "StopMove", LuaMethod<&StopMove>);
    LuaBind::Function(s, "Height", LuaOverloads<M<&Height1>, M<&Height2>>);
    LuaBind::Function(s, "SetEnterWaterCallBack", LuaMethod<&SetEnterWaterCallBack>);
    LuaBind::Function(s, "SetStateChangeCallBack", LuaMethod<&SetStateChangeCallBack>);
    LuaBind::Function(s, "Jump", LuaMethod<&Jump>);
    LuaBind::Function(s, "SimpleJump", LuaOverloads<M<&SimpleJump2>, M<&SimpleJump3>>);
    LuaBind::Function(s, "ForceLanding", LuaMethod<&ForceLanding>);
    LuaBind::Function(s, "AdjustMoveMent", LuaMethod<&AdjustMoveMent>);
    LuaBind::Function(s, "SetQingGongTarget", LuaMethod<&SetQingGongTarget>);
    LuaBind::Function(s, "SetGravityMultiplier", LuaMethod<&SetGravityMultiplier>);
    // Bound with LuaStatic because the target has no object parameter; LuaMethod is for functions
    // whose first parameter is the object.
    LuaBind::Function(s, "SetGridFindWay", LuaStatic<&SetGridFindWay>);
    LuaBind::Function(s, "SetLogicMap", LuaStatic<&SetLogicMap>);
    LuaBind::Function(s, "SetDrag", LuaMethod<&SetDrag>);
    LuaBind::Function(s, "JumpFormAir", LuaOverloads<M<&JumpFormAir3>, M<&JumpFormAir4>>);
    // Lua consults __eq only when the two operands are not already the same raw value, so it
    // matters when two separate script values are compared.
    LuaBind::Function(s, "__eq", LuaEq<O>);
    LuaBind::Function(s, "__tostring", LuaToString<O>);
    LuaBind::Variable(s, "enableQingGong", LuaGetter<&GetEnableQingGong>, LuaSetter<&SetEnableQingGong>);
    LuaBind::Variable(s, "checkBuilding", LuaGetter<&GetCheckBuilding>, LuaSetter<&SetCheckBuilding>);
    LuaBind::StaticVariable(s, "heightDifference", LuaStaticGetter<&GetHeightDifference>,
                            LuaStaticSetter<&SetHeightDifference>);
    // A null setter marks the variable as read-only; IsInWater below is bound the same way.
    LuaBind::Variable(s, "IsOnGround", LuaGetter<&GetIsOnGround>, nullptr);
    LuaBind::Variable(s, "JumpHorizonSpeed", LuaGetter<&GetJumpHorizonSpeed>,
                      LuaSetter<&SetJumpHorizonSpeed>);
    LuaBind::Variable(s, "GravityIncrement", LuaGetter<&GetGravityIncrement>,
                      LuaSetter<&SetGravityIncrement>);
    // Despite the verb this is a variable, not a function: scripts assign to it, as in
    // obj.SetFlyHeight = 12, and reading it gives the current value.
    LuaBind::Variable(s, "SetFlyHeight", LuaGetter<&GetFlyHeight>, LuaSetter<&SetFlyHeight>);
    LuaBind::Variable(s, "MinFlyHeight", LuaGetter<&GetMinFlyHeight>, LuaSetter<&SetMinFlyHeight>);
    LuaBind::Variable(s, "MaxFlyHeight", LuaGetter<&GetMaxFlyHeight>, LuaSetter<&SetMaxFlyHeight>);
    LuaBind::Variable(s, "IsFly", LuaGetter<&GetIsFly>, LuaSetter<&SetIsFly>);
    LuaBind::Variable(s, "CheckWater", LuaGetter<&GetCheckWater>, LuaSetter<&SetCheckWater>);
    LuaBind::Variable(s, "WaterHeight", LuaGetter<&GetWaterHeight>, LuaSetter<&SetWaterHeight>);
    LuaBind::Variable(s, "IsInWater", LuaGetter<&GetIsInWater>, nullptr);
    LuaBind::EndClass(s);
}

// New is the only way offered here to obtain a leap from script; the remaining variables have no
// setter, so a script can read a leap's data but not change it through them.
void ActorQingGongObjectWrap::Register(LuaState& s) {
    LuaBeginClass<A, engine::ScriptableObject>(s, kScriptName, kFullName, "Engine.ScriptableObject");
    LuaBind::Function(s, "New", LuaCtor<S<&NewLeap>>);
    LuaBind::Function(s, "__eq", LuaEq<A>);
    LuaBind::Function(s, "__tostring", LuaToString<A>);
    LuaBind::Variable(s, "VerticalCurve", LuaGetter<&GetVerticalCurve>, nullptr);
    LuaBind::Variable(s, "HorizonCurve", LuaGetter<&GetHorizonCurve>, nullptr);
    LuaBind::Variable(s, "EnableVerticalCurve", LuaGetter<&GetEnableVerticalCurve>, nullptr);
    LuaBind::Variable(s, "EnableHorizonCurve", LuaGetter<&GetEnableHorizonCurve>, nullptr);
    LuaBind::Variable(s, "Time", LuaGetter<&GetTime>, nullptr);
    LuaBind::EndClass(s);
}

// An enum needs no begin and end pair here, since one call takes the full list. The values come
// from the C++ enumerators, so renumbering them carries over, but a newly added enumerator has to
// be listed here as well to be registered.
void QingGongStateWrap::Register(LuaState& s) {
    LuaRegisterEnum<QingGongState>(s, kScriptName, kFullName,
                                   {{"None", QingGongState::None},
                                    {"Up", QingGongState::Up},
                                    {"Down", QingGongState::Down},
                                    {"ReadyToGround", QingGongState::ReadyToGround},
                                    {"OnGround", QingGongState::OnGround}});
}

} // namespace Kalvora
