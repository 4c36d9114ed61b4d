// Translated texts: the language switch rewriting them, the per-language fonts from the pool,
// a text bind taking the translation as its format, and the fonts given back.
#include <gtest/gtest.h>

#include "assets/pools/PoolsTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/UIVariableBindText.h"
#include "ui_visuals/TextI18N.h"
#include "ui_visuals/i18n/MoFixtures.h"

using engine::SystemLanguage;
using Kalvora::I18N;
using Kalvora::TextI18N;

namespace {

class TextI18NTest : public kalvora::test::PoolsFixture {
  protected:
    void SetUp() override {
        I18N::ResetForTest();
        PoolsFixture::SetUp();
        canvas_ = engine::CreateUIObject("Canvas")->AddComponent<engine::Canvas>();
        fonts_ = engine::ScriptableObject::CreateInstance<Kalvora::I18NFont>();
        fonts_->entries = {{SystemLanguage::Russian, {"fonts", "f0.font"}},
                           {SystemLanguage::ChineseSimplified, {"fonts", "f1.font"}}};
        I18N::LoadMO(kalvora::test::CompileMo(kalvora::test::kRussianPo));
    }
    void TearDown() override {
        I18N::ResetForTest();
        PoolsFixture::TearDown();
    }
    // A label translating `source`, made inactive first so its fields are in place at creation.
    TextI18N* Label(const std::string& source, bool withFonts, bool withBind = false) {
        auto* go = engine::CreateUIObject("Label", canvas_->transform());
        go->SetActive(false);
        auto* text = go->AddComponent<engine::Text>();
        text->SetText("untranslated");
        if (withBind) go->AddComponent<Kalvora::UIVariableBindText>();
        auto* t = go->AddComponent<TextI18N>();
        t->text = source;
        if (withFonts) t->font = fonts_;
        go->SetActive(true);
        return t;
    }
    static engine::Text* Graphic(TextI18N* t) { return t->GetComponent<engine::Text>(); }
    static int FontRefs(const std::string& name) {
        auto& pool = Kalvora::FontPool::Instance();
        auto entry = pool.FindEntry(pool.Normalise({"fonts", name}));
        return entry ? entry->ReferenceCount() : 0;
    }

    engine::Canvas* canvas_ = nullptr;
    std::shared_ptr<Kalvora::I18NFont> fonts_;
};

TEST_F(TextI18NTest, WithoutAFontTableTheSwitchRewritesTheTextInPlace) {
    auto* label = Label("Hello", false);
    EXPECT_EQ(Graphic(label)->text(), "Привет") << "translated at creation";
    const auto font = Graphic(label)->fontAsset();
    auto table = engine::ScriptableObject::CreateInstance<Kalvora::I18NCatalog>();
    table->entries = {{SystemLanguage::English, {}}}; // English: no catalogue, the source shows
    I18N::SetCatalog(table);
    I18N::SetLanguage(SystemLanguage::English);
    EXPECT_EQ(Graphic(label)->text(), "Hello") << "inside the language write";
    EXPECT_EQ(Graphic(label)->fontAsset(), font);

    // Disabled during a change, it keeps the old text also once enabled again.
    I18N::LoadMO(kalvora::test::CompileMo(kalvora::test::kRussianPo));
    label->SetEnabled(false);
    I18N::SetLanguage(SystemLanguage::Russian);
    label->SetEnabled(true);
    EXPECT_EQ(Graphic(label)->text(), "Hello");

    // A plural text takes the form for Number; a later write waits for the next pass.
    auto* apples = Label("apple", false);
    apples->pluralText = "apples";
    apples->TranslateText();
    EXPECT_EQ(Graphic(apples)->text(), "яблок") << "the form for 0";
    apples->SetNumber(1);
    EXPECT_EQ(Graphic(apples)->text(), "яблок");
    apples->TranslateText();
    EXPECT_EQ(Graphic(apples)->text(), "яблоко");
}

TEST_F(TextI18NTest, ATextBindTakesTheTranslationAsItsFormat) {
    auto* label = Label("Hello {0}, you have {1}", false, true);
    auto* bind = label->GetComponent<Kalvora::UIVariableBindText>();
    ASSERT_TRUE(bind->Format());
    EXPECT_EQ(*bind->Format(), "Привет {0}, у вас {1}");
    EXPECT_EQ(Graphic(label)->text(), "untranslated") << "the graphic is the bind's to write";
}

TEST_F(TextI18NTest, FontsFollowTheLanguageAndAreGivenBack) {
    I18N::SetLanguage(SystemLanguage::Russian);
    auto* label = Label("Hello", true);
    ASSERT_TRUE(StepUntil([&] { return Graphic(label)->text() == "Привет"; }));
    ASSERT_NE(Graphic(label)->font(), nullptr);
    EXPECT_EQ(Graphic(label)->font()->name(), "f0");
    EXPECT_EQ(FontRefs("f0.font"), 1) << "one font held";

    // Two quick switches: the first font comes back at once, only the second is shown.
    I18N::SetLanguage(SystemLanguage::ChineseSimplified);
    I18N::SetLanguage(SystemLanguage::Russian);
    Step(5);
    EXPECT_EQ(FontRefs("f1.font"), 0);
    EXPECT_EQ(FontRefs("f0.font"), 1) << "the same font again is held once";
    EXPECT_EQ(Graphic(label)->font()->name(), "f0");

    // A language without a font entry: logged, the built-in font, the text unchanged.
    I18N::SetLanguage(SystemLanguage::Korean);
    EXPECT_TRUE(LogContains("The text Label can not find font for language: Korean"));
    EXPECT_EQ(Graphic(label)->font()->name(), "Arial.ttf");
    EXPECT_EQ(Graphic(label)->text(), "Привет");
    EXPECT_EQ(FontRefs("f0.font"), 0) << "the held font went back with the switch";

    // Destroyed while its font loads: the font comes back and nothing is written.
    I18N::SetLanguage(SystemLanguage::Russian);
    engine::Object::Destroy(label->gameObject());
    Step(5);
    EXPECT_EQ(FontRefs("f0.font"), 0);
}

TEST_F(TextI18NTest, AFailedFontKeepsTheCurrentFontAndWritesTheTranslation) {
    fonts_->entries = {{SystemLanguage::Russian, {"fonts", "missing.font"}}};
    I18N::SetLanguage(SystemLanguage::Russian);
    auto* label = Label("Hello", true);
    const auto font = Graphic(label)->fontAsset();
    ASSERT_TRUE(StepUntil([&] { return Graphic(label)->text() == "Привет"; }));
    EXPECT_EQ(Graphic(label)->fontAsset(), font);
}

} // namespace
