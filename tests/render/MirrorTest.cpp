// The planar mirror: its matrices, its reflection cameras and texture, and its guards.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "render/Mirror.h"

using namespace engine;
using namespace Kalvora;

namespace {

// The mirror's guard flag, the inverted culling and the quality settings are static. They are put
// back to known values before a test so that the checks for leftovers mean something.
class MirrorTest : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        QualitySettings::ResetForTest();
        Mirror::s_InsideRendering = false;
        CameraPass::invertCulling = false;
        CameraPass::SetKeepHistory(true);
        // The shader declares one texture property, "_Ref", by which the mirror picks the
        // materials that receive its reflection.
        refShader = std::make_shared<Shader>(
            "Water", std::vector<std::string>{},
            std::vector<engine::ShaderProperty>{{"_Ref", ShaderPropertyType::Texture, {}}});
    }
    void TearDown() override {
        CameraPass::SetKeepHistory(false);
        QualitySettings::ResetForTest();
        RenderFixture::TearDown();
    }
    // A floor mirror at y = 0, drawn by a mesh renderer with a "_Ref" material and a plain one.
    Mirror* MakeMirror() {
        auto* go = GameObject::Create("water");
        auto mesh = std::make_shared<Mesh>();
        // The box is 0.1 high around y = 0 and so ends at 0.05, below the reflection's clip plane
        // at 0.07.
        mesh->SetBounds(Bounds({}, {20, 0.1f, 20}));
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        renderer = go->AddComponent<MeshRenderer>();
        withRef = std::make_shared<Material>(refShader);
        plain = std::make_shared<Material>();
        // The empty slot between the two materials checks that the mirror steps over it when it
        // hands out the texture.
        renderer->SetSharedMaterials({withRef, nullptr, plain});
        return go->AddComponent<Mirror>();
    }
    // Placed above the floor, behind the origin and tilted 20 degrees down, so that the mirror is
    // in view.
    Camera* Viewer(const std::string& name) {
        Camera* c = MakeCamera(name, {0, 5, -10});
        c->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
        return c;
    }
    std::shared_ptr<Shader> refShader;
    std::shared_ptr<Material> withRef, plain;
    MeshRenderer* renderer = nullptr;
};

TEST_F(MirrorTest, ReflectionMatrixEyeAndObliqueNearPlane) {
    const Vector3 n(0, 1, 0);
    // The plane is the floor raised by an offset of 0.07, so d = -0 - 0.07 = -0.07.
    const float d = -Vector3::Dot(n, Vector3()) - 0.07f;
    const Matrix4x4 m = Mirror::CalculateReflectionMatrix(Vector4(n.x, n.y, n.z, d));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 0));
    // Reflection in this plane gives y' = -y - 2d = -y + 0.14. The eye at y = 5 therefore moves to
    // -5 + 0.14 = -4.86, while x and z stay as they are.
    EXPECT_EQ(m.GetRow(1), Vector4(0, -1, 0, 0.14f));
    EXPECT_EQ(m.GetRow(2), Vector4(0, 0, 1, 0));
    EXPECT_EQ(m.GetRow(3), Vector4(0, 0, 0, 1));
    const Vector3 eye = m.MultiplyPoint(Vector3(0, 5, -10));
    EXPECT_NEAR(eye.y, -4.86f, 1e-5);
    EXPECT_NEAR(eye.z, -10, 1e-5);

    MakeMirror();
    Camera* view = Viewer("view");
    Step();
    Camera* refl = GameObject::Find("water")->GetComponent<Mirror>()->ReflectionCameraFor(view);
    ASSERT_TRUE(refl);
    // The reflection camera's near plane is tilted onto the mirror plane. Points at y = 0.07 must
    // then lie exactly on the near plane, which in clip space means z = -w, wherever they are
    // across the floor.
    const Matrix4x4 clip = refl->projectionMatrix() * refl->worldToCameraMatrix();
    for (const Vector3& p : {Vector3(0, 0.07f, 0), Vector3(3, 0.07f, 4), Vector3(-5, 0.07f, 9)}) {
        const Vector4 c = clip * Vector4(p.x, p.y, p.z, 1);
        // Rounding error grows with the size of w, so the tolerance is scaled by it but kept at
        // 1e-5 or more.
        EXPECT_NEAR(c.z, -c.w, 1e-5 * std::max(1.0f, std::fabs(c.w))) << p.x;
    }
}

TEST_F(MirrorTest, ReflectionRenderSettingsAndTexture) {
    Mirror* mirror = MakeMirror();
    // Bounds reaching above the clip plane, so the reflection camera sees the mirror itself.
    mirror->GetComponent<MeshFilter>()->sharedMesh->SetBounds(Bounds({}, {20, 4, 20}));
    // Layers 0, 4 and 7 are asked for, and the recorded mask must hold only 0 and 7: 1 + 128 =
    // 129.
    mirror->m_ReflectLayers = (1 << 4) | (1 << 0) | (1 << 7);
    Camera* view = Viewer("view");
    view->renderingPath = RenderingPath::Forward;
    auto sky = std::make_shared<Material>();
    view->gameObject()->AddComponent<Skybox>()->material = sky;
    Step();
    Camera* refl = mirror->ReflectionCameraFor(view);
    ASSERT_TRUE(refl);
    // The camera stays disabled because the mirror renders it on demand. Enabled, it would also
    // draw by itself and add a third record to the frame.
    EXPECT_FALSE(refl->enabled());
    EXPECT_EQ(refl->gameObject()->name(), "Mirror Refl Camera id" + std::to_string(mirror->GetInstanceID()) +
                                              " for " + std::to_string(view->GetInstanceID()));
    EXPECT_TRUE(refl->GetComponent<FlareLayer>());
    EXPECT_EQ(refl->GetComponent<Skybox>()->material, sky);
    EXPECT_EQ(refl->renderingPath, RenderingPath::Forward);
    EXPECT_FLOAT_EQ(refl->aspect(), view->aspect());
    auto renders = CameraPass::renders();
    ASSERT_EQ(renders.size(), 2u) << "the reflection, then the view";
    const CameraRender& r = renders[0];
    EXPECT_EQ(r.camera.get(), refl);
    EXPECT_EQ(r.cullingMask, (1 << 0) | (1 << 7)) << "layer 4 never reflected";
    // A reflection reverses the winding of triangles, so front and back faces have to be swapped
    // for this render and swapped back before the view is drawn.
    EXPECT_TRUE(r.invertCulling);
    EXPECT_EQ(r.pixelLightCount, 0);
    EXPECT_EQ(r.target.get(), mirror->reflectionTexture().get());
    EXPECT_FALSE(renders[1].invertCulling);
    // The reflection is rendered without pixel lights; the view that follows must have the full
    // count again.
    EXPECT_EQ(renders[1].pixelLightCount, 4);
    EXPECT_EQ(QualitySettings::values().pixelLightCount, 4);
    EXPECT_FALSE(Mirror::s_InsideRendering);
    const auto& tex = mirror->reflectionTexture();
    EXPECT_EQ(tex->width(), 256);
    EXPECT_EQ(tex->depth, 16);
    EXPECT_TRUE(tex->isPowerOfTwo);
    EXPECT_TRUE(HasFlag(tex->hideFlags(), HideFlags::DontSave));
    EXPECT_EQ(tex->name(), "__MirrorReflection" + std::to_string(mirror->GetInstanceID()));
    EXPECT_EQ(withRef->GetTexture("_Ref"), tex);
    EXPECT_FALSE(plain->GetTexture("_Ref")) << "materials without the property are untouched";
    ASSERT_EQ(r.renderers.size(), 1u) << "the reflection sees the mirror itself";
    EXPECT_EQ(r.renderers[0].get(), renderer);
    // The mirror is drawn inside its own reflection, which could start another reflection for that
    // camera. A count of 1 shows that the guard stopped it.
    EXPECT_EQ(mirror->reflectionCameraCount(), 1u) << "the mirror in its own reflection does not nest";
}

TEST_F(MirrorTest, CamerasTextureSizeAndDisabling) {
    Mirror* mirror = MakeMirror();
    Camera* one = Viewer("one");
    Camera* two = Viewer("two");
    Step();
    EXPECT_EQ(mirror->reflectionCameraCount(), 2u);
    EXPECT_NE(mirror->ReflectionCameraFor(one), mirror->ReflectionCameraFor(two));
    // A Ref does not keep the texture alive and turns false once it is destroyed, which is how the
    // replacement is noticed.
    Ref<RenderTexture> first(mirror->reflectionTexture());
    mirror->m_TextureSize = 128;
    Step();
    EXPECT_FALSE(first) << "replaced at the next render";
    EXPECT_EQ(mirror->reflectionTexture()->width(), 128);
    // A texture cannot have a width of 0, so the size is raised to 1.
    mirror->m_TextureSize = 0;
    Step();
    EXPECT_EQ(mirror->reflectionTexture()->width(), 1) << "clamped";

    // A viewing camera that is gone loses its reflection camera at the next look-up.
    Ref<Camera> twosReflection(mirror->ReflectionCameraFor(two));
    Object::Destroy(two->gameObject());
    // Destroy is not immediate, so the extra step leaves time for the camera to go and for the
    // remaining one to render again.
    Step(2);
    EXPECT_FALSE(twosReflection);
    EXPECT_EQ(mirror->reflectionCameraCount(), 1u);

    Ref<Camera> onesReflection(mirror->ReflectionCameraFor(one));
    Ref<RenderTexture> tex(mirror->reflectionTexture());
    // Disabling frees the cameras and the texture at once: the checks follow without a step in
    // between.
    mirror->SetEnabled(false);
    EXPECT_FALSE(onesReflection);
    EXPECT_FALSE(tex);
    EXPECT_EQ(mirror->reflectionCameraCount(), 0u);
}

TEST_F(MirrorTest, NoReflectionWithoutARendererMaterialOrWithTheEyeOnThePlane) {
    Mirror* mirror = MakeMirror();
    // The mirror gives up before making a camera, first with its renderer disabled and then with
    // an empty material list, so the count stays at 0 in both cases.
    renderer->SetEnabled(false);
    Viewer("view");
    Step();
    EXPECT_EQ(mirror->reflectionCameraCount(), 0u);
    renderer->SetEnabled(true);
    renderer->SetSharedMaterials({});
    Step();
    EXPECT_EQ(mirror->reflectionCameraCount(), 0u);

    // The eye on the (offset) plane: the oblique projection has nothing to divide by.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1, 0.3f, 100);
    const Matrix4x4 before = proj;
    // An all-zero plane makes the divisor 0. The function reports this with false and must leave
    // the matrix as it was, not filled with infinities.
    EXPECT_FALSE(Mirror::CalculateObliqueMatrix(proj, Vector4(0, 0, 0, 0)));
    EXPECT_EQ(proj, before);
}

// The error comes from the reflection camera's own pre-cull step, in the middle of the mirror's
// render, when the guard flag, the culling and the light count have been changed.
TEST_F(MirrorTest, AnErrorDuringTheReflectionLeavesNoStateBehind) {
    struct Thrower : Behaviour, IPreCullHandler {
        void OnPreCull() override { throw std::runtime_error("boom"); }
    };
    Mirror* mirror = MakeMirror();
    Camera* view = Viewer("view");
    Step(); // makes the reflection camera
    // The thrower sits on the reflection camera and not on the viewer, so the view itself can
    // still render.
    mirror->ReflectionCameraFor(view)->gameObject()->AddComponent<Thrower>();
    Step();
    // The exception must not escape Step either. These values are static, so any left changed
    // would outlive this mirror and affect later renders.
    EXPECT_FALSE(Mirror::s_InsideRendering);
    EXPECT_FALSE(CameraPass::invertCulling);
    EXPECT_EQ(QualitySettings::values().pixelLightCount, 4);
}

} // namespace
