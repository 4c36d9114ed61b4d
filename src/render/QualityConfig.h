#pragma once
// Quality levels. QualityConfig is a data asset with one QualityLevel record per level; the
// current level number (2 at start) and the change callbacks are process-wide and outlive any
// configuration. Writing the level applies the current configuration's record (when the level
// has one) and then calls every callback in registration order.
//
// QualityControlActive switches behaviours and scene objects per level; QualityControlPostEffects
// switches four effects of the PostEffects beside it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ListenerList.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

class PostEffects;

namespace Kalvora {

class QualityLevel {
  public:
    std::string name;
    int pixelLightCount = 1;
    int masterTextureLimit = 0;
    int anisotropicFiltering = 1;
    int antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = true;
    int shadows = 2;
    int shadowResolution = 3;
    int shadowProjection = 0;
    float shadowDistance = 20;
    float shadowNearPlaneOffset = 2;
    int shadowCascades = 0;
    float shadowCascade2Split = 0.33f;
    engine::Vector3 shadowCascade4Split{0.067f, 0.2f, 0.467f};
    int blendWeights = 4;
    int vSyncCount = 1;
    float lodBias = 2;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4096;
    int maxQueuedFrames = 2;
    int asyncUploadTimeSlice = 2;
    int asyncUploadBufferSize = 4;
    int overrideShadowQuality = -1; // not saved; -1: none

    const std::string& Name() const { return name; }
    void OverrideShadows(int quality) { overrideShadowQuality = quality; }
    // Writes the 24 settings into the engine's quality settings.
    void Active() const;

    static void DeclareFields(engine::FieldList<QualityLevel>& f);
};

class QualityConfig : public engine::ScriptableObject {
  public:
    using Callback = std::function<void()>;
    using CallbackList = ListenerList<Callback>;
    using ListenNode = CallbackList::NodePtr;

    std::vector<Kalvora::QualityLevel> levels;

    static QualityConfig* Instance();
    static int qualityLevel();
    // Applies and announces the level; a failing callback ends the announcement and its error
    // reaches the caller (the level stays stored and applied).
    static void SetQualityLevel(int level);
    static void ClearInstance();
    static ListenNode ListenQualityChanged(Callback callback);
    // A node already removed, or of no such registration, is left alone.
    static void UnlistenQualtiy(const ListenNode& node);
    static void SetOverrideShadowQuality(int level, int shadowQuality);

    int GetLevelCount() const { return static_cast<int>(levels.size()); }
    // IndexOutOfRangeException outside the records.
    Kalvora::QualityLevel* GetLevel(int index);
    // The first record of that name, or null.
    Kalvora::QualityLevel* GetLevel(const std::string& name);
    void OnQualityLevelChanged();

    static size_t listenerCount();
    // Tests: level 2, no configuration, no callbacks.
    static void ResetForTest();

    static void DeclareFields(engine::FieldList<QualityConfig>& f);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

// An item is switched on for a level when its array has `true` at that index (past the end:
// off). Negative levels switch every item off.
bool LevelFlag(const std::vector<bool>& enabledLevels, int level);

} // namespace Kalvora

struct ControlItem {
    engine::Ref<engine::Object> Target; // a behaviour or a scene object
    std::vector<bool> EnabledLevels;
    static void DeclareFields(engine::FieldList<ControlItem>& f);
};

class QualityControlActive : public engine::Behaviour {
  public:
    std::vector<ControlItem> controls;

    void SetOverrideLevel(int level);
    void ResetOverrideLevel();
    void OnQualityLevelChanged();
    void OnQualityLevelChanged(int level);
    int overrideLevel() const { return overrideLevel_; }

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<QualityControlActive>& f);

  private:
    int overrideLevel_ = -1;
    Kalvora::QualityConfig::ListenNode listenNode_;
};

class QualityControlPostEffects : public engine::Behaviour {
  public:
    std::vector<bool> bloomEnabledLevels, colorCurveEnabledLevels, saturationEnabledLevels,
        vignetteEnabledLevels;

    void OnQualityLevelChanged();
    void RefreshBloom(int level);
    void RefreshColorCurve(int level);
    void RefreshSaturation(int level);
    void RefreshVignette(int level);

    void Awake() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<QualityControlPostEffects>& f);

  private:
    engine::Ref<PostEffects> postEffects_;
    Kalvora::QualityConfig::ListenNode listenNode_;
};
