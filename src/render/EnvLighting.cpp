/*
 * Moves lighting values in and out of the process-wide RenderSettings, and reaches the Android
 * window through the Java bridge. For a camera, the pre-render step pushes the current globals
 * onto a stack and writes the component's own values, and the post-render step pops them and
 * writes them back, so the two must run in pairs. The scene presets write the globals without
 * saving what was there, so their values stay until something else overwrites them. The brightness
 * calls share no state with the rest and start from the player's current activity.
 */
#include "render/EnvLighting.h"

#include "engine/data/Type.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlayerActivity.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(Kalvora::CameraEnvLighting, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::SceneLightSwitch, "Kalvora", engine::Behaviour);

namespace Kalvora {

using namespace engine;

EnvLightingValues EnvLightingValues::FromRenderSettings() {
    EnvLightingValues v;
    v.reflectionMode = RenderSettings::defaultReflectionMode;
    v.ambientMode = RenderSettings::ambientMode;
    v.ambientIntensity = RenderSettings::ambientIntensity;
    v.ambientLight = RenderSettings::ambientLight();
    v.ambientSkyColor = RenderSettings::ambientSkyColor();
    v.ambientEquatorColor = RenderSettings::ambientEquatorColor;
    v.ambientGroundColor = RenderSettings::ambientGroundColor;
    v.customReflection = RenderSettings::customReflection;
    v.reflectionIntensity = RenderSettings::reflectionIntensity;
    v.fog = RenderSettings::fog;
    return v;
}

void EnvLightingValues::WriteToRenderSettings() const {
    RenderSettings::defaultReflectionMode = reflectionMode;
    RenderSettings::ambientMode = ambientMode;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::SetAmbientLight(ambientLight);
    RenderSettings::SetAmbientSkyColor(ambientSkyColor);
    RenderSettings::ambientEquatorColor = ambientEquatorColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::customReflection = customReflection;
    RenderSettings::reflectionIntensity = reflectionIntensity;
    RenderSettings::fog = fog;
}

// Fills the struct by position, so this order must match the member order of EnvLightingValues.
// The four colours share one type: swapping two of them would still compile and light the scene
// wrongly.
EnvLightingValues CameraEnvLighting::Own() const {
    return {reflectionMode,      ambientMode,        ambientIntensity, ambientLight,        ambientSkyColor,
            ambientEquatorColor, ambientGroundColor, customReflection, reflectionIntensity, fog};
}

void CameraEnvLighting::OnPreRender() {
    // A slot is added just when nesting goes deeper than before. The first render finds size 0 and
    // depth 0 and adds slot 0; a render nested in it finds size 1 and depth 1 and adds slot 1;
    // later renders reuse both.
    if (saved_.size() <= depth_) saved_.emplace_back();
    // The globals must be copied before the next line overwrites them, or the restore would write
    // back this camera's own values.
    saved_[depth_++] = EnvLightingValues::FromRenderSettings();
    Own().WriteToRenderSettings();
}

void CameraEnvLighting::OnPostRender() {
    // The camera pass runs the post-render step after every pre-render step.
    if (depth_ == 0) return;
    // Depth counts the filled slots, so it is lowered first: depth 1 restores slot 0, the one
    // filled last.
    EnvLightingValues& saved = saved_[--depth_];
    saved.WriteToRenderSettings();
    // The slot outlives the render, so it lets go of the cubemap here; otherwise it would keep the
    // texture alive until the slot is next filled.
    saved.customReflection.reset();
}

void CameraEnvLighting::DeclareFields(FieldList<CameraEnvLighting>& f) {
    f.Add("ambientIntensity", &CameraEnvLighting::ambientIntensity)
        .Add("ambientLight", &CameraEnvLighting::ambientLight)
        .Add("ambientSkyColor", &CameraEnvLighting::ambientSkyColor)
        .Add("ambientEquatorColor", &CameraEnvLighting::ambientEquatorColor)
        .Add("ambientGroundColor", &CameraEnvLighting::ambientGroundColor)
        .Add("reflectionIntensity", &CameraEnvLighting::reflectionIntensity)
        .Add("fog", &CameraEnvLighting::fog);
}

// Writes eight globals and then lights the group, if there is one. Reflection mode and reflection
// intensity are not part of a preset and keep their current values.
void LightData::Active() const {
    RenderSettings::ambientMode = ambientMode;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::SetAmbientLight(ambientLight);
    RenderSettings::SetAmbientSkyColor(ambientSkyColor);
    RenderSettings::ambientEquatorColor = ambientEquatorColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::customReflection = customReflection;
    RenderSettings::fog = fog;
    if (GameObject* group = lightGroup.get()) group->SetActive(true);
}

// Turns off just the lights. The preset's global values stay in force until the other preset's
// Active() writes over them.
void LightData::Deactive() const {
    if (GameObject* group = lightGroup.get()) group->SetActive(false);
}

// The old preset goes off first, so a light group used by both presets ends up on; in the reverse
// order it would end up off.
void SceneLightSwitch::ActiveWarm() {
    cool.Deactive();
    warm.Active();
}

void SceneLightSwitch::ActiveCool() {
    warm.Deactive();
    cool.Active();
}

} // namespace Kalvora

namespace {
// Throws when there is no activity, so callers can use the result without a null check.
engine::JavaObjectRef CurrentActivity() {
    engine::JavaObjectRef activity =
        engine::JavaClass(engine::kPlayerClass).GetStatic("currentActivity").AsObject();
    if (!activity) throw engine::JavaException("java.lang.NullPointerException", "currentActivity is null");
    return activity;
}
} // namespace

// The task captures the activity and the value by copy because it may run after this call has
// returned. Android takes 0 to 1 as dark to full, and a negative value as the user's own setting.
void ApplicationBrightness::SetApplicationBrightnessTo(float Brightness) {
    engine::JavaObjectRef activity = CurrentActivity();
    auto task = std::make_shared<engine::JavaProxy>("java.lang.Runnable");
    task->On("run", [activity, Brightness](const engine::JavaArgs&) -> engine::JavaValue {
        engine::JavaObjectRef window = activity->Call("getWindow").AsObject();
        engine::JavaObjectRef attributes = window->Call("getAttributes").AsObject();
        attributes->Set("screenBrightness", Brightness);
        // Changing the attributes object is not enough: the window applies them when they are
        // handed back.
        window->Call("setAttributes", attributes);
        return {};
    });
    activity->Call("runOnUiThread", engine::JavaProxyRef(task));
}

// Gives the window's own override, not the system brightness, so it is negative while no override
// is set. Read just after a set from another thread, it can still return the old value.
float ApplicationBrightness::GetApplicationBrightness() {
    engine::JavaObjectRef window = CurrentActivity()->Call("getWindow").AsObject();
    return window->Call("getAttributes").AsObject()->Get("screenBrightness").AsFloat();
}
