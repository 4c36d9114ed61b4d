/*
 * Checks the road from effect components to the material a graphic is drawn with. Writers such as
 * UIBlur and UIGrayscale put their values into one UIEffectMaterialKey held by the
 * UIMaterialEffect on their object; the key decides keywords and properties of a UI/Effect
 * material, and UIEffectMaterialCache hands equal keys the same counted instance. A setter changes
 * the key at once, while the canvas renderer's material is read after CanvasUpdate::Run. The clip
 * modifier goes another way and draws with its own copy of the graphic's base material.
 */
#include <cmath>
#include <limits>

#include "EffectTestSupport.h"
#include "ui_visuals/UIBlur.h"
#include "ui_visuals/UIClipModifier.h"
#include "ui_visuals/UIGrayscale.h"
#include "ui_visuals/UIInnerBevel.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;
using engine::Material;
using engine::Vector2;
using engine::Vector4;

class MaterialTest : public EffectFixture {
  protected:
    std::shared_ptr<engine::Texture2D> Texture() { return engine::New<engine::Texture2D>(4, 4); }
    static std::vector<std::string> Keywords(const Material* m) { return m->shaderKeywords(); }
};

// Builds keys by hand and calls CreateMaterial directly, so neither components nor the cache take
// part. The keyword list is compared as a whole, which also proves that untouched fields of the
// key switch nothing on.
TEST_F(MaterialTest, EachKeyGivesItsKeywordsAndProperties) {
    auto tex = Texture();
    struct Case {
        const char* name;
        UIEffectMaterialKey key;
        std::vector<std::string> keywords;
        std::function<void(const Material&)> check;
    };
    auto key = [](auto change) {
        UIEffectMaterialKey k;
        change(k);
        return k;
    };
    // _GrayLerp is 1 - grayscale / 255: 128 gives 127 / 255 = 0.498 and 254 gives 1 / 255. At 255
    // the blend would be 0, so the plain keyword is used and the property is not set.
    std::vector<Case> cases = {
        {"grayscale 128",
         key([](auto& k) { k.grayscale = 128; }),
         {"UIEFFECT_GRAYSCALE_LERP"},
         [](const Material& m) { EXPECT_NEAR(m.GetFloat("_GrayLerp"), 0.498f, 1e-3f); }},
        {"grayscale 254",
         key([](auto& k) { k.grayscale = 254; }),
         {"UIEFFECT_GRAYSCALE_LERP"},
         [](const Material& m) { EXPECT_NEAR(m.GetFloat("_GrayLerp"), 1.0f / 255, 1e-6f); }},
        {"grayscale 255",
         key([](auto& k) { k.grayscale = 255; }),
         {"UIEFFECT_GRAYSCALE"},
         [](const Material& m) { EXPECT_FALSE(m.HasProperty("_GrayLerp")); }},
        {"overlay speed 0",
         key([&](auto& k) {
             // Speed keeps its default here, which selects the still overlay keyword and leaves
             // _OverlaySpeed unset; 0.5 in the next case selects the animated keyword instead of
             // adding to this one.
             k.overlayTexture = tex;
             k.overlayColorMode = ColorModeEnum::Screen;
         }),
         {"UIEFFECT_OVERLAY"},
         [&](const Material& m) {
             EXPECT_FALSE(m.HasProperty("_OverlaySpeed"));
             EXPECT_EQ(m.GetTexture("_OverlayTex"), tex);
             // The mode reaches the shader as its number: Screen is 2 here, Additive is 1 in the
             // bevel case.
             EXPECT_EQ(m.GetInt("_OverlayColorMode"), 2);
         }},
        {"overlay speed 0.5",
         key([&](auto& k) {
             k.overlayTexture = tex;
             k.overlaySpeed = 0.5f;
         }),
         {"UIEFFECT_OVERLAY_ANIMATION"},
         [](const Material& m) { EXPECT_FLOAT_EQ(m.GetFloat("_OverlaySpeed"), 0.5f); }},
        {"negative blur alone", key([](auto& k) { k.blur = -1; }), {}, [](const Material&) {}},
        {"blur 2",
         key([](auto& k) { k.blur = 2; }),
         {"UIEFFECT_BLUR"},
         [](const Material& m) { EXPECT_FLOAT_EQ(m.GetFloat("_BlurDistance"), 2); }},
        {"inner bevel",
         key([](auto& k) {
             k.innerBevel = true;
             k.highlightColor = engine::Color::red;
             k.shadowColorMode = ColorModeEnum::Additive;
             // The key holds offsets in their final size and they are copied unscaled into x and
             // y, with z and w at 0. The division by 500 belongs to the component, before the key.
             k.highlightOffset = {0.002f, -0.004f};
         }),
         {"UIEFFECT_INNER_BEVEL"},
         [](const Material& m) {
             EXPECT_EQ(m.GetColor("_HighlightColor"), engine::Color::red);
             EXPECT_EQ(m.GetInt("_ShadowColorMode"), 1);
             EXPECT_EQ(m.GetVector("_HighlightOffset"), Vector4(0.002f, -0.004f, 0, 0));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.key.CreateMaterial();
        // Stops on null, since the checks below dereference the material. A blur of -1 passes this
        // line with an empty keyword list: it makes the key differ from the default one but does
        // not turn blur on.
        ASSERT_TRUE(m);
        EXPECT_EQ(m->shader()->name(), "UI/Effect");
        EXPECT_EQ(Keywords(m.get()), c.keywords);
        c.check(*m);
    }
    EXPECT_FALSE(UIEffectMaterialKey{}.CreateMaterial()) << "no effect, no material";
}

// (1, 1) becomes 0.002 twice and (-5, 2.5) becomes (-0.01, 0.005), so the sign survives the
// division.
TEST_F(MaterialTest, InnerBevelOffsetsReachTheMaterialDividedBy500) {
    for (auto [offset, expected] : {std::pair{Vector2(1, 1), Vector4(0.002f, 0.002f, 0, 0)},
                                    std::pair{Vector2(-5, 2.5f), Vector4(-0.01f, 0.005f, 0, 0)}}) {
        engine::Image* img = MakeImage();
        auto* bevel = img->gameObject()->AddComponent<UIInnerBevel>();
        bevel->SetBevelDirectionAndDepth(offset);
        engine::CanvasUpdate::Run();
        auto* m = img->canvasRenderer().material.get();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetVector("_HighlightOffset"), expected);
    }
}

TEST_F(MaterialTest, EqualKeysShareOneCountedMaterial) {
    engine::Image* a = MakeImage();
    engine::Image* b = MakeImage();
    a->gameObject()->AddComponent<UIGrayscale>()->SetGrayScale(255);
    b->gameObject()->AddComponent<UIGrayscale>()->SetGrayScale(255);
    engine::CanvasUpdate::Run();
    Material* shared = a->canvasRenderer().material.get();
    ASSERT_TRUE(shared);
    EXPECT_EQ(b->canvasRenderer().material.get(), shared);
    // A key built by hand with the same value finds the entry the two components made, because the
    // cache compares keys by value.
    UIEffectMaterialKey key;
    key.grayscale = 255;
    EXPECT_EQ(UIEffectMaterialCache::ReferenceCount(key), 2);
    EXPECT_EQ(UIEffectMaterialCache::MaterialsMade(), 1);

    // Zero empties a's key, so a gives up its hold; b still has one, and the material must
    // survive.
    a->GetComponent<UIGrayscale>()->SetGrayScale(0);
    engine::CanvasUpdate::Run();
    EXPECT_EQ(UIEffectMaterialCache::ReferenceCount(key), 1);
    EXPECT_FALSE(shared->IsDestroyed());
    EXPECT_NE(a->canvasRenderer().material.get(), shared) << "back to its own material";

    // A raw pointer would not show the destruction; the Ref turns false once its object is gone.
    engine::Ref<Material> watch(shared);
    b->GetComponent<UIGrayscale>()->SetGrayScale(0);
    // No canvas update runs between the setter and this check, so the release has to happen within
    // SetGrayScale.
    EXPECT_EQ(UIEffectMaterialCache::ReferenceCount(key), 0);
    EXPECT_FALSE(watch) << "the last holder destroyed it";

    // One more release of a material the cache no longer knows.
    ClearLog();
    // The whole list of error lines is compared, so the release must log exactly once and nothing
    // else may be left in the log.
    UIEffectMaterialCache::Release(shared);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Can not find the material key."});
}

TEST_F(MaterialTest, ADestroyedMaterialEffectReleasesItsHold) {
    engine::Image* a = MakeImage();
    engine::Image* b = MakeImage();
    a->gameObject()->AddComponent<UIGrayscale>()->SetGrayScale(255);
    b->gameObject()->AddComponent<UIGrayscale>()->SetGrayScale(255);
    engine::CanvasUpdate::Run();
    UIEffectMaterialKey key;
    key.grayscale = 255;
    // Destroying the object must release the hold by itself, without a setter call or a canvas
    // update: the count goes from 2 to 1, then the entry disappears.
    engine::Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(UIEffectMaterialCache::ReferenceCount(key), 1);
    engine::Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(UIEffectMaterialCache::MaterialCount(), 0u) << "no holder left: the material can go";
}

TEST_F(MaterialTest, AMissingShaderIsLoggedAtEveryAttemptAndTheGraphicKeepsItsMaterial) {
    engine::Shader::Unregister("UI/Effect");
    engine::Image* img = MakeImage();
    img->gameObject()->AddComponent<UIBlur>()->SetBlur(3);
    engine::CanvasUpdate::Run();
    // Marks the material for another rebuild and so forces a second attempt; the two lines counted
    // below show that a failure is not remembered.
    img->SetMaterialDirty();
    engine::CanvasUpdate::Run();
    int lines = 0;
    for (const auto& l : ErrorLines())
        lines += l == "Can not found shader: 'UI/Effect'";
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(img->canvasRenderer().material.get(), img->material());
    // A failed attempt must not leave an entry without a material behind.
    EXPECT_EQ(UIEffectMaterialCache::MaterialCount(), 0u);
}

// The first writer brings the UIMaterialEffect and the later ones find it, so their parts meet in
// one key and the cache holds a single material.
TEST_F(MaterialTest, SeveralWritersOnOneObjectMakeOneMaterial) {
    engine::Image* img = MakeImage();
    auto tex = Texture();
    img->gameObject()->AddComponent<UIBlur>()->SetBlur(2);
    img->gameObject()->AddComponent<UIGrayscale>()->SetGrayScale(255);
    auto* overlay = img->gameObject()->AddComponent<UIOverlayTexture>();
    overlay->SetOverlayTexture(tex);
    engine::CanvasUpdate::Run();
    EXPECT_EQ(img->gameObject()->components().size(), 6u) << "transform, image, three writers, one holder";
    Material* m = img->canvasRenderer().material.get();
    ASSERT_TRUE(m);
    // The order of keywords is fixed by the material, not by the components: overlay was added
    // last, yet stands before grayscale.
    EXPECT_EQ(Keywords(m),
              (std::vector<std::string>{"UIEFFECT_BLUR", "UIEFFECT_OVERLAY", "UIEFFECT_GRAYSCALE"}));
    EXPECT_EQ(UIEffectMaterialCache::MaterialCount(), 1u);
}

// Equal keys must have equal hashes, or a hash lookup could miss an entry that Equals would
// accept.
TEST_F(MaterialTest, KeysEqualWithinTheColourToleranceHashAlike) {
    UIEffectMaterialKey a, b;
    a.innerBevel = b.innerBevel = true;
    a.highlightColor = {0.5f, 0.5f, 0.5f, 1};
    b.highlightColor = {0.5f + 1e-6f, 0.5f, 0.5f, 1};
    a.highlightOffset = {0.002f, 0};
    b.highlightOffset = {0.002f + 1e-7f, 0};
    // The two zeros compare equal but differ in their sign bit, so a hash over the raw bytes would
    // tell them apart.
    a.blur = 0.0f;
    b.blur = -0.0f;
    ASSERT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    b.overlayColorMode = ColorModeEnum::Additive;
    EXPECT_FALSE(a.Equals(b)) << "an overlay mode without a texture still counts";
}

TEST_F(MaterialTest, WritersPutTheirWholeBytesIntoTheKey) {
    engine::Image* img = MakeImage();
    auto* blur = img->gameObject()->AddComponent<UIBlur>();
    auto* effect = img->gameObject()->GetComponent<UIMaterialEffect>();
    ASSERT_TRUE(effect) << "added at creation";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Blur is cut to a whole number and limited at both ends: 2.9 gives 2, negative values and NaN
    // give 0, and 1e20 or infinity stop at INT32_MAX, which as a float is 2147483648.
    for (auto [value, expected] : {std::pair{2.9f, 2.0f},
                                   {0.5f, 0.0f},
                                   {-3.0f, 0.0f},
                                   {1.0f, 1.0f},
                                   {nan, 0.0f},
                                   {1e20f, float(INT32_MAX)},
                                   {std::numeric_limits<float>::infinity(), float(INT32_MAX)}}) {
        blur->SetBlur(value);
        EXPECT_EQ(effect->MaterialKey().blur, expected) << value;
    }
    auto* gray = img->gameObject()->AddComponent<UIGrayscale>();
    // The key takes the low byte: 256 gives 0, 300 - 256 gives 44, and -1 gives 255. The getter
    // still returns the number as written.
    for (auto [value, expected] : {std::pair{256, 0}, {300, 44}, {-1, 255}, {128, 128}}) {
        gray->SetGrayScale(value);
        EXPECT_EQ(gray->GrayScale(), value);
        EXPECT_EQ(effect->MaterialKey().grayscale, expected) << value;
    }
    // The infinity written last in the blur loop is still in the key, so clearing the grayscale
    // part must not reset the whole key.
    engine::Object::DestroyImmediate(gray);
    EXPECT_EQ(effect->MaterialKey().grayscale, 0) << "a destroyed grayscale clears its part";
    EXPECT_EQ(effect->MaterialKey().blur, float(INT32_MAX)) << "the other writers' parts stay";
}

TEST_F(MaterialTest, ClipCopyCarriesTheBaseKeywordsAndIsReusedPerComponent) {
    engine::Image* img = MakeImage();
    auto base = engine::New<Material>(engine::Shader::Find("UI/Effect"));
    base->EnableKeyword("UIEFFECT_BLUR");
    base->SetFloat("_BlurDistance", 4);
    img->SetMaterial(base);
    auto* clip = img->gameObject()->AddComponent<UIClipModifier>();
    engine::CanvasUpdate::Run();
    Material* copy = img->canvasRenderer().material.get();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, base.get());
    // The copy keeps the base's keywords and adds its own at the end, while the base, which other
    // graphics may use too, stays without the clip keyword.
    EXPECT_EQ(Keywords(copy), (std::vector<std::string>{"UIEFFECT_BLUR", "ENABLE_UI_CLIP"}));
    EXPECT_FLOAT_EQ(copy->GetFloat("_BlurDistance"), 4);
    EXPECT_FALSE(base->IsKeywordEnabled("ENABLE_UI_CLIP"));

    base->SetFloat("_BlurDistance", 6); // refreshed at the next rebuild, same copy
    img->SetMaterialDirty();
    engine::CanvasUpdate::Run();
    EXPECT_EQ(img->canvasRenderer().material.get(), copy);
    EXPECT_FLOAT_EQ(copy->GetFloat("_BlurDistance"), 6);

    // Taken before the base changes, because the replacement destroys the first copy and a raw
    // pointer could not tell.
    engine::Ref<Material> old(copy);
    img->SetMaterial(engine::New<Material>(engine::Shader::Find("UI/Effect")));
    engine::CanvasUpdate::Run();
    EXPECT_FALSE(old) << "another base replaces the copy";
    Material* second = img->canvasRenderer().material.get();
    // The new base has no keywords, so finding the clip keyword alone proves that nothing of the
    // first base was carried over.
    EXPECT_EQ(Keywords(second), std::vector<std::string>{"ENABLE_UI_CLIP"});
    engine::Ref<Material> last(second);
    engine::Object::DestroyImmediate(clip);
    EXPECT_FALSE(last) << "destroyed with the component";
}

} // namespace
} // namespace kalvora::test
