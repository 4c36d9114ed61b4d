/*
 * Registers the joystick, drag, follow, effect and layout components with Lua and adapts the
 * members whose C++ types a script cannot use directly. Callback fields are read through
 * UIActionRead and written as whole actions, drag data travels as a std::any that may hold a
 * script value, and drag handlers get a pointer record built on the spot. The Register functions
 * take the Lua state, open a class or an enumeration under the names from the header and fill it
 * in.
 */
#include "script_api/UiWidgetWraps.h"

#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/MaskableGraphic.h"
#include "ui/OverrideOrder.h"
#include "ui/SafeAreaAdpater.h"
#include "ui/UIEffect.h"
#include "ui/UIFollowTarget.h"

namespace Kalvora {
// Marks Rect as a value type for the binding templates. C++ wants an explicit specialization
// declared before the first use that would instantiate the primary template, so it stands ahead of
// the Register functions.
template <> inline constexpr bool LuaValueType<engine::Rect> = true;
}

namespace Kalvora {

// Picks one of three forms: nil when there is no std::any at all, the original Lua object when a
// script stored the data, and PushAny's conversion for data stored by C++ code.
void LuaTraits<UIDragDataValue>::Push(lua_State* L, const UIDragDataValue& v) {
    if (!v.value) {
        lua_pushnil(L);
        return;
    }
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so other
    // kinds fall through to PushAny. A table stored by SetDragData comes back as that same table,
    // not as a copy.
    if (const auto* script = std::any_cast<LuaAny>(v.value)) {
        script->ref.Push(L);
        return;
    }
    detail::PushAny(L, *v.value);
}

namespace {

using DragAction = UIJoystick::DragAction;
using TouchAction = UIJoystick::TouchAction;

// The field is a template argument, so one body serves the three drag callbacks. The action is
// copied into the result, and LuaTraits<UIActionRead> then decides what the script sees.
template <DragAction UIJoystick::*F> UIActionRead<float, float> ReadDrag(UIJoystick& j) {
    return {j.*F};
}
// Replaces the whole callback: whatever the field held before is dropped. An empty script delegate
// arrives as an empty action and so clears the field.
template <DragAction UIJoystick::*F> void WriteDrag(UIJoystick& j, DragAction a) {
    j.*F = std::move(a);
}
// Stands apart from ReadDrag because this callback takes a bool and an int32_t instead of two
// floats.
UIActionRead<bool, int32_t> ReadTouched(UIJoystick& j) {
    return {j.OnIsTouched};
}
void WriteTouched(UIJoystick& j, TouchAction a) {
    j.OnIsTouched = std::move(a);
}

void SetDragData(UIDrag& d, LuaAny value) {
    // An empty script reference is stored as an empty std::any, not as a LuaAny that refers to
    // nothing, so has_value() tells C++ readers whether there is data.
    d.SetDragData(value.ref.IsEmpty() ? std::any() : std::any(std::move(value)));
}
UIDragDataValue GetDragData(UIDrag& d) {
    // Hands out the address of the drag's data without copying it. The result must be pushed to
    // Lua before the data is replaced or the component goes away.
    return {&d.GetDragData()};
}

// Script calls of the drag handlers: the engine's pointer record has no script class, so the
// handler runs with a fresh record of the current event system, whatever the script passed.
template <void (UIDrag::*F)(engine::PointerEventData&)> void RunHandler(UIDrag& d, LuaAny) {
    // The record lives on this stack frame, so a handler must not keep its address after
    // returning. What a handler writes into it is lost when the call ends.
    engine::PointerEventData e(engine::EventSystem::current());
    (d.*F)(e);
}

engine::GameObject* EffectTarget(UIEffect& e) {
    return e.Target();
}

} // namespace

void UIJoystickWrap::Register(LuaState& s) {
    // The C++ base and the script base are named separately: engine::Behaviour appears to scripts
    // as Engine.ScriptBehaviour.
    LuaBeginClass<UIJoystick, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "AddDragBeginListener", LuaMethod<&UIJoystick::AddDragBeginListener>);
    LuaBind::Function(s, "AddDragUpdateListener", LuaMethod<&UIJoystick::AddDragUpdateListener>);
    LuaBind::Function(s, "AddDragEndListener", LuaMethod<&UIJoystick::AddDragEndListener>);
    LuaBind::Function(s, "AddIsTouchedListener", LuaMethod<&UIJoystick::AddIsTouchedListener>);
    // Lua compares userdata by identity unless __eq is given, so two userdata for one component
    // would otherwise count as different.
    LuaBind::Function(s, "__eq", LuaEq<UIJoystick>);
    LuaBind::Function(s, "__tostring", LuaToString<UIJoystick>);
    // After a script writes a plain function f, the field holds one entry with a script key, and
    // reading it gives f itself. Once it holds two entries, each read builds a new closure, so the
    // results of two reads are not equal in Lua.
    LuaBind::Variable(s, "OnDragBegin", LuaGetter<&ReadDrag<&UIJoystick::OnDragBegin>>,
                      LuaSetter<&WriteDrag<&UIJoystick::OnDragBegin>>);
    LuaBind::Variable(s, "OnDragUpdate", LuaGetter<&ReadDrag<&UIJoystick::OnDragUpdate>>,
                      LuaSetter<&WriteDrag<&UIJoystick::OnDragUpdate>>);
    LuaBind::Variable(s, "OnDragEnd", LuaGetter<&ReadDrag<&UIJoystick::OnDragEnd>>,
                      LuaSetter<&WriteDrag<&UIJoystick::OnDragEnd>>);
    LuaBind::Variable(s, "OnIsTouched", LuaGetter<&ReadTouched>, LuaSetter<&WriteTouched>);
    LuaBind::EndClass(s);
}

void UIJoystick_JoystickModeWrap::Register(LuaState& s) {
    // Maps the two script names to their C++ values. A new JoystickMode value stays unknown to
    // scripts until it is listed here.
    LuaRegisterEnum<UIJoystick::JoystickMode>(
        s, kScriptName, kFullName,
        {{"Fixed", UIJoystick::JoystickMode::Fixed}, {"Dynamic", UIJoystick::JoystickMode::Dynamic}});
}

void UIDragWrap::Register(LuaState& s) {
    LuaBeginClass<UIDrag, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "SetDragData", LuaMethod<&SetDragData>);
    LuaBind::Function(s, "GetDragData", LuaMethod<&GetDragData>);
    LuaBind::Function(s, "SetIsCanDrag", LuaMethod<&UIDrag::SetIsCanDrag>);
    LuaBind::Function(s, "SetIsCanDrop", LuaMethod<&UIDrag::SetIsCanDrop>);
    // A callback is keyed by the script function behind it, so UnListen needs the very function
    // given to Listen. A second closure with the same body is another function to Lua and does not
    // match.
    LuaBind::Function(s, "ListenBeginDragCallback", LuaMethod<&UIDrag::ListenBeginDragCallback>);
    LuaBind::Function(s, "UnListenBeginDragCallback", LuaMethod<&UIDrag::UnListenBeginDragCallback>);
    LuaBind::Function(s, "ListenEndDragCallback", LuaMethod<&UIDrag::ListenEndDragCallback>);
    LuaBind::Function(s, "UnListenEndDragCallback", LuaMethod<&UIDrag::UnListenEndDragCallback>);
    LuaBind::Function(s, "ListenDropCallback", LuaMethod<&UIDrag::ListenDropCallback>);
    LuaBind::Function(s, "UnListenDropCallback", LuaMethod<&UIDrag::UnListenDropCallback>);
    LuaBind::Function(s, "OnBeginDrag", LuaMethod<&RunHandler<&UIDrag::OnBeginDrag>>);
    LuaBind::Function(s, "OnDrag", LuaMethod<&RunHandler<&UIDrag::OnDrag>>);
    LuaBind::Function(s, "OnEndDrag", LuaMethod<&RunHandler<&UIDrag::OnEndDrag>>);
    LuaBind::Function(s, "OnDrop", LuaMethod<&RunHandler<&UIDrag::OnDrop>>);
    LuaBind::Function(s, "Resume", LuaMethod<&UIDrag::Resume>);
    LuaBind::Function(s, "__eq", LuaEq<UIDrag>);
    LuaBind::Function(s, "__tostring", LuaToString<UIDrag>);
    // Registered before EndClass so that the delegate type belongs to the still open UIDrag class,
    // in line with its full name.
    LuaRegisterDelegate<UIDrag::DropCallBackAction>(s, "DropCallBackAction", "UIDrag.DropCallBackAction");
    LuaBind::EndClass(s);
}

void Kalvora_UIFollowTargetWrap::Register(LuaState& s) {
    LuaBeginClass<UIFollowTarget, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    // Bound as a static function, so scripts call it with a dot. A colon would pass the class
    // table as the first argument.
    LuaBind::Function(s, "CalculateScreenPosition", LuaStatic<&UIFollowTarget::CalculateScreenPosition>);
    LuaBind::Function(s, "__eq", LuaEq<UIFollowTarget>);
    LuaBind::Function(s, "__tostring", LuaToString<UIFollowTarget>);
    LuaBind::Variable(s, "Target", LuaGetter<&UIFollowTarget::Target>, LuaSetter<&UIFollowTarget::SetTarget>);
    LuaBind::Variable(s, "Canvas", LuaGetter<&UIFollowTarget::Canvas>, LuaSetter<&UIFollowTarget::SetCanvas>);
    LuaBind::Variable(s, "Camera", LuaGetter<&UIFollowTarget::Camera>, LuaSetter<&UIFollowTarget::SetCamera>);
    LuaBind::EndClass(s);
}

void UIFollowDistanceWrap::Register(LuaState& s) {
    LuaBeginClass<UIFollowDistance, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<UIFollowDistance>);
    LuaBind::Function(s, "__tostring", LuaToString<UIFollowDistance>);
    LuaBind::Variable(s, "MinDistance", LuaGetter<&UIFollowDistance::MinDistance>,
                      LuaSetter<&UIFollowDistance::SetMinDistance>);
    LuaBind::Variable(s, "MaxDistance", LuaGetter<&UIFollowDistance::MaxDistance>,
                      LuaSetter<&UIFollowDistance::SetMaxDistance>);
    LuaBind::Variable(s, "TargetTransform", LuaGetter<&UIFollowDistance::TargetTransform>,
                      LuaSetter<&UIFollowDistance::SetTargetTransform>);
    LuaBind::EndClass(s);
}

void UIEffectWrap::Register(LuaState& s) {
    // Naming MaskableGraphic as the base, not ScriptBehaviour, gives scripts the graphic's
    // registered members on an effect as well.
    LuaBeginClass<UIEffect, engine::MaskableGraphic>(s, kScriptName, kFullName, "Engine.UI.MaskableGraphic");
    LuaBind::Function(s, "SetOverrideOrder", LuaMethod<&UIEffect::SetOverrideOrder>);
    LuaBind::Function(s, "ResetMaterial", LuaMethod<&UIEffect::ResetMaterial>);
    LuaBind::Function(s, "ResetRootCanvas", LuaMethod<&UIEffect::ResetRootCanvas>);
    LuaBind::Function(s, "SetClipRect", LuaMethod<&UIEffect::SetClipRect>);
    LuaBind::Function(s, "__eq", LuaEq<UIEffect>);
    LuaBind::Function(s, "__tostring", LuaToString<UIEffect>);
    // The null setter leaves Target without a write path from scripts.
    LuaBind::Variable(s, "Target", LuaGetter<&EffectTarget>, nullptr);
    LuaBind::EndClass(s);
}

void SafeAreaAdpaterWrap::Register(LuaState& s) {
    // Scripts find the class by the spelling in kScriptName, so changing that spelling would break
    // scripts that use it.
    LuaBeginClass<SafeAreaAdpater, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "AdjustLayout", LuaMethod<&SafeAreaAdpater::AdjustLayout>);
    // Bind is static and takes no component before its arguments, whereas AdjustLayout runs on an
    // existing one.
    LuaBind::Function(s, "Bind", LuaStatic<&SafeAreaAdpater::Bind>);
    LuaBind::Function(s, "__eq", LuaEq<SafeAreaAdpater>);
    LuaBind::Function(s, "__tostring", LuaToString<SafeAreaAdpater>);
    LuaBind::EndClass(s);
}

void Kalvora_SortingOrderOverriderWrap::Register(LuaState& s) {
    LuaBeginClass<SortingOrderOverrider, engine::Behaviour>(s, kScriptName, kFullName,
                                                            "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<SortingOrderOverrider>);
    LuaBind::Function(s, "__tostring", LuaToString<SortingOrderOverrider>);
    LuaBind::Variable(s, "SortingOrder", LuaGetter<&SortingOrderOverrider::SortingOrder>,
                      LuaSetter<&SortingOrderOverrider::SetSortingOrder>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
