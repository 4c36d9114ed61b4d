/*
 * Plain value records that nest by value into one PrefabDataConfig, which holds a list of each
 * kind of timed or triggered entry. Copying a config therefore copies its entries, while the Ref
 * members go on pointing at the same objects. Each record has a static DeclareFields that must
 * name its members, so a change to a member here needs the matching change there. The records are
 * in the global namespace, though the asset ids and effects they use come from Kalvora.
 */
#pragma once
// An authoring description of one actor's presentation data, each asset with a name and an
// object reference beside it. Nothing at run time reads or writes it.
#include <string>
#include <vector>

#include "actors/EffectControl.h"
#include "assets/AssetID.h"
#include "engine/data/Field.h"
#include "engine/scene/GameObject.h"

class Footprint;

// The numbers are written out, so a name added in between does not shift the others. Root, the
// zero value, is the default of each position member below.
enum class HurtPositionEnum { Root = 0, HurtPoint = 1 };
// Target is the default for both rotation members of HurtData.
enum class HurtRotationEnum { Target = 0, HitDirection = 1 };

// Still an aggregate despite its default values, as the other records are, so brace initialisation
// depends on the order of the members.
struct ProjectileData {
    std::string Action;
    HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
    Kalvora::AssetID Projectile;
    std::string ProjectilGoName;
    std::string FromPosTran;
    float DelayProjectileEff = 0;
    std::string ProjectileBtnName;
    engine::Ref<engine::GameObject> ProjectileGo;
    static void DeclareFields(engine::FieldList<ProjectileData>& f);
};

// Describes two effects side by side, Hurt and Hit, each with its own asset, object, position,
// rotation and free delay.
struct HurtData {
    std::string Action;
    Kalvora::AssetID HurtEffect;
    std::string HurtEffectGoName;
    HurtPositionEnum HurtPosition = HurtPositionEnum::Root;
    HurtRotationEnum HurtRotation = HurtRotationEnum::Target;
    // Starts at zero, so a default record describes no hits until a count is set.
    int HitCount = 0;
    float HitInterval = 0;
    float HurtFreeDelay = 0;
    float HitFreeDelay = 0;
    Kalvora::AssetID HitEffect;
    std::string HitEffectGoName;
    HurtPositionEnum HitPosition = HurtPositionEnum::Root;
    HurtRotationEnum HitRotation = HurtRotationEnum::Target;
    std::string HurtBtnName;
    engine::Ref<engine::GameObject> HitEffectGo;
    engine::Ref<engine::GameObject> HurtEffectGo;
    static void DeclareFields(engine::FieldList<HurtData>& f);
};

// Start and stop each have their own event name, and both are empty in a default record.
struct TriggerEffect {
    std::string triggerEventName;
    float triggerDelay = 0;
    float triggerFreeDelay = 0;
    std::string effectGoName;
    engine::Ref<engine::GameObject> effectGo;
    Kalvora::AssetID effectAsset;
    bool playerAtTarget = false;
    std::string referenceNode;
    bool isAttach = false;
    bool isRotation = false;
    std::string triggerStopEvent;
    std::string effectBtnName;
    static void DeclareFields(engine::FieldList<TriggerEffect>& f);
};

struct TriggerHalt {
    std::string haltEventName;
    float haltDelay = 0;
    float haltFreeDaley = 0;
    float haltTime = 0;
    float haltSlowDown = 0;
    // Kept beside the authored halt values and registered as a field like them.
    float leftTime = 0;
    static void DeclareFields(engine::FieldList<TriggerHalt>& f);
};

struct TriggerSound {
    std::string soundEventName;
    float soundDelay = 0;
    Kalvora::AssetID soundAudioAsset;
    std::string soundAudioGoName;
    bool soundIsMainRole = false;
    engine::Ref<engine::GameObject> soundAudioGo;
    static void DeclareFields(engine::FieldList<TriggerSound>& f);
};

struct CameraFOV {
    std::string fovEventName;
    float fovDelay = 0;
    float fovFiledOfView = 0;
    float duration = 0;
    static void DeclareFields(engine::FieldList<CameraFOV>& f);
};

// All channels start at zero, alpha included, so a new SceneFade has a colour with zero alpha
// until one is set.
struct FadeColor {
    float colorR = 0, colorG = 0, colorB = 0, colorA = 0;
    static void DeclareFields(engine::FieldList<FadeColor>& f);
};

struct SceneFade {
    std::string fadeEventName;
    float fadeDelay = 0;
    FadeColor fadeColor;
    float fadeIn = 0;
    float fadeHold = 0;
    float fadeOut = 0;
    static void DeclareFields(engine::FieldList<SceneFade>& f);
};

struct FootStep {
    std::string footStepEventName;
    float footStepDelay = 0;
    std::string footNodeName;
    // The footprint decal component comes with the footprint system; a handle for now.
    engine::Ref<engine::Component> footprint;
    // Typed as the effect component, so only an object carrying an EffectControl fits here, unlike
    // footAssetGo.
    engine::Ref<Kalvora::EffectControl> footStepDust;
    Kalvora::AssetID footAsset;
    std::string footAssetGoName;
    Kalvora::AssetID footAudioAsset;
    std::string footAudioName;
    engine::Ref<engine::GameObject> footAssetGo;
    static void DeclareFields(engine::FieldList<FootStep>& f);
};

struct TimeLineData {
    std::string TimeLineEvent;
    // A plain float: nothing in the record holds it to a range.
    float NormalizedTime = 0;
    std::string TimeLineBtnName;
    static void DeclareFields(engine::FieldList<TimeLineData>& f);
};

// The root record. The hurt effect's members are flat, so a config has one of them, while the
// lists take any number of entries and start empty.
struct PrefabDataConfig {
    std::vector<ProjectileData> projectiles;
    std::vector<HurtData> hurts;
    Kalvora::AssetID beHurtEffecct;
    std::string hurtEffectName;
    std::string beHurtNodeName;
    bool beHurtAttach = false;
    float hurtEffectFreeDelay = 0;
    engine::Ref<engine::GameObject> hurtEffectGo;
    std::vector<TriggerEffect> effects;
    std::vector<TriggerHalt> halts;
    std::vector<TriggerSound> sounds;
    std::vector<CameraFOV> cameraFOVs;
    std::vector<SceneFade> sceneFades;
    std::vector<FootStep> footsteps;
    float blinkFadeIn = 0, blinkFadeHold = 0, blinkFadeOut = 0;
    std::vector<TimeLineData> TimeLineList;
    static void DeclareFields(engine::FieldList<PrefabDataConfig>& f);
};
