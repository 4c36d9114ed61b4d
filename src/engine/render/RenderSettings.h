#pragma once
// The scene's lighting environment, the quality settings and lights, as data: nothing is lit.
// RenderSettings' ambient light and ambient sky colour are one value under two names (the
// later write wins). QualitySettings logs every write by field name, for tests that check
// what a quality level applied and in which order.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AmbientMode : int { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class DefaultReflectionMode : int { Skybox = 0, Custom = 1 };
enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class LightType : int { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };
enum class ShadowQuality : int { Disable = 0, HardOnly = 1, All = 2 };

// A cube-map texture: only its identity matters here.
class Cubemap : public Texture {
  public:
    explicit Cubemap(int size = 1) : size_(size) {}
    int width() const override { return size_; }
    int height() const override { return size_; }

  private:
    int size_;
};

struct RenderSettings {
    static inline std::shared_ptr<Material> skybox;
    static inline AmbientMode ambientMode = AmbientMode::Skybox;
    static inline float ambientIntensity = 1.0f;
    static inline Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1};
    static inline Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1};
    static inline DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    static inline std::shared_ptr<Cubemap> customReflection;
    static inline float reflectionIntensity = 1.0f;
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;

    // One storage, two names.
    static Color ambientLight() { return ambientSky_; }
    static void SetAmbientLight(const Color& c) { ambientSky_ = c; }
    static Color ambientSkyColor() { return ambientSky_; }
    static void SetAmbientSkyColor(const Color& c) { ambientSky_ = c; }

    static void ResetForTest();

  private:
    static inline Color ambientSky_{0.212f, 0.227f, 0.259f, 1};
};

// The engine's quality settings, as last written.
struct QualityValues {
    int pixelLightCount = 4;
    int masterTextureLimit = 0;
    int anisotropicFiltering = 1;
    int antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = true;
    int shadows = int(ShadowQuality::All);
    int shadowResolution = 3;
    int shadowProjection = 0;
    float shadowDistance = 20;
    float shadowNearPlaneOffset = 2;
    int shadowCascades = 0;
    float shadowCascade2Split = 0.33f;
    Vector3 shadowCascade4Split{0.067f, 0.2f, 0.467f};
    int blendWeights = 4;
    int vSyncCount = 1;
    float lodBias = 2;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4096;
    int maxQueuedFrames = 2;
    int asyncUploadTimeSlice = 2;
    int asyncUploadBufferSize = 4;
};

class QualitySettings {
  public:
    using Values = QualityValues;
    static const Values& values() { return values_; }
    // The logs keep the latest writes only: a setting written every frame (a mirror's pixel
    // light count) must not grow them for the whole run.
    static constexpr size_t kLogLimit = 4096;

    // Writes one field and logs its name.
    template <class T> static void Set(T Values::*field, T value, const char* name) {
        values_.*field = value;
        if (log_.size() >= kLogLimit) {
            log_.erase(log_.begin(), log_.begin() + kLogLimit / 2);
            writes_.erase(writes_.begin(), writes_.begin() + kLogLimit / 2);
        }
        log_.emplace_back(name);
        if constexpr (std::is_same_v<T, Vector3>)
            writes_.push_back({name, value});
        else
            writes_.push_back({name, Vector3(float(value), 0, 0)});
    }
    static const std::vector<std::string>& writeLog() { return log_; }
    static void ResetForTest() {
        values_ = Values();
        log_.clear();
        writes_.clear();
    }

    // The writes with their values (a bool, int or float in x), in write order.
    struct Write {
        std::string name;
        Vector3 value;
    };
    static const std::vector<Write>& writes() { return writes_; }

  private:
    static inline Values values_;
    static inline std::vector<std::string> log_;
    static inline std::vector<Write> writes_;
};

struct SystemInfo {
    // Whether image effects can run; tests switch it off.
    static inline bool supportsImageEffects = true;
};

class Light : public Behaviour {
  public:
    Light();
    ~Light() override;
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    int cullingMask = -1;
    LightShadows shadows = LightShadows::None;
    // Lights of live objects, active and enabled, in the order they were enabled.
    static const std::vector<Light*>& allLights();
    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(FieldList<Light>& f);
};

} // namespace engine
