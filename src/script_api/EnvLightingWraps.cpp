/*
 * Exposes the camera's environment lighting and the application brightness to Lua. The lighting
 * class is bound as an object type whose properties go straight to accessors of CameraEnvLighting,
 * except the reflection cube, which passes through two adapters that turn shared ownership into a
 * raw pointer and back. The brightness class is static and has two functions and no instances. The
 * ambient-mode values are set up before the lighting class is opened.
 */
#include "script_api/EnvLightingWraps.h"

#include "render/EnvLighting.h"

namespace Kalvora {

namespace {
// The ambient-mode enumeration has no script class: its values are objects that only a read
// of AmbientMode hands out, and a write takes nothing else.
void DeclareAmbientMode() {
    LuaEnumMeta& meta = LuaEnum<engine::AmbientMode>::Meta();
    // The table belongs to the enum type, not to one LuaState, so a second Register finds four
    // values and leaves both the table and the declaration as they are.
    if (!meta.values.empty()) return;
    meta.fullName = "Engine.Rendering.AmbientMode";
    // The numbers have a gap: Flat is 3, not 2, so a value can't be derived from its position in
    // the list.
    meta.values = {{"Skybox", 0}, {"Trilight", 1}, {"Flat", 3}, {"Custom", 4}};
    LuaTypes::Declare<LuaEnumValue<engine::AmbientMode>>(meta.fullName);
}

// The raw pointer carries no ownership and is null when no cube is set.
engine::Cubemap* GetCustomReflection(CameraEnvLighting& c) {
    return c.CustomReflection().get();
}
void SetCustomReflection(CameraEnvLighting& c, engine::Cubemap* cube) {
    // shared_from_this joins the ownership the cube already has; building a new shared_ptr from
    // the raw pointer would start a second count and delete the cube twice. A null cube clears the
    // reflection.
    c.SetCustomReflection(cube ? std::static_pointer_cast<engine::Cubemap>(cube->shared_from_this())
                               : nullptr);
}
} // namespace

void Kalvora_CameraEnvLightingWrap::Register(LuaState& s) {
    using C = CameraEnvLighting;
    DeclareAmbientMode();
    // The C++ base and the script base are given separately: Behaviour for the type,
    // Engine.ScriptBehaviour for the name.
    LuaBeginClass<C, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<C>);
    LuaBind::Function(s, "__tostring", LuaToString<C>);
    LuaBind::Variable(s, "AmbientMode", LuaGetter<&C::AmbientMode>, LuaSetter<&C::SetAmbientMode>);
    LuaBind::Variable(s, "AmbientIntensity", LuaGetter<&C::AmbientIntensity>,
                      LuaSetter<&C::SetAmbientIntensity>);
    LuaBind::Variable(s, "AmbientLight", LuaGetter<&C::AmbientLight>, LuaSetter<&C::SetAmbientLight>);
    LuaBind::Variable(s, "AmbientSkyColor", LuaGetter<&C::AmbientSkyColor>,
                      LuaSetter<&C::SetAmbientSkyColor>);
    LuaBind::Variable(s, "AmbientEquatorColor", LuaGetter<&C::AmbientEquatorColor>,
                      LuaSetter<&C::SetAmbientEquatorColor>);
    LuaBind::Variable(s, "AmbientGroundColor", LuaGetter<&C::AmbientGroundColor>,
                      LuaSetter<&C::SetAmbientGroundColor>);
    LuaBind::Variable(s, "CustomReflection", LuaGetter<&GetCustomReflection>,
                      LuaSetter<&SetCustomReflection>);
    LuaBind::Variable(s, "ReflectionIntensity", LuaGetter<&C::ReflectionIntensity>,
                      LuaSetter<&C::SetReflectionIntensity>);
    LuaBind::Variable(s, "Fog", LuaGetter<&C::Fog>, LuaSetter<&C::SetFog>);
    LuaBind::EndClass(s);
}

void ApplicationBrightnessWrap::Register(LuaState& s) {
    LuaBind::BeginClass(s, LuaBindKind::Static, kScriptName, kFullName, "", nullptr);
    // The leading :: picks the ApplicationBrightness at global scope, since this code sits inside
    // namespace Kalvora.
    LuaBind::Function(s, "SetApplicationBrightnessTo",
                      LuaStatic<&::ApplicationBrightness::SetApplicationBrightnessTo>);
    LuaBind::Function(s, "GetApplicationBrightness",
                      LuaStatic<&::ApplicationBrightness::GetApplicationBrightness>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
