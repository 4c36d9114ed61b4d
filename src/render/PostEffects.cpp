/*
 * Applies a chain of full-screen effects to a camera's image: bloom, colour curves, saturation and
 * vignette through one combine material, plus a blur with a wave and a motion blur. OnEnable
 * checks shader support and builds the materials, and SetSwitch marks them for a rebuild that
 * OnRenderImage performs before its next use of them. OnRenderImage then decides which effects can
 * run this frame, builds the bloom texture if needed and picks the passes. The component's enabled
 * state follows the switches, and the tween methods change only effect strengths.
 */
#include "render/PostEffects.h"

#include <algorithm>

#include "engine/data/Type.h"
#include "engine/platform/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/support/Console.h"

KALVORA_TYPE(PostEffects, "", engine::Behaviour);

using engine::ImageHooks;
using engine::RenderImage;
using engine::RenderTexture;
using engine::Vector4;

namespace {

// Runs from (0, 0) to (1, 1) with flat tangents at both ends, so it eases in and out rather than
// rising evenly: 0.5 maps to 0.5, but 0.25 maps to about 0.156.
engine::AnimationCurve Diagonal() {
    return engine::AnimationCurve({engine::Keyframe(0, 0, 0, 0), engine::Keyframe(1, 1, 0, 0)});
}

void ResolveIds() {
    // Only the first id is tested, which is enough because all of them are resolved together. A
    // new id belongs in this same block.
    if (PostEffects::ThreshholdID != -1) return;
    using engine::Shader;
    PostEffects::ThreshholdID = Shader::PropertyToID("_Threshhold");
    PostEffects::OffsetsID = Shader::PropertyToID("_Offsets");
    PostEffects::WaveStrengthID = Shader::PropertyToID("_WaveStrength");
    PostEffects::BloomTexID = Shader::PropertyToID("_BloomTex");
    PostEffects::BloomIntensityID = Shader::PropertyToID("_BloomIntensity");
    PostEffects::SaturationID = Shader::PropertyToID("_Saturation");
    PostEffects::CurveTexID = Shader::PropertyToID("_CurveTex");
    PostEffects::VignetteIntensityID = Shader::PropertyToID("_VignetteIntensity");
    PostEffects::MotionBlurDistID = Shader::PropertyToID("_fSampleDist");
    PostEffects::MotionBlurStrengthID = Shader::PropertyToID("_fSampleStrength");
}

bool Usable(const std::shared_ptr<engine::Shader>& shader) {
    return shader && shader->isSupported;
}

// Made once from its shader, never from a missing one.
void Make(std::shared_ptr<engine::Material>& material, const std::shared_ptr<engine::Shader>& shader) {
    // An existing material is kept even if the shader field now holds something else.
    if (material || !shader) return;
    material = engine::New<engine::Material>(shader);
    material->SetHideFlags(engine::HideFlags::DontSave);
}

void SetKeyword(engine::Material& material, const char* keyword, bool on) {
    if (on)
        material.EnableKeyword(keyword);
    else
        material.DisableKeyword(keyword);
}

// A temporary with no depth and the default format; each side at least 1 (a tiny source
// would otherwise ask the pool for a zero-size texture).
std::shared_ptr<RenderTexture> Temporary(int width, int height) {
    return RenderTexture::GetTemporary(std::max(width, 1), std::max(height, 1), 0,
                                       engine::RenderTextureFormat::Default);
}

// Accepts null and clears the caller's pointer, so a texture cannot go back to the pool twice
// through the same variable.
void Release(std::shared_ptr<RenderTexture>& texture) {
    if (texture) RenderTexture::ReleaseTemporary(texture.get());
    texture.reset();
}

} // namespace

PostEffects::PostEffects()
    : redChannelCurve(Diagonal()), greenChannelCurve(Diagonal()), blueChannelCurve(Diagonal()) {}

void PostEffects::SetSwitch(bool& field, bool value) {
    if (field == value) return;
    field = value;
    // Set before CheckEnabled: if enabling runs OnEnable at once, that builds the resources and
    // clears the flag. In the opposite order the same work would be requested again.
    rebuildResource_ = true;
    CheckEnabled();
}

bool PostEffects::AnySwitch() const {
    return enableBloom || enableColorCurve || enableSaturation || enableVignette || enableBlur ||
           enableMotionBlur;
}

// Turning off the last switch disables the component, and turning one on enables it again.
void PostEffects::CheckEnabled() {
    SetEnabled(AnySwitch());
}

// Lacking image effects or the combine shader disables the whole component, even if only a blur is
// wanted. An unusable bloom shader costs only the bloom, and just the first one found is logged.
// The wave and motion blur shaders are not examined here; OnRenderImage copes when their materials
// are missing.
void PostEffects::CheckSupport() {
    if (!engine::SystemInfo::supportsImageEffects) {
        engine::Console::LogWarning("The system does not support image effects.", this);
        SetEnabled(false);
        return;
    }
    if (!Usable(combinePassShader)) {
        engine::Console::LogWarning("The system does not support the combine pass shader.", this);
        SetEnabled(false);
        return;
    }
    if (!enableBloom) return;
    // Bloom is switched off directly: no rebuild, no new look at the enabled state.
    if (!Usable(downSampleShader)) {
        engine::Console::LogWarning("The system does not support the down sample shader, turn off the bloom.",
                                    this);
        enableBloom = false;
    } else if (!Usable(brightPassShader)) {
        engine::Console::LogWarning("The system does not support the bright pass shader, turn off the bloom.",
                                    this);
        enableBloom = false;
    } else if (!Usable(blurPassShader)) {
        engine::Console::LogWarning("The system does not support the blur pass shader, turn off the bloom.",
                                    this);
        enableBloom = false;
    }
}

// Positions run from 0 to 255/256, so entry 128 samples the curve at 0.5 and the last entry at
// about 0.996. The clamp keeps overshooting curves within what an 8-bit channel can hold.
float PostEffects::CurveSample(const engine::AnimationCurve& curve, int i) {
    return std::clamp(curve.Evaluate(float(i) / 256.0f), 0.0f, 1.0f);
}

// Can be run repeatedly: materials and the curve texture are made once, while keywords and curve
// pixels are written anew. Materials of effects that have been switched off are kept for later.
void PostEffects::SetupResource() {
    if (enableBloom) {
        Make(downSample_, downSampleShader);
        Make(brightPass_, brightPassShader);
        Make(blurPass_, blurPassShader);
    }
    if (enableBlur) {
        // Bloom and blur share this material, so with both on this second call does nothing.
        Make(blurPass_, blurPassShader);
        Make(wavePass_, wavePassShader);
    }
    Make(combinePass_, combinePassShader);
    if (combinePass_) {
        engine::Material& m = *combinePass_;
        // At most one of the two blend keywords is on, and neither when bloom is off. A changed
        // blend mode reaches the material only when this method runs.
        SetKeyword(m, "_BLOOM_ADD", enableBloom && bloomBlendMode == BloomBlendMode::Add);
        SetKeyword(m, "_BLOOM_SCREEN", enableBloom && bloomBlendMode == BloomBlendMode::Screen);
        if (enableColorCurve) {
            if (!curveTex_) {
                // Rows 0, 1 and 2 hold the red, green and blue curves, and the fourth row is never
                // written. The centres of the used rows lie at 0.125, 0.375 and 0.625 of the
                // height.
                curveTex_ =
                    engine::New<engine::Texture2D>(256, 4, engine::TextureFormat::ARGB32, false, true);
                curveTex_->SetName("PostEffects curves");
                // Without clamping, filtering at the bright end of a row would blend in its dark
                // end.
                curveTex_->wrapMode = engine::TextureWrapMode::Clamp;
                curveTex_->filterMode = engine::FilterMode::Bilinear;
                curveTex_->SetHideFlags(engine::HideFlags::DontSave);
            }
            // If one curve has no keys, none of the rows is rewritten and the texture stays as it
            // was.
            if (redChannelCurve.length() > 0 && greenChannelCurve.length() > 0 &&
                blueChannelCurve.length() > 0) {
                const engine::AnimationCurve* curves[3] = {&redChannelCurve, &greenChannelCurve,
                                                           &blueChannelCurve};
                for (int row = 0; row < 3; ++row)
                    for (int i = 0; i < 256; ++i) {
                        const float v = CurveSample(*curves[row], i);
                        curveTex_->SetPixel(i, row, engine::Color32(engine::Color(v, v, v, 1)));
                    }
                // SetPixel changes only the copy in main memory, so a single upload follows all
                // 768 writes.
                curveTex_->Apply();
            }
        }
        SetKeyword(m, "_COLOR_CURVE", enableColorCurve);
        SetKeyword(m, "_SATURATION", enableSaturation);
        SetKeyword(m, "_VIGNETTE_INTENSITY", enableVignette);
    }
    if (enableMotionBlur) Make(motionBlurPass_, motionBlurPassShader);
}

engine::Camera* PostEffects::camera() const {
    return camera_.get();
}

void PostEffects::Awake() {
    camera_ = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    ResolveIds();
}

void PostEffects::OnEnable() {
    CheckSupport();
    // CheckSupport may just have disabled the component, in which case no resources are built.
    if (!enabled()) return;
    SetupResource();
    rebuildResource_ = false;
    // CheckSupport may also have turned off bloom. If that was the only switch, the component
    // disables itself here.
    CheckEnabled();
}

void PostEffects::WarnMissing(const char* material, const char* effect) {
    // Called from the per-frame path, so the flag keeps a missing material from filling the log.
    // Only the first problem met is reported.
    if (warned_) return;
    warned_ = true;
    engine::Console::LogWarning(
        std::string("The ") + material + " material is missing, the " + effect + " is skipped.", this);
}

void PostEffects::OnRenderImage(const RenderImage& source, const RenderImage& destination) {
    if (!AnySwitch()) {
        // The image must still be passed on, because the destination receives only what this
        // method draws.
        ImageHooks::Blit(source, destination);
        return;
    }
    if (rebuildResource_) {
        SetupResource();
        rebuildResource_ = false;
    }
    ResolveIds();

    // An effect whose material could not be made is off for this frame.
    const bool combine = combinePass_ != nullptr;
    if (!combine && (enableBloom || enableColorCurve || enableSaturation || enableVignette))
        WarnMissing("combine pass", "colour combine");
    // Bloom needs its three own materials and the combine material that adds the result to the
    // image. Its own warning is given only when the combine material exists, so the log names the
    // actual cause.
    const bool bloom = enableBloom && combine && downSample_ && brightPass_ && blurPass_;
    if (enableBloom && combine && !bloom) WarnMissing("bloom", "bloom");
    const bool curve = enableColorCurve && combine;
    const bool saturate = enableSaturation && combine;
    const bool vignette = enableVignette && combine;
    const bool blur = enableBlur && blurPass_ && wavePass_;
    if (enableBlur && !blur) WarnMissing("blur or wave pass", "screen blur");
    const bool motion = enableMotionBlur && motionBlurPass_;
    if (enableMotionBlur && !motion) WarnMissing("motion blur pass", "motion blur");
    if (!(bloom || curve || saturate || vignette || blur || motion)) {
        ImageHooks::Blit(source, destination);
        return;
    }

    const int w = source.width, h = source.height;
    // The cast comes before the division, as whole numbers would turn 1920/1080 into 1 instead of
    // about 1.78. A zero height falls back to 1.
    const float aspect = h > 0 ? float(w) / float(h) : 1.0f;
    std::shared_ptr<RenderTexture> bloomTex;
    if (bloom) {
        // For a 1920x1080 source, this texture is 960x540 and the later ones are 480x270. The
        // image is shrunk in two steps, reduced to its bright parts, then blurred vertically and
        // horizontally.
        auto a = Temporary(w / 2, h / 2);
        auto b = Temporary(w / 4, h / 4);
        if (a && b) {
            ImageHooks::Blit(source, RenderImage::Of(*a));
            ImageHooks::Blit(RenderImage::Of(*a), RenderImage::Of(*b), downSample_.get(), 0);
        }
        Release(a);
        const engine::Color& c = bloomThresholdColor;
        // The colour weights the threshold per channel: a threshold of 0.5 with a red of 0.8 gives
        // 0.4 for red.
        brightPass_->SetVector(ThreshholdID, Vector4(c.r * bloomThreshold, c.g * bloomThreshold,
                                                     c.b * bloomThreshold, c.a * bloomThreshold));
        auto cTex = Temporary(w / 4, h / 4);
        if (b && cTex) ImageHooks::Blit(RenderImage::Of(*b), RenderImage::Of(*cTex), brightPass_.get(), 0);
        // Each texture is returned as soon as the next step has read it, before another is
        // requested. No more than two quarter-size textures are therefore held at once, and the
        // pool can reuse them.
        Release(b);
        blurPass_->SetVector(OffsetsID, Vector4(0, bloomBlurSpread / 512.0f, 0, 0));
        auto d = Temporary(w / 4, h / 4);
        if (cTex && d) ImageHooks::Blit(RenderImage::Of(*cTex), RenderImage::Of(*d), blurPass_.get(), 0);
        Release(cTex);
        // Dividing by the aspect evens out the two directions when offsets are fractions of the
        // image. At 1920x1080 a spread of 2.56 gives 0.005 of the height and about 0.0028 of the
        // width, both 5.4 pixels.
        blurPass_->SetVector(OffsetsID, Vector4(bloomBlurSpread / aspect / 512.0f, 0, 0, 0));
        bloomTex = Temporary(w / 4, h / 4);
        if (d && bloomTex)
            ImageHooks::Blit(RenderImage::Of(*d), RenderImage::Of(*bloomTex), blurPass_.get(), 0);
        Release(d);
        // The combine material now refers to this texture, so it is released only after the
        // combine pass has run.
        combinePass_->SetTexture(BloomTexID, bloomTex);
        combinePass_->SetFloat(BloomIntensityID, bloomIntensity);
    }
    if (saturate) combinePass_->SetFloat(SaturationID, saturation);
    if (curve) combinePass_->SetTexture(CurveTexID, curveTex_);
    if (vignette) combinePass_->SetFloat(VignetteIntensityID, vignetteIntensity);

    // Bloom leaves its own offsets in the shared blur material, so the screen blur must set its
    // values before its pass.
    auto setBlur = [&] { blurPass_->SetVector(OffsetsID, Vector4(0, blurSpread / 512.0f, 0, 0)); };
    auto setWave = [&] {
        // The wave material does the horizontal half of the blur in the same pass as the wave.
        wavePass_->SetVector(OffsetsID, Vector4(blurSpread / aspect / 512.0f, 0, 0, 0));
        wavePass_->SetVector(WaveStrengthID, Vector4(waveStrength, waveStrength, 0, 0));
    };
    if (bloom || curve || saturate || vignette) {
        if (blur && !motion) {
            // The combined image goes to f, the vertical blur to g and the wave pass to the
            // destination. Two textures are needed because a pass must not read the texture it
            // writes.
            auto f = Temporary(w, h);
            auto g = Temporary(w, h);
            if (f && g) {
                ImageHooks::Blit(source, RenderImage::Of(*f), combinePass_.get(), 0);
                setBlur();
                ImageHooks::Blit(RenderImage::Of(*f), RenderImage::Of(*g), blurPass_.get(), 0);
                setWave();
                ImageHooks::Blit(RenderImage::Of(*g), destination, wavePass_.get(), 0);
            }
            Release(f);
            Release(g);
        } else {
            ImageHooks::Blit(source, destination, combinePass_.get(), 0);
        }
    } else if (!motion) {
        // Only the screen blur can be active here: the early return above rules out no effect at
        // all, and the other branches take the rest. Both of its materials are therefore present.
        auto f = Temporary(w, h);
        if (f) {
            setBlur();
            ImageHooks::Blit(source, RenderImage::Of(*f), blurPass_.get(), 0);
            setWave();
            ImageHooks::Blit(RenderImage::Of(*f), destination, wavePass_.get(), 0);
        }
        Release(f);
    }
    Release(bloomTex);
    if (motion) {
        // Read from the fields on each frame, so a running strength tween shows without a rebuild.
        motionBlurPass_->SetFloat(MotionBlurDistID, motionBlurDist);
        motionBlurPass_->SetFloat(MotionBlurStrengthID, motionBlurStrength);
        ImageHooks::Blit(source, destination, motionBlurPass_.get(), 0);
    }
}

// The member pointer lets one helper serve several fields. The field is written directly, so
// neither SetSwitch nor a rebuild is involved.
void PostEffects::DoFloat(float PostEffects::*field, float endValue, float duration) {
    // The tween may outlive the component: it then reads 0 and writes nothing.
    engine::Ref<PostEffects> self(this);
    engine::Tweens::To([self, field] { return self ? self.get()->*field : 0.0f; },
                       [self, field](float v) {
                           if (self) self.get()->*field = v;
                       },
                       endValue, duration);
}

// Changes the amount only; enableBlur has to be on for it to be seen. The same holds for DoWave,
// and DoMotionBlurStrength depends on enableMotionBlur.
void PostEffects::DoBlurSpread(float endValue, float duration) {
    DoFloat(&PostEffects::blurSpread, endValue, duration);
}
void PostEffects::DoWave(float endValue, float duration) {
    DoFloat(&PostEffects::waveStrength, endValue, duration);
}
void PostEffects::DoMotionBlurStrength(float endValue, float duration) {
    DoFloat(&PostEffects::motionBlurStrength, endValue, duration);
}

void PostEffects::DeclareFields(engine::FieldList<PostEffects>& f) {
    // The materials, curve texture, cached camera and flags are not declared, since Awake,
    // SetupResource and the render path set them while running.
    f.Add("downSampleShader", &PostEffects::downSampleShader)
        .Add("brightPassShader", &PostEffects::brightPassShader)
        .Add("blurPassShader", &PostEffects::blurPassShader)
        .Add("combinePassShader", &PostEffects::combinePassShader)
        .Add("wavePassShader", &PostEffects::wavePassShader)
        .Add("motionBlurPassShader", &PostEffects::motionBlurPassShader)
        .Add("enableBloom", &PostEffects::enableBloom)
        .Add("bloomBlendMode", &PostEffects::bloomBlendMode)
        .Add("bloomIntensity", &PostEffects::bloomIntensity)
        .Add("bloomThreshold", &PostEffects::bloomThreshold)
        .Add("bloomThresholdColor", &PostEffects::bloomThresholdColor)
        .Add("bloomBlurSpread", &PostEffects::bloomBlurSpread)
        .Add("enableColorCurve", &PostEffects::enableColorCurve)
        .Add("redChannelCurve", &PostEffects::redChannelCurve)
        .Add("greenChannelCurve", &PostEffects::greenChannelCurve)
        .Add("blueChannelCurve", &PostEffects::blueChannelCurve)
        .Add("enableSaturation", &PostEffects::enableSaturation)
        .Add("saturation", &PostEffects::saturation)
        .Add("enableVignette", &PostEffects::enableVignette)
        .Add("vignetteIntensity", &PostEffects::vignetteIntensity)
        .Add("enableBlur", &PostEffects::enableBlur)
        .Add("enableMotionBlur", &PostEffects::enableMotionBlur)
        .Add("motionBlurDist", &PostEffects::motionBlurDist)
        .Add("motionBlurStrength", &PostEffects::motionBlurStrength)
        .Add("blurSpread", &PostEffects::blurSpread)
        .Add("waveStrength", &PostEffects::waveStrength);
}
