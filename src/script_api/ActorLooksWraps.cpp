/*
 * Binds the components that dress, attach and stage actors to the scripts, one Register per class.
 * Each opens its class with LuaBeginClass, adds functions, then the shared metamethods through
 * Meta, then any variables, and closes with EndClass. Most entries point straight at class
 * members; the small functions at the top cover an array argument that may be null and callbacks
 * that a script may leave out.
 */
#include "script_api/ActorLooksWraps.h"

#include "actors/ActorAttachment.h"
#include "actors/ActorEffects.h"
#include "actors/AttachObject.h"
#include "actors/AttachSkin.h"
#include "actors/CGController.h"
#include "script_api/AssetWraps.h"
#include "ui/GameObjectAttach.h"

namespace Kalvora {

namespace {

using engine::GameObject;
using engine::Transform;
using Callback = KeyedDelegate<void()>;
using Physiques = AttachObject::PhysiqueArray;

// The script-side name of the base class that every Register here passes on, alongside the C++
// base engine::Behaviour.
constexpr const char* kBase = "Engine.ScriptBehaviour";

// The metamethods follow the functions, before the variables.
template <class C> void Meta(LuaState& s) {
    // Both metamethods are instantiated for the wrapped class C, so each class gets its own pair.
    LuaBind::Function(s, "__eq", LuaEq<C>);
    LuaBind::Function(s, "__tostring", LuaToString<C>);
}

void ChangeTransformAllProf(AttachObject& o, std::shared_ptr<Physiques> table) {
    // The array arrives as a shared pointer while the method takes the array itself, so a null one
    // is dropped here instead of being dereferenced.
    if (table) o.ChangeTransformAllProf(*table);
}

// The form without an argument: it passes an empty callback, which lets a script clear the
// callback by calling SetPlayEndCallback with nothing.
void SetPlayEndCallback0(CGController& c) {
    c.SetPlayEndCallback({});
}
void SetPlayEndCallback1(CGController& c, Callback cb) {
    c.SetPlayEndCallback(std::move(cb));
}
// The same pair of forms as for CGController: no argument passes an empty callback, one argument
// passes the script's own.
void SetNextCallback0(CGNext& c) {
    c.SetNextCallback({});
}
void SetNextCallback1(CGNext& c, Callback cb) {
    c.SetNextCallback(std::move(cb));
}

} // namespace

void ActorAttachEffectWrap::Register(LuaState& s) {
    using C = ActorAttachEffect;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "PlayEffect", LuaMethod<&C::PlayEffect>);
    LuaBind::Function(s, "StopEffect", LuaMethod<&C::StopEffect>);
    Meta<C>(s);
    // playOnAwake is bound as a plain field, so a script's write only stores the value.
    // EffectAsset below goes through SetEffectAsset, so an assignment there runs the class's code.
    LuaBind::Variable(s, "playOnAwake", LuaGetter<&C::playOnAwake>, LuaSetter<&C::playOnAwake>);
    LuaBind::Variable(s, "EffectAsset", LuaGetter<&C::EffectAsset>, LuaSetter<&C::SetEffectAsset>);
    LuaBind::EndClass(s);
}

void ActorAttachmentWrap::Register(LuaState& s) {
    using C = ActorAttachment;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "GetAttachPoint", LuaMethod<&C::GetAttachPoint>);
    LuaBind::Function(s, "HasMount", LuaMethod<&C::HasMount>);
    LuaBind::Function(s, "GetMount", LuaMethod<&C::GetMount>);
    LuaBind::Function(s, "SetMountUpTriggerEnable", LuaMethod<&C::SetMountUpTriggerEnable>);
    LuaBind::Function(s, "AddMount", LuaMethod<&C::AddMount>);
    LuaBind::Function(s, "AddFightMount", LuaMethod<&C::AddFightMount>);
    LuaBind::Function(s, "RemoveMount", LuaMethod<&C::RemoveMount>);
    // The two names differ in case, AddFaZhen and RemoveFazhen, as they do in the class. Lua names
    // are case-sensitive, so scripts must follow each spelling.
    LuaBind::Function(s, "AddFaZhen", LuaMethod<&C::AddFaZhen>);
    LuaBind::Function(s, "RemoveFazhen", LuaMethod<&C::RemoveFazhen>);
    LuaBind::Function(s, "JumpUp", LuaMethod<&C::JumpUp>);
    Meta<C>(s);
    // Read-only for scripts, as there is no setter.
    LuaBind::Variable(s, "Prof", LuaGetter<&C::Prof>, nullptr);
    LuaBind::EndClass(s);
}

void ActorFadeoutWrap::Register(LuaState& s) {
    using C = ActorFadeout;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "Fadeout", LuaMethod<&C::Fadeout>);
    LuaBind::Function(s, "Fadein", LuaMethod<&C::Fadein>);
    Meta<C>(s);
    LuaBind::EndClass(s);
}

void AttachObjectWrap::Register(LuaState& s) {
    using C = AttachObject;
    // Names the array type that ChangeTransformAllProf takes, so that scripts can hold such an
    // array as a host object and pass it back in.
    LuaTypes::Declare<Physiques>("AttachObject.PhysiqueConfig[]");
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "SetAttached", LuaMethod<&C::SetAttached>);
    LuaBind::Function(s, "CleanAttached", LuaMethod<&C::CleanAttached>);
    LuaBind::Function(s, "SetTransform", LuaMethod<&C::SetTransform>);
    LuaBind::Function(s, "GetPhysiqueConfig", LuaMethod<&C::GetPhysiqueConfig>);
    // Binds the null-tolerant function from the top, not the member of the same name.
    LuaBind::Function(s, "ChangeTransformAllProf", LuaMethod<&ChangeTransformAllProf>);
    Meta<C>(s);
    LuaBind::EndClass(s);
}

void FazhenWrap::Register(LuaState& s) {
    using C = Fazhen;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "SetSize", LuaMethod<&C::SetSize>);
    LuaBind::Function(s, "SetRotateY", LuaMethod<&C::SetRotateY>);
    LuaBind::Function(s, "Play", LuaMethod<&C::Play>);
    Meta<C>(s);
    LuaBind::EndClass(s);
}

// The wrapped class lives in the Game namespace, and the prefix of the wrap's name reflects that.
void Game_AttachSkinWrap::Register(LuaState& s) {
    using C = Game::AttachSkin;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "AttachMesh", LuaMethod<&C::AttachMesh>);
    LuaBind::Function(s, "ClearMeshes", LuaMethod<&C::ClearMeshes>);
    LuaBind::Function(s, "SetRootBone", LuaMethod<&C::SetRootBone>);
    LuaBind::Function(s, "ResetRootBone", LuaMethod<&C::ResetRootBone>);
    Meta<C>(s);
    // Both variables have a null setter, so a script can read them but not assign them.
    LuaBind::Variable(s, "AttachPrefab", LuaGetter<&C::AttachPrefab>, nullptr);
    LuaBind::Variable(s, "AttachRootBone", LuaGetter<&C::AttachRootBone>, nullptr);
    LuaBind::EndClass(s);
}

void Game_AttachSkinObjectWrap::Register(LuaState& s) {
    using C = Game::AttachSkinObject;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "ResetBone", LuaMethod<&C::ResetBone>);
    Meta<C>(s);
    LuaBind::EndClass(s);
}

void Kalvora_GameObjectAttachWrap::Register(LuaState& s) {
    using C = GameObjectAttach;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "Wait", LuaMethod<&C::Wait>);
    LuaBind::Function(s, "ChangeAsset", LuaMethod<&C::ChangeAsset>);
    Meta<C>(s);
    // An assignment from a script goes through SetAsset, not straight into a field.
    LuaBind::Variable(s, "Asset", LuaGetter<&C::Asset>, LuaSetter<&C::SetAsset>);
    LuaBind::EndClass(s);
}

void CGControllerWrap::Register(LuaState& s) {
    using C = CGController;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    LuaBind::Function(s, "AddActor", LuaMethod<&C::AddActor>);
    LuaBind::Function(s, "SetTrackMute", LuaMethod<&C::SetTrackMute>);
    // Two C++ functions share one script name, told apart by the call's arguments:
    // SetPlayEndCallback() reaches the first and clears, SetPlayEndCallback(f) reaches the second
    // and stores f. A new form needs its own function and an entry in this list.
    LuaBind::Function(s, "SetPlayEndCallback",
                      LuaOverloads<M<&SetPlayEndCallback0>, M<&SetPlayEndCallback1>>);
    LuaBind::Function(s, "Play", LuaMethod<&C::Play>);
    LuaBind::Function(s, "Pause", LuaMethod<&C::Pause>);
    LuaBind::Function(s, "Stop", LuaMethod<&C::Stop>);
    LuaBind::Function(s, "Skip", LuaMethod<&C::Skip>);
    Meta<C>(s);
    LuaBind::EndClass(s);
}

void CGNextWrap::Register(LuaState& s) {
    using C = CGNext;
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, kBase);
    // Overloaded in the same way as SetPlayEndCallback, with its own two functions because CGNext
    // is a separate class.
    LuaBind::Function(s, "SetNextCallback", LuaOverloads<M<&SetNextCallback0>, M<&SetNextCallback1>>);
    Meta<C>(s);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
