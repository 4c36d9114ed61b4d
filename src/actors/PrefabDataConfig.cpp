/*
 * Registers the members of the presentation records by name, one DeclareFields per record, so that
 * generic code holding a FieldList can reach them without knowing the struct. A record inside
 * another appears in the outer list as a single member, and its own members are named in its own
 * DeclareFields. The lists follow the declaration order in the header. A member added there stays
 * unknown to the field list until a line is added here as well.
 */
#include "actors/PrefabDataConfig.h"

// Expands without a leading dot, so the call reads f.KALVORA_FIELD(R, Action) and becomes
// f.Add("Action", &R::Action). The text and the member pointer come from one token and cannot
// drift apart, but renaming a member also renames the registered field.
#define KALVORA_FIELD(Record, name) Add(#name, &Record::name)

void ProjectileData::DeclareFields(engine::FieldList<ProjectileData>& f) {
    using R = ProjectileData;
    // The registered name is the member's exact spelling, capitals included: ProjectilGoName goes
    // in just as it is written.
    f.KALVORA_FIELD(R, Action)
        .KALVORA_FIELD(R, HurtPosition)
        .KALVORA_FIELD(R, Projectile)
        .KALVORA_FIELD(R, ProjectilGoName)
        .KALVORA_FIELD(R, FromPosTran)
        .KALVORA_FIELD(R, DelayProjectileEff)
        .KALVORA_FIELD(R, ProjectileBtnName)
        .KALVORA_FIELD(R, ProjectileGo);
}

void HurtData::DeclareFields(engine::FieldList<HurtData>& f) {
    using R = HurtData;
    // The Hurt and Hit members come in pairs of equal type, so naming one twice in place of its
    // twin would still compile.
    f.KALVORA_FIELD(R, Action)
        .KALVORA_FIELD(R, HurtEffect)
        .KALVORA_FIELD(R, HurtEffectGoName)
        .KALVORA_FIELD(R, HurtPosition)
        .KALVORA_FIELD(R, HurtRotation)
        .KALVORA_FIELD(R, HitCount)
        .KALVORA_FIELD(R, HitInterval)
        .KALVORA_FIELD(R, HurtFreeDelay)
        .KALVORA_FIELD(R, HitFreeDelay)
        .KALVORA_FIELD(R, HitEffect)
        .KALVORA_FIELD(R, HitEffectGoName)
        .KALVORA_FIELD(R, HitPosition)
        .KALVORA_FIELD(R, HitRotation)
        .KALVORA_FIELD(R, HurtBtnName)
        .KALVORA_FIELD(R, HitEffectGo)
        .KALVORA_FIELD(R, HurtEffectGo);
}

void TriggerEffect::DeclareFields(engine::FieldList<TriggerEffect>& f) {
    using R = TriggerEffect;
    // effectGo and effectAsset are separate fields for an object reference and an asset id;
    // neither is derived from the other here.
    f.KALVORA_FIELD(R, triggerEventName)
        .KALVORA_FIELD(R, triggerDelay)
        .KALVORA_FIELD(R, triggerFreeDelay)
        .KALVORA_FIELD(R, effectGoName)
        .KALVORA_FIELD(R, effectGo)
        .KALVORA_FIELD(R, effectAsset)
        .KALVORA_FIELD(R, playerAtTarget)
        .KALVORA_FIELD(R, referenceNode)
        .KALVORA_FIELD(R, isAttach)
        .KALVORA_FIELD(R, isRotation)
        .KALVORA_FIELD(R, triggerStopEvent)
        .KALVORA_FIELD(R, effectBtnName);
}

void TriggerHalt::DeclareFields(engine::FieldList<TriggerHalt>& f) {
    using R = TriggerHalt;
    // leftTime is registered in the same way as the halt's other values, so it belongs to the
    // record's data too.
    f.KALVORA_FIELD(R, haltEventName)
        .KALVORA_FIELD(R, haltDelay)
        .KALVORA_FIELD(R, haltFreeDaley)
        .KALVORA_FIELD(R, haltTime)
        .KALVORA_FIELD(R, haltSlowDown)
        .KALVORA_FIELD(R, leftTime);
}

void TriggerSound::DeclareFields(engine::FieldList<TriggerSound>& f) {
    using R = TriggerSound;
    f.KALVORA_FIELD(R, soundEventName)
        .KALVORA_FIELD(R, soundDelay)
        .KALVORA_FIELD(R, soundAudioAsset)
        .KALVORA_FIELD(R, soundAudioGoName)
        .KALVORA_FIELD(R, soundIsMainRole)
        .KALVORA_FIELD(R, soundAudioGo);
}

void CameraFOV::DeclareFields(engine::FieldList<CameraFOV>& f) {
    using R = CameraFOV;
    f.KALVORA_FIELD(R, fovEventName)
        .KALVORA_FIELD(R, fovDelay)
        .KALVORA_FIELD(R, fovFiledOfView)
        .KALVORA_FIELD(R, duration);
}

void FadeColor::DeclareFields(engine::FieldList<FadeColor>& f) {
    using R = FadeColor;
    // The colour goes in as four separate floats, not as one engine colour value.
    f.KALVORA_FIELD(R, colorR).KALVORA_FIELD(R, colorG).KALVORA_FIELD(R, colorB).KALVORA_FIELD(R, colorA);
}

void SceneFade::DeclareFields(engine::FieldList<SceneFade>& f) {
    using R = SceneFade;
    // fadeColor is one field of record type; its four channels come from FadeColor's own list.
    f.KALVORA_FIELD(R, fadeEventName)
        .KALVORA_FIELD(R, fadeDelay)
        .KALVORA_FIELD(R, fadeColor)
        .KALVORA_FIELD(R, fadeIn)
        .KALVORA_FIELD(R, fadeHold)
        .KALVORA_FIELD(R, fadeOut);
}

void FootStep::DeclareFields(engine::FieldList<FootStep>& f) {
    using R = FootStep;
    // Mixes reference kinds: footprint and footStepDust point at components, footAssetGo at a
    // whole game object.
    f.KALVORA_FIELD(R, footStepEventName)
        .KALVORA_FIELD(R, footStepDelay)
        .KALVORA_FIELD(R, footNodeName)
        .KALVORA_FIELD(R, footprint)
        .KALVORA_FIELD(R, footStepDust)
        .KALVORA_FIELD(R, footAsset)
        .KALVORA_FIELD(R, footAssetGoName)
        .KALVORA_FIELD(R, footAudioAsset)
        .KALVORA_FIELD(R, footAudioName)
        .KALVORA_FIELD(R, footAssetGo);
}

void TimeLineData::DeclareFields(engine::FieldList<TimeLineData>& f) {
    using R = TimeLineData;
    f.KALVORA_FIELD(R, TimeLineEvent).KALVORA_FIELD(R, NormalizedTime).KALVORA_FIELD(R, TimeLineBtnName);
}

void PrefabDataConfig::DeclareFields(engine::FieldList<PrefabDataConfig>& f) {
    using R = PrefabDataConfig;
    // The vector members are registered whole, one field per list, with elements of the record
    // types declared above. The beHurt and hurtEffect members and the three blink values are plain
    // fields of the config itself.
    f.KALVORA_FIELD(R, projectiles)
        .KALVORA_FIELD(R, hurts)
        .KALVORA_FIELD(R, beHurtEffecct)
        .KALVORA_FIELD(R, hurtEffectName)
        .KALVORA_FIELD(R, beHurtNodeName)
        .KALVORA_FIELD(R, beHurtAttach)
        .KALVORA_FIELD(R, hurtEffectFreeDelay)
        .KALVORA_FIELD(R, hurtEffectGo)
        .KALVORA_FIELD(R, effects)
        .KALVORA_FIELD(R, halts)
        .KALVORA_FIELD(R, sounds)
        .KALVORA_FIELD(R, cameraFOVs)
        .KALVORA_FIELD(R, sceneFades)
        .KALVORA_FIELD(R, footsteps)
        .KALVORA_FIELD(R, blinkFadeIn)
        .KALVORA_FIELD(R, blinkFadeHold)
        .KALVORA_FIELD(R, blinkFadeOut)
        .KALVORA_FIELD(R, TimeLineList);
}
