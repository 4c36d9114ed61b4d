/*
 * Restores the default lighting environment and keeps the list of enabled lights. Lights enter the
 * list in OnEnable and leave it in OnDisable or, at the latest, in their destructor, since the
 * list holds plain pointers.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/data/Type.h"

KALVORA_TYPE(engine::Light, "engine", engine::Behaviour);

namespace engine {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

// Repeats the initial values given in the header, so a default changed there must change here too.
// Lights and quality settings are left alone.
void RenderSettings::ResetForTest() {
    skybox.reset();
    ambientMode = AmbientMode::Skybox;
    ambientIntensity = 1.0f;
    ambientSky_ = {0.212f, 0.227f, 0.259f, 1};
    ambientEquatorColor = {0.114f, 0.125f, 0.133f, 1};
    ambientGroundColor = {0.047f, 0.043f, 0.035f, 1};
    defaultReflectionMode = DefaultReflectionMode::Skybox;
    customReflection.reset();
    reflectionIntensity = 1.0f;
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogMode = FogMode::ExponentialSquared;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
}

Light::Light() = default;
Light::~Light() {
    std::erase(Lights(), this);
}
const std::vector<Light*>& Light::allLights() {
    return Lights();
}
void Light::OnEnable() {
    // The search keeps a light from being listed twice; one disabled and enabled again moves to
    // the end.
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end()) Lights().push_back(this);
}
void Light::OnDisable() {
    std::erase(Lights(), this);
}
void Light::DeclareFields(FieldList<Light>& f) {
    f.Add("type", &Light::type)
        .Add("color", &Light::color)
        .Add("intensity", &Light::intensity)
        .Add("cullingMask", &Light::cullingMask)
        .Add("shadows", &Light::shadows);
}

} // namespace engine
