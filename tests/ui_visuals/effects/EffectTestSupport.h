#pragma once
// A canvas with small graphics to run mesh effects on: a one-glyph or two-line label in a
// fixed-advance font (10 units a glyph), a 100 x 50 simple image, and the "UI/Effect" shader.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/assets/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/FontUpdateTracker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "support/EngineFixture.h"
#include "ui_visuals/UIEffectMaterial.h"
#include "ui_visuals/UIMeshEffect.h"

namespace kalvora::test {

inline const std::vector<std::string> kEffectKeywords = {
    "UIEFFECT_BLUR",        "UIEFFECT_OVERLAY",   "UIEFFECT_OVERLAY_ANIMATION",
    "UIEFFECT_INNER_BEVEL", "UIEFFECT_GRAYSCALE", "UIEFFECT_GRAYSCALE_LERP"};

class EffectFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::CanvasUpdate::ResetForTest();
        engine::FontUpdateTracker::Reset();
        Kalvora::UIVertexListPool::ResetForTest();
        Kalvora::UIEffectMaterialCache::ResetForTest();
        RegisterEffectShader();
        canvas_ = UI("Canvas")->AddComponent<engine::Canvas>();
        font_ = engine::Font::CreateFixedAdvance("Fixed");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::CanvasUpdate::ResetForTest();
        engine::FontUpdateTracker::Reset();
        Kalvora::UIVertexListPool::ResetForTest();
        Kalvora::UIEffectMaterialCache::ResetForTest();
    }
    static void RegisterEffectShader() {
        engine::Shader::Register(engine::New<engine::Shader>("UI/Effect", kEffectKeywords));
    }
    engine::GameObject* UI(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::CreateUIObject(name, parent ? parent->transform() : nullptr);
    }
    static engine::RectTransform* RT(engine::GameObject* go) {
        return dynamic_cast<engine::RectTransform*>(go->transform());
    }
    // A label in a rect of `size` (upper-left aligned, 10 x 10 glyphs).
    engine::Text* MakeText(const std::string& text, engine::Vector2 size = {100, 50}) {
        auto* go = UI("Label", canvas_->gameObject());
        RT(go)->SetSizeDelta(size);
        auto* t = go->AddComponent<engine::Text>();
        t->SetFont(font_);
        t->SetFontSize(10);
        t->SetText(text);
        return t;
    }
    engine::Image* MakeImage(engine::Vector2 size = {100, 50}) {
        auto* go = UI("Image", canvas_->gameObject());
        RT(go)->SetSizeDelta(size);
        return go->AddComponent<engine::Image>();
    }
    // The graphic's mesh after a canvas update, as a triangle stream.
    static std::vector<engine::UIVertex> Stream(engine::Graphic* g) {
        engine::CanvasUpdate::Run();
        std::vector<engine::UIVertex> out;
        const auto& r = g->canvasRenderer();
        for (int i : r.indices)
            out.push_back(r.vertices[size_t(i)]);
        return out;
    }
    static engine::Vector2 XY(const engine::UIVertex& v) { return {v.position.x, v.position.y}; }

    engine::Canvas* canvas_ = nullptr;
    std::shared_ptr<engine::Font> font_;
};

inline void ExpectNear(engine::Vector2 a, engine::Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

} // namespace kalvora::test

namespace kalvora::test {

// A stream effect doing whatever the test asks (an earlier effect in a chain).
class StampEffect : public Kalvora::UIStreamMeshEffect {
  public:
    std::function<void(Kalvora::UIVertexList&)> stamp;
    Kalvora::UIVertexList* ModifyVertices(Kalvora::UIVertexList& list) override {
        if (stamp) stamp(list);
        return &list;
    }
};

} // namespace kalvora::test
