/*
 * Tests how a UI effect places its renderers among the canvases, clips them to a mask, and keeps
 * particles running while the game is paused, plus a camera post effect. MakeEffect builds an
 * effect from a list of relative orders and records its renderers and their shared materials,
 * which the tests then compare with what the effect wrote. Clipping must go into private material
 * copies, never into the shared ones, and those copies must be released however the objects are
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/assets/Material.h"
#include "engine/render/CameraPass.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectMask.h"
#include "ui/UIEffect.h"

using engine::GameObject;
using engine::Material;
using engine::Renderer;
using engine::Vector4;

namespace {

class EffectTest : public kalvora::test::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        root = MakeCanvas("Screen");
        scaler = root->gameObject()->AddComponent<engine::CanvasScaler>();
        // With a scale of 1 local and world numbers would be equal, and a clip rect written in the
        // wrong space would go unnoticed.
        scaler->SetScaleFactor(2); // world values differ from the canvas's local ones
    }
    // An effect under `parent` with one child renderer per relative order, each with a
    // shared material of its own.
    UIEffect* MakeEffect(GameObject* parent, const std::vector<int>& relative) {
        auto* go = UI("effect", parent);
        // The object stays inactive until the renderers and the effect are in place, so the effect
        // wakes up with its children already there and their relative orders set.
        go->SetActive(false);
        for (size_t i = 0; i < relative.size(); ++i) {
            auto* child = GameObject::Create("r" + std::to_string(i));
            child->transform()->SetParent(go->transform(), false);
            auto* r = child->AddComponent<Renderer>();
            r->SetSortingOrder(relative[i]);
            auto m = std::make_shared<Material>();
            m->SetName("m" + std::to_string(i));
            r->SetSharedMaterial(m);
            shared.push_back(m);
            renderers.push_back(r);
        }
        auto* effect = go->AddComponent<UIEffect>();
        go->SetActive(true);
        return effect;
    }
    // Reads the recorded renderers through raw pointers, so the list has to be cleared before
    // those of a destroyed effect could be read again.
    std::vector<int> Orders() const {
        std::vector<int> out;
        for (auto* r : renderers)
            out.push_back(r->sortingOrder());
        return out;
    }
    engine::Canvas* root = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    // Entry i belongs to renderers[i] only while both lists grow together. Tests that clear
    // renderers alone must not pair the two by index afterwards.
    std::vector<std::shared_ptr<Material>> shared;
    std::vector<Renderer*> renderers;
};

TEST_F(EffectTest, RendererOrdersKeepTheirPlaceInsideTheOrdersDecade) {
    // Relative 0 takes the order itself; the others stay inside its block of ten. With 28,
    // relative 1 gives 27 instead of 29 and relative 2 gives 28 instead of 30; with 105, relative
    // 12 gives 101 instead of 117. At the largest int the sum would overflow, so the order is
    // kept. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
    struct Case {
        int order;
        std::vector<int> relative, expected;
    } cases[] = {
        {23, {0, 1, 2}, {23, 24, 25}},
        {28, {0, 1, 2}, {28, 27, 28}},
        {101, {0, 1, 2, 3}, {101, 102, 103, 104}},
        {109, {0, 1, 2}, {109, 107, 108}},
        {105, {0, 3, 12}, {105, 108, 101}},
        {2147483647, {0, 1, 2}, {2147483647, 2147483647, 2147483647}},
        {-2147483647 - 1, {0, 5}, {-2147483647 - 1, -2147483647 - 1 + 5}},
    };
    for (const auto& c : cases) {
        renderers.clear();
        auto* effect = MakeEffect(root->gameObject(), c.relative);
        effect->SetOverrideOrder(c.order);
        EXPECT_EQ(Orders(), c.expected) << c.order;
        // Destroyed at once rather than at the end of the frame, so the next case starts without
        // this effect in the screen.
        engine::Object::DestroyImmediate(effect->gameObject());
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(EffectTest, TakesItsOrderFromItsPlaceInTheScreen) {
    root->SetSortingOrder(100);
    auto* window = UI("window", root->gameObject());
    window->AddComponent<engine::Canvas>();
    window->AddComponent<UIOverrideOrder>();
    auto* effect = MakeEffect(root->gameObject(), {0, 1});
    // The root has 100, the window, first in the hierarchy, takes 101, and the effect after it
    // takes 102. Its renderers add their relative 0 and 1 to that.
    Step(2);
    EXPECT_EQ(effect->groupCanvas(), root);
    EXPECT_EQ(Orders(), (std::vector<int>{102, 103})); // after the window
    EXPECT_EQ(window->GetComponent<engine::Canvas>()->sortingOrder(), 101);
}

TEST_F(EffectTest, ValidClipWritesWorldRectIntoEveryRendererMaterialAndInvalidKeepsIt) {
    auto* mask = Box("mask", root->gameObject(), 0, 0, 200, 100);
    mask->AddComponent<engine::RectMask>();
    auto* effect = MakeEffect(mask, {0, 1});
    auto own = std::make_shared<Material>();
    // Switched on by hand so that the effect's own material has a keyword to lose when the clip
    // becomes invalid.
    own->EnableKeyword(UIEffect::kClipKeyword);
    effect->SetMaterial(own);
    Step();
    // Stops the test here on a wrong count, since the loop below indexes the list.
    ASSERT_EQ(effect->materialList().size(), 2u);
    // The canvas is twice the pixel size: its centre (640, 360), one unit two pixels.
    const Vector4 world(640 - 200, 360 - 100, 640 + 200, 360 + 100);
    for (size_t i = 0; i < renderers.size(); ++i) {
        Material* m = renderers[i]->materials()[0].get();
        EXPECT_EQ(effect->materialList()[i].get(), m);
        EXPECT_TRUE(m->IsKeywordEnabled(UIEffect::kClipKeyword));
        EXPECT_TRUE(m->IsKeywordEnabled(UIEffect::kWorldPosKeyword));
        EXPECT_EQ(m->GetVector(UIEffect::kClipRectProperty), world);
        EXPECT_FALSE(shared[i]->IsKeywordEnabled(UIEffect::kClipKeyword)); // private copies only
    }
    // Without its mask the clip is invalid: the effect's own material drops the keyword, while the
    // renderer copies keep both the keyword and the last rectangle.
    mask->GetComponent<engine::RectMask>()->SetEnabled(false);
    Step();
    EXPECT_FALSE(own->IsKeywordEnabled(UIEffect::kClipKeyword));
    for (auto& m : effect->materialList()) {
        EXPECT_TRUE(m->IsKeywordEnabled(UIEffect::kClipKeyword));
        EXPECT_EQ(m->GetVector(UIEffect::kClipRectProperty), world);
    }

    // Destroyed with its renderers: every copy is released once, nothing is logged.
    const auto copies = effect->materialList();
    engine::Object::Destroy(effect->gameObject());
    Step();
    for (auto& m : copies)
        EXPECT_TRUE(m->IsDestroyed());

    // The other order: a renderer goes first, the effect's destroy of its copy does nothing.
    renderers.clear();
    auto* second = MakeEffect(mask, {0});
    // Setting a valid rect directly creates the private copy at once, without waiting for a frame.
    second->SetClipRect(engine::Rect(0, 0, 10, 10), true);
    const auto copy = second->materialList().at(0);
    engine::Object::Destroy(renderers[0]->gameObject());
    Step();
    EXPECT_TRUE(copy->IsDestroyed());
    engine::Object::Destroy(second->gameObject());
    Step();
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(EffectTest, OutsideAScaledCanvasNeitherOrdersNorClips) {
    // This canvas has no CanvasScaler, and so the effect finds no root: even with a mask above it,
    // no copies are made.
    auto* plain = MakeCanvas("Plain");
    auto* mask = Box("mask", plain->gameObject(), 0, 0, 200, 100);
    mask->AddComponent<engine::RectMask>();
    auto* effect = MakeEffect(mask, {0});
    Step(2);
    EXPECT_EQ(effect->rootCanvasTransform(), nullptr);
    EXPECT_EQ(effect->groupCanvas(), nullptr);
    EXPECT_TRUE(effect->materialList().empty());
}

TEST_F(EffectTest, ParticlesRunOnRealTimeAtTimeScaleZeroOnlyWhenAsked) {
    // Particle systems are collected when the effect is created.
    auto* plainGo = UI("plain", root->gameObject());
    auto* p2 = plainGo->AddComponent<engine::ParticleSystem>();
    plainGo->SetActive(false);
    plainGo->AddComponent<UIEffect>();
    plainGo->SetActive(true);
    auto* fxGo = UI("fx", root->gameObject());
    auto* p3 = fxGo->AddComponent<engine::ParticleSystem>();
    fxGo->SetActive(false);
    fxGo->AddComponent<UIEffect>()->IsIgnoreTimeScale = true;
    fxGo->SetActive(true);
    Step(2);
    engine::Time::SetTimeScale(0);
    // Taken after time has stopped, so that only frames at scale 0 count. Eight frames of 1/32 s
    // make the 0.25 expected from the second system.
    const double t2 = p2->simulatedTime(), t3 = p3->simulatedTime();
    Step(8);
    EXPECT_DOUBLE_EQ(p2->simulatedTime(), t2);         // stands still
    EXPECT_NEAR(p3->simulatedTime() - t3, 0.25, 1e-6); // eight frames of real time
    EXPECT_TRUE(p3->lastSimulateFixedTimeStep());
    engine::Time::SetTimeScale(1);
    // simulatedTime does not grow during ordinary frames, so it shows whether the effect is still
    // stepping the system by hand; at scale 1 it must have stopped.
    const double t3b = p3->simulatedTime();
    Step(4);
    EXPECT_DOUBLE_EQ(p3->simulatedTime(), t3b); // the engine runs it again
}

TEST_F(EffectTest, PostEffectCopiesThroughItsMaterialOrUnchanged) {
    auto* cam = GameObject::Create("cam")->AddComponent<engine::Camera>();
    cam->backgroundColor = engine::Color(0.25f, 0.5f, 0.75f, 1);
    auto* go = cam->gameObject();
    // Inactive until the shader is assigned, because the material is built on activation and the
    // check below runs before any frame.
    go->SetActive(false);
    auto* post = go->AddComponent<UICameraPostEffect>();
    post->shader = std::make_shared<engine::Shader>("Hidden/UIPost");
    go->SetActive(true);
    ASSERT_NE(post->material(), nullptr);
    EXPECT_EQ(post->material()->GetColor(UICameraPostEffect::kCameraColorProperty), cam->backgroundColor);
    EXPECT_EQ(post->material()->hideFlags(), engine::HideFlags::DontSave);
    // The record of copies is shared and keeps growing, so it is emptied before each frame whose
    // single copy is checked.
    engine::CameraPass::ClearRecords();
    Step();
    ASSERT_EQ(engine::CameraPass::copies().size(), 1u);
    EXPECT_EQ(engine::CameraPass::copies()[0].material.get(), post->material());

    // A rebuild retires the old material at the end of the frame; without a shader the image
    // is copied unchanged.
    engine::Material* old = post->material();
    // A weak reference does not keep the material alive. The raw pointer must not be read after
    // the Step, as the object may be freed by then, so both an expired reference and a destroyed
    // object are accepted.
    std::weak_ptr<engine::Object> oldRef = std::static_pointer_cast<engine::Object>(old->shared_from_this());
    post->shader = nullptr;
    post->Rebuild();
    EXPECT_EQ(post->material(), nullptr);
    EXPECT_FALSE(old->IsDestroyed());
    engine::CameraPass::ClearRecords();
    Step();
    EXPECT_TRUE(oldRef.expired() || oldRef.lock()->IsDestroyed());
    ASSERT_EQ(engine::CameraPass::copies().size(), 1u);
    EXPECT_EQ(engine::CameraPass::copies()[0].material.get(), nullptr);
}

} // namespace
