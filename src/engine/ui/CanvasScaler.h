#pragma once
// Sets its canvas's scale factor: a constant, or from the screen against a reference
// resolution. Matching width or height blends the two ratios logarithmically:
// scale = 2 ^ lerp(log2(W / refW), log2(H / refH), match). Expand takes the smaller ratio,
// shrink the larger. Children see the factor as their parents' world scale.
// A reference width or height of 0 or less, or a screen of 0 pixels, keeps the factor 1 and
// logs one warning (again only after the values were valid in between).
#include "engine/math/Vector.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

class CanvasScaler : public UIBehaviour {
  public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    float scaleFactor() const { return constantFactor_; }
    void SetScaleFactor(float factor);
    const Vector2& referenceResolution() const { return reference_; }
    void SetReferenceResolution(const Vector2& resolution);
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match); // clamped to 0..1
    float referencePixelsPerUnit = 100.0f;

    // The factor the current settings and screen give.
    float ComputeScaleFactor();
    // Applies it to the canvas on this object.
    void Handle();

    void OnEnable() override;
    void OnDisable() override;

  private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float constantFactor_ = 1.0f;
    Vector2 reference_{800, 600};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    bool warned_ = false;
};

// Alpha, interactable and raycast blocking for everything below it. Groups multiply down the
// hierarchy until one that ignores its parent groups.
class CanvasGroup : public Behaviour {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha); // clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on `from` and above give.
    static float GroupAlpha(const GameObject* from);
    static bool GroupsAllowInteraction(const GameObject* from);
    static bool GroupsBlockRaycasts(const GameObject* from);

  private:
    float alpha_ = 1.0f;
};

} // namespace engine
