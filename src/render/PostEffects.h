#pragma once
// The main camera's image effect: bloom (half, then quarter size with a separable blur),
// per-channel colour curves, saturation and vignette in one combine pass, a screen blur with
// a wave distortion, and a radial motion blur. Each effect has a switch; the component is
// enabled exactly while one of them is on. Materials are made from their shaders when first
// needed and kept; switching an effect only changes keywords and skips passes.
//
// The support checks run only when the component becomes enabled and leave the wave and
// motion-blur shaders untested, so an effect switched on later may find its shader missing.
// No material is made from a missing shader: such an effect is drawn as off for the frame
// (its switch keeps its value) and the component warns once (our wording).
#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/CameraPass.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

enum class BloomBlendMode : int { Screen = 0, Add = 1 };

class PostEffects : public engine::Behaviour, public engine::IImageHook {
  public:
    PostEffects();

    std::shared_ptr<engine::Shader> downSampleShader, brightPassShader, blurPassShader, combinePassShader,
        wavePassShader, motionBlurPassShader;
    bool enableBloom = false;
    BloomBlendMode bloomBlendMode = BloomBlendMode::Add;
    float bloomIntensity = 0.5f;
    float bloomThreshold = 0.5f;
    engine::Color bloomThresholdColor{1, 1, 1, 1};
    float bloomBlurSpread = 2.5f;
    bool enableColorCurve = false;
    // A curve with no key stands for a missing one.
    engine::AnimationCurve redChannelCurve, greenChannelCurve, blueChannelCurve;
    bool enableSaturation = false;
    float saturation = 1.0f;
    bool enableVignette = false;
    float vignetteIntensity = 0.375f;
    bool enableBlur = false;
    bool enableMotionBlur = false;
    float motionBlurDist = 0.3f;
    float motionBlurStrength = 3.5f;
    float blurSpread = 2.5f;
    float waveStrength = 0.02f;

    bool EnableBloom() const { return enableBloom; }
    void SetEnableBloom(bool value) { SetSwitch(enableBloom, value); }
    bool EnableColorCurve() const { return enableColorCurve; }
    void SetEnableColorCurve(bool value) { SetSwitch(enableColorCurve, value); }
    bool EnableSaturation() const { return enableSaturation; }
    void SetEnableSaturation(bool value) { SetSwitch(enableSaturation, value); }
    bool EnableVignette() const { return enableVignette; }
    void SetEnableVignette(bool value) { SetSwitch(enableVignette, value); }
    bool EnableBlur() const { return enableBlur; }
    void SetEnableBlur(bool value) { SetSwitch(enableBlur, value); }
    bool EnableMotionBlur() const { return enableMotionBlur; }
    void SetEnableMotionBlur(bool value) { SetSwitch(enableMotionBlur, value); }
    float BlurSpread() const { return blurSpread; }
    void SetBlurSpread(float value) { blurSpread = value; }
    float WaveStrength() const { return waveStrength; }
    void SetWaveStrength(float value) { waveStrength = value; }
    void SetMotionBlurDist(float value) { motionBlurDist = value; }
    void SetMotionBlurStrength(float value) { motionBlurStrength = value; }

    // Tweens of the package's defaults from the current value to endValue.
    void DoBlurSpread(float endValue, float duration);
    void DoWave(float endValue, float duration);
    void DoMotionBlurStrength(float endValue, float duration);

    void CheckEnabled();
    void CheckSupport();
    void SetupResource();

    void Awake() override;
    void OnEnable() override;
    void OnRenderImage(const engine::RenderImage& source, const engine::RenderImage& destination) override;

    // What the component made (tests).
    engine::Material* downSampleMaterial() const { return downSample_.get(); }
    engine::Material* brightPassMaterial() const { return brightPass_.get(); }
    engine::Material* blurPassMaterial() const { return blurPass_.get(); }
    engine::Material* combinePassMaterial() const { return combinePass_.get(); }
    engine::Material* wavePassMaterial() const { return wavePass_.get(); }
    engine::Material* motionBlurPassMaterial() const { return motionBlurPass_.get(); }
    engine::Texture2D* curveTexture() const { return curveTex_.get(); }
    bool rebuildResource() const { return rebuildResource_; }
    engine::Camera* camera() const;
    // The curve's value baked at pixel i of its row: clamp01(curve(i / 256)).
    static float CurveSample(const engine::AnimationCurve& curve, int i);

    // Property ids, resolved once per process (-1: not yet).
    static inline int ThreshholdID = -1, OffsetsID = -1, WaveStrengthID = -1, BloomTexID = -1,
                      BloomIntensityID = -1, SaturationID = -1, CurveTexID = -1, VignetteIntensityID = -1,
                      MotionBlurDistID = -1, MotionBlurStrengthID = -1;

    static void DeclareFields(engine::FieldList<PostEffects>& f);

  private:
    void SetSwitch(bool& field, bool value);
    bool AnySwitch() const;
    void DoFloat(float PostEffects::*field, float endValue, float duration);
    void WarnMissing(const char* material, const char* effect);

    engine::Ref<engine::Camera> camera_;
    bool rebuildResource_ = true;
    bool warned_ = false;
    std::shared_ptr<engine::Texture2D> curveTex_;
    std::shared_ptr<engine::Material> downSample_, brightPass_, blurPass_, combinePass_, wavePass_,
        motionBlurPass_;
};
