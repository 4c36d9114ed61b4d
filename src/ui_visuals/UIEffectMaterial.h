#pragma once
// The shared "UI/Effect" material of the shading effects (blur, grayscale, inner bevel,
// overlay). Each writer puts its settings into the UIEffectMaterialKey of the object's
// UIMaterialEffect; graphics with equal keys share one material from UIEffectMaterialCache,
// which counts its holders and destroys the material when the last one lets go.
//
// Material for a key (none when blur is 0, no overlay, no inner bevel and grayscale 0):
// - blur > 0: "UIEFFECT_BLUR", "_BlurDistance";
// - overlay texture: "UIEFFECT_OVERLAY_ANIMATION" with "_OverlaySpeed" when the speed is above 0,
//   else "UIEFFECT_OVERLAY"; "_OverlayTex" and "_OverlayColorMode" in both cases;
// - inner bevel: "UIEFFECT_INNER_BEVEL", "_HighlightColor", "_HighlightColorMode",
//   "_ShadowColor", "_ShadowColorMode", "_HighlightOffset" (x, y, 0, 0);
// - grayscale 255: "UIEFFECT_GRAYSCALE"; 1..254: "UIEFFECT_GRAYSCALE_LERP" with
//   "_GrayLerp" = 1 - grayscale / 255.
// The shader reads per-vertex data the effects' mesh halves write: the inner bevel's quad
// texture axes in `tangent`, the overlay's coordinates in `uv1`.
//
// Equality compares colours and the offset with the engine's tolerance, which no hash over
// float bits can follow, so the hash leaves those three fields out; blur and overlay speed
// hash -0 and +0 alike.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIInterfaces.h"

namespace Kalvora {

enum class ColorModeEnum : int32_t { Blend = 0, Additive = 1, Screen = 2 };

struct UIEffectMaterialKey {
    float blur = 0;
    engine::Ref<engine::Texture2D> overlayTexture;
    ColorModeEnum overlayColorMode = ColorModeEnum::Blend;
    float overlaySpeed = 0;
    bool innerBevel = false;
    engine::Color highlightColor;
    ColorModeEnum highlightColorMode = ColorModeEnum::Blend;
    engine::Color shadowColor;
    ColorModeEnum shadowColorMode = ColorModeEnum::Blend;
    engine::Vector2 highlightOffset;
    uint8_t grayscale = 0;

    bool Equals(const UIEffectMaterialKey& other) const;
    int32_t GetHashCode() const;
    // A new material, or null for a key without an effect or when the shader is missing
    // (logged as "Can not found shader: 'UI/Effect'").
    std::shared_ptr<engine::Material> CreateMaterial() const;

    bool operator==(const UIEffectMaterialKey& other) const { return Equals(other); }
};

struct UIEffectMaterialKeyHash {
    size_t operator()(const UIEffectMaterialKey& key) const { return size_t(uint32_t(key.GetHashCode())); }
};

// Process-wide, main thread only. Errors go straight to the engine console.
class UIEffectMaterialCache {
  public:
    // The key's shared material, one more holder; made on the first request. Null when the key
    // makes no material (nothing recorded: the next request tries again).
    static engine::Material* Acquire(const UIEffectMaterialKey& key);
    // One holder less; the material is destroyed when none is left.
    static void Release(engine::Material* material);

    // Inspection for tests and benchmarks.
    static int ReferenceCount(const UIEffectMaterialKey& key);
    static size_t MaterialCount();
    static int MaterialsMade();
    static void ResetForTest();
};

// Holds a graphic's key and hands the graphic the key's shared material. Its writers are on
// the same object. When destroyed it releases the material it holds, so the cache's count
// stays equal to the holders.
class UIMaterialEffect : public engine::UIBehaviour, public engine::IMaterialModifier {
  public:
    UIEffectMaterialKey MaterialKey() const { return key_; }
    // A different key releases the held material; nothing is marked dirty.
    void SetMaterialKey(const UIEffectMaterialKey& key);
    void SetMaterialDirty();
    engine::Material* sharedMaterial() const { return shared_.get(); }

    // Enabled: the key's shared material when there is one, else the base material; then the
    // graphic's masking step. Disabled: the base material through the masking step.
    engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;

    void Awake() override;
    void OnEnable() override { SetMaterialDirty(); }
    void OnDisable() override { SetMaterialDirty(); }
    void OnDestroy() override;

  private:
    void ReleaseShared();
    engine::Ref<engine::Graphic> graphic_;
    UIEffectMaterialKey key_;
    engine::Ref<engine::Material> shared_;
};

// The writers' protocol: find or add the object's UIMaterialEffect (kept in `effect`), change
// the writer's own fields in a copy of its key, write the copy back and mark the material
// dirty. With `add` false a missing UIMaterialEffect is not added and nothing is written (a
// writer switching itself off while its object is torn down adds no component).
UIMaterialEffect* FindMaterialEffect(engine::Component& writer, engine::Ref<UIMaterialEffect>& effect,
                                     bool add);
template <class Change>
void WriteMaterialKey(engine::Component& writer, engine::Ref<UIMaterialEffect>& effect, Change&& change,
                      bool add = true) {
    UIMaterialEffect* e = FindMaterialEffect(writer, effect, add);
    if (!e) return;
    UIEffectMaterialKey key = e->MaterialKey();
    change(key);
    e->SetMaterialKey(key);
    e->SetMaterialDirty();
}

} // namespace Kalvora
