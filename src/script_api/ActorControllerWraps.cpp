/*
 * Binds ActorController to the scripts: Register lists the members, and the small functions above
 * it adapt those whose types don't fit the binding directly. Script callbacks arrive as
 * KeyedDelegate and are wrapped into the controller's own callback types, while the projectile and
 * hurt tables go out as shared copies. Other members are bound straight to the class.
 */
#include "script_api/ActorControllerWraps.h"

#include <memory>
#include <vector>

#include "actors/ActorController.h"
#include "script_api/AssetWraps.h"

namespace Kalvora {

namespace {

using C = ActorController;
using Callback = KeyedDelegate<void()>;
using ShareCallback = KeyedDelegate<void(float)>;
using ProjectileTable = std::vector<C::ProjectileData>;
using HurtTable = std::vector<C::HurtData>;

// An absent script callback is passed on as an empty C::Callback. Wrapping it regardless would
// give the controller a callback that looks set but calls an empty delegate.
void PlayProjectile(C& c, engine::NString action, engine::Transform* root, engine::Transform* hurtPoint,
                    Callback hited) {
    C::Callback fn;
    if (hited) fn = [hited] { hited(); };
    c.PlayProjectile(action, root, hurtPoint, std::move(fn));
}
void PlayHurtShow(C& c, engine::NString action, engine::Transform* root, engine::Transform* hurtPoint,
                  Callback perHit) {
    C::Callback fn;
    if (perHit) fn = [perHit] { perHit(); };
    c.PlayHurtShow(action, root, hurtPoint, std::move(fn));
}
void PlayHurt(C& c, engine::NString action, ShareCallback perHit) {
    C::ShareCallback fn;
    // Captures the delegate by value, so the wrapper can outlive this call, and passes the share
    // on unchanged.
    if (perHit) fn = [perHit](float share) { perHit(share); };
    c.PlayHurt(action, std::move(fn));
}
std::shared_ptr<ProjectileTable> Projectiles(const C& c) {
    // Copies the whole array on each read. A script can keep the result after the controller is
    // gone, and changes on either side don't show on the other.
    return std::make_shared<ProjectileTable>(c.Projectiles());
}
std::shared_ptr<HurtTable> Hurts(const C& c) {
    return std::make_shared<HurtTable>(c.Hurts());
}
AssetID BeHurtEffect(const C& c) {
    return c.beHurtEffecct;
}
void SetBeHurtEffect(C& c, AssetID id) {
    c.beHurtEffecct = std::move(id);
}
engine::Transform* BeHurtPosition(const C& c) {
    // Unwraps the engine::Ref, since the binding hands out a plain pointer.
    return c.beHurtPosition.get();
}
void SetBeHurtPosition(C& c, engine::Transform* t) {
    c.beHurtPosition = t;
}

} // namespace

void ActorControllerWrap::Register(LuaState& s) {
    // Names the two array types for the scripts; the Projectiles and Hurts getters return objects
    // of these types.
    LuaTypes::Declare<ProjectileTable>("ActorController.ProjectileData[]");
    LuaTypes::Declare<HurtTable>("ActorController.HurtData[]");
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "EnableEffect", LuaMethod<&C::EnableEffect>);
    LuaBind::Function(s, "EnableHalt", LuaMethod<&C::EnableHalt>);
    LuaBind::Function(s, "EnableCameraShake", LuaMethod<&C::EnableCameraShake>);
    LuaBind::Function(s, "EnableCameraFOV", LuaMethod<&C::EnableCameraFOV>);
    LuaBind::Function(s, "EnableSceneFade", LuaMethod<&C::EnableSceneFade>);
    LuaBind::Function(s, "EnableFootsteps", LuaMethod<&C::EnableFootsteps>);
    LuaBind::Function(s, "StopEffects", LuaMethod<&C::StopEffects>);
    LuaBind::Function(s, "Blink", LuaMethod<&C::Blink>);
    LuaBind::Function(s, "PlayProjectile", LuaMethod<&PlayProjectile>);
    LuaBind::Function(s, "PlayHurtShow", LuaMethod<&PlayHurtShow>);
    LuaBind::Function(s, "PlayHurt", LuaMethod<&PlayHurt>);
    LuaBind::Function(s, "PlayBeHurt", LuaMethod<&C::PlayBeHurt>);
    LuaBind::Function(s, "__eq", LuaEq<C>);
    LuaBind::Function(s, "__tostring", LuaToString<C>);
    // The script name repeats the field's spelling, and scripts have to use it exactly so.
    LuaBind::Variable(s, "beHurtEffecct", LuaGetter<&BeHurtEffect>, LuaSetter<&SetBeHurtEffect>);
    LuaBind::Variable(s, "beHurtPosition", LuaGetter<&BeHurtPosition>, LuaSetter<&SetBeHurtPosition>);
    LuaBind::Variable(s, "beHurtAttach", LuaGetter<&C::beHurtAttach>, LuaSetter<&C::beHurtAttach>);
    // A null setter makes the variable read-only. A script that reads many elements should keep
    // the result, as every read builds a new copy.
    LuaBind::Variable(s, "Projectiles", LuaGetter<&Projectiles>, nullptr);
    LuaBind::Variable(s, "Hurts", LuaGetter<&Hurts>, nullptr);
    LuaBind::Variable(s, "Target", LuaGetter<&C::Target>, LuaSetter<&C::SetTarget>);
    LuaBind::Variable(s, "IsMainRole", LuaGetter<&C::IsMainRole>, LuaSetter<&C::SetIsMainRole>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
