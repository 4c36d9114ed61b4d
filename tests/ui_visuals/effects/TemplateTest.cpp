/*
 * Follows field values from a JSON template through Instantiate into the effect components, the
 * material key and finally the keywords of the drawn material.
 */
#include "EffectTestSupport.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "ui_visuals/UIDepthEffect.h"
#include "ui_visuals/UIGradient.h"
#include "ui_visuals/UIGrayscale.h"
#include "ui_visuals/UISkew.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;

class TemplateTest : public EffectFixture {};

TEST_F(TemplateTest, TemplateValuesReachTheEffectsAndTheKeyAtCreation) {
    auto tmpl = engine::LoadTemplate(
        R"({"kalvora": "template", "version": 1, "root": {"name": "Badge", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}},
        {"type": "Image"},
        {"type": "Kalvora.UIGrayscale", "fields": {"grayscale": 300}},
        {"type": "Kalvora.UIGradient", "fields": {"gradientMode": 2, "vertex1": [1, 0, 0, 1], "useGraphicAlpha": false}},
        {"type": "Kalvora.UIDepthEffect", "fields": {"directionAndDepth": [2, -2], "onlyInitialCharactersGenerateDepth": false}},
        {"type": "Kalvora.UIFlippable", "fields": {"veritical": true}}]}})",
        "badge");
    ASSERT_TRUE(tmpl) << ::testing::PrintToString(ErrorLines());
    // The UIMaterialEffect is missing from the JSON too; it appears when the instance is created,
    // which is why the same lookup succeeds on go.
    EXPECT_FALSE(tmpl->GetComponent<UIMaterialEffect>()) << "a template runs no hook";
    engine::GameObject* go = engine::Instantiate(tmpl.get(), canvas_->transform());
    auto* gradient = go->GetComponent<UIGradient>();
    EXPECT_EQ(gradient->GradientMode(), UIGradient::GradientModeEnum::GlobalTextArea);
    // Field names in the JSON differ from the accessors: vertex1 fills Color1, and veritical fills
    // Vertical. They have to be written exactly as the template above spells them.
    EXPECT_EQ(gradient->Color1(), engine::Color::red);
    EXPECT_FALSE(gradient->UseGraphicAlpha());
    EXPECT_EQ(go->GetComponent<UIDepthEffect>()->DirectionAndDepth(), engine::Vector2(2, -2));
    EXPECT_TRUE(go->GetComponent<UIFlippable>()->Vertical());
    EXPECT_EQ(go->GetComponent<UIGrayscale>()->GrayScale(), 300);
    ASSERT_TRUE(go->GetComponent<UIMaterialEffect>());
    // The key is filled before the first canvas update: 300 keeps its low byte, 44. That lies
    // between 0 and 255, so the update below selects the blending keyword, not the full grayscale
    // one.
    EXPECT_EQ(go->GetComponent<UIMaterialEffect>()->MaterialKey().grayscale, 44);
    engine::CanvasUpdate::Run();
    EXPECT_EQ(go->GetComponent<engine::Image>()->canvasRenderer().material->shaderKeywords(),
              std::vector<std::string>{"UIEFFECT_GRAYSCALE_LERP"});
}

} // namespace
} // namespace kalvora::test
