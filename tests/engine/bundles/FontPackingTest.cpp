/*
 * Packs fonts through the content builder and loads them back as Font objects. One test carries a
 * real font file and a font document through build, open and load; the other shows that the
 * builder refuses a file which merely has a font's extension.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BundleTestSupport.h"
#include "engine/assets/Font.h"
#include "engine/content/Files.h"

namespace kalvora::test {
namespace {

// Finds the font beside the running test program through /proc, so it does not depend on the
// working directory. An unreadable file gives an empty vector and no error at this point.
std::vector<uint8_t> DefaultFontFile() {
    auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    auto bytes = engine::Files::ReadAllBytes((program / "Fonts" / "DejaVuSans.ttf").string());
    return bytes ? *bytes : std::vector<uint8_t>{};
}

using FontPackingTest = BundleFixture;

TEST_F(FontPackingTest, FontFilesTravelInBundlesAndFontDocumentsNameTheirFace) {
    WriteContent("fonts/Body.ttf", DefaultFontFile());
    WriteContent(
        "fonts/Title.font",
        R"({"kalvora": "asset", "version": 1, "type": "Font", "fields": {"face": "FixedAdvance", "fontSize": 30}})");
    auto built = Build(R"({"bundles": [{"name": "fonts", "files": ["fonts/*"]}]})");
    ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);
    auto bundle = engine::AssetBundle::LoadFromFile(PackedFile(built, "fonts"));
    ASSERT_TRUE(bundle);

    auto body = bundle->LoadAsset<engine::Font>("Body.ttf");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->name(), "body"); // asset paths are lower case
    EXPECT_TRUE(body->hasFaceData());
    EXPECT_FALSE(body->usesFallbackFace());
    EXPECT_TRUE(body->HasCharacter('A'));

    // The document carries no font data, only the name of a face, so GetFace has to find
    // "FixedAdvance" by that name.
    auto title = bundle->LoadAsset<engine::Font>("Title.font");
    ASSERT_TRUE(title) << (ErrorLines().empty() ? "" : ErrorLines()[0]);
    EXPECT_EQ(title->fontSize, 30);
    EXPECT_EQ(title->GetFace().name(), "FixedAdvance");
    EXPECT_TRUE(ErrorLines().empty());
    bundle->Unload(true);
}

// The builder judges a font by its bytes: the .otf ending does not help plain text through.
TEST_F(FontPackingTest, AFontFileThatIsNotAFontFailsTheBuild) {
    WriteContent("fonts/Fake.otf", std::string("just some text, not a font"));
    auto built = Build(R"({"bundles": [{"name": "fonts", "files": ["fonts/*"]}]})");
    EXPECT_FALSE(built.ok);
    ASSERT_FALSE(built.errors.empty());
    EXPECT_NE(built.errors[0].find("is not a TrueType or OpenType font"), std::string::npos)
        << built.errors[0];
}

} // namespace
} // namespace kalvora::test
