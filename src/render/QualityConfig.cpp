/*
 * Holds the current quality level for the whole process, applies the matching record to the
 * engine's settings and tells listeners when the level changes. The level is kept apart from the
 * configuration, so it can be set and announced with none loaded. Two components listen: one
 * switches behaviours and game objects, the other switches effects of a PostEffects component,
 * both through flags indexed by level. They also apply the level in Awake, because only a change
 * is announced.
 */
#include "render/QualityConfig.h"

#include "engine/assets/Resources.h"
#include "engine/data/Type.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/support/Errors.h"
#include "render/PostEffects.h"

KALVORA_TYPE(Kalvora::QualityConfig, "Kalvora", engine::ScriptableObject);
KALVORA_TYPE(QualityControlActive, "", engine::Behaviour);
KALVORA_TYPE(QualityControlPostEffects, "", engine::Behaviour);

namespace Kalvora {

namespace {

// State behind the static methods. The level has a value before a configuration is enabled, and
// ResetForTest repeats the same 2.
struct Global {
    int level = 2;
    engine::Ref<QualityConfig> instance;
    QualityConfig::CallbackList callbacks;
    int announcing = 0;   // nested announcements running
    bool changed = false; // the list changed during the running announcement
};
Global& G() {
    static Global g;
    return g;
}

void NoteChange() {
    if (G().announcing > 0) G().changed = true;
}

// Calls every callback in order; a change of the list during a call ends the walk with an
// error once that call returns (the change itself stands).
void Announce() {
    Global& g = G();
    // Gives a nested announcement its own flag and merges it into the outer one at the end, also
    // on a throw. If a callback adds a listener and then sets a new level, the inner walk starts
    // with a clear flag and can finish; the flag is then true again, so the outer walk throws once
    // that callback returns.
    struct Scope {
        Global& g;
        bool outer;
        explicit Scope(Global& g) : g(g), outer(g.changed) {
            ++g.announcing;
            g.changed = false;
        }
        ~Scope() {
            --g.announcing;
            g.changed = g.changed || outer;
        }
    } scope(g);
    g.callbacks.Walk([&](QualityConfig::Callback& callback) {
        if (callback) callback();
        // Checked after each call, so a change made by the last callback throws too.
        if (g.changed)
            throw engine::InvalidOperationException(
                "Collection was modified; enumeration operation may not execute.");
    });
}

} // namespace

void QualityLevel::Active() const {
    using Q = engine::QualitySettings;
    using V = engine::QualityValues;
    Q::Set(&V::pixelLightCount, pixelLightCount, "pixelLightCount");
    Q::Set(&V::masterTextureLimit, masterTextureLimit, "masterTextureLimit");
    Q::Set(&V::anisotropicFiltering, anisotropicFiltering, "anisotropicFiltering");
    Q::Set(&V::antiAliasing, antiAliasing, "antiAliasing");
    Q::Set(&V::softParticles, softParticles, "softParticles");
    Q::Set(&V::softVegetation, softVegetation, "softVegetation");
    Q::Set(&V::realtimeReflectionProbes, realtimeReflectionProbes, "realtimeReflectionProbes");
    Q::Set(&V::billboardsFaceCameraPosition, billboardsFaceCameraPosition, "billboardsFaceCameraPosition");
    // An override of -1 means none: with shadows at 2, override 0 sets 0 and override -1 sets 2.
    Q::Set(&V::shadows, overrideShadowQuality != -1 ? overrideShadowQuality : shadows, "shadows");
    Q::Set(&V::shadowResolution, shadowResolution, "shadowResolution");
    Q::Set(&V::shadowProjection, shadowProjection, "shadowProjection");
    Q::Set(&V::shadowDistance, shadowDistance, "shadowDistance");
    Q::Set(&V::shadowNearPlaneOffset, shadowNearPlaneOffset, "shadowNearPlaneOffset");
    Q::Set(&V::shadowCascades, shadowCascades, "shadowCascades");
    Q::Set(&V::shadowCascade2Split, shadowCascade2Split, "shadowCascade2Split");
    Q::Set(&V::shadowCascade4Split, shadowCascade4Split, "shadowCascade4Split");
    Q::Set(&V::blendWeights, blendWeights, "blendWeights");
    Q::Set(&V::vSyncCount, vSyncCount, "vSyncCount");
    Q::Set(&V::lodBias, lodBias, "lodBias");
    Q::Set(&V::maximumLODLevel, maximumLODLevel, "maximumLODLevel");
    Q::Set(&V::particleRaycastBudget, particleRaycastBudget, "particleRaycastBudget");
    Q::Set(&V::maxQueuedFrames, maxQueuedFrames, "maxQueuedFrames");
    Q::Set(&V::asyncUploadBufferSize, asyncUploadBufferSize, "asyncUploadBufferSize");
    Q::Set(&V::asyncUploadTimeSlice, asyncUploadTimeSlice, "asyncUploadTimeSlice");
}

void QualityLevel::DeclareFields(engine::FieldList<QualityLevel>& f) {
    f.Add("name", &QualityLevel::name)
        .Add("pixelLightCount", &QualityLevel::pixelLightCount)
        .Add("masterTextureLimit", &QualityLevel::masterTextureLimit)
        .Add("anisotropicFiltering", &QualityLevel::anisotropicFiltering)
        .Add("antiAliasing", &QualityLevel::antiAliasing)
        .Add("softParticles", &QualityLevel::softParticles)
        .Add("softVegetation", &QualityLevel::softVegetation)
        .Add("realtimeReflectionProbes", &QualityLevel::realtimeReflectionProbes)
        .Add("billboardsFaceCameraPosition", &QualityLevel::billboardsFaceCameraPosition)
        .Add("shadows", &QualityLevel::shadows)
        .Add("shadowResolution", &QualityLevel::shadowResolution)
        .Add("shadowProjection", &QualityLevel::shadowProjection)
        .Add("shadowDistance", &QualityLevel::shadowDistance)
        .Add("shadowNearPlaneOffset", &QualityLevel::shadowNearPlaneOffset)
        .Add("shadowCascades", &QualityLevel::shadowCascades)
        .Add("shadowCascade2Split", &QualityLevel::shadowCascade2Split)
        .Add("shadowCascade4Split", &QualityLevel::shadowCascade4Split)
        .Add("blendWeights", &QualityLevel::blendWeights)
        .Add("vSyncCount", &QualityLevel::vSyncCount)
        .Add("lodBias", &QualityLevel::lodBias)
        .Add("maximumLODLevel", &QualityLevel::maximumLODLevel)
        .Add("particleRaycastBudget", &QualityLevel::particleRaycastBudget)
        .Add("maxQueuedFrames", &QualityLevel::maxQueuedFrames)
        .Add("asyncUploadTimeSlice", &QualityLevel::asyncUploadTimeSlice)
        .Add("asyncUploadBufferSize", &QualityLevel::asyncUploadBufferSize);
}

QualityConfig* QualityConfig::Instance() {
    return G().instance.get();
}
int QualityConfig::qualityLevel() {
    return G().level;
}

// The new level is stored and its record applied before a callback runs, and both stay if one
// throws. The value is not range-checked: a level without a record changes no engine setting, but
// listeners are still called. If a callback sets another level, the nested announcement runs first
// and the outer walk's remaining callbacks read the newer level.
void QualityConfig::SetQualityLevel(int level) {
    Global& g = G();
    if (level == g.level) return;
    g.level = level;
    if (QualityConfig* config = Instance()) config->OnQualityLevelChanged();
    Announce();
}

void QualityConfig::ClearInstance() {
    Global& g = G();
    if (QualityConfig* config = Instance()) {
        // The reference is dropped here as well, since OnDisable clears it only while the game
        // runs.
        engine::Resources::UnloadAsset(config);
        g.instance = nullptr;
    }
}

// The caller needs the node to stop listening. A callback added during an announcement joins the
// list, but the running walk ends with the exception.
QualityConfig::ListenNode QualityConfig::ListenQualityChanged(Callback callback) {
    auto node = G().callbacks.AddLast(std::move(callback));
    NoteChange();
    return node;
}

void QualityConfig::UnlistenQualtiy(const ListenNode& node) {
    Global& g = G();
    // A null or foreign node returns before NoteChange, so it cannot end a running walk.
    if (!node || node->owner() != &g.callbacks) return;
    g.callbacks.Remove(node);
    NoteChange();
}

// Stores the override for an existing level but touches the engine only when that level is
// current; otherwise it takes effect when the level is next applied. Listeners are not called.
// Without a configuration, or for an unknown level, the request is dropped.
void QualityConfig::SetOverrideShadowQuality(int level, int shadowQuality) {
    QualityConfig* config = Instance();
    if (level < 0 || !config || level >= config->GetLevelCount()) return;
    Kalvora::QualityLevel& record = config->levels[size_t(level)];
    record.overrideShadowQuality = shadowQuality;
    if (level == G().level) record.Active();
}

// Returns the element itself, not a copy, so edits change the configuration; they reach the engine
// at the next Active().
QualityLevel* QualityConfig::GetLevel(int index) {
    if (index < 0 || index >= GetLevelCount())
        throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
    return &levels[size_t(index)];
}

// The first exact match wins when names repeat; no match gives null, where the index form throws.
QualityLevel* QualityConfig::GetLevel(const std::string& name) {
    for (auto& level : levels)
        if (level.name == name) return &level;
    return nullptr;
}

void QualityConfig::OnQualityLevelChanged() {
    const int level = G().level;
    // A negative level has no record.
    if (level >= 0 && level < GetLevelCount()) levels[size_t(level)].Active();
}

size_t QualityConfig::listenerCount() {
    return G().callbacks.Count();
}

void QualityConfig::ResetForTest() {
    Global& g = G();
    g.level = 2;
    g.instance = nullptr;
    g.callbacks.Clear();
    g.announcing = 0;
    g.changed = false;
}

// The configuration enabled last becomes current. Its record is applied at once but nothing is
// announced, as the level itself has not changed.
void QualityConfig::OnEnable() {
    G().instance = engine::Ref<QualityConfig>(this);
    OnQualityLevelChanged();
}

// The comparison with this keeps a configuration that was already replaced from clearing the newer
// one.
void QualityConfig::OnDisable() {
    // In the editor the configuration stays current; while the game runs it leaves.
    if (engine::Application::isPlaying() && G().instance.raw() == this) G().instance = nullptr;
}

void QualityConfig::DeclareFields(engine::FieldList<QualityConfig>& f) {
    f.Add("levels", &QualityConfig::levels);
}

// Levels outside the list count as off. With {false, true, true}, level 2 gives true, while 3 and
// -1 give false; an empty list is off everywhere.
bool LevelFlag(const std::vector<bool>& enabledLevels, int level) {
    return level >= 0 && size_t(level) < enabledLevels.size() && enabledLevels[size_t(level)];
}

} // namespace Kalvora

using Kalvora::LevelFlag;
using Kalvora::QualityConfig;

void ControlItem::DeclareFields(engine::FieldList<ControlItem>& f) {
    f.Add("Target", &ControlItem::Target).Add("EnabledLevels", &ControlItem::EnabledLevels);
}

// Applies the level at once. While the stored value is 0 or more, announcements leave this
// component's targets alone.
void QualityControlActive::SetOverrideLevel(int level) {
    overrideLevel_ = level;
    OnQualityLevelChanged(level);
}

void QualityControlActive::ResetOverrideLevel() {
    // Uses the form with a level because the other one returns while the override is still stored.
    // With global level 2 and override 0 the targets are set for 2; if both are equal, nothing is
    // set again.
    if (QualityConfig::qualityLevel() != overrideLevel_) OnQualityLevelChanged(QualityConfig::qualityLevel());
    overrideLevel_ = -1;
}

void QualityControlActive::OnQualityLevelChanged() {
    if (overrideLevel_ < 0) OnQualityLevelChanged(QualityConfig::qualityLevel());
}

// Items are taken in order, so for a target listed twice the last one decides. A null target is
// skipped, and one that is neither a behaviour nor a game object is ignored.
void QualityControlActive::OnQualityLevelChanged(int level) {
    for (const ControlItem& item : controls) {
        const bool flag = LevelFlag(item.EnabledLevels, level);
        engine::Object* target = item.Target.get();
        if (!target) continue;
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(target))
            behaviour->SetEnabled(flag);
        else if (auto* go = dynamic_cast<engine::GameObject*>(target))
            go->SetActive(flag);
    }
}

// If this runs inside a quality callback, the new listener ends that announcement with the
// exception.
void QualityControlActive::Awake() {
    // The callback holds a weak handle: it does nothing once the component is gone.
    listenNode_ = QualityConfig::ListenQualityChanged([self = engine::Ref<QualityControlActive>(this)] {
        if (QualityControlActive* c = self.get()) c->OnQualityLevelChanged();
    });
    // An override set before Awake is kept.
    if (overrideLevel_ < 0) OnQualityLevelChanged(QualityConfig::qualityLevel());
}

void QualityControlActive::OnDestroy() {
    if (listenNode_) QualityConfig::UnlistenQualtiy(listenNode_);
    listenNode_ = nullptr;
}

void QualityControlActive::DeclareFields(engine::FieldList<QualityControlActive>& f) {
    f.Add("controls", &QualityControlActive::controls);
}

// Sets four of the PostEffects switches; the two blurs are not touched. A value that other code
// gave one of the four is overwritten at the next level change.
void QualityControlPostEffects::OnQualityLevelChanged() {
    const int level = QualityConfig::qualityLevel();
    RefreshBloom(level);
    RefreshColorCurve(level);
    RefreshSaturation(level);
    RefreshVignette(level);
}

void QualityControlPostEffects::RefreshBloom(int level) {
    if (PostEffects* p = postEffects_.get()) p->SetEnableBloom(LevelFlag(bloomEnabledLevels, level));
}
void QualityControlPostEffects::RefreshColorCurve(int level) {
    if (PostEffects* p = postEffects_.get())
        p->SetEnableColorCurve(LevelFlag(colorCurveEnabledLevels, level));
}
void QualityControlPostEffects::RefreshSaturation(int level) {
    if (PostEffects* p = postEffects_.get())
        p->SetEnableSaturation(LevelFlag(saturationEnabledLevels, level));
}
void QualityControlPostEffects::RefreshVignette(int level) {
    if (PostEffects* p = postEffects_.get()) p->SetEnableVignette(LevelFlag(vignetteEnabledLevels, level));
}

void QualityControlPostEffects::Awake() {
    // Looked up once; if no PostEffects is found, the refresh methods do nothing.
    postEffects_ = engine::Ref<PostEffects>(GetComponent<PostEffects>());
    listenNode_ = QualityConfig::ListenQualityChanged([self = engine::Ref<QualityControlPostEffects>(this)] {
        if (QualityControlPostEffects* c = self.get()) c->OnQualityLevelChanged();
    });
    OnQualityLevelChanged();
}

void QualityControlPostEffects::OnDestroy() {
    if (listenNode_) QualityConfig::UnlistenQualtiy(listenNode_);
    listenNode_ = nullptr;
}

void QualityControlPostEffects::DeclareFields(engine::FieldList<QualityControlPostEffects>& f) {
    f.Add("bloomEnabledLevels", &QualityControlPostEffects::bloomEnabledLevels)
        .Add("colorCurveEnabledLevels", &QualityControlPostEffects::colorCurveEnabledLevels)
        .Add("saturationEnabledLevels", &QualityControlPostEffects::saturationEnabledLevels)
        .Add("vignetteEnabledLevels", &QualityControlPostEffects::vignetteEnabledLevels);
}
