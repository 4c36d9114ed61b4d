// Render-effect managers and their static and dynamic effects.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "RenderTestSupport.h"
#include "engine/runtime/Application.h"

using namespace Kalvora;
using kalvora::test::RecordingManager;
using kalvora::test::TestEffect;

namespace {

class Effects : public kalvora::test::RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::Application::SetPlaying(true);
        TestEffect::manager = &manager;
        renderer = MakeRenderer("r", std::make_shared<MaterialList>(MaterialList{NewMaterial("m")}));
    }
    void TearDown() override {
        TestEffect::manager = nullptr;
        RenderFixture::TearDown();
    }
    TestEffect* Effect(const std::string& name, bool isStatic) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* e = go->AddComponent<TestEffect>();
        e->isStatic = isStatic;
        go->SetActive(true);
        return e;
    }
    std::vector<std::string> Render(KalvoraRenderer* r) {
        manager.calls.clear();
        r->PreRender();
        return manager.calls;
    }
    RecordingManager manager;
    KalvoraRenderer* renderer = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(Effects, StartAndEndWithNoEffectAndStaticBeforeDynamic) {
    EXPECT_EQ(Render(renderer), (Calls{"start r", "end r"}));
    Effect("C", false);
    Effect("A", true);
    Effect("B", true);
    EXPECT_EQ(Render(renderer), (Calls{"start r", "A", "B", "C", "end r"}));
}

TEST_F(Effects, AStaticRendererKeepsTheStaticEffectsOfItsFirstRender) {
    auto* a = Effect("A", true);
    renderer->SetIsStatic(true);
    auto* other = MakeRenderer("o", std::make_shared<MaterialList>(MaterialList{NewMaterial("m")}));
    EXPECT_EQ(Render(renderer), (Calls{"start r", "A", "end r"}));
    Effect("B", true);
    EXPECT_EQ(Render(renderer), (Calls{"start r", "A", "end r"}));
    EXPECT_EQ(Render(other), (Calls{"start o", "A", "B", "end o"}));
    // Disabled, A leaves the lists but stays cached: still asked and applied.
    a->SetEnabled(false);
    EXPECT_EQ(Render(renderer), (Calls{"start r", "A", "end r"}));
    a->applies = false;
    EXPECT_EQ(Render(renderer), (Calls{"start r", "end r"}));
    // Destroyed, it cannot be asked: skipped.
    a->applies = true;
    engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(Render(renderer), (Calls{"start r", "end r"}));
    // A destroyed renderer's cache entry goes.
    EXPECT_EQ(manager.cachedRenderers(), 1u);
    engine::Object::DestroyImmediate(renderer->gameObject());
    EXPECT_EQ(manager.cachedRenderers(), 0u);
}

TEST_F(Effects, RegistrationAtCreationReEnableMovesLastAndRemovalFindsItsList) {
    auto* go = engine::GameObject::Create("D");
    go->SetActive(false);
    auto* disabled = go->AddComponent<TestEffect>();
    disabled->SetEnabled(false);
    go->SetActive(true);
    EXPECT_TRUE(disabled->registered());
    auto* a = Effect("A", false);
    EXPECT_EQ(Render(renderer), (Calls{"start r", "D", "A", "end r"}));
    disabled->SetEnabled(true); // already holds its node: stays where it is
    EXPECT_EQ(Render(renderer), (Calls{"start r", "D", "A", "end r"}));
    disabled->SetEnabled(false);
    disabled->SetEnabled(true);
    EXPECT_EQ(Render(renderer), (Calls{"start r", "A", "D", "end r"}));
    // Its static flag changes while registered: removal still takes it off its own list.
    a->isStatic = true;
    a->SetEnabled(false);
    EXPECT_EQ(manager.dynamicEffects().Count(), 1u);
    EXPECT_EQ(manager.staticEffects().Count(), 0u);
    // Outside play mode a static effect counts as dynamic.
    engine::Application::SetPlaying(false);
    a->SetEnabled(true);
    engine::Application::SetPlaying(true);
    EXPECT_EQ(manager.dynamicEffects().Count(), 2u);
}

TEST_F(Effects, AManagerUnregistersWhenDestroyed) {
    const size_t before = KalvoraRenderer::effectManagers().Count();
    {
        RecordingManager second;
        EXPECT_EQ(KalvoraRenderer::effectManagers().Count(), before + 1);
        // A second removal of the same node does nothing.
        auto node = KalvoraRenderer::RegisterEffectManager(&second);
        KalvoraRenderer::UnregisterEffectManager(node);
        KalvoraRenderer::UnregisterEffectManager(node);
    }
    EXPECT_EQ(KalvoraRenderer::effectManagers().Count(), before);
}

} // namespace
