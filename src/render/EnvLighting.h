#pragma once
// How bright the world looks. CameraEnvLighting gives one camera its own ambient light,
// reflection and fog switch by swapping them into the global render settings just before
// its camera renders and back just after. SceneLightSwitch switches a scene between two
// authored presets. ApplicationBrightness reads and sets the Android window's brightness.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/CameraPass.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace Kalvora {

// The ten global lighting values, in the order they are saved and written.
struct EnvLightingValues {
    engine::DefaultReflectionMode reflectionMode = engine::DefaultReflectionMode::Custom;
    engine::AmbientMode ambientMode = engine::AmbientMode::Trilight;
    float ambientIntensity = 0;
    engine::Color ambientLight{0, 0, 0, 0}, ambientSkyColor{0, 0, 0, 0}, ambientEquatorColor{0, 0, 0, 0},
        ambientGroundColor{0, 0, 0, 0};
    std::shared_ptr<engine::Cubemap> customReflection;
    float reflectionIntensity = 1;
    bool fog = false;

    static EnvLightingValues FromRenderSettings();
    void WriteToRenderSettings() const;
};

class CameraEnvLighting : public engine::Behaviour,
                          public engine::IPreRenderHandler,
                          public engine::IPostRenderHandler {
  public:
    engine::DefaultReflectionMode reflectionMode = engine::DefaultReflectionMode::Custom;
    engine::AmbientMode ambientMode = engine::AmbientMode::Trilight;
    float ambientIntensity = 0;
    engine::Color ambientLight{0, 0, 0, 0};
    engine::Color ambientSkyColor{0, 0, 0, 0};
    engine::Color ambientEquatorColor{0, 0, 0, 0};
    engine::Color ambientGroundColor{0, 0, 0, 0};
    std::shared_ptr<engine::Cubemap> customReflection;
    float reflectionIntensity = 1;
    bool fog = false;

    engine::AmbientMode AmbientMode() const { return ambientMode; }
    void SetAmbientMode(engine::AmbientMode v) { ambientMode = v; }
    float AmbientIntensity() const { return ambientIntensity; }
    void SetAmbientIntensity(float v) { ambientIntensity = v; }
    engine::Color AmbientLight() const { return ambientLight; }
    void SetAmbientLight(const engine::Color& v) { ambientLight = v; }
    engine::Color AmbientSkyColor() const { return ambientSkyColor; }
    void SetAmbientSkyColor(const engine::Color& v) { ambientSkyColor = v; }
    engine::Color AmbientEquatorColor() const { return ambientEquatorColor; }
    void SetAmbientEquatorColor(const engine::Color& v) { ambientEquatorColor = v; }
    engine::Color AmbientGroundColor() const { return ambientGroundColor; }
    void SetAmbientGroundColor(const engine::Color& v) { ambientGroundColor = v; }
    std::shared_ptr<engine::Cubemap> CustomReflection() const { return customReflection; }
    void SetCustomReflection(std::shared_ptr<engine::Cubemap> v) { customReflection = std::move(v); }
    float ReflectionIntensity() const { return reflectionIntensity; }
    void SetReflectionIntensity(float v) { reflectionIntensity = v; }
    bool Fog() const { return fog; }
    void SetFog(bool v) { fog = v; }

    // Each render of the camera saves its own copy (a render nested in another of the same
    // camera restores its own); the copies keep their storage, so a render allocates nothing.
    void OnPreRender() override;
    void OnPostRender() override;
    static void DeclareFields(engine::FieldList<CameraEnvLighting>& f);

  private:
    EnvLightingValues Own() const;
    std::vector<EnvLightingValues> saved_;
    size_t depth_ = 0;
};

// One lighting preset: global ambient settings and a group of lights.
struct LightData {
    engine::AmbientMode ambientMode = engine::AmbientMode::Trilight;
    float ambientIntensity = 1;
    engine::Color ambientLight, ambientSkyColor, ambientEquatorColor, ambientGroundColor;
    std::shared_ptr<engine::Cubemap> customReflection;
    bool fog = false;
    engine::Ref<engine::GameObject> lightGroup;

    void Active() const;
    void Deactive() const;
};

class SceneLightSwitch : public engine::Behaviour {
  public:
    LightData warm, cool;
    void ActiveWarm();
    void ActiveCool();
    static void DeclareFields(engine::FieldList<SceneLightSwitch>&) {}
};

} // namespace Kalvora

class ApplicationBrightness {
  public:
    // Hands the new value to the activity's UI thread and returns; the window changes when
    // that thread runs the task. Bridge failures raise the bridge's error.
    static void SetApplicationBrightnessTo(float Brightness);
    static float GetApplicationBrightness();
};
