/*
 * Bridges the audio manager to the scripts in two layers: a class for its singleton base, then the
 * manager class on top of it. The free functions in the unnamed namespace each fix one signature
 * of an overloaded manager call, since an overloaded name cannot be passed as a template argument
 * by itself. The overload lists in the second Register then gather them under one script name. No
 * state is kept here; calls go straight to the static functions of AudioManager. The manager class
 * names the singleton class as its script base, so the two registrations belong together.
 */
#include "script_api/AudioWraps.h"

#include <memory>
#include <string>

#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "engine/scene/Transform.h"

namespace Kalvora {

namespace {

using Base = ComponentSingleton<AudioManager>;
using Player = std::shared_ptr<IAudioPlayer>;
using engine::Transform;
using engine::Vector3;

// A plain function gives LuaStaticGetter one address to bind; the same holds for the two functions
// after it.
AudioManager* Instance() {
    return AudioManager::Instance();
}
bool InstanceExisted() {
    return AudioManager::InstanceExisted();
}
void CheckInstance() {
    AudioManager::CheckInstance();
}

// The three Play variants hand the player back to the script, which can keep it. The PlayAndForget
// variants below return nothing, so a script that needs the sound later must call Play.
Player Play1(AudioItem* item) {
    return AudioManager::Play(item);
}
Player PlayT(AudioItem* item, Transform* trans) {
    return AudioManager::Play(item, trans);
}
Player PlayV(AudioItem* item, Vector3 position) {
    return AudioManager::Play(item, position);
}

// From here on each suffix gives the extra argument: T takes a transform, V a position, and
// neither means the sound source alone. The source is an AssetID, an AudioItem or a bundle and
// asset name pair.
void ForgetId(AssetID id) {
    AudioManager::PlayAndForget(id);
}
void ForgetItem(AudioItem* item) {
    AudioManager::PlayAndForget(item);
}
void ForgetIdV(AssetID id, Vector3 position) {
    AudioManager::PlayAndForget(id, position);
}
void ForgetItemT(AudioItem* item, Transform* trans) {
    AudioManager::PlayAndForget(item, trans);
}
void ForgetIdT(AssetID id, Transform* trans) {
    AudioManager::PlayAndForget(id, trans);
}
// Both texts are taken by value, so they are copies that no longer depend on the script's own
// strings during the call.
void ForgetNames(std::string bundle, std::string asset) {
    AudioManager::PlayAndForget(bundle, asset);
}
void ForgetItemV(AudioItem* item, Vector3 position) {
    AudioManager::PlayAndForget(item, position);
}
void ForgetNamesT(std::string bundle, std::string asset, Transform* trans) {
    AudioManager::PlayAndForget(bundle, asset, trans);
}
void ForgetNamesV(std::string bundle, std::string asset, Vector3 position) {
    AudioManager::PlayAndForget(bundle, asset, position);
}

} // namespace

// Binds the members under the singleton base rather than under AudioManager itself, which gets
// them through its base class.
void Kalvora_ComponentSingleton_Kalvora_AudioManagerWrap::Register(LuaState& s) {
    LuaBeginClass<Base, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "CheckInstance", LuaStatic<&CheckInstance>);
    LuaBind::Function(s, "__eq", LuaEq<Base>);
    LuaBind::Function(s, "__tostring", LuaToString<Base>);
    // Both variables are given a getter and no setter, so a script is offered no way to replace
    // the instance.
    LuaBind::StaticVariable(s, "Instance", LuaStaticGetter<&Instance>, nullptr);
    LuaBind::StaticVariable(s, "InstanceExisted", LuaStaticGetter<&InstanceExisted>, nullptr);
    LuaBind::EndClass(s);
}

void Kalvora_AudioManagerWrap::Register(LuaState& s) {
    // Play returns an IAudioPlayer, so the type gets its script name before the class that hands
    // it out is opened. IAudioController names IAudioPlayer as its base and therefore follows it.
    LuaTypes::Declare<IAudioPlayer>("IAudioPlayer");
    LuaTypes::Declare<IAudioController, IAudioPlayer>("IAudioController");
    // The base is given by its script-side name, with underscores, and not by the generic full
    // name with angle brackets that the base class carries in kFullName.
    LuaBeginClass<AudioManager, Base>(s, kScriptName, kFullName,
                                      "Kalvora.ComponentSingleton_Kalvora_AudioManager");
    LuaBind::Function(s, "Play", LuaOverloads<S<&Play1>, S<&PlayT>, S<&PlayV>>);
    // All nine signatures share one script name and differ in the count or the types of their
    // arguments. For example, an id with a position goes to ForgetIdV, while two texts with a
    // position go to ForgetNamesV. A new signature needs its own function above and an entry here.
    LuaBind::Function(
        s, "PlayAndForget",
        LuaOverloads<S<&ForgetId>, S<&ForgetItem>, S<&ForgetIdV>, S<&ForgetItemT>, S<&ForgetIdT>,
                     S<&ForgetNames>, S<&ForgetItemV>, S<&ForgetNamesT>, S<&ForgetNamesV>>);
    // Bound directly, without a function of its own above, because the name has a single
    // signature.
    LuaBind::Function(s, "StopAll", LuaStatic<&AudioManager::StopAll>);
    LuaBind::Function(s, "__eq", LuaEq<AudioManager>);
    LuaBind::Function(s, "__tostring", LuaToString<AudioManager>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
