// The gradient sky, the cloud layer and the background dome.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/RenderSettings.h"
#include "render/Dome.h"
#include "render/Sky.h"

using namespace engine;
using namespace Kalvora;

namespace {

// RenderSettings holds the current skybox in static state, so it is reset on both sides of a test;
// otherwise a sky from one test would still be set in the next.
class SkyTest : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        RenderSettings::ResetForTest();
        shader = std::make_shared<Shader>("Sky/Gradient");
    }
    void TearDown() override {
        RenderSettings::ResetForTest();
        RenderFixture::TearDown();
    }
    Sky* MakeSky() {
        auto* sky = GameObject::Create("sky")->AddComponent<Sky>();
        // The shader arrives after the component was added, so tests call Step before they read
        // the material or the texture.
        sky->SkyboxShader = shader;
        return sky;
    }
    // Reads column 0, the full width of a sky texture, and leaves out alpha.
    static std::vector<int> Rgb(const Texture2D& t, int row) {
        const Color32 c = t.GetPixel(0, row);
        return {c.r, c.g, c.b};
    }
    std::shared_ptr<Shader> shader;
};

TEST_F(SkyTest, BakesTheDefaultGradientAndRebuildsOnSizeChange) {
    Sky* sky = MakeSky();
    Step();
    auto tex = sky->skyTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 1);
    EXPECT_EQ(tex->height(), 32);
    EXPECT_EQ(tex->format(), TextureFormat::RGB24);
    EXPECT_EQ(tex->wrapMode, TextureWrapMode::Clamp);
    EXPECT_EQ(tex->filterMode, FilterMode::Bilinear);
    EXPECT_EQ(tex->anisoLevel, 1);
    EXPECT_FALSE(tex->mipmaps());
    EXPECT_EQ(Rgb(*tex, 0), (std::vector<int>{240, 247, 212}));
    EXPECT_EQ(Rgb(*tex, 15), (std::vector<int>{167, 183, 186}));
    EXPECT_EQ(Rgb(*tex, 31), (std::vector<int>{89, 115, 158}));
    EXPECT_EQ(sky->material()->GetTexture("_MainTex"), tex);
    EXPECT_EQ(RenderSettings::skybox, sky->material());
    EXPECT_TRUE(HasFlag(sky->material()->hideFlags(), HideFlags::DontSave));
    EXPECT_FLOAT_EQ(sky->material()->GetFloat("_Stretch"), 16);

    sky->TextureSize = EnumTextureSize::_128x1;
    EXPECT_EQ(sky->skyTexture()->height(), 32) << "rebuilt at the next frame, not at once";
    Step();
    EXPECT_EQ(sky->skyTexture()->height(), 128);

    // Sizes outside the enumeration would divide by zero or make an empty texture.
    for (int bad : {0, 1}) {
        // Both bad sizes end up as a height of 2, the smallest with a separate first and last row.
        // Row 1 then has the colour that row 31 has at height 32: the far end of the gradient.
        sky->TextureSize = EnumTextureSize(bad);
        Step();
        EXPECT_EQ(sky->skyTexture()->height(), 2) << bad;
        EXPECT_EQ(Rgb(*sky->skyTexture(), 1), (std::vector<int>{89, 115, 158}));
    }
}

TEST_F(SkyTest, LayerKeywordsAndValuesOnlyWhileOn) {
    struct Case {
        const char* what;
        Color sun;
        float moonAlpha, spaceAlpha;
        std::vector<std::string> on, off;
    };
    // One sky runs through the cases in this order, and the checks after the loop rely on what
    // each case leaves in the material. The black sun counts as off although its alpha is 1, so
    // its colour decides and not its opacity.
    const std::vector<Case> cases = {
        {"black sun",
         Color(0, 0, 0, 1),
         0,
         0,
         {"SUN_OFF", "MOON_OFF", "SPACE_OFF"},
         {"SUN_ON", "MOON_ON", "SPACE_ON"}},
        {"moon half", Color(0, 0, 0, 1), 0.5f, 0, {"SUN_OFF", "MOON_ON", "SPACE_OFF"}, {"MOON_OFF"}},
        {"space on", Color(1, 1, 1, 1), 0, 1, {"SUN_ON", "MOON_OFF", "SPACE_ON"}, {"SUN_OFF", "SPACE_OFF"}},
    };
    Sky* sky = MakeSky();
    for (const Case& c : cases) {
        sky->SunColor = c.sun;
        sky->MoonAlpha = c.moonAlpha;
        sky->SpaceAlpha = c.spaceAlpha;
        sky->SunOffset = 3;
        Step();
        const Material& m = *sky->material();
        for (const auto& k : c.on)
            EXPECT_TRUE(m.IsKeywordEnabled(k)) << c.what << " " << k;
        for (const auto& k : c.off)
            EXPECT_FALSE(m.IsKeywordEnabled(k)) << c.what << " " << k;
    }
    // The sun was on only in the last case; the moon only in the second: its values stay.
    const Material& m = *sky->material();
    // MoonAlpha went back to 0 in the last case, yet the material still holds 0.5: a layer that is
    // off has its keywords switched but not its values written.
    EXPECT_FLOAT_EQ(m.GetFloat("_MoonAlpha"), 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_SpaceAlpha"), 1);
    EXPECT_FLOAT_EQ(m.GetFloat("_SunOffset"), 3);
    // The rotation changes together with switching the layer off, so the matrix must not pick up
    // the 90 degrees until the layer is on again.
    sky->SpaceRotY = 90;
    sky->SpaceAlpha = 0;
    Step();
    EXPECT_EQ(m.GetMatrix("_SpaceTrans"), Matrix4x4::identity) << "off: not written";
    sky->SpaceAlpha = 0.2f;
    Step();
    EXPECT_EQ(m.GetMatrix("_SpaceTrans"), Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 0), {1, 1, 1}));
}

TEST_F(SkyTest, MoonSizeAndDirection) {
    EXPECT_FLOAT_EQ(Sky::MoonDirSize(0, 0, 0).w, 8);
    EXPECT_FLOAT_EQ(Sky::MoonDirSize(0, 0, 1).w, 0.5f);
    EXPECT_NEAR(Sky::MoonDirSize(0, 0, 0.8f).w, 2, 1e-5);
    EXPECT_FLOAT_EQ(Sky::MoonDirSize(0, 0, 7).w, 0.5f) << "size clamped";
    // A positive x angle tips the forward axis (0, 0, 1) downwards, so 45 degrees gives equal
    // parts of -y and +z.
    const Vector4 d = Sky::MoonDirSize(45, 0, 0.8f);
    EXPECT_NEAR(d.x, 0, 1e-6);
    EXPECT_NEAR(d.y, -0.70710678, 1e-6);
    EXPECT_NEAR(d.z, 0.70710678, 1e-6);
}

TEST_F(SkyTest, Blending) {
    Sky* sky = MakeSky();
    // Updating before a start, and starting with null, each log a message and leave the blend
    // state and factor alone.
    sky->UpdateBlending(0.3f);
    EXPECT_TRUE(LogContains("【渐变天空盒】没有在blending状态"));
    EXPECT_FALSE(sky->isBlending);
    EXPECT_FLOAT_EQ(sky->blendFactor(), 0);
    sky->StartBlending(nullptr);
    EXPECT_TRUE(LogContains("【渐变天空盒】Gradient为null"));
    EXPECT_FALSE(sky->isBlending);

    Gradient night;
    // Both colour keys are the same, so each row of the baked texture has the same blue and it
    // does not matter which one is read: 0.2 * 255 = 51.
    night.SetKeys({{Color(0, 0, 0.2f, 1), 0}, {Color(0, 0, 0.2f, 1), 1}}, {{1, 0}, {1, 1}});
    sky->StartBlending(&night);
    sky->UpdateBlending(1.5f);
    Step();
    const Material& m = *sky->material();
    EXPECT_TRUE(m.IsKeywordEnabled("BLEND_ON"));
    EXPECT_FLOAT_EQ(m.GetFloat("_BlendFactor"), 1.5f) << "not clamped";
    EXPECT_EQ(m.GetTexture("_BlendTex"), sky->blendTexture());
    EXPECT_EQ(sky->blendTexture()->GetPixel(0, 0).b, 51);
    sky->StopBlending();
    Step(2);
    EXPECT_FALSE(m.IsKeywordEnabled("BLEND_ON"));
    // The default gradient has blue 158 in this row, so 51 can only come from the target.
    EXPECT_EQ(sky->skyTexture()->GetPixel(0, 31).b, 51) << "the sky shows the target gradient";
}

TEST_F(SkyTest, MissingShaderTurnsTheSkyOffAndDisablingDestroysTheMaterial) {
    Sky* bare = GameObject::Create("bare")->AddComponent<Sky>();
    Step();
    EXPECT_TRUE(LogContains("【渐变天空盒】无法创建天空盒材质，天空盒已关闭"));
    EXPECT_FALSE(bare->enabled());

    Sky* sky = MakeSky();
    Step();
    Ref<Material> first(sky->material());
    sky->SetEnabled(false);
    // No Step lies between, so disabling destroys the material at once and not at the end of the
    // frame.
    EXPECT_FALSE(first);
    EXPECT_FALSE(sky->material());
    sky->SetEnabled(true);
    Step();
    ASSERT_TRUE(sky->material());
    // Compares instance ids, as a new material could reuse the address of the old one. The
    // reference still gives its id after the object is gone.
    EXPECT_NE(sky->material()->GetInstanceID(), first.id());
}

class DomeTest : public SkyTest {
  protected:
    GameObject* MakeDomeObject() {
        auto* go = GameObject::Create("dome mesh");
        // Each call replaces the member, so `mesh` is the one of the dome made last.
        mesh = std::make_shared<Mesh>();
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        return go;
    }
    Cloud* MakeCloud(bool lightColor, Transform* light) {
        auto* go = GameObject::Create("cloud");
        // The object stays inactive while its fields are filled, so the cloud finds its dome,
        // shader and texture when it is enabled by the activation below. Tests can read its
        // material without a Step.
        go->SetActive(false);
        auto* c = go->AddComponent<Cloud>();
        c->SkyDome = Ref<GameObject>(MakeDomeObject());
        c->CloudShader = shader;
        c->CloudTexture = std::make_shared<Texture2D>(4, 4);
        c->EnableLightColor = lightColor;
        c->LightTransform = Ref<Transform>(light);
        go->SetActive(true);
        return c;
    }
    std::shared_ptr<Mesh> mesh;
};

TEST_F(DomeTest, CloudDrawsOnceForEveryCameraWithHugeBounds) {
    Camera* a = MakeCamera("a");
    Camera* b = MakeCamera("b");
    b->cullingMask = 1 << 5; // layer 0 only through "every camera": the submission is on layer 0
    Cloud* cloud = MakeCloud(false, nullptr);
    ASSERT_EQ(cloud->mesh(), mesh);
    // The bounds are already widened on activation, before a frame has run. A dome surrounds the
    // camera, and with its normal bounds it could be culled.
    EXPECT_FLOAT_EQ(mesh->bounds().size().x, kDomeBoundsSize);
    EXPECT_FLOAT_EQ(mesh->bounds().size().z, kDomeBoundsSize);
    b->cullingMask = -1;
    Step();
    auto renders = CameraPass::renders();
    ASSERT_EQ(renders.size(), 2u);
    for (const auto& r : renders) {
        ASSERT_EQ(r.meshes.size(), 1u) << r.camera->name();
        const MeshDraw& d = r.meshes[0];
        EXPECT_EQ(d.mesh, mesh);
        EXPECT_EQ(d.matrix, Matrix4x4::identity);
        EXPECT_EQ(d.material.get(), cloud->material().get());
        EXPECT_EQ(d.layer, 0);
        EXPECT_FALSE(d.castShadows);
        EXPECT_FALSE(d.receiveShadows);
        // An empty camera reference means that the draw is not tied to one camera, which is how a
        // single submission reaches both renders.
        EXPECT_TRUE(d.camera.empty());
    }
    EXPECT_EQ(cloud->material()->GetInt("_TexTiling"), 1);
    EXPECT_FALSE(cloud->material()->IsKeywordEnabled("LIGHT_COLOR"));
    (void)a;
}

TEST_F(DomeTest, LightColorKeepsTheLastDirectionWithoutALight) {
    auto* light = GameObject::Create("light")->transform();
    light->SetRotation(Quaternion::Euler(0, 90, 0));
    Cloud* cloud = MakeCloud(true, light);
    Step();
    const Material& m = *cloud->material();
    EXPECT_TRUE(m.IsKeywordEnabled("LIGHT_COLOR"));
    const Vector4 dir = m.GetVector("_LightDir");
    // At yaw 90 the light shines along +x; the material gets the opposite direction, pointing back
    // to the light.
    EXPECT_NEAR(dir.x, -1, 1e-6);
    EXPECT_NEAR(dir.z, 0, 1e-6);
    EXPECT_EQ(dir.w, 0);
    cloud->LightTransform = Ref<Transform>();
    // Turning the light as well makes the check tell: had it still been read, x would go to 0 and
    // z to -1.
    light->SetRotation(Quaternion::identity);
    Step();
    EXPECT_NEAR(m.GetVector("_LightDir").x, -1, 1e-6) << "kept";
    EXPECT_FLOAT_EQ(m.GetFloat("_LightStrength"), 0.4f);
}

TEST_F(DomeTest, DisablingAndValueChangesRebuildTheMaterial) {
    Cloud* cloud = MakeCloud(false, nullptr);
    Ref<Material> first(cloud->material());
    ASSERT_TRUE(first);
    EXPECT_TRUE(HasFlag(first->hideFlags(), HideFlags::DontSave));
    cloud->SetEnabled(false);
    EXPECT_FALSE(first);
    cloud->SetEnabled(true);
    Ref<Material> second(cloud->material());
    ASSERT_TRUE(second);
    EXPECT_NE(second.id(), first.id());

    // Reporting a change is not enough for a rebuild: the values must differ from those the
    // material was made with, as the new texture below does.
    Editor::ValueChanged(cloud);
    EXPECT_TRUE(second) << "unchanged authored values keep the material";
    auto other = std::make_shared<Texture2D>(8, 8);
    cloud->CloudTexture = other;
    Editor::ValueChanged(cloud);
    EXPECT_FALSE(second);
    ASSERT_TRUE(cloud->material());
    EXPECT_EQ(cloud->material()->mainTexture(), other);
}

TEST_F(DomeTest, BackgroundDomeTexturesAndMissingPieces) {
    auto* go = GameObject::Create("dome");
    // Inactive until the shader and tiling are set; the texture is left out on purpose to check
    // that nothing is made or drawn.
    go->SetActive(false);
    auto* dome = go->AddComponent<BackgroundDome>();
    dome->Shader = shader;
    dome->MainTexST = Vector4(2, 3, 0.5f, 0);
    go->SetActive(true);
    Step();
    EXPECT_FALSE(dome->material()) << "no texture: nothing";
    // No camera exists yet, so there may be no render at all; the emptiness test has to come first
    // to keep the index valid.
    EXPECT_TRUE(CameraPass::renders().empty() || CameraPass::renders()[0].meshes.empty());
    MakeCamera("cam");
    dome->texture = std::make_shared<Texture2D>(4, 4);
    dome->SkyDome = Ref<GameObject>(MakeDomeObject());
    // The fields were filled while the dome was already active, so the change is reported to it
    // before the frame that should draw it.
    Editor::ValueChanged(dome);
    Step();
    ASSERT_TRUE(dome->material());
    EXPECT_EQ(dome->material()->GetVector("_MainTex_ST"), Vector4(2, 3, 0.5f, 0));
    ASSERT_EQ(CameraPass::renders().size(), 1u);
    EXPECT_EQ(CameraPass::renders()[0].meshes.size(), 1u);
}

} // namespace
