#pragma once
// Input and small widget helpers: the weighted character limit of an input field, invisible
// raycast blockers over a rectangle or a polygon, and the listener and tween helpers that
// scripts call as methods of the engine's image, input field, slider and canvas group.
// Main thread only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/platform/Tween.h"
#include "engine/text/NString.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

// Limits the field's text by weight: an ASCII character counts 0.65, any other 16-bit unit 1.
class TextInputLimitChar : public engine::Behaviour {
  public:
    int32_t maxCharacters = 6;

    void Awake() override;
    void OnEditEnd() { Trim(); }
    static void DeclareFields(engine::FieldList<TextInputLimitChar>& f);

    // Bytes of `text` kept under `maxCharacters`: units are added while the weight sum stays
    // at most the limit; a pair of 16-bit units goes whole when its second would pass it.
    static std::size_t KeptLength(std::string_view text, int32_t maxCharacters);

  private:
    void OnValueChange(const std::string&) { Trim(); }
    void Trim();
    engine::Ref<engine::InputField> textInput_;
};

namespace Kalvora {

// Invisible: no geometry; takes every raycast inside its rectangle.
class UIBlock : public engine::Graphic {
  protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;
};

// Invisible; takes a raycast only inside the polygon collider of its object. Without a
// collider it takes none (it blocks nothing).
class UIBlockPolygon : public engine::Graphic {
  public:
    bool IsRaycastLocationValid(const engine::Vector2& screenPoint,
                                const engine::Camera* eventCamera) const override;

  protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;

  private:
    mutable engine::Ref<engine::PolygonCollider2D> collider_;
    mutable bool looked_ = false;
};

} // namespace Kalvora

class ImageExtensions {
  public:
    // Loads the sprite through the sprite pool (synchronously when it can) and puts it on the
    // image if the image still exists, then calls `complete`; the load's reference is always
    // given back. A missing sprite does nothing.
    static void LoadSprite(engine::Image* image, const engine::NString& bundleName,
                           const engine::NString& spriteName, std::function<void()> complete = {});
};

class InputFieldExtensions {
  public:
    static void AddEndEditListener(engine::InputField* inputField,
                                   std::function<void(const std::string&)> call);
};

class SliderExtensions {
  public:
    static void AddValueChangedListener(engine::Slider* slider, std::function<void(float)> call);
    // A linear tween of the slider's value (from its current value with fromNow); it keeps
    // running after the slider is gone but no longer touches it.
    static engine::TweenPtr DoValueLiner(engine::Slider* slider, float from, float to, float duration,
                                         std::function<void()> complete, bool fromNow);
};

class CanvasGroupExtensions {
  public:
    // Always starts at `initial`, whatever the alpha was.
    static engine::TweenPtr DoAlpha(engine::CanvasGroup* canvasGroup, float initial, float to,
                                    float duration);
};
