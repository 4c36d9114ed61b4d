// The image effect: the passes it records for each switch combination, its support checks,
// the curve texture and its tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/platform/Tween.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Application.h"
#include "render/PostEffects.h"

using engine::CameraPass;
using engine::RenderImage;
using engine::RenderTexture;

namespace {

// Several tests call SetUp and TearDown themselves to get a new scene for each case, so both must
// stand being run many times within one test. The engine state they touch is static and shared by
// all tests in the process, which is why both ends reset it.
class PostEffectsTest : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        RenderTexture::ResetTemporaryPoolForTest();
        engine::SystemInfo::supportsImageEffects = true;
        engine::Screen::SetResolution(1920, 1080);
        camera = MakeCamera("Main Camera");
        post = camera->gameObject()->AddComponent<PostEffects>();
        // Pointers to the six shader members let one loop fill them all. This happens while the
        // effects are still off, because the support checks read the shaders once a switch turns
        // the component on.
        for (auto [field, name] :
             std::initializer_list<std::pair<std::shared_ptr<engine::Shader>*, const char*>>{
                 {&post->downSampleShader, "Down"},
                 {&post->brightPassShader, "Bright"},
                 {&post->blurPassShader, "Blur"},
                 {&post->combinePassShader, "Combine"},
                 {&post->wavePassShader, "Wave"},
                 {&post->motionBlurPassShader, "Motion"}})
            *field = std::make_shared<engine::Shader>(name);
        // Drops anything recorded so far, so that index 0 is the first pass a test renders itself.
        CameraPass::ClearRecords();
    }
    void TearDown() override {
        // Tweens go first: they write to the component, which must still exist while one can run.
        engine::Tweens::KillAll();
        // The "no image effects" row turns this static flag off, and without the restore later
        // tests would inherit it.
        engine::SystemInfo::supportsImageEffects = true;
        RenderTexture::ResetTemporaryPoolForTest();
        RenderFixture::TearDown();
    }
    // One letter per effect, applied from left to right. Letters only turn effects on, so a test
    // that needs one off calls the setter or builds a new scene. An unknown letter is ignored
    // without a failure.
    void Switch(const std::string& names) {
        for (char c : names)
            switch (c) {
            case 'b':
                post->SetEnableBloom(true);
                break;
            case 'c':
                post->SetEnableColorCurve(true);
                break;
            case 's':
                post->SetEnableSaturation(true);
                break;
            case 'v':
                post->SetEnableVignette(true);
                break;
            // The blur switch stands for two passes, Blur and then Wave, hence the letter w.
            case 'w':
                post->SetEnableBlur(true);
                break;
            case 'm':
                post->SetEnableMotionBlur(true);
                break;
            }
    }
    // Calls the effect directly instead of going through a frame, so it also runs on a disabled
    // component. The null destination texture is what the records report as "screen".
    void Render(int w = 1920, int h = 1080) {
        post->OnRenderImage(RenderImage{camera, w, h}, RenderImage{nullptr, w, h});
    }
    // "<material or copy> <from>><to>", each side a size or "screen".
    static std::vector<std::string> Passes() {
        std::vector<std::string> out;
        for (const auto& c : CameraPass::copies()) {
            // Only the destination can print as "screen"; the source is printed as a size. A first
            // bloom pass at the default size reads "copy 1920x1080>960x540".
            auto side = [](const engine::ImageCopy::Surface& s, bool isScreen) {
                return isScreen ? std::string("screen")
                                : std::to_string(s.width) + "x" + std::to_string(s.height);
            };
            out.push_back((c.material ? c.materialName : "copy") + " " + side(c.from, false) + ">" +
                          side(c.to, c.destination == "screen"));
        }
        return out;
    }
    static const engine::ImageCopy& Copy(size_t i) { return CameraPass::copies()[i]; }
    // A missing value fails the test but still returns a zero vector, so the caller goes on
    // without a null dereference. EXPECT is needed here because the ASSERT macros only work in
    // functions that return void.
    static engine::Vector4 Vec(const engine::ImageCopy& c, const char* name) {
        const engine::MaterialValue* v = c.Value(name);
        EXPECT_NE(v, nullptr) << name;
        return v ? v->value : engine::Vector4();
    }
    // Each SetUp points both members at new objects, so a pointer kept from before a TearDown must
    // not be used after it.
    engine::Camera* camera = nullptr;
    PostEffects* post = nullptr;
};

TEST_F(PostEffectsTest, PassGraphPerSwitchCombination) {
    const std::string full = "1920x1080", half = "960x540", quarter = "480x270";
    // The bloom chain halves twice, 1920x1080 to 960x540 to 480x270, and then stays at the quarter
    // size for the bright pass and both blurs.
    const std::vector<std::string> bloom = {
        "copy " + full + ">" + half, "Down " + half + ">" + quarter, "Bright " + quarter + ">" + quarter,
        "Blur " + quarter + ">" + quarter, "Blur " + quarter + ">" + quarter};
    // Takes the first list by value, so the shared bloom list stays unchanged from row to row.
    auto with = [&](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Whichever effect comes last writes to the screen, and the ones before it write to a
    // full-size temporary. With w and m both on, only the Motion pass is recorded: motion blur
    // replaces the blur and wave pair. Bloom, curve, saturation and vignette share one Combine
    // pass.
    struct Row {
        std::string switches;
        std::vector<std::string> passes;
    } rows[] = {
        {"bv", with(bloom, {"Combine " + full + ">screen"})},
        {"v", {"Combine " + full + ">screen"}},
        {"w", {"Blur " + full + ">" + full, "Wave " + full + ">screen"}},
        {"cw", {"Combine " + full + ">" + full, "Blur " + full + ">" + full, "Wave " + full + ">screen"}},
        {"wm", {"Motion " + full + ">screen"}},
        {"vm", {"Combine " + full + ">screen", "Motion " + full + ">screen"}},
        {"bsw", with(bloom, {"Combine " + full + ">" + full, "Blur " + full + ">" + full,
                             "Wave " + full + ">screen"})},
        {"", {"copy " + full + ">screen"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("switches '" + row.switches + "'");
        // A new scene per row is needed because Switch cannot turn off what an earlier row turned
        // on.
        SetUp();
        Switch(row.switches);
        // The component is enabled exactly when at least one effect is on. The empty row still
        // renders below and must give a plain copy, so the picture is passed on unchanged.
        EXPECT_EQ(post->enabled(), !row.switches.empty());
        Render();
        EXPECT_EQ(Passes(), row.passes);
        for (const auto& c : CameraPass::copies()) {
            // The screen has no texture, so depth and format are checked on the temporaries only.
            if (c.to.texture) {
                EXPECT_EQ(c.to.depth, 0);
                EXPECT_EQ(c.to.format, engine::RenderTextureFormat::Default);
            }
            // Material draws use pass 0, while a plain copy has no pass and reports -1.
            EXPECT_EQ(c.pass, c.material ? 0 : -1);
        }
        // Each temporary taken during the frame must be back in the pool when the effect returns.
        EXPECT_EQ(RenderTexture::temporaryCounts().outstanding, 0);
        TearDown();
    }
    SetUp(); // for the fixture's own TearDown
}

TEST_F(PostEffectsTest, BloomWithVignetteRecordsEachPassValues) {
    Switch("bv");
    Render();
    // The indexes below follow the recorded order: 0 copy, 1 Down, 2 Bright, 3 and 4 Blur, 5
    // Combine. The assert stops the test before Copy can read past the end.
    ASSERT_EQ(CameraPass::copies().size(), 6u);
    EXPECT_EQ(Vec(Copy(2), "_Threshhold"), engine::Vector4(0.5f, 0.5f, 0.5f, 0.5f));
    // The blur material is drawn twice: each record keeps its own offsets.
    EXPECT_EQ(Vec(Copy(3), "_Offsets"), engine::Vector4(0, 0.0048828125f, 0, 0));
    // The horizontal offset equals the vertical one divided by the 16:9 aspect: 0.0048828125 *
    // 1080 / 1920 = 0.00274658203. The ratio 16/9 has no exact float, so this check allows a
    // rounding difference.
    const engine::Vector4 across = Vec(Copy(4), "_Offsets");
    EXPECT_FLOAT_EQ(across.x, 0.00274658203f);
    EXPECT_EQ(across.y, 0.0f);
    const auto& combine = Copy(5);
    EXPECT_EQ(combine.keywords, (std::vector<std::string>{"_BLOOM_ADD", "_VIGNETTE_INTENSITY"}));
    EXPECT_EQ(Vec(combine, "_VignetteIntensity").x, 0.375f);
    EXPECT_EQ(Vec(combine, "_BloomIntensity").x, 0.5f);
    const engine::MaterialValue* bloomTex = combine.Value("_BloomTex");
    ASSERT_NE(bloomTex, nullptr);
    // Compares identity, not content: the combine pass must read the very texture that the second
    // blur wrote.
    EXPECT_EQ(bloomTex->texture, Copy(4).to.texture);
    // Saturation is off, so its value is not set on the material at all, rather than set to a
    // neutral number.
    EXPECT_EQ(combine.Value("_Saturation"), nullptr);

    // Vignette alone: the combine pass with no bloom keyword.
    TearDown();
    SetUp();
    Switch("v");
    Render();
    EXPECT_EQ(Copy(0).keywords, std::vector<std::string>{"_VIGNETTE_INTENSITY"});
    TearDown();
    SetUp();
}

TEST_F(PostEffectsTest, BloomModeKeywords) {
    struct Row {
        BloomBlendMode mode;
        bool bloom;
        bool add, screen;
    } rows[] = {{BloomBlendMode::Screen, true, false, true},
                {BloomBlendMode::Add, true, true, false},
                {BloomBlendMode::Add, false, false, false}};
    // The rows share one component and so build on each other: the second must also clear the
    // keyword left by the first, and the third must clear both although the mode is still Add.
    for (const auto& row : rows) {
        post->bloomBlendMode = row.mode;
        // Vignette keeps the component enabled and the combine pass in use in the row where bloom
        // is off.
        post->SetEnableVignette(true);
        post->SetEnableBloom(row.bloom);
        // The keywords are read after a frame, since a switch made on an enabled component takes
        // effect when the next one is rendered.
        Render();
        const engine::Material* m = post->combinePassMaterial();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->IsKeywordEnabled("_BLOOM_ADD"), row.add);
        EXPECT_EQ(m->IsKeywordEnabled("_BLOOM_SCREEN"), row.screen);
        post->SetEnableBloom(false);
    }
}

TEST_F(PostEffectsTest, CurveTextureOfTheDefaultCurves) {
    Switch("c");
    // The texture is there before any Render: turning on the first effect enables the component,
    // which builds its resources at once.
    engine::Texture2D* tex = post->curveTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 256);
    EXPECT_EQ(tex->height(), 4);
    EXPECT_EQ(tex->format(), engine::TextureFormat::ARGB32);
    EXPECT_TRUE(tex->isLinear());
    EXPECT_FALSE(tex->mipmaps());
    EXPECT_EQ(tex->wrapMode, engine::TextureWrapMode::Clamp);
    EXPECT_EQ(tex->filterMode, engine::FilterMode::Bilinear);
    EXPECT_EQ(tex->hideFlags(), engine::HideFlags::DontSave);
    // Column i samples the curve at i / 256, so column 128 is exactly 0.5. Column 64 is t = 0.25,
    // where the default ease curve gives 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625.
    EXPECT_EQ(PostEffects::CurveSample(post->redChannelCurve, 128), 0.5f);
    EXPECT_EQ(PostEffects::CurveSample(post->redChannelCurve, 64), 0.15625f);
    for (int row = 0; row < 3; ++row) {
        const engine::Color32 p = tex->GetPixel(64, row);
        // The expected color goes through the same float-to-byte conversion, so the check does not
        // depend on how that rounds.
        const engine::Color32 expected(engine::Color(0.15625f, 0.15625f, 0.15625f, 1));
        EXPECT_EQ(std::vector<int>({p.r, p.g, p.b, p.a}),
                  std::vector<int>({expected.r, expected.g, expected.b, expected.a}));
    }
    // Only rows 0 to 2 are filled, with alpha 1. Alpha 0 in row 3 shows that nothing was written
    // there.
    const engine::Color32 unwritten = tex->GetPixel(128, 3);
    EXPECT_EQ(unwritten.a, 0);
    EXPECT_TRUE(post->combinePassMaterial()->IsKeywordEnabled("_COLOR_CURVE"));
    Render();
    EXPECT_EQ(Copy(0).Value("_CurveTex")->texture, tex);

    // A missing curve keeps the texture as it was.
    post->greenChannelCurve = engine::AnimationCurve();
    // A constant 1 would turn the red row fully bright if it were rebuilt. The empty green curve
    // holds back the whole rebuild, not just its own row, so red keeps its old 0.15625.
    post->redChannelCurve = engine::AnimationCurve({engine::Keyframe(0, 1), engine::Keyframe(1, 1)});
    // Off and on again asks for a new build; changing a curve member alone does not.
    post->SetEnableColorCurve(false);
    post->SetEnableColorCurve(true);
    Render();
    EXPECT_EQ(tex->GetPixel(64, 0).r, engine::Color32(engine::Color(0.15625f, 0, 0, 1)).r);
}

TEST_F(PostEffectsTest, SupportChecks) {
    // Two kinds of failure: without image effects or the combine shader the whole component goes
    // off, while a missing bloom shader costs only the bloom. The vignette switch stays on in
    // every row, even when the component is disabled.
    struct Row {
        const char* name;
        // Runs after SetUp and before Switch, because the checks happen when the component is
        // enabled. It takes the component as an argument since each row has a new one.
        std::function<void(PostEffects&)> prepare;
        std::string switches;
        const char* warning;
        bool enabled, bloom;
    } rows[] = {
        {"no image effects", [](PostEffects&) { engine::SystemInfo::supportsImageEffects = false; }, "v",
         "The system does not support image effects.", false, false},
        {"no combine shader", [](PostEffects& p) { p.combinePassShader = nullptr; }, "v",
         "The system does not support the combine pass shader.", false, false},
        {"unsupported combine shader", [](PostEffects& p) { p.combinePassShader->isSupported = false; }, "v",
         "The system does not support the combine pass shader.", false, false},
        {"no bright pass shader", [](PostEffects& p) { p.brightPassShader = nullptr; }, "bv",
         "The system does not support the bright pass shader, turn off the bloom.", true, false},
        {"unsupported down sample shader", [](PostEffects& p) { p.downSampleShader->isSupported = false; },
         "bv", "The system does not support the down sample shader, turn off the bloom.", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        row.prepare(*post);
        Switch(row.switches);
        EXPECT_TRUE(LogContains(row.warning));
        EXPECT_EQ(post->enabled(), row.enabled);
        EXPECT_EQ(post->EnableBloom(), row.bloom);
        EXPECT_TRUE(post->EnableVignette());
        TearDown();
    }
    SetUp();
}

TEST_F(PostEffectsTest, EffectWithMissingShaderSwitchedOnLaterIsSkipped) {
    for (char effect : {'w', 'm'}) {
        SCOPED_TRACE(std::string(1, effect));
        SetUp();
        // Enabling with all shaders present gets past the support checks, so the shaders removed
        // next are only noticed when a pass needs its material.
        Switch("v");
        post->wavePassShader = nullptr;
        post->motionBlurPassShader = nullptr;
        Switch(std::string(1, effect));
        ClearLog();
        // Two frames show that the warning is not repeated per frame. The effect's switch stays
        // on, yet Combine writes straight to the screen as if it were off.
        Render();
        Render();
        EXPECT_EQ(Passes(), (std::vector<std::string>(2, "Combine 1920x1080>screen")));
        EXPECT_EQ(post->wavePassMaterial(), nullptr);
        EXPECT_EQ(post->motionBlurPassMaterial(), nullptr);
        EXPECT_TRUE(effect == 'w' ? post->EnableBlur() : post->EnableMotionBlur());
        EXPECT_EQ(LogLines().size(), 1u); // one warning per component
        EXPECT_TRUE(LogContains("material is missing"));
        TearDown();
    }
    SetUp();
    // A present but unsupported wave shader is used.
    post->wavePassShader->isSupported = false;
    Switch("w");
    Render();
    EXPECT_EQ(Passes(), (std::vector<std::string>{"Blur 1920x1080>1920x1080", "Wave 1920x1080>screen"}));
}

TEST_F(PostEffectsTest, BloomSwitchedOnWhileEnabledBuildsAtTheNextFrame) {
    Switch("v");
    ASSERT_TRUE(post->enabled());
    post->downSampleShader = nullptr; // not checked again: the component stays enabled
    post->downSampleShader = std::make_shared<engine::Shader>("Down");
    post->SetEnableBloom(true);
    // The component is already enabled, so the switch only sets this flag. The next render builds
    // the materials and clears it.
    EXPECT_TRUE(post->rebuildResource());
    EXPECT_EQ(post->brightPassMaterial(), nullptr);
    Render();
    EXPECT_NE(post->brightPassMaterial(), nullptr);
    EXPECT_FALSE(post->rebuildResource());
}

TEST_F(PostEffectsTest, TinySourceClampsTemporariesToOnePixel) {
    Switch("bv");
    Render(3, 2);
    // Half of 3x2 in whole numbers is 1x1, and halving again would give 0x0, which is raised to
    // 1x1.
    EXPECT_EQ(Passes(), (std::vector<std::string>{"copy 3x2>1x1", "Down 1x1>1x1", "Bright 1x1>1x1",
                                                  "Blur 1x1>1x1", "Blur 1x1>1x1", "Combine 3x2>screen"}));
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(RenderTexture::temporaryCounts().outstanding, 0);
}

TEST_F(PostEffectsTest, CameraPassRunsTheEffectAndReusesTemporaries) {
    Switch("bv");
    // Goes through a whole frame, unlike Render, so it also shows that the camera calls the
    // effect.
    Step();
    ASSERT_EQ(CameraPass::copies().size(), 6u);
    EXPECT_EQ(Copy(0).camera, "Main Camera");
    EXPECT_EQ(Copy(0).source, "Main Camera image");
    const auto first = RenderTexture::temporaryCounts();
    EXPECT_EQ(first.outstanding, 0);
    const int lookups = engine::Shader::propertyLookups(); // ids are resolved once
    Step();
    EXPECT_EQ(engine::Shader::propertyLookups(), lookups);
    const auto second = RenderTexture::temporaryCounts();
    EXPECT_EQ(second.made, first.made);
    // Five requests a frame, one for each pass before Combine, and in the second frame all of them
    // come from the pool.
    EXPECT_EQ(second.reused - first.reused, 5);
    EXPECT_EQ(second.outstanding, 0);
}

TEST_F(PostEffectsTest, DoWaveReachesItsEndInOneSecondOfFrames) {
    Switch("w");
    // The arguments are the end value and the seconds. After 16 steps the strength is still on its
    // way to 0, and after 33 it must be exactly 0, not merely close.
    post->DoWave(0, 1);
    Step(16);
    EXPECT_GT(post->WaveStrength(), 0.0f);
    EXPECT_LT(post->WaveStrength(), 0.02f);
    Step(17);
    EXPECT_EQ(post->WaveStrength(), 0.0f);
    // Reaching 0 does not turn the blur switch off.
    EXPECT_TRUE(post->EnableBlur());
    post->DoBlurSpread(5, 0.5f);
    // Both tweens run over the same 17 steps, and the strength moves although motion blur is
    // switched off.
    post->DoMotionBlurStrength(1, 0.5f);
    Step(17);
    EXPECT_EQ(post->BlurSpread(), 5.0f);
    EXPECT_EQ(post->motionBlurStrength, 1.0f);
}

} // namespace
