#pragma once
// How an actor looks when hit, when it fades out or in, and the pooled effect it carries.
// - ActorBlinker flashes a rim light over the actor's renderers: in, hold, out.
// - ActorFadeout swaps its renderers to fade materials and animates their alpha, optionally
//   with an effect copy emitting from each skinned renderer; a callback comes at the end.
//   A fade of 0 s or less ends at once; starting a fade ends the running one (either kind)
//   with its callback, so no callback or effect copy is lost.
// - ActorAttachEffect keeps one pooled effect at an attach point while enabled. Each play (or
//   stop) starts a new generation: a spawn that arrives for an older one goes back to the pool.
// Per-frame work allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/AssetID.h"
#include "core/KeyedDelegate.h"
#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Coroutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "render/KalvoraRenderer.h"

class ActorBlinker : public engine::Behaviour {
  public:
    static constexpr float kPeakIntensity = 3.5f;

    float fadeIn = 0.01f;
    float fadeHold = 0.05f;
    float fadeOut = 0.25f;

    float FadeIn() const { return fadeIn; }
    float FadeHold() const { return fadeHold; }
    float FadeOut() const { return fadeOut; }

    void Blink(float fadeIn, float fadeHold, float fadeOut);
    const std::vector<engine::Ref<Kalvora::KalvoraRenderer>>& renderers() const { return renderers_; }

    void Update() override;
    static void DeclareFields(engine::FieldList<ActorBlinker>& f);

  private:
    void SetIntensity(float value);
    void UnsetRim();

    float blinkFadeIn_ = -1, blinkFadeInTotal_ = -1, blinkFadeHold_ = -1;
    float blinkFadeOut_ = -1, blinkFadeOutTotal_ = -1;
    std::vector<engine::Ref<Kalvora::KalvoraRenderer>> renderers_;
};

struct RenderItem {
    engine::Ref<Kalvora::KalvoraRenderer> Renderer;
    Kalvora::MaterialList Materials;
    // Run-time only: the renderer's own list, and the fade list it is given.
    std::shared_ptr<Kalvora::MaterialList> Origins;
    std::shared_ptr<Kalvora::MaterialList> fadeList;
    engine::Ref<engine::GameObject> Effect;
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;
    bool hasParticles = false;

    static void DeclareFields(engine::FieldList<RenderItem>& f);
};

class ActorFadeout : public engine::Behaviour {
  public:
    using Callback = Kalvora::KeyedDelegate<void()>;
    static constexpr float kEffectLinger = 0.5f;

    std::vector<RenderItem> items;
    std::shared_ptr<engine::GameObject> effect;
    std::shared_ptr<engine::GameObject> fadeinEffect;

    void Fadeout(float time, Callback callback);
    void Fadein(float time, Callback callback);
    bool fadingOut() const { return fadeout_.remaining > 0; }
    bool fadingIn() const { return fadein_.remaining > 0; }

    void Awake() override;
    void Update() override;
    static void DeclareFields(engine::FieldList<ActorFadeout>& f);

  private:
    struct Fade {
        float remaining = -1, total = -1;
        Callback callback;
    };
    // Ends a running fade: restore, reset, then its callback.
    void EndRunning(Fade& fade);
    void Start(Fade& fade, Fade& other, float time, Callback callback, engine::GameObject* effectTemplate);
    // One frame of a running fade; alpha from the remaining fraction.
    void Advance(Fade& fade, bool rising);
    void Finish(Fade& fade);
    void SetAlpha(float alpha);
    void Restore();

    Fade fadeout_, fadein_;
};

class ActorAttachEffect : public engine::Behaviour {
  public:
    Kalvora::AssetID effectAsset;
    engine::Ref<engine::Transform> attachTransform;
    engine::Vector3 scale{1, 1, 1};
    bool playOnAwake = false;

    const Kalvora::AssetID& EffectAsset() const { return effectAsset; }
    void SetEffectAsset(const Kalvora::AssetID& id) { effectAsset = id; }
    void PlayEffect();
    void StopEffect();
    engine::GameObject* effect() const { return effect_.get(); }

    void OnEnable() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<ActorAttachEffect>& f);

  private:
    static engine::Routine Attach(engine::Ref<ActorAttachEffect> self, uint32_t generation);

    engine::Ref<engine::GameObject> effect_;
    uint32_t generation_ = 0;
};
