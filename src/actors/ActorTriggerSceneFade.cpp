/*
 * Steps a colour fade over the scene's renderers: an event starts it, ticks take it through
 * fade-in, hold and fade-out, and End restores the scene. A phase's timer is 0 or more while the
 * phase is still due and -1 once it is over, so the three timers are the whole state. All
 * instances share the isFading flag, and only the instance that set it clears it.
 */
#include "actors/ActorTriggerSceneFade.h"

#include "engine/assets/Shader.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "render/KalvoraRenderer.h"
#include "render/MaterialUtilities.h"
#include "render/ShaderKeywords.h"
#include "render/VerticalFog.h"

namespace {

constexpr int kMainColorKeyword = static_cast<int>(ShaderKeyword::ENABLE_MAIN_COLOR);
constexpr int kTintColorKeyword = static_cast<int>(ShaderKeyword::ENABLE_TINT_COLOR);

template <class Fn> void ForEachRenderer(Fn fn) {
    SceneRenderers::Instances().Walk([&](SceneRenderers* group) {
        if (!group) return;
        for (const auto& ref : group->Renderers())
            if (auto* r = ref.get()) fn(*r);
    });
}

// A phase of length 0 or less is complete at once: no 0 / 0 reaches a colour.
float Progress(float elapsed, float length) {
    return length > 0 ? elapsed / length : 1.0f;
}

} // namespace

ActorTriggerSceneFade::~ActorTriggerSceneFade() {
    if (Running()) End();
}

void ActorTriggerSceneFade::OnEventTriggered(engine::Transform*, engine::Transform*,
                                             const engine::AnimatorStateInfo&) {
    // An event that comes during a fade is dropped, not queued, whichever instance is fading.
    if (isFading) return;
    isFading = true;
    // All three start at 0, but UpdateTrigger tests them in order, so hold waits until fadeInTime
    // is -1 and fade-out until holdTime is.
    fadeInTime = holdTime = fadeOutTime = 0;
    fadeColor = engine::Color(1, 1, 1, 1);
    EnableColor();
}

void ActorTriggerSceneFade::EnableColor() {
    // Forgets the last fade's fog, so that DisableColor writes nothing to it if this fade finds no
    // camera or fog.
    verticalFog = nullptr;
    auto* camera = engine::Camera::main();
    if (!camera) return;
    if (auto* fog = camera->GetComponent<Kalvora::VerticalFog>()) {
        verticalFog = fog;
        verticalFogColor = fog->Color();
    }
    ForEachRenderer([](Kalvora::KalvoraRenderer& r) {
        r.SetKeyword(kMainColorKeyword);
        r.SetKeyword(kTintColorKeyword);
    });
}

void ActorTriggerSceneFade::DisableColor() {
    if (auto* fog = verticalFog.get()) fog->SetColor(verticalFogColor);
    ForEachRenderer([](Kalvora::KalvoraRenderer& r) {
        r.UnsetKeyword(kMainColorKeyword);
        r.UnsetKeyword(kTintColorKeyword);
        r.ClearPropertyBlock();
    });
}

void ActorTriggerSceneFade::SetColor(const engine::Color& c) {
    static const int mainColor = engine::Shader::PropertyToID("_MainColor");
    static const int tintColor = engine::Shader::PropertyToID("_TintColor");
    ForEachRenderer([&](Kalvora::KalvoraRenderer& r) {
        const auto& block = r.PropertyBlock();
        block->SetColor(mainColor, c);
        block->SetColor(tintColor, c);
    });
}

void ActorTriggerSceneFade::UpdateTrigger() {
    if (!Running()) return; // every idle actor's host ticks this
    const float dt = engine::Time::deltaTime();
    auto* fog = verticalFog.get();
    if (fadeInTime >= 0) {
        fadeInTime += dt;
        const float t = Progress(fadeInTime, fadeIn);
        fadeColor = engine::Color::Lerp(engine::Color(1, 1, 1, 1), color, t);
        SetColor(fadeColor);
        if (fog) fog->SetColor(engine::Color::Lerp(fog->Color(), color, t));
        // Time past the end is not carried over: with fadeIn 0.5 and ticks of 0.2 the phase ends
        // at 0.6, and hold still counts from 0.
        if (fadeInTime >= fadeIn) fadeInTime = -1;
    } else if (holdTime >= 0) {
        holdTime += dt;
        if (holdTime >= hold) holdTime = -1;
    } else if (fadeOutTime >= 0) {
        fadeOutTime += dt;
        const float t = Progress(fadeOutTime, fadeOut);
        // fadeColor is both start and result, so the steps compound: with fadeOut 0.5 and ticks of
        // 0.1, t is 0.2 and then 0.4, which leaves 0.8 and then 0.8 * 0.6 = 0.48 of the tint.
        fadeColor = engine::Color::Lerp(fadeColor, engine::Color(1, 1, 1, 1), t);
        SetColor(fadeColor);
        if (fog) fog->SetColor(engine::Color::Lerp(fog->Color(), verticalFogColor, t));
        if (fadeOutTime >= fadeOut) End();
    }
}

// Callers check Running() first: from an idle instance this would strip the tint of another
// instance's fade and clear its flag.
void ActorTriggerSceneFade::End() {
    fadeInTime = holdTime = fadeOutTime = -1;
    DisableColor();
    isFading = false;
}

void ActorTriggerSceneFade::OnEnabledChanged(bool enabled) {
    if (!enabled) HostStopped();
}

void ActorTriggerSceneFade::HostStopped() {
    if (Running()) End();
}
