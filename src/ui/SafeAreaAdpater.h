#pragma once
// Screen adaptation.
// - SafeAreaAdpater fits a full-screen panel inside the display's safe area (out of the notch
//   and curved corners). The safe area in reference units and the reference resolution are
//   shared by every panel: the first panel that finds a change records it, and panels made
//   later are fitted when they are created. Each panel checks twice a second of game time.
// - ResolutionAdapter picks, once, whether its root canvas scales by width or by height.
#include "engine/data/Field.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {
class Canvas;
class CanvasScaler;
} // namespace engine

class SafeAreaAdpater : public engine::Behaviour {
  public:
    static constexpr double kCheckInterval = 0.5;

    // The object's adapter, added when it has none.
    static SafeAreaAdpater* Bind(engine::GameObject* go);
    // Applies the shared safe area to this panel; nothing before one was recorded.
    void AdjustLayout();

    static const engine::Vector2& referenceResolution() { return referenceResolution_; }
    static const engine::Rect& referenceSafeArea() { return referenceSafeArea_; }
    static void ResetSharedForTest();

    void Awake() override;
    void Update() override;

  private:
    // True when the device reports a safe area other than the one this panel shows.
    bool CheckSafeAreaChanged();

    static engine::Vector2 referenceResolution_;
    static engine::Rect referenceSafeArea_;
    engine::Ref<engine::RectTransform> rectTransform_;
    float lastCheckSafeAreaTime_ = 0;
};

class ResolutionAdapter : public engine::Behaviour {
  public:
    void Start() override;

  private:
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::CanvasScaler> scaler_;
};
