#pragma once
// The scene-fade trigger: tints every scene renderer (and the main camera's vertical fog)
// towards a colour and back, one fade at a time in the whole game.
#include "actors/ActorTriggers.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"

namespace Kalvora {
class VerticalFog;
}

class ActorTriggerSceneFade : public ActorTriggerBase {
  public:
    engine::Color color{0, 0, 0, 0.5f};
    float fadeIn = 0.5f;
    float hold = 1.5f;
    float fadeOut = 0.5f;

    ~ActorTriggerSceneFade() override;
    void UpdateTrigger() override;
    void OnEventTriggered(engine::Transform* source, engine::Transform* target,
                          const engine::AnimatorStateInfo& stateInfo) override;
    // Switched off or its host stopped ticking: a running fade ends at once, so that later
    // fades are not blocked.
    void OnEnabledChanged(bool enabled) override;
    void HostStopped() override;

    void EnableColor();
    void DisableColor();
    static void SetColor(const engine::Color& c);
    static bool IsFading() { return isFading; }
    bool Running() const { return fadeInTime >= 0 || holdTime >= 0 || fadeOutTime >= 0; }
    const engine::Color& FadeColor() const { return fadeColor; }

    const engine::Color& Color() const { return color; }
    float FadeIn() const { return fadeIn; }
    float Hold() const { return hold; }
    float FadeOut() const { return fadeOut; }

  private:
    void End();
    float fadeInTime = -1, holdTime = -1, fadeOutTime = -1;
    engine::Color fadeColor{1, 1, 1, 1};
    engine::Ref<Kalvora::VerticalFog> verticalFog;
    engine::Color verticalFogColor;
    static inline bool isFading = false;
};
