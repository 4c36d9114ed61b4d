// The headless render model: the per-camera sequence, culling by frustum and distance,
// frustum planes, property blocks, materials' keywords, global shader state and layer names.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/MaterialPropertyBlock.h"
#include "engine/assets/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraPass.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/LayerNames.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/RunOnLoad.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string>* gSteps = nullptr;
void Note(const std::string& step) {
    if (gSteps) gSteps->push_back(step);
}

// Records every step of the camera it sits beside, with the current camera.
class Steps : public Behaviour,
              public IPreCullHandler,
              public IPreRenderHandler,
              public IPostRenderHandler,
              public IImageHook {
  public:
    bool throwOnPreRender = false;
    void OnPreCull() override { Note("precull " + Camera::current()->name()); }
    void OnPreRender() override {
        Note("prerender " + Camera::current()->name());
        if (throwOnPreRender) throw std::runtime_error("pre-render failed");
    }
    void OnPostRender() override { Note("postrender " + Camera::current()->name()); }
    void OnRenderImage(const RenderImage&, const RenderImage&) override { Note("image"); }
};

// On a renderer's object: notes each will-render call; may render another camera from there.
class WillRender : public Behaviour, public IWillRenderHandler {
  public:
    Camera* nested = nullptr;
    void OnWillRenderObject() override {
        Note("will " + gameObject()->name() + " " + Camera::current()->name());
        if (nested) {
            Camera* inner = nested;
            nested = nullptr;
            inner->Render();
            Note("back in " + Camera::current()->name());
        }
    }
};

class RenderModel : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        CameraPass::ClearRecords();
        gSteps = &steps;
    }
    void TearDown() override {
        gSteps = nullptr;
        CameraPass::ClearRecords();
        EngineFixture::TearDown();
    }
    // A camera at the origin looking along +z.
    Camera* MakeCamera(const std::string& name, float depth = 0) {
        auto* c = GameObject::Create(name)->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    // A unit cube mesh renderer at `position`.
    MeshRenderer* Cube(const std::string& name, const Vector3& position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto mesh = std::make_shared<Mesh>();
        mesh->SetBounds(Bounds(Vector3(), Vector3(1, 1, 1)));
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        return go->AddComponent<MeshRenderer>();
    }
    std::vector<std::string> Drawn(const Camera* camera) const {
        std::vector<std::string> names;
        for (const auto& r : CameraPass::renders())
            if (r.camera.get() == camera)
                for (const auto& d : r.renderers)
                    names.push_back(d->gameObject()->name());
        return names;
    }
    std::vector<std::string> steps;
};

TEST_F(RenderModel, EachCameraRunsItsSequenceWithWillRenderOncePerVisibleRendererAndCamera) {
    Camera* a = MakeCamera("A", 0);
    Camera* b = MakeCamera("B", 1);
    a->gameObject()->AddComponent<Steps>();
    b->gameObject()->AddComponent<Steps>();
    Cube("seen", {0, 0, 10})->gameObject()->AddComponent<WillRender>();
    Cube("behind", {0, 0, -10})->gameObject()->AddComponent<WillRender>();
    Step();
    EXPECT_EQ(steps,
              (std::vector<std::string>{"precull A", "will seen A", "prerender A", "postrender A", "image",
                                        "precull B", "will seen B", "prerender B", "postrender B", "image"}));
    EXPECT_EQ(Camera::current(), nullptr);
    EXPECT_EQ(Drawn(a), std::vector<std::string>{"seen"});
}

TEST_F(RenderModel, PostRenderFollowsAFailedStepAndANestedRenderRestoresTheOuterCamera) {
    Camera* outer = MakeCamera("outer");
    Camera* inner = MakeCamera("inner");
    inner->SetEnabled(false); // rendered on request only
    outer->gameObject()->AddComponent<Steps>()->throwOnPreRender = true;
    inner->gameObject()->AddComponent<Steps>();
    Cube("box", {0, 0, 5})->gameObject()->AddComponent<WillRender>()->nested = inner;
    Step();
    EXPECT_EQ(steps,
              (std::vector<std::string>{"precull outer", "will box outer", "precull inner", "will box inner",
                                        "prerender inner", "postrender inner", "image", "back in outer",
                                        "prerender outer", "postrender outer", "image"}));
    EXPECT_TRUE(LogContains("pre-render failed"));
}

TEST_F(RenderModel, CullingKeepsRenderersInTheFrustumAndWithinTheirLayersDistance) {
    Camera* camera = MakeCamera("cam");
    camera->layerCullDistances[3] = 50;
    Cube("near", {0, 0, 20});
    Cube("far", {0, 0, 900});
    Cube("left", {-100, 0, 10});
    auto* limited = Cube("limited", {0, 0, 60});
    limited->gameObject()->SetLayer(3);
    auto* close = Cube("close", {0, 0, 40});
    close->gameObject()->SetLayer(3);
    GameObject::Create("bare")->AddComponent<MeshRenderer>()->transform()->SetPosition({0, 0, -50});
    Step();
    EXPECT_EQ(Drawn(camera), (std::vector<std::string>{"near", "far", "close", "bare"}));
}

TEST_F(RenderModel, OnlyTheLastFrameIsKeptUnlessHistoryIsAskedFor) {
    Camera* a = MakeCamera("A", 0);
    MakeCamera("B", 1);
    Cube("box", {0, 0, 5});
    Step(3);
    ASSERT_EQ(CameraPass::renders().size(), 2u) << "one record per camera, of the last frame";
    EXPECT_EQ(CameraPass::renders()[0].frame, CameraPass::renders()[1].frame);
    EXPECT_EQ(Drawn(a), std::vector<std::string>{"box"});
    // A camera rendered on request in a later frame starts that frame's records.
    Step();
    a->Render();
    EXPECT_EQ(CameraPass::renders().size(), 3u);
    CameraPass::SetKeepHistory(true);
    Step(2);
    EXPECT_EQ(CameraPass::renders().size(), 7u) << "history keeps every frame";
    CameraPass::SetKeepHistory(false);
    Step();
    EXPECT_EQ(CameraPass::renders().size(), 2u);
}

TEST_F(RenderModel, TheDrawRecordHoldsMatricesMaterialsAndTheBlock) {
    Camera* camera = MakeCamera("cam");
    camera->SetProjectionMatrix(Matrix4x4::Perspective(90, 1, 1, 100));
    auto* r = Cube("box", {0, 0, 5});
    auto material = std::make_shared<Material>();
    material->SetName("m");
    material->EnableKeyword("K");
    auto list = std::make_shared<MaterialList>(MaterialList{material, nullptr});
    r->SetSharedMaterialList(list);
    MaterialPropertyBlock block;
    block.SetFloat("_Cut", 0.5f);
    r->SetPropertyBlock(block);
    Shader::EnableKeyword("GLOBAL_K");
    Step();
    Shader::ResetGlobalsForTest();
    ASSERT_EQ(CameraPass::renders().size(), 1u);
    const CameraRender& rec = CameraPass::renders()[0];
    EXPECT_EQ(rec.projection, Matrix4x4::Perspective(90, 1, 1, 100));
    EXPECT_EQ(rec.globalKeywords, std::vector<std::string>{"GLOBAL_K"});
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.draws[0].list.get(), list.get());
    ASSERT_EQ(rec.draws[0].materials.size(), 2u);
    EXPECT_EQ(rec.draws[0].materials[0].keywords, std::vector<std::string>{"K"});
    EXPECT_EQ(rec.draws[0].materials[0].renderQueue, 2000);
    EXPECT_FALSE(rec.draws[0].materials[1].material);
    EXPECT_FLOAT_EQ(rec.draws[0].block.GetFloat("_Cut"), 0.5f);
    camera->ResetProjectionMatrix();
    EXPECT_EQ(camera->projectionMatrix(), Matrix4x4::Perspective(60, camera->aspect(), 0.3f, 1000));
}

TEST_F(RenderModel, FrustumPlanesOfAKnownCameraInBothForms) {
    Matrix4x4 m = Matrix4x4::Perspective(60, 1, 0.3f, 1000) * Matrix4x4::Scale({1, 1, -1});
    std::array<Plane, 6> planes;
    GeometryUtility::CalculateFrustumPlanes(m, planes);
    const float c = std::cos(3.14159265f / 6), s = 0.5f;
    const Vector3 normals[6] = {{c, 0, s}, {-c, 0, s}, {0, c, s}, {0, -c, s}, {0, 0, 1}, {0, 0, -1}};
    const float distances[6] = {0, 0, 0, 0, -0.3f, 1000};
    const auto allocated = GeometryUtility::CalculateFrustumPlanes(m);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(planes[i].normal.x, normals[i].x, 1e-4f);
        EXPECT_NEAR(planes[i].normal.y, normals[i].y, 1e-4f);
        EXPECT_NEAR(planes[i].normal.z, normals[i].z, 1e-4f);
        EXPECT_NEAR(planes[i].distance, distances[i], i == 5 ? 0.2f : 1e-3f); // float depth precision
        EXPECT_EQ(allocated[size_t(i)].normal, planes[i].normal);
    }
    EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, Bounds({0, 0, 0.5f}, {1, 1, 1}))); // crosses near
    EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, Bounds({0, 0, -2}, {1, 1, 1})));
    std::array<Plane, 5> tooFew;
    EXPECT_THROW(GeometryUtility::CalculateFrustumPlanes(m, tooFew), ArgumentException);
}

TEST_F(RenderModel, PropertyBlockMaterialKeywordsAndCompanions) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_C", Color(1, 0, 0, 1));
    block.SetVector(Shader::PropertyToID("_V"), Vector4(1, 2, 3, 4));
    block.SetFloat("_C", 2); // same id: replaced, not added
    EXPECT_EQ(block.values().size(), 2u);
    EXPECT_FLOAT_EQ(block.GetFloat("_C"), 2);
    EXPECT_EQ(block.GetVector("_V"), Vector4(1, 2, 3, 4));
    block.Clear();
    EXPECT_TRUE(block.isEmpty());

    Material m;
    m.EnableKeyword("");
    EXPECT_TRUE(m.shaderKeywords().empty());
    EXPECT_TRUE(LogContains("the keyword is empty"));

    MeshFilter* filter = GameObject::Create("f")->AddComponent<MeshFilter>();
    auto made = filter->mesh();
    EXPECT_TRUE(made);
    EXPECT_EQ(filter->mesh(), made);
}

TEST_F(RenderModel, LayerNamesAndRunOnceHooks) {
    LayerMask::ResetForTest();
    LayerMask::SetLayerName(9, "Walkable");
    EXPECT_EQ(LayerMask::NameToLayer("Walkable"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::lookups(), 3);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask::ResetForTest();

    const int before = Shader::propertyLookups();
    Shader::PropertyToID("_X");
    EXPECT_EQ(Shader::propertyLookups(), before + 1);
}

TEST_F(RenderModel, SubmittedMeshesEnvironmentAndQualityAreRecordedPerCamera) {
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B", 1);
    auto mesh = std::make_shared<Mesh>();
    auto material = std::make_shared<Material>();
    Graphics::DrawMesh(mesh, Matrix4x4::Translate({0, 0, 5}), material.get(), 0);
    Graphics::DrawMesh(mesh, Matrix4x4::identity, material.get(), 0, b, 1);
    Graphics::DrawMesh(nullptr, Matrix4x4::identity, material.get(), 0);
    EXPECT_TRUE(LogContains("the mesh is null"));
    // Ambient light and sky colour are one value: the later write wins.
    RenderSettings::SetAmbientSkyColor(Color(0, 1, 0, 1));
    RenderSettings::SetAmbientLight(Color(1, 0, 0, 1));
    RenderSettings::skybox = material;
    RenderSettings::fog = true;
    QualitySettings::Set(&QualitySettings::Values::pixelLightCount, 2, "pixelLightCount");
    QualitySettings::Set(&QualitySettings::Values::shadows, int(ShadowQuality::HardOnly), "shadows");
    Step();
    ASSERT_EQ(CameraPass::renders().size(), 2u);
    const CameraRender& ra = CameraPass::renders()[0];
    const CameraRender& rb = CameraPass::renders()[1];
    EXPECT_EQ(ra.camera.get(), a);
    EXPECT_EQ(ra.meshes.size(), 1u);
    ASSERT_EQ(rb.meshes.size(), 2u);
    EXPECT_EQ(rb.meshes[1].subMeshIndex, 1);
    EXPECT_EQ(ra.environment.ambientLight, Color(1, 0, 0, 1));
    EXPECT_EQ(RenderSettings::ambientSkyColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(ra.environment.skybox.get(), material.get());
    EXPECT_TRUE(ra.environment.fog);
    EXPECT_EQ(ra.pixelLightCount, 2);
    EXPECT_EQ(QualitySettings::writeLog(), (std::vector<std::string>{"pixelLightCount", "shadows"}));
    EXPECT_TRUE(Graphics::pending().empty()); // dropped after the frame's pass
    // A setting written every frame keeps the logs bounded, the latest write last.
    for (int i = 0; i < 3 * int(QualitySettings::kLogLimit); ++i)
        QualitySettings::Set(&QualitySettings::Values::pixelLightCount, i, "pixelLightCount");
    EXPECT_LE(QualitySettings::writeLog().size(), QualitySettings::kLogLimit);
    EXPECT_EQ(QualitySettings::writes().size(), QualitySettings::writeLog().size());
    EXPECT_EQ(QualitySettings::writes().back().value.x, float(3 * QualitySettings::kLogLimit - 1));
    RenderSettings::ResetForTest();
    QualitySettings::ResetForTest();

    Light* light = GameObject::Create("sun")->AddComponent<Light>();
    EXPECT_EQ(Light::allLights(), std::vector<Light*>{light});
    light->SetEnabled(false);
    EXPECT_TRUE(Light::allLights().empty());
}

} // namespace
