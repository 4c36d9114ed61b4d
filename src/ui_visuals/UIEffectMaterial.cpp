/*
 * Lets graphics with equal effect settings share one material. UIMaterialEffect holds a key and
 * acquires the matching material only when its graphic asks for one; the cache builds it on first
 * use and counts its users. A new key or the component's destruction gives the reference back, and
 * the last release destroys the material. Each Acquire that returned a material therefore needs
 * exactly one Release. Components that write settings reach the effect through FindMaterialEffect.
 */
#include "ui_visuals/UIEffectMaterial.h"

#include <bit>

#include "core/ComponentExtensions.h"
#include "engine/data/Type.h"
#include "engine/runtime/Application.h"
#include "engine/support/Console.h"
#include "engine/ui/MaskableGraphic.h"

KALVORA_TYPE(Kalvora::UIMaterialEffect, "Kalvora", engine::UIBehaviour);

namespace Kalvora {

namespace {

uint32_t FloatHash(float f) {
    return f == 0.0f ? 0u : std::bit_cast<uint32_t>(f); // -0 and +0 compare equal
}

// The count starts at 1 for the caller whose Acquire made the material.
struct Reference {
    std::shared_ptr<engine::Material> material;
    int referenceCount = 1;
};

// The two maps mirror each other: entries are added and removed in pairs, so that Release can get
// from a bare material pointer back to its key.
struct Tables {
    std::unordered_map<UIEffectMaterialKey, Reference, UIEffectMaterialKeyHash> materialsByKey;
    std::unordered_map<const engine::Material*, UIEffectMaterialKey> keysByMaterial;
    int made = 0;
};

Tables& Cache() {
    // Never deleted, so a release that runs during static destruction at exit still finds the
    // tables.
    static auto* tables = new Tables();
    return *tables;
}

} // namespace

bool UIEffectMaterialKey::Equals(const UIEffectMaterialKey& o) const {
    return blur == o.blur && overlayTexture == o.overlayTexture && overlayColorMode == o.overlayColorMode &&
           overlaySpeed == o.overlaySpeed && innerBevel == o.innerBevel &&
           highlightColor == o.highlightColor && highlightColorMode == o.highlightColorMode &&
           shadowColor == o.shadowColor && shadowColorMode == o.shadowColorMode &&
           highlightOffset == o.highlightOffset && grayscale == o.grayscale;
}

// The colours and the highlight offset are left out. Keys that differ only there share a hash and
// are told apart by Equals, which costs time but not correctness. The arithmetic is unsigned so
// that overflow wraps.
int32_t UIEffectMaterialKey::GetHashCode() const {
    uint32_t h = FloatHash(blur);
    if (overlayTexture) h = (h * 397u) ^ uint32_t(overlayTexture.id());
    h = (h * 397u) ^ uint32_t(overlayColorMode);
    h = (h * 397u) ^ FloatHash(overlaySpeed);
    h = (h * 397u) ^ uint32_t(innerBevel);
    h = (h * 397u) ^ uint32_t(highlightColorMode);
    h = (h * 397u) ^ uint32_t(shadowColorMode);
    h = (h * 397u) ^ uint32_t(grayscale);
    return int32_t(h);
}

std::shared_ptr<engine::Material> UIEffectMaterialKey::CreateMaterial() const {
    // Modes, colours and speed count for nothing by themselves: with no effect switched on there
    // is no material to make, and the graphic keeps its base material.
    if (blur == 0 && !overlayTexture && !innerBevel && grayscale == 0) return nullptr;
    auto shader = engine::Shader::Find("UI/Effect");
    if (!shader) {
        engine::Console::LogError("Can not found shader: 'UI/Effect'");
        return nullptr;
    }
    auto m = engine::New<engine::Material>(shader);
    m->SetHideFlags(engine::HideFlags::DontSave);
    if (blur > 0) {
        m->EnableKeyword("UIEFFECT_BLUR");
        m->SetFloat("_BlurDistance", blur);
    }
    if (auto texture = overlayTexture.lock()) {
        // The two overlay keywords exclude each other; a speed of zero or less gives the still
        // overlay.
        if (overlaySpeed > 0) {
            m->EnableKeyword("UIEFFECT_OVERLAY_ANIMATION");
            m->SetFloat("_OverlaySpeed", overlaySpeed);
        } else {
            m->EnableKeyword("UIEFFECT_OVERLAY");
        }
        m->SetTexture("_OverlayTex", texture);
        m->SetInt("_OverlayColorMode", int(overlayColorMode));
    }
    if (innerBevel) {
        m->EnableKeyword("UIEFFECT_INNER_BEVEL");
        m->SetColor("_HighlightColor", highlightColor);
        m->SetInt("_HighlightColorMode", int(highlightColorMode));
        m->SetColor("_ShadowColor", shadowColor);
        m->SetInt("_ShadowColorMode", int(shadowColorMode));
        m->SetVector("_HighlightOffset", engine::Vector4(highlightOffset.x, highlightOffset.y, 0, 0));
    }
    if (grayscale != 0) {
        // Full gray has its own keyword and needs no factor. Otherwise the factor falls as
        // grayscale rises: 51 gives 1 - 0.2 = 0.8, and 204 gives 0.2.
        if (grayscale == 255) {
            m->EnableKeyword("UIEFFECT_GRAYSCALE");
        } else {
            m->EnableKeyword("UIEFFECT_GRAYSCALE_LERP");
            m->SetFloat("_GrayLerp", 1.0f - float(grayscale) / 255.0f);
        }
    }
    return m;
}

engine::Material* UIEffectMaterialCache::Acquire(const UIEffectMaterialKey& key) {
    Tables& t = Cache();
    if (auto it = t.materialsByKey.find(key); it != t.materialsByKey.end()) {
        ++it->second.referenceCount;
        return it->second.material.get();
    }
    auto material = key.CreateMaterial();
    // A null result is not stored, so the same key tries again at its next Acquire and there is
    // nothing to release.
    if (!material) return nullptr;
    ++t.made;
    // Read before the move below empties the shared pointer.
    engine::Material* raw = material.get();
    t.materialsByKey.emplace(key, Reference{std::move(material), 1});
    t.keysByMaterial.emplace(raw, key);
    return raw;
}

// Two acquires of one key bring the count to 2; the first release lowers it to 1 and returns
// early, the second removes both entries and destroys the material. An unknown pointer is only
// logged.
void UIEffectMaterialCache::Release(engine::Material* material) {
    Tables& t = Cache();
    auto k = t.keysByMaterial.find(material);
    if (k == t.keysByMaterial.end()) {
        engine::Console::LogError("Can not find the material key.");
        return;
    }
    auto r = t.materialsByKey.find(k->second);
    if (r == t.materialsByKey.end()) {
        engine::Console::LogError("Can not find the material reference.");
        return;
    }
    if (--r->second.referenceCount > 0) return;
    // Moved out first: erasing the entry would otherwise drop the cache's own pointer before the
    // destroy call can use it.
    std::shared_ptr<engine::Material> held = std::move(r->second.material);
    t.materialsByKey.erase(r);
    t.keysByMaterial.erase(k);
    if (engine::Application::isPlaying())
        engine::Object::Destroy(held.get());
    else
        engine::Object::DestroyImmediate(held.get());
}

int UIEffectMaterialCache::ReferenceCount(const UIEffectMaterialKey& key) {
    auto& m = Cache().materialsByKey;
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second.referenceCount;
}
size_t UIEffectMaterialCache::MaterialCount() {
    return Cache().materialsByKey.size();
}
int UIEffectMaterialCache::MaterialsMade() {
    return Cache().made;
}
// Empties the tables without the destroy calls that Release makes.
void UIEffectMaterialCache::ResetForTest() {
    Tables& t = Cache();
    t.materialsByKey.clear();
    t.keysByMaterial.clear();
    t.made = 0;
}

void UIMaterialEffect::Awake() {
    graphic_ = GetComponent<engine::Graphic>();
}

// Clearing the handle makes a second call harmless, so a key change followed by OnDestroy does not
// lower the count twice.
void UIMaterialEffect::ReleaseShared() {
    if (engine::Material* m = shared_.get()) UIEffectMaterialCache::Release(m);
    shared_ = nullptr;
}

// Only lets go of the old material. The new one is acquired at the next GetModifiedMaterial, and
// asking the graphic for that rebuild is left to SetMaterialDirty.
void UIMaterialEffect::SetMaterialKey(const UIEffectMaterialKey& key) {
    if (key_.Equals(key)) return;
    key_ = key;
    ReleaseShared();
}

void UIMaterialEffect::SetMaterialDirty() {
    if (engine::Graphic* g = graphic_.get()) g->SetMaterialDirty();
}

engine::Material* UIMaterialEffect::GetModifiedMaterial(engine::Material* baseMaterial) {
    engine::Material* result = baseMaterial;
    // While disabled the base material passes through, but a material acquired earlier stays
    // referenced.
    if (enabled()) {
        if (!shared_) shared_ = UIEffectMaterialCache::Acquire(key_);
        if (engine::Material* m = shared_.get()) result = m;
    }
    // The shared material replaces the base instead of building on it, so the graphic's own
    // material step has to run on the result.
    if (auto* maskable = dynamic_cast<engine::MaskableGraphic*>(graphic_.get()))
        return maskable->GetModifiedMaterial(result);
    return result;
}

void UIMaterialEffect::OnDestroy() {
    ReleaseShared();
}

UIMaterialEffect* FindMaterialEffect(engine::Component& writer, engine::Ref<UIMaterialEffect>& effect,
                                     bool add) {
    if (effect) return effect.get();
    // A writer that is going away must not add a component to its object. Without add, a missing
    // effect stays null and is looked up again at the next call.
    if (writer.IsDestroyed() || !writer.gameObject() || writer.gameObject()->IsDestroyed()) return nullptr;
    if (add)
        effect = ComponentExtensions::GetOrAddComponent<UIMaterialEffect>(&writer);
    else
        effect = writer.GetComponent<UIMaterialEffect>();
    return effect.get();
}

} // namespace Kalvora
