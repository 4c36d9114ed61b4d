/*
 * Publishes four render-quality classes to the Lua state so that scripts can construct, call and
 * read them. A Register method opens a class, adds functions and variables to it and closes it, so
 * the binding calls have to stay between LuaBeginClass and EndClass. Local helpers step in where
 * ownership matters: for a configuration made by a script, and for a level record that points into
 * a configuration. A null in the getter or setter place leaves that direction unbound.
 */
#include "script_api/QualityWraps.h"

#include "engine/assets/Resources.h"
#include "render/PostEffects.h"
#include "render/QualityBudget.h"
#include "render/QualityConfig.h"

namespace Kalvora {

namespace {

// A separate configuration: made without loading, so it does not become the current one. The
// engine keeps it as it keeps any asset made at run time (scripts hold engine objects weakly).
std::shared_ptr<QualityConfig> NewQualityConfig() {
    auto config = engine::New<QualityConfig>();
    // Tracking has to come before the return: the local pointer is the only owner created here,
    // and a script's weak hold would not keep the object once that pointer is released.
    engine::Resources::Track(config);
    return config;
}

// A record handed to a script keeps its configuration alive.
std::shared_ptr<QualityLevel> Hold(QualityConfig& config, QualityLevel* level) {
    // A null level is passed on as a plain null pointer. Pairing it with the owner instead would
    // give a pointer that reads as null yet still holds the configuration.
    if (!level) return nullptr;
    // The owner comes from the configuration's existing control block, so no second, independent
    // count is started on the same object. The lock is null if no shared_ptr holds the
    // configuration or its last one is already gone, and the caller then gets no level.
    auto owner = std::dynamic_pointer_cast<QualityConfig>(config.weak_from_this().lock());
    if (!owner) return nullptr;
    // The aliasing constructor shares the configuration's count but points at the level: releasing
    // the last such pointer can destroy the configuration, never the level by itself. It pins the
    // configuration, not the record's place inside it, so the record must not be moved while a
    // script may still hold it.
    return std::shared_ptr<QualityLevel>(owner, level);
}
std::shared_ptr<QualityLevel> GetLevelByName(QualityConfig& config, std::string name) {
    return Hold(config, config.GetLevel(name));
}
std::shared_ptr<QualityLevel> GetLevelByIndex(QualityConfig& config, int index) {
    return Hold(config, config.GetLevel(index));
}

} // namespace

void Kalvora_QualityConfigWrap::Register(LuaState& s) {
    LuaBeginClass<QualityConfig, engine::ScriptableObject>(s, kScriptName, kFullName,
                                                           "Engine.ScriptableObject");
    LuaBind::Function(s, "New", LuaCtor<S<&NewQualityConfig>>);
    LuaBind::Function(s, "ClearInstance", LuaStatic<&QualityConfig::ClearInstance>);
    LuaBind::Function(s, "ListenQualityChanged", LuaStatic<&QualityConfig::ListenQualityChanged>);
    LuaBind::Function(s, "UnlistenQualtiy", LuaStatic<&QualityConfig::UnlistenQualtiy>);
    LuaBind::Function(s, "GetLevelCount", LuaMethod<&QualityConfig::GetLevelCount>);
    // Both lookups share one script name. They are bound through the local helpers rather than the
    // members, because the members return a bare pointer that would not keep the configuration
    // alive.
    LuaBind::Function(s, "GetLevel", LuaOverloads<M<&GetLevelByName>, M<&GetLevelByIndex>>);
    LuaBind::Function(s, "SetOverrideShadowQuality", LuaStatic<&QualityConfig::SetOverrideShadowQuality>);
    LuaBind::Function(s, "__eq", LuaEq<QualityConfig>);
    LuaBind::Function(s, "__tostring", LuaToString<QualityConfig>);
    LuaBind::StaticVariable(s, "Instance", LuaStaticGetter<&QualityConfig::Instance>, nullptr);
    // Reading and writing go through a pair of static members, so a script uses this on the class
    // and needs no configuration object. Instance above has no setter.
    LuaBind::StaticVariable(s, "QualityLevel", LuaStaticGetter<&QualityConfig::qualityLevel>,
                            LuaStaticSetter<&QualityConfig::SetQualityLevel>);
    LuaBind::EndClass(s);
}

void QualityControlActiveWrap::Register(LuaState& s) {
    LuaBeginClass<QualityControlActive, engine::Behaviour>(s, kScriptName, kFullName,
                                                           "Engine.ScriptBehaviour");
    LuaBind::Function(s, "SetOverrideLevel", LuaMethod<&QualityControlActive::SetOverrideLevel>);
    LuaBind::Function(s, "ResetOverrideLevel", LuaMethod<&QualityControlActive::ResetOverrideLevel>);
    LuaBind::Function(s, "__eq", LuaEq<QualityControlActive>);
    LuaBind::Function(s, "__tostring", LuaToString<QualityControlActive>);
    LuaBind::EndClass(s);
}

void QualityBudgetWrap::Register(LuaState& s) {
    LuaBeginClass<QualityBudget, void>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<QualityBudget, int>::Make>>);
    LuaBind::Function(s, "AddPayload", LuaMethod<&QualityBudget::AddPayload>);
    LuaBind::Function(s, "RemovePayload", LuaMethod<&QualityBudget::RemovePayload>);
    LuaBind::Function(s, "SetBudget", LuaMethod<&QualityBudget::SetBudget>);
    LuaBind::Function(s, "__tostring", LuaToString<QualityBudget>);
    // Budget and Payload are bound for reading only; a script changes them through the methods
    // above, so the C++ side sees each change as a call.
    LuaBind::Variable(s, "Budget", LuaGetter<&QualityBudget::Budget>, nullptr);
    LuaBind::Variable(s, "Payload", LuaGetter<&QualityBudget::Payload>, nullptr);
    LuaBind::EndClass(s);
}

void PostEffectsWrap::Register(LuaState& s) {
    using P = PostEffects;
    LuaBeginClass<P, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "DoBlurSpread", LuaMethod<&P::DoBlurSpread>);
    LuaBind::Function(s, "DoWave", LuaMethod<&P::DoWave>);
    LuaBind::Function(s, "DoMotionBlurStrength", LuaMethod<&P::DoMotionBlurStrength>);
    LuaBind::Function(s, "__eq", LuaEq<P>);
    LuaBind::Function(s, "__tostring", LuaToString<P>);
    LuaBind::Variable(s, "EnableBloom", LuaGetter<&P::EnableBloom>, LuaSetter<&P::SetEnableBloom>);
    LuaBind::Variable(s, "EnableColorCurve", LuaGetter<&P::EnableColorCurve>,
                      LuaSetter<&P::SetEnableColorCurve>);
    LuaBind::Variable(s, "EnableSaturation", LuaGetter<&P::EnableSaturation>,
                      LuaSetter<&P::SetEnableSaturation>);
    LuaBind::Variable(s, "EnableVignette", LuaGetter<&P::EnableVignette>, LuaSetter<&P::SetEnableVignette>);
    LuaBind::Variable(s, "EnableBlur", LuaGetter<&P::EnableBlur>, LuaSetter<&P::SetEnableBlur>);
    LuaBind::Variable(s, "BlurSpread", LuaGetter<&P::BlurSpread>, LuaSetter<&P::SetBlurSpread>);
    LuaBind::Variable(s, "WaveStrength", LuaGetter<&P::WaveStrength>, LuaSetter<&P::SetWaveStrength>);
    LuaBind::Variable(s, "EnableMotionBlur", LuaGetter<&P::EnableMotionBlur>,
                      LuaSetter<&P::SetEnableMotionBlur>);
    // The getter is null here and on the next variable: a script can assign these two but has no
    // bound way to read them back.
    LuaBind::Variable(s, "MotionBlurDist", nullptr, LuaSetter<&P::SetMotionBlurDist>);
    LuaBind::Variable(s, "MotionBlurStrength", nullptr, LuaSetter<&P::SetMotionBlurStrength>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
