/*
 * Publishes the engine's scene objects, preferences, logging, application, time and screen
 * services, Rect, tweens and two enums to Lua. A Register function opens a class, attaches
 * accessors and functions, then closes it; derived classes name their script-side parent by its
 * full name. The small functions ahead of the registrations exist so that overloads and default
 * arguments can be bound as separate functions with fixed signatures. Where a variable is given
 * nullptr in place of a setter, scripts get no way to assign it.
 */
#include "script_api/EngineWraps.h"

#include "engine/assets/ScriptableObject.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/math/Rect.h"
#include "engine/platform/Tween.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "lua/LuaDebugLog.h"

namespace Kalvora {
// Must precede the registration of Rect below, since a template specialization may not be declared
// after its first implicit use. It goes together with the ValueType kind that Engine_RectWrap
// passes.
template <> inline constexpr bool LuaValueType<engine::Rect> = true;
}

namespace Kalvora {

namespace {
using engine::Behaviour;
using engine::Component;
using engine::GameObject;
using engine::ScriptableObject;
using engine::Transform;

// Shorter forms of members with default parameters.
GameObject* NewGameObject0() {
    // A function pointer does not carry default arguments, so the binding could not leave any out.
    // Calling from here lets the compiler fill them in, and a changed default in the engine header
    // takes effect after a rebuild.
    return GameObject::Create();
}
GameObject* NewGameObject1(const std::string& name) {
    return GameObject::Create(name);
}
// The first parameter is the object the script calls the method on. That is why these two are
// registered with M, while functions without a receiver use S.
void SetParent1(Transform& t, Transform* parent) {
    t.SetParent(parent);
}
void SetParent2(Transform& t, Transform* parent, bool stays) {
    t.SetParent(parent, stays);
}
// Working on the engine::Object base lets this pair serve GameObject, Component and
// ScriptableObject alike.
const std::string& ObjectName(const engine::Object& o) {
    return o.name();
}
// The string is taken by value and moved on, so the setter needs no second copy.
void SetObjectName(engine::Object& o, std::string name) {
    o.SetName(std::move(name));
}
// Takes a pointer to the base class, so the object to destroy is an ordinary argument and not a
// receiver. The form with a delay hands the number on unchanged.
void DestroyObject1(engine::Object* o) {
    engine::Object::Destroy(o);
}
void DestroyObject2(engine::Object* o, float delay) {
    engine::Object::Destroy(o, delay);
}
// A string_view does not own its text. The view is simply passed through here, so whoever wants
// the message after the call has to copy it.
void Log(std::string_view m) {
    engine::Console::Log(m);
}
void LogWarning(std::string_view m) {
    engine::Console::LogWarning(m);
}
void LogError(std::string_view m) {
    engine::Console::LogError(m);
}
// Goes to LuaDebugLog, not to the engine console that the three functions above write to.
void DebugLog(std::string_view m) {
    LuaDebugLog::Log(m);
}
// Without a fallback from the script, the default declared in PlayerPrefs applies. The forms
// ending in 2 pass the script's own fallback d instead.
int32_t GetInt1(std::string_view key) {
    return engine::PlayerPrefs::GetInt(key);
}
float GetFloat1(std::string_view key) {
    return engine::PlayerPrefs::GetFloat(key);
}
std::string GetString1(std::string_view key) {
    return engine::PlayerPrefs::GetString(key);
}
int32_t GetInt2(std::string_view key, int32_t d) {
    return engine::PlayerPrefs::GetInt(key, d);
}
float GetFloat2(std::string_view key, float d) {
    return engine::PlayerPrefs::GetFloat(key, d);
}
std::string GetString2(std::string_view key, std::string_view d) {
    return engine::PlayerPrefs::GetString(key, d);
}
// Width and height come from the script; whatever else SetResolution accepts keeps its C++
// default.
void SetResolution2(int w, int h) {
    engine::Screen::SetResolution(w, h);
}
void Quit0() {
    engine::Application::Quit();
}
void Quit1(int code) {
    engine::Application::Quit(code);
}
// Passes the engine's reference on without copying, so version() and platform() have to return
// references to strings that outlive the call.
const std::string& AppVersion() {
    return engine::Application::version();
}
const std::string& AppPlatform() {
    return engine::Application::platform();
}
} // namespace

void Kalvora_LuaDebugLogWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "Log", LuaStatic<&DebugLog>);
    LuaBind::EndClass(s);
}

// A root class on the script side: the parent name is empty. Scripts obtain objects through New,
// Find and FindWithTag or from other bound members.
void Engine_GameObjectWrap::Register(LuaState& s) {
    LuaBeginClass<GameObject>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "SetActive", LuaMethod<&GameObject::SetActive>);
    LuaBind::Function(s, "CompareTag", LuaMethod<&GameObject::CompareTag>);
    LuaBind::Function(s, "Find", LuaStatic<&GameObject::Find>);
    LuaBind::Function(s, "FindWithTag", LuaStatic<&GameObject::FindWithTag>);
    // Destroy(o) fits the first form, and Destroy(o, 2.5) fits the second with delay = 2.5.
    LuaBind::Function(s, "Destroy", LuaOverloads<S<&DestroyObject1>, S<&DestroyObject2>>);
    // New() creates an object with the engine's default name, New("Door") one named Door.
    LuaBind::Function(s, "New", LuaCtor<S<&NewGameObject0>, S<&NewGameObject1>>);
    // Lua compares two userdata by identity unless an __eq metamethod is present. With it, two
    // separate script handles can be compared by the object they stand for.
    LuaBind::Function(s, "__eq", LuaEq<GameObject>);
    LuaBind::Function(s, "__tostring", LuaToString<GameObject>);
    LuaBind::Variable(s, "name", LuaGetter<&ObjectName>, LuaSetter<&SetObjectName>);
    LuaBind::Variable(s, "transform", LuaGetter<&GameObject::transform>, nullptr);
    // Both active states are read-only variables; SetActive is the bound way to change them. The
    // layer and the tag, by contrast, can be assigned directly.
    LuaBind::Variable(s, "activeSelf", LuaGetter<&GameObject::activeSelf>, nullptr);
    LuaBind::Variable(s, "activeInHierarchy", LuaGetter<&GameObject::activeInHierarchy>, nullptr);
    LuaBind::Variable(s, "layer", LuaGetter<&GameObject::layer>, LuaSetter<&GameObject::SetLayer>);
    LuaBind::Variable(s, "tag", LuaGetter<&GameObject::tag>, LuaSetter<&GameObject::SetTag>);
    LuaBind::EndClass(s);
}

void Engine_ComponentWrap::Register(LuaState& s) {
    LuaBeginClass<Component>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "CompareTag", LuaMethod<&Component::CompareTag>);
    LuaBind::Function(s, "__eq", LuaEq<Component>);
    LuaBind::Function(s, "__tostring", LuaToString<Component>);
    LuaBind::Variable(s, "name", LuaGetter<&ObjectName>, LuaSetter<&SetObjectName>);
    LuaBind::Variable(s, "gameObject", LuaGetter<&Component::gameObject>, nullptr);
    LuaBind::Variable(s, "transform", LuaGetter<&Component::transform>, nullptr);
    // The tag has no setter at this level, although the one on GameObject does. A script that
    // holds a component can assign it through gameObject.tag.
    LuaBind::Variable(s, "tag", LuaGetter<&Component::tag>, nullptr);
    LuaBind::EndClass(s);
}

// Data assets reach scripts from ScriptablePool; their name is what scripts can read.
void Engine_ScriptableObjectWrap::Register(LuaState& s) {
    LuaBeginClass<ScriptableObject>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "__eq", LuaEq<ScriptableObject>);
    LuaBind::Function(s, "__tostring", LuaToString<ScriptableObject>);
    LuaBind::Variable(s, "name", LuaGetter<&ObjectName>, LuaSetter<&SetObjectName>);
    LuaBind::EndClass(s);
}

void Engine_BehaviourWrap::Register(LuaState& s) {
    // The parent is given twice, as the C++ type Component and as the script name
    // Engine.Component. The two have to agree, and the compiler checks only the type. Just the
    // members that Behaviour adds, plus its own __eq and __tostring, are listed here.
    LuaBeginClass<Behaviour, Component>(s, kScriptName, kFullName, "Engine.Component");
    LuaBind::Function(s, "__eq", LuaEq<Behaviour>);
    LuaBind::Function(s, "__tostring", LuaToString<Behaviour>);
    LuaBind::Variable(s, "enabled", LuaGetter<&Behaviour::enabled>, LuaSetter<&Behaviour::SetEnabled>);
    LuaBind::Variable(s, "isActiveAndEnabled", LuaGetter<&Behaviour::isActiveAndEnabled>, nullptr);
    LuaBind::EndClass(s);
}

void Engine_TransformWrap::Register(LuaState& s) {
    LuaBeginClass<Transform, Component>(s, kScriptName, kFullName, "Engine.Component");
    // SetParent(p) leaves the second argument to the engine's default, and SetParent(p, false)
    // passes stays = false.
    LuaBind::Function(s, "SetParent", LuaOverloads<M<&SetParent1>, M<&SetParent2>>);
    // Bound straight to the member, so any treatment of an index outside the range of children
    // happens in Transform and not here.
    LuaBind::Function(s, "GetChild", LuaMethod<&Transform::GetChild>);
    LuaBind::Function(s, "Find", LuaMethod<&Transform::Find>);
    LuaBind::Function(s, "IsChildOf", LuaMethod<&Transform::IsChildOf>);
    LuaBind::Function(s, "GetSiblingIndex", LuaMethod<&Transform::GetSiblingIndex>);
    LuaBind::Function(s, "SetSiblingIndex", LuaMethod<&Transform::SetSiblingIndex>);
    LuaBind::Function(s, "SetAsFirstSibling", LuaMethod<&Transform::SetAsFirstSibling>);
    LuaBind::Function(s, "SetAsLastSibling", LuaMethod<&Transform::SetAsLastSibling>);
    LuaBind::Function(s, "__eq", LuaEq<Transform>);
    LuaBind::Function(s, "__tostring", LuaToString<Transform>);
    // Read-only, so reparenting goes through SetParent, where the script can also give the extra
    // flag.
    LuaBind::Variable(s, "parent", LuaGetter<&Transform::parent>, nullptr);
    LuaBind::Variable(s, "childCount", LuaGetter<&Transform::childCount>, nullptr);
    // Position and rotation are offered in both a local and a world form, but scale only in the
    // local one.
    LuaBind::Variable(s, "localPosition", LuaGetter<&Transform::localPosition>,
                      LuaSetter<&Transform::SetLocalPosition>);
    LuaBind::Variable(s, "localRotation", LuaGetter<&Transform::localRotation>,
                      LuaSetter<&Transform::SetLocalRotation>);
    LuaBind::Variable(s, "localScale", LuaGetter<&Transform::localScale>,
                      LuaSetter<&Transform::SetLocalScale>);
    LuaBind::Variable(s, "position", LuaGetter<&Transform::position>, LuaSetter<&Transform::SetPosition>);
    LuaBind::Variable(s, "rotation", LuaGetter<&Transform::rotation>, LuaSetter<&Transform::SetRotation>);
    LuaBind::Variable(s, "eulerAngles", LuaGetter<&Transform::eulerAngles>,
                      LuaSetter<&Transform::SetEulerAngles>);
    LuaBind::EndClass(s);
}

void Engine_PlayerPrefsWrap::Register(LuaState& s) {
    // Opened with the kind Class, as Debug is, although nothing but static functions is bound.
    // Application, Time and Screen use the kind Static instead.
    LuaBind::BeginClass(s, LuaBindKind::Class, kScriptName, kFullName, "", nullptr);
    // With one argument, GetInt("level") runs GetInt1 and falls back to the engine's default;
    // GetInt("level", 3) runs GetInt2 with d = 3. GetFloat and GetString pair up in the same way.
    LuaBind::Function(s, "GetInt", LuaOverloads<S<&GetInt1>, S<&GetInt2>>);
    LuaBind::Function(s, "GetFloat", LuaOverloads<S<&GetFloat1>, S<&GetFloat2>>);
    LuaBind::Function(s, "GetString", LuaOverloads<S<&GetString1>, S<&GetString2>>);
    // The writing functions need no second form, so they are bound by their own address.
    LuaBind::Function(s, "SetInt", LuaStatic<&engine::PlayerPrefs::SetInt>);
    LuaBind::Function(s, "SetFloat", LuaStatic<&engine::PlayerPrefs::SetFloat>);
    LuaBind::Function(s, "SetString", LuaStatic<&engine::PlayerPrefs::SetString>);
    LuaBind::Function(s, "HasKey", LuaStatic<&engine::PlayerPrefs::HasKey>);
    LuaBind::Function(s, "DeleteKey", LuaStatic<&engine::PlayerPrefs::DeleteKey>);
    LuaBind::Function(s, "DeleteAll", LuaStatic<&engine::PlayerPrefs::DeleteAll>);
    LuaBind::EndClass(s);
}

void Engine_DebugWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Class, kScriptName, kFullName, "", nullptr);
    LuaBind::Function(s, "Log", LuaStatic<&Log>);
    LuaBind::Function(s, "LogWarning", LuaStatic<&LogWarning>);
    LuaBind::Function(s, "LogError", LuaStatic<&LogError>);
    LuaBind::EndClass(s);
}

void Engine_RectWrap::Register(LuaState& s) {
    LuaBeginClass<engine::Rect>(s, kScriptName, kFullName, "", LuaBindKind::ValueType);
    // Contains is overloaded, and its bare address would be ambiguous as a template argument. The
    // cast picks the const version taking a Vector2, which makes that the one overload scripts can
    // call.
    LuaBind::Function(s, "Contains",
                      LuaMethod<static_cast<bool (engine::Rect::*)(const engine::Vector2&) const>(
                          &engine::Rect::Contains)>);
    LuaBind::Function(s, "Set", LuaMethod<&engine::Rect::Set>);
    // Two constructors share New: without arguments, or with four floats as in New(0, 0, 100, 50).
    // The floats reach the C++ constructor in the order the script gives them.
    LuaBind::Function(
        s, "New",
        LuaCtor<S<&LuaNew<engine::Rect>::Make>, S<&LuaNew<engine::Rect, float, float, float, float>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<engine::Rect>);
    // The four components are bound as plain data members, so an assignment writes the field
    // directly.
    LuaBind::Variable(s, "x", LuaGetter<&engine::Rect::x>, LuaSetter<&engine::Rect::x>);
    LuaBind::Variable(s, "y", LuaGetter<&engine::Rect::y>, LuaSetter<&engine::Rect::y>);
    LuaBind::Variable(s, "width", LuaGetter<&engine::Rect::width>, LuaSetter<&engine::Rect::width>);
    LuaBind::Variable(s, "height", LuaGetter<&engine::Rect::height>, LuaSetter<&engine::Rect::height>);
    LuaBind::EndClass(s);
}

void Engine_ApplicationWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    // Quit() leaves the exit code to the engine's default, while Quit(1) passes code = 1.
    LuaBind::Function(s, "Quit", LuaOverloads<S<&Quit0>, S<&Quit1>>);
    LuaBind::StaticVariable(s, "isPlaying", LuaStaticGetter<&engine::Application::isPlaying>, nullptr);
    LuaBind::StaticVariable(s, "version", LuaStaticGetter<&AppVersion>, nullptr);
    LuaBind::StaticVariable(s, "platform", LuaStaticGetter<&AppPlatform>, nullptr);
    // The one assignable variable of this class; the others have no setter.
    LuaBind::StaticVariable(s, "targetFrameRate", LuaStaticGetter<&engine::Application::targetFrameRate>,
                            LuaStaticSetter<&engine::Application::SetTargetFrameRate>);
    // The language value has no script class: scripts read it and hand it back.
    LuaBind::StaticVariable(s, "systemLanguage", LuaStaticGetter<&engine::Application::systemLanguage>,
                            nullptr);
    LuaBind::EndClass(s);
}

void Engine_TimeWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    // The clock readings and the frame counter are read-only. Just timeScale and fixedDeltaTime
    // carry a setter, as these are settings and not measurements.
    LuaBind::StaticVariable(s, "time", LuaStaticGetter<&engine::Time::time>, nullptr);
    LuaBind::StaticVariable(s, "deltaTime", LuaStaticGetter<&engine::Time::deltaTime>, nullptr);
    LuaBind::StaticVariable(s, "unscaledTime", LuaStaticGetter<&engine::Time::unscaledTime>, nullptr);
    LuaBind::StaticVariable(s, "unscaledDeltaTime", LuaStaticGetter<&engine::Time::unscaledDeltaTime>,
                            nullptr);
    LuaBind::StaticVariable(s, "realtimeSinceStartup", LuaStaticGetter<&engine::Time::realtimeSinceStartup>,
                            nullptr);
    LuaBind::StaticVariable(s, "timeScale", LuaStaticGetter<&engine::Time::timeScale>,
                            LuaStaticSetter<&engine::Time::SetTimeScale>);
    LuaBind::StaticVariable(s, "frameCount", LuaStaticGetter<&engine::Time::frameCount>, nullptr);
    LuaBind::StaticVariable(s, "timeSinceLevelLoad", LuaStaticGetter<&engine::Time::timeSinceLevelLoad>,
                            nullptr);
    LuaBind::StaticVariable(s, "fixedDeltaTime", LuaStaticGetter<&engine::Time::fixedDeltaTime>,
                            LuaStaticSetter<&engine::Time::SetFixedDeltaTime>);
    LuaBind::EndClass(s);
}

void Engine_ScreenWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    // The shorter form needs the adapter for its missing arguments, but the full form is the
    // engine function itself. Width and height below have no setter, so a script changes the size
    // through this call.
    LuaBind::Function(s, "SetResolution",
                      LuaOverloads<S<&SetResolution2>, S<&engine::Screen::SetResolution>>);
    LuaBind::StaticVariable(s, "width", LuaStaticGetter<&engine::Screen::width>, nullptr);
    LuaBind::StaticVariable(s, "height", LuaStaticGetter<&engine::Screen::height>, nullptr);
    LuaBind::StaticVariable(s, "dpi", LuaStaticGetter<&engine::Screen::dpi>, nullptr);
    LuaBind::EndClass(s);
}

void Engine_LogTypeWrap::Register(LuaState& s) {
    using engine::LogType;
    // The strings are the names scripts use and are not derived from the enumerators, so renaming
    // one side leaves the other as it was.
    LuaRegisterEnum<LogType>(s, kScriptName, kFullName,
                             {{"Error", LogType::Error},
                              {"Assert", LogType::Assert},
                              {"Warning", LogType::Warning},
                              {"Log", LogType::Log},
                              {"Exception", LogType::Exception}});
}

void Engine_HideFlagsWrap::Register(LuaState& s) {
    using engine::HideFlags;
    // Like the log types, this list is kept by hand: a flag without a row is not available to
    // scripts by name.
    LuaRegisterEnum<HideFlags>(s, kScriptName, kFullName,
                               {{"None", HideFlags::None},
                                {"HideInHierarchy", HideFlags::HideInHierarchy},
                                {"HideInInspector", HideFlags::HideInInspector},
                                {"DontSaveInEditor", HideFlags::DontSaveInEditor},
                                {"NotEditable", HideFlags::NotEditable},
                                {"DontSaveInBuild", HideFlags::DontSaveInBuild}});
}

} // namespace Kalvora

namespace Kalvora {
namespace {
// Kill(t) without the flag gives the same result as passing false to the form below: the tween
// stops where it is.
void KillTween(engine::Tween& t) {
    t.Kill(false);
}
void KillTweenCompleting(engine::Tween& t, bool complete) {
    t.Kill(complete);
}
} // namespace

// Toolkit calls return tweens; scripts stop them (optionally jumping to the end).
void Tweens_Tweening_TweenWrap::Register(LuaState& s) {
    // No New is bound, because scripts receive tweens from other calls and do not construct them.
    LuaBeginClass<engine::Tween>(s, kScriptName, kFullName, "");
    // Both forms take the tween as receiver, hence M. For a tween t, t:Kill() runs KillTween and
    // t:Kill(true) runs KillTweenCompleting with complete = true.
    LuaBind::Function(s, "Kill", LuaOverloads<M<&KillTween>, M<&KillTweenCompleting>>);
    LuaBind::EndClass(s);
}
} // namespace Kalvora
