/*
 * Drives three independent visual effects on an actor. The blink and the fades are countdowns run
 * in Update: a value above 0 means running, and strength or alpha comes from the fraction of time
 * left. Both write to renderer property blocks, while the rim keyword and the material lists are
 * switched only when an effect starts or ends. The attached effect instead arrives from an
 * asynchronous spawn, and a generation counter decides whether the arriving instance is still
 * wanted.
 */
#include "actors/ActorEffects.h"

#include "assets/InstanceSource.h"
#include "core/ComponentExtensions.h"
#include "core/Scheduler.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(ActorBlinker, "", engine::Behaviour);
KALVORA_TYPE(ActorFadeout, "", engine::Behaviour);
KALVORA_TYPE(ActorAttachEffect, "", engine::Behaviour);

using Kalvora::KalvoraRenderer;

namespace {

constexpr int kRim = static_cast<int>(ShaderKeyword::ENABLE_RIM);

} // namespace

// ---- ActorBlinker

void ActorBlinker::DeclareFields(engine::FieldList<ActorBlinker>& f) {
    f.Add("fadeIn", &ActorBlinker::fadeIn)
        .Add("fadeHold", &ActorBlinker::fadeHold)
        .Add("fadeOut", &ActorBlinker::fadeOut);
}

void ActorBlinker::Blink(float in, float hold, float out) {
    blinkFadeIn_ = blinkFadeInTotal_ = in;
    blinkFadeHold_ = hold;
    blinkFadeOut_ = blinkFadeOutTotal_ = out;
    // Must come before the clear: the old list is the only record of which renderers have the
    // keyword, and one that the new search doesn't find would keep its rim.
    UnsetRim();
    renderers_.clear();
    for (KalvoraRenderer* r : gameObject()->GetComponentsInChildren<KalvoraRenderer>(false))
        renderers_.emplace_back(r);
    for (auto& r : renderers_)
        r->SetKeyword(kRim);
}

void ActorBlinker::SetIntensity(float value) {
    const int id = ShaderProperty::RimIntensity();
    for (auto& r : renderers_)
        if (KalvoraRenderer* renderer = r.get()) renderer->PropertyBlock()->SetFloat(id, value);
}

void ActorBlinker::UnsetRim() {
    for (auto& r : renderers_)
        if (KalvoraRenderer* renderer = r.get()) renderer->UnsetKeyword(kRim);
}

// One phase runs per frame, and time left over from a phase isn't carried into the next. Intensity
// is set before the frame time is taken off, so a fade-out of 0.25 s starts at the full 3.5 and is
// at 1.75 with 0.125 s left. Hold writes nothing and keeps the last intensity.
void ActorBlinker::Update() {
    const float dt = engine::Time::deltaTime();
    if (blinkFadeIn_ > 0) {
        SetIntensity((1 - blinkFadeIn_ / blinkFadeInTotal_) * kPeakIntensity);
        blinkFadeIn_ -= dt;
    } else if (blinkFadeHold_ > 0) {
        blinkFadeHold_ -= dt;
    } else if (blinkFadeOut_ > 0) {
        SetIntensity(blinkFadeOut_ / blinkFadeOutTotal_ * kPeakIntensity);
        blinkFadeOut_ -= dt;
        if (blinkFadeOut_ <= 0) {
            UnsetRim();
            renderers_.clear();
        }
    }
}

// ---- ActorFadeout

void RenderItem::DeclareFields(engine::FieldList<RenderItem>& f) {
    f.Add("Renderer", &RenderItem::Renderer).Add("Materials", &RenderItem::Materials);
}

void ActorFadeout::DeclareFields(engine::FieldList<ActorFadeout>& f) {
    f.Add("items", &ActorFadeout::items)
        .Add("effect", &ActorFadeout::effect)
        .Add("fadeinEffect", &ActorFadeout::fadeinEffect);
}

// Keeps each renderer's own list for Restore and builds the fade list once, so that later fades
// hand over the same shared list without copying it.
void ActorFadeout::Awake() {
    for (auto& item : items) {
        if (KalvoraRenderer* r = item.Renderer.get()) item.Origins = r->Materials();
        item.fadeList = std::make_shared<Kalvora::MaterialList>(item.Materials);
    }
}

void ActorFadeout::Fadeout(float time, Callback callback) {
    Start(fadeout_, fadein_, time, std::move(callback), effect.get());
}

void ActorFadeout::Fadein(float time, Callback callback) {
    Start(fadein_, fadeout_, time, std::move(callback), fadeinEffect.get());
}

// Does nothing for an idle fade. The fade is reset and its callback moved out before the call, so
// a callback that starts a fade finds this one idle and its new callback isn't wiped.
void ActorFadeout::EndRunning(Fade& fade) {
    if (fade.remaining <= 0) return;
    Restore();
    fade.remaining = fade.total = -1;
    Callback done = std::move(fade.callback);
    fade.callback = {};
    done();
}

void ActorFadeout::Start(Fade& fade, Fade& other, float time, Callback callback,
                         engine::GameObject* effectTemplate) {
    // Has to precede the assignment below, which would otherwise overwrite the running fade's
    // callback before it was called.
    EndRunning(fade);
    fade.callback = std::move(callback);
    fade.remaining = fade.total = time;
    // Ending the other fade restores the original materials and stops its particles, so it must
    // happen before the loop puts the fade materials and new effect copies on.
    EndRunning(other);
    for (auto& item : items) {
        KalvoraRenderer* r = item.Renderer.get();
        if (!r) continue;
        r->SetMaterials(item.fadeList);
        // From here on only the effect is concerned: without a template or a skinned renderer the
        // item still fades, just without particles.
        if (!effectTemplate) continue;
        auto* skinned = r->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
        if (!skinned) continue;
        engine::GameObject* copy = engine::Instantiate(effectTemplate);
        item.Effect = copy;
        item.Particles.clear();
        for (engine::ParticleSystem* p : copy->GetComponentsInChildren<engine::ParticleSystem>(false)) {
            p->SetShapeSkinnedMeshRenderer(skinned);
            item.Particles.emplace_back(p);
        }
        // Set even when the copy has no particle systems, because Restore goes by this flag, not
        // by the list, when it destroys the copy.
        item.hasParticles = true;
    }
    // Never advanced otherwise: end now, the way a fade reaching its end does.
    if (time <= 0) {
        fade.remaining = 1;
        Finish(fade);
    }
}

// Written to the property block, so the materials in the shared lists stay unchanged.
void ActorFadeout::SetAlpha(float alpha) {
    const int id = ShaderProperty::MainColor();
    for (auto& item : items)
        if (KalvoraRenderer* r = item.Renderer.get())
            r->PropertyBlock()->SetColor(id, engine::Color(1, 1, 1, alpha));
}

void ActorFadeout::Restore() {
    SetAlpha(1);
    for (auto& item : items) {
        if (KalvoraRenderer* r = item.Renderer.get()) r->SetMaterials(item.Origins);
        // The flag is cleared below, so a repeated Restore doesn't stop or destroy the same copy
        // again.
        if (!item.hasParticles) continue;
        // Only emission stops; particles already in the air have kEffectLinger seconds to die out
        // before the copy is destroyed.
        for (auto& p : item.Particles)
            if (engine::ParticleSystem* ps = p.get())
                ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
        if (engine::GameObject* copy = item.Effect.get()) engine::Object::Destroy(copy, kEffectLinger);
        item.Particles.clear();
        item.hasParticles = false;
    }
}

// The callback runs while the fade materials are still on, so one that hides the actor does so
// before its normal look returns.
void ActorFadeout::Finish(Fade& fade) {
    Callback done = std::move(fade.callback);
    fade.callback = {};
    fade.remaining = fade.total = -1;
    done();
    Restore();
}

// Needs a running fade, whose total is then above 0. With a total of 2 s and 1.5 s left, alpha is
// 0.75 fading out and 0.25 fading in.
void ActorFadeout::Advance(Fade& fade, bool rising) {
    const float part = fade.remaining / fade.total;
    SetAlpha(rising ? 1 - part : part);
    fade.remaining -= engine::Time::deltaTime();
    if (fade.remaining <= 0) Finish(fade);
}

void ActorFadeout::Update() {
    if (fadeout_.remaining > 0)
        Advance(fadeout_, false);
    else if (fadein_.remaining > 0)
        Advance(fadein_, true);
}

// ---- ActorAttachEffect

void ActorAttachEffect::DeclareFields(engine::FieldList<ActorAttachEffect>& f) {
    f.Add("effectAsset", &ActorAttachEffect::effectAsset)
        .Add("attachTransform", &ActorAttachEffect::attachTransform)
        .Add("scale", &ActorAttachEffect::scale)
        .Add("playOnAwake", &ActorAttachEffect::playOnAwake);
}

void ActorAttachEffect::OnEnable() {
    if (playOnAwake)
        PlayEffect();
    else
        StopEffect();
}

void ActorAttachEffect::OnDestroy() {
    StopEffect();
}

// The generation advances even when no instance is held, since a spawn may still be in flight and
// must be disowned too.
void ActorAttachEffect::StopEffect() {
    ++generation_;
    if (engine::GameObject* instance = effect_.get()) Kalvora::InstanceSource::Current().Free(instance);
    effect_ = nullptr;
}

void ActorAttachEffect::PlayEffect() {
    StopEffect();
    if (!engine::Application::isPlaying()) return;
    // Reads the generation after StopEffect has advanced it. Two quick plays from 0 carry 1 and 2;
    // when the first spawn arrives it finds 2 and frees its instance.
    Kalvora::Scheduler::RunCoroutine(Attach(engine::Ref<ActorAttachEffect>(this), generation_));
}

// Static and given a handle because the component may be destroyed during the wait: `start` is
// valid only up to the co_await, and `me` is fetched again after it.
engine::Routine ActorAttachEffect::Attach(engine::Ref<ActorAttachEffect> self, uint32_t generation) {
    const ActorAttachEffect* start = self.get();
    if (!start || start->effectAsset.IsEmpty() || !start->attachTransform) co_return;
    auto spawn = Kalvora::InstanceSource::Current().Spawn(start->effectAsset, false);
    co_await std::static_pointer_cast<engine::CustomYieldInstruction>(spawn);
    engine::GameObject* instance = spawn->Instance();
    if (!instance) co_return;
    ActorAttachEffect* me = self.get();
    // Gone, stopped or played again meanwhile: this instance is nobody's.
    if (!me || me->generation_ != generation || !me->attachTransform) {
        Kalvora::InstanceSource::Current().Free(instance);
        co_return;
    }
    me->effect_ = instance;
    Kalvora::GameObjectExtensions::SetLayerRecursively(instance, me->gameObject()->layer());
    engine::Transform* t = instance->transform();
    // The instance's own local position and rotation become its offset from the attach point; its
    // scale is replaced by the component's.
    const auto position = t->localPosition();
    const auto rotation = t->localRotation();
    t->SetParent(me->attachTransform.get(), false);
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    t->SetLocalScale(me->scale);
}
