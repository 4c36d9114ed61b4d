/*
 * Gives each bundle test a folder of its own, fills it with a small standard game, builds that
 * into bundles and clears it all away afterwards. Content goes into a subfolder, the description
 * is written beside it, and Build passes both to the content builder along with the two output
 * folders. The texts refer to one another by file, bundle and type name, so renaming something in
 * one of them means changing the others too.
 */
#include "BundleTestSupport.h"

#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/data/Type.h"

namespace kalvora::test {

// The login template names this type as "Test.IconHolder", so both parts of the name have to match
// its JSON.
KALVORA_TYPE(kalvora::test::IconHolder, "Test", engine::Behaviour);

void IconHolder::DeclareFields(engine::FieldList<IconHolder>& f) {
    // The key under which the template stores the reference; it has to stay equal to the one in
    // the JSON.
    f.Add("icon", &IconHolder::icon);
}

void BundleFixture::SetUp() {
    EngineFixture::SetUp();
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test and process id together keep runs at the same time out of each other's folders.
    root_ =
        std::filesystem::temp_directory_path() / ("kalvora-bundles-" + std::string(info->test_suite_name()) +
                                                  "-" + info->name() + "-" + std::to_string(::getpid()));
    for (auto& c : root_.string())
        if (c == '\\') c = '/';
    // Clears what an earlier run with the same process id may have left, as old files would end up
    // in the build.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content");
}

void BundleFixture::TearDown() {
    // The order matters: pending reads finish, a frame completes their requests, and only then can
    // unloading catch the bundles they opened.
    engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(10));
    Step();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    engine::Resources::Reset();
    EngineFixture::TearDown();
    std::error_code ec;
    // With an error code this overload reports failure instead of throwing, so a folder that
    // cannot be removed does not fail the test.
    std::filesystem::remove_all(root_, ec);
}

void BundleFixture::WriteContent(const std::string& rel, const std::string& text) {
    WriteContent(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

void BundleFixture::WriteContent(const std::string& rel, const std::vector<uint8_t>& bytes) {
    auto path = root_ / "content" / rel;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps PNG bytes and line ends as they are on platforms that translate newlines.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

engine::ContentBuildResult BundleFixture::Build(const std::string& description) {
    auto desc = root_ / "description.json";
    // The temporary stream closes at the end of this statement, so the description is complete on
    // disk before the builder opens it.
    std::ofstream(desc) << description;
    engine::ContentBuildOptions o;
    o.contentFolder = content();
    o.descriptionPath = desc.string();
    o.packageFolder = package();
    o.serverFolder = server();
    return engine::ContentBuilder::Build(o);
}

void BundleFixture::WriteStandardContent() {
    engine::Texture2D icon(2, 2);
    icon.SetPixel(0, 0, engine::Color32(255, 0, 0, 255));
    icon.Apply();
    WriteContent("textures/Icon.png", icon.EncodeToPNG());
    WriteContent("textures/icon.sprite", R"({"kalvora": "asset", "version": 1, "type": "Sprite",
        "fields": {"texture": {"$asset": {"assetName": "icon.png"}}, "rect": [0, 0, 2, 2], "pivot": [1, 1]}})");
    WriteContent("textures/effect.shader",
                 R"({"kalvora": "asset", "version": 1, "type": "Shader", "name": "UI/Effect",
        "fields": {"keywords": ["UIEFFECT_BLUR"], "renderQueue": 3000}})");
    WriteContent("textures/icon.mat", R"({"kalvora": "asset", "version": 1, "type": "Material",
        "fields": {"shader": {"$asset": {"assetName": "effect.shader"}}, "shaderKeywords": ["UIEFFECT_BLUR"],
                   "textures": [{"name": "_MainTex", "value": {"$asset": {"assetName": "icon.png"}}}]}})");
    WriteContent("data/ReadMe.txt", "hello bundles");
    // This reference names its bundle because the icon is packed in another one; the sprite and
    // material sit beside their assets and give the file name alone.
    WriteContent("ui/login.prefab", R"({"kalvora": "template", "version": 1, "root": {"name": "Login",
        "components": [{"type": "Test.IconHolder",
            "fields": {"icon": {"$asset": {"bundleName": "common", "assetName": "assets/game/textures/icon.png"}}}}],
        "children": [{"name": "Title"}]}})");
    WriteContent("scenes/Town.unity",
                 R"({"kalvora": "scene", "version": 1, "objects": [{"name": "TownHall"}]})");
    WriteContent("lua/main.lua", "local login = require('ui.login')\nfunction GameUpdate() end\n");
    WriteContent("lua/ui/Login.lua", "local M = {}\nfunction M.Show() return 1 end\nreturn M\n");
}

const char* BundleFixture::StandardDescription() {
    return R"({
        "version": "7",
        "bundles": [
            {"name": "common", "prefix": "Assets/Game", "files": ["textures/*", "data/*.txt"]},
            {"name": "ui/login", "prefix": "Assets/Game/", "files": ["ui/**/*.prefab"]},
            {"name": "scenes/town", "prefix": "Assets/Game", "files": ["scenes/Town.unity"], "dependencies": ["common"]}
        ],
        "scripts": [{"folder": "lua", "bundle": "luajit/game"}],
        "aliases": [["ui/login-{hash:ui/login}", "ui/login-{hash:ui/login}"]]
    })";
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string BundleFixture::ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string BundleFixture::PackedFile(const engine::ContentBuildResult& r, const std::string& bundle) const {
    for (auto& b : r.bundles)
        if (b.name == bundle) return package(b.packedPath);
    // No bundle has this name; the empty path makes the open that follows fail.
    return {};
}

} // namespace kalvora::test
