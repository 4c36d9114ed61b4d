// The pre-render step of KalvoraRenderer through the real camera sequence with two cameras.
#include <gtest/gtest.h>

#include <memory>

#include "EffectTestSupport.h"
#include "RenderTestSupport.h"

using namespace Kalvora;
using engine::Material;

namespace {

class PreRender : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        a = MakeCamera("A");
        b = MakeCamera("B");
        b->depth = 1;
    }
    // Materials of renderer r as the camera drew them in the last frame.
    std::vector<engine::MaterialDraw> DrawnMaterials(const engine::Camera* camera, const KalvoraRenderer* r) {
        std::vector<engine::MaterialDraw> out;
        for (const auto& rec : engine::CameraPass::renders())
            if (rec.camera.get() == camera)
                for (const auto& d : rec.draws)
                    if (d.object.get() == r->gameObject()) out = d.materials;
        return out;
    }
    engine::Camera* a = nullptr;
    engine::Camera* b = nullptr;
};

TEST_F(PreRender, UnsetMaterialsTouchNothingAndCallNoManager) {
    kalvora::test::RecordingManager manager;
    auto* r = MakeRenderer("r");
    engine::Renderer* engineRenderer = r->EngineRenderer();
    ASSERT_NE(engineRenderer, nullptr); // the required companion was added first
    auto before = std::make_shared<MaterialList>(MaterialList{NewMaterial("authored")});
    engineRenderer->SetSharedMaterialList(before);
    engine::MaterialPropertyBlock block;
    block.SetFloat("_A", 1);
    engineRenderer->SetPropertyBlock(block);
    Step();
    EXPECT_TRUE(manager.calls.empty());
    EXPECT_EQ(engineRenderer->sharedMaterialList(), before);
    EXPECT_EQ(engineRenderer->propertyBlock(), block);
}

TEST_F(PreRender, MaterialChoicesAsATable) {
    auto shared = NewMaterial("shared");
    shared->EnableKeyword("OWN");
    auto list = [&] { return std::make_shared<MaterialList>(MaterialList{shared, nullptr}); };
    auto& cache = RendererMaterialCache::Instance();

    // Queue -1, no keywords: the very list object, no variant made.
    auto* plain = MakeRenderer("plain", list());
    const int madeBefore = cache.made();
    Step();
    EXPECT_EQ(plain->EngineRenderer()->sharedMaterialList(), plain->materials);
    EXPECT_EQ(cache.made(), madeBefore);

    // Queue 3000 on two renderers sharing a material: one copy with the source's keywords.
    auto* q1 = MakeRenderer("q1", list());
    auto* q2 = MakeRenderer("q2", list());
    q1->renderQueue = q2->renderQueue = 3000;
    // SetKeyword(0) on one renderer only.
    auto* keyed = MakeRenderer("keyed", list());
    keyed->SetKeyword(0);
    Step();
    const auto& v1 = q1->EngineRenderer()->sharedMaterials();
    const auto& v2 = q2->EngineRenderer()->sharedMaterials();
    ASSERT_EQ(v1.size(), 2u);
    EXPECT_EQ(v1[0], v2[0]);
    EXPECT_NE(v1[0], shared);
    EXPECT_EQ(v1[0]->renderQueue(), 3000);
    EXPECT_EQ(v1[0]->shaderKeywords(), shared->shaderKeywords());
    EXPECT_EQ(v1[1], nullptr); // an empty slot stays empty
    EXPECT_EQ(v1[0]->hideFlags(), engine::HideFlags::DontSave);
    const auto& kv = keyed->EngineRenderer()->sharedMaterials();
    EXPECT_TRUE(kv[0]->IsKeywordEnabled("ENABLE_MAIN_COLOR"));
    EXPECT_TRUE(kv[0]->IsKeywordEnabled("OWN"));
    EXPECT_EQ(plain->EngineRenderer()->sharedMaterials()[0], shared);
    // The draw list shows it per camera.
    for (const engine::Camera* camera : {a, b}) {
        auto drawn = DrawnMaterials(camera, keyed);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].keywords, (std::vector<std::string>{"OWN", "ENABLE_MAIN_COLOR"}));
        EXPECT_EQ(DrawnMaterials(camera, q1)[0].renderQueue, 3000);
    }

    // The variant key's hash wraps in 32 bits.
    EXPECT_EQ(RendererMaterialCache::VariantMaterialKey::Hash({0x7fffffff, 3000, 5}), 2146446282u);
}

TEST_F(PreRender, AManagersKeywordLastsOneRenderAndTheOutputListIsReusedAtEqualLength) {
    auto m = NewMaterial("m");
    auto* r = MakeRenderer("r", std::make_shared<MaterialList>(MaterialList{m, m}));
    {
        kalvora::test::RecordingManager manager;
        manager.keywordToAdd = 1;
        Step();
        EXPECT_EQ(manager.calls, (std::vector<std::string>{"start r", "end r", "start r", "end r"}));
        EXPECT_TRUE(r->EngineRenderer()->sharedMaterials()[0]->IsKeywordEnabled("ENABLE_TINT_COLOR"));
        EXPECT_TRUE(r->keywordSet().IsEmpty());
    }
    // Without the manager the authored list is back.
    Step();
    EXPECT_EQ(r->EngineRenderer()->sharedMaterialList(), r->materials);

    r->renderQueue = 2500;
    Step();
    const auto first = r->variantMaterials();
    r->materials = std::make_shared<MaterialList>(MaterialList{m, nullptr});
    Step();
    EXPECT_EQ(r->variantMaterials(), first); // equal length: reused
    r->materials = std::make_shared<MaterialList>(MaterialList{m, m, m});
    Step();
    EXPECT_NE(r->variantMaterials(), first);
    EXPECT_EQ(r->variantMaterials()->size(), 3u);
}

TEST_F(PreRender, UnnamedIndexEnablesNothingWithOneWarning) {
    auto* r = MakeRenderer("r", std::make_shared<MaterialList>(MaterialList{NewMaterial("m")}));
    r->SetKeyword(17);
    Step(2);
    const auto& v = r->EngineRenderer()->sharedMaterials();
    EXPECT_TRUE(v[0]->shaderKeywords().empty());
    int warnings = 0;
    for (const auto& line : LogLines())
        warnings += line.find("index 17 has no registered name") != std::string::npos;
    EXPECT_LE(warnings, 1); // once per process: an earlier test may have warned already
    EXPECT_FALSE(LogContains("the keyword is empty"));
}

TEST_F(PreRender, PropertyBlockClearedThenReadOrNotRead) {
    auto* r = MakeRenderer("r", std::make_shared<MaterialList>(MaterialList{NewMaterial("m")}));
    r->PropertyBlock()->SetFloat("_Glow", 2);
    Step();
    EXPECT_FLOAT_EQ(r->EngineRenderer()->propertyBlock().GetFloat("_Glow"), 2);
    // Without a read the engine renderer keeps the last block.
    r->ClearPropertyBlock();
    Step();
    EXPECT_FLOAT_EQ(r->EngineRenderer()->propertyBlock().GetFloat("_Glow"), 2);
    // A read makes a new empty block, applied at the next step.
    EXPECT_TRUE(r->PropertyBlock()->isEmpty());
    Step();
    EXPECT_TRUE(r->EngineRenderer()->propertyBlock().isEmpty());
}

} // namespace
