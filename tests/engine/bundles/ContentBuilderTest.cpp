/*
 * Builds small content sets on disk with the content builder and checks what it writes or why it
 * refuses. The successful builds are followed from the JSON description through the packed files,
 * the manifest and the lookup bundle to objects loaded through AssetBundle, and on to the copies
 * in the server folder. The refusal tests feed broken descriptions, scripts and documents, and
 * expect both an error text in the build result and no package folder at all. Apart from the pure
 * name checks at the end, the tests work in the fixture's temporary folders, so a build leaves its
 * output there for the assertions that follow it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "BundleTestSupport.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/content/Files.h"
#include "engine/content/Md5.h"
#include "engine/scene/GameObject.h"

namespace kalvora::test {
namespace {

using engine::AssetBundle;
using engine::AssetBundleManifest;

// Derives from the shared fixture without adding state; the folders, the standard content and
// Build come from there.
class ContentBuilderTest : public BundleFixture {};

std::vector<std::string> Lines(const std::string& text) {
    return engine::Files::SplitLines(text);
}

// Follows the standard content through a whole cycle. The build result is compared with the files,
// then with the manifest, and last with the objects that come out of the opened bundles, so a
// mismatch shows at the stage where it arises.
TEST_F(ContentBuilderTest, RoundTripBuildsOpensAndLoadsEverything) {
    WriteStandardContent();
    auto r = Build(StandardDescription());
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    // The summary counts six bundles although r.bundles holds five: the sixth is the manifest
    // bundle "AssetBundle", which is written beside them.
    EXPECT_EQ(r.Summary(),
              "bundles 6, assets " + std::to_string(r.assetCount) + ", bytes " + std::to_string(r.byteCount));
    // Assets by bundle: five in "common", one template, one scene, two scripts, one lookup text
    // and one manifest, eleven in total.
    EXPECT_EQ(r.assetCount, 5u + 1 + 1 + 2 + 1 + 1);

    // Every packed file: its MD5 is its hash and its name carries the hash text.
    uint64_t bytes = 0;
    // Sums the sizes along the way, so that the builder's own byte count can be compared with an
    // independent total below.
    for (auto& b : r.bundles) {
        std::string file = package(b.packedPath);
        ASSERT_TRUE(engine::Files::FileExists(file)) << file;
        auto md5 = engine::Md5::OfFile(file);
        ASSERT_TRUE(md5);
        // The hash must come from the finished file and not from the source content, otherwise a
        // reader could not verify a packed file by its name.
        EXPECT_EQ(engine::Hash128::FromBytes(*md5), b.hash) << b.name;
        EXPECT_EQ(b.packedPath, "AssetBundle/" + b.name + "-" + engine::Md5::ToHex(*md5));
        bytes += b.size;
    }
    // The manifest bundle has no record in r.bundles, yet its size belongs to byteCount, so it is
    // added by hand before the comparison.
    bytes += std::filesystem::file_size(package("AssetBundle/AssetBundle"));
    EXPECT_EQ(bytes, r.byteCount);

    // The manifest: order, hashes and dependencies as built.
    auto manifestBundle = AssetBundle::LoadFromFile(package("AssetBundle/AssetBundle"));
    ASSERT_TRUE(manifestBundle);
    EXPECT_EQ(manifestBundle->bundleName(), "AssetBundle");
    auto manifest = manifestBundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    // Bundles keep the order of the description, followed by the script bundle and then the
    // generated lookup bundle. Other checks index r.bundles by position and depend on this order.
    EXPECT_EQ(manifest->GetAllAssetBundles(),
              (std::vector<std::string>{"common", "ui/login", "scenes/town", "luajit/game", "lua_lookup"}));
    for (auto& b : r.bundles)
        EXPECT_EQ(manifest->GetAssetBundleHash(b.name), b.hash) << b.name;
    // An unknown name gives an invalid hash, not a failure, so callers have to test IsValid.
    EXPECT_FALSE(manifest->GetAssetBundleHash("nope").IsValid());
    EXPECT_EQ(manifest->GetAllDependencies("ui/login"),
              std::vector<std::string>{"common"}); // from the template
    EXPECT_EQ(manifest->GetDirectDependencies("scenes/town"), std::vector<std::string>{"common"}); // explicit
    EXPECT_TRUE(manifest->GetAllDependencies("common").empty());
    // Unload(false) closes the bundle but leaves the objects loaded from it alive; the manifest
    // has to answer queries without its bundle.
    manifestBundle->Unload(false);
    EXPECT_EQ(manifest->GetAllAssetBundles().size(), 5u); // still usable

    // Open every bundle (dependencies first, as the manifest lists them) and load every asset.
    std::vector<std::shared_ptr<AssetBundle>> open;
    // "common" comes before the bundles that depend on it, so the references of a template can be
    // resolved by the time it is loaded. The open list holds a reference to the bundles until the
    // test ends.
    for (auto& b : r.bundles) {
        auto bundle = AssetBundle::LoadFromFile(package(b.packedPath));
        ASSERT_TRUE(bundle) << b.name;
        EXPECT_EQ(bundle->bundleName(), b.name);
        // GetAllAssetNames leaves scenes out, so the scene paths are appended to obtain the full
        // list that the build result reports.
        std::vector<std::string> all = bundle->GetAllAssetNames();
        for (auto& s : bundle->GetAllScenePaths())
            all.push_back(s);
        EXPECT_EQ(all, b.assets);
        for (auto& name : bundle->GetAllAssetNames())
            EXPECT_TRUE(bundle->LoadAsset(name)) << name;
        open.push_back(bundle);
    }
    // The streamed ErrorLines()[0] is evaluated only when the expectation fails, which means there
    // is a line to index.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];

    auto common = AssetBundle::FindLoaded("common");
    auto texture = common->LoadAsset<engine::Texture2D>("icon.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->name(), "icon");
    // Compares pointers: the sprite must share the texture object already loaded by name, not hold
    // a second copy with equal pixels. The material's texture and shader are checked the same way.
    EXPECT_EQ(common->LoadAsset<engine::Sprite>("icon.sprite")->texture(), texture);
    auto material = common->LoadAsset<engine::Material>("icon.mat");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name(), "icon");
    EXPECT_EQ(material->mainTexture(), texture);
    EXPECT_TRUE(material->IsKeywordEnabled("UIEFFECT_BLUR"));
    EXPECT_EQ(material->shader(), common->LoadAsset<engine::Shader>("effect.shader"));
    EXPECT_EQ(material->shader()->name(), "UI/Effect"); // a document's own name stays
    EXPECT_EQ(material->renderQueue(), 3000);
    auto login = AssetBundle::FindLoaded("ui/login")->LoadAsset<engine::GameObject>("login.prefab");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->GetComponent<IconHolder>()->icon, texture); // across bundles, one object

    auto script = AssetBundle::FindLoaded("luajit/game")
                      ->LoadAsset<engine::TextAsset>("assets/game/luabundlejit/ui/login.lua.bytes");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->data().substr(0, 3), "\x1bLJ"); // LuaJIT bytecode
}

// Checks the text files around the bundles exactly, including order and line ends, because they
// are plain line formats in which a stray blank or a missing line end changes the meaning.
TEST_F(ContentBuilderTest, WritesLookupPackageListsAndServerFolder) {
    WriteStandardContent();
    auto r = Build(StandardDescription());
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);

    auto lookupBundle = AssetBundle::LoadFromFile(PackedFile(r, "lua_lookup"));
    ASSERT_TRUE(lookupBundle);
    auto lookup = lookupBundle->LoadAsset<engine::TextAsset>("luajit_bundle_lookup");
    ASSERT_TRUE(lookup);
    // One line for a script, holding its lower-case asset path, a blank and the bundle that
    // contains it.
    EXPECT_EQ(std::string(lookup->text()), "assets/game/luabundlejit/main.lua.bytes luajit/game\n"
                                           "assets/game/luabundlejit/ui/login.lua.bytes luajit/game\n");

    // The expected list is the packed bundles in build order, then three fixed files. The list
    // does not name itself.
    std::vector<std::string> expected;
    for (auto& b : r.bundles)
        expected.push_back(b.packedPath);
    for (auto* f :
         {"AssetBundle/AssetBundle", "AssetBundle/version.txt", "AssetBundle/res_alias_path_map.txt"})
        expected.push_back(f);
    EXPECT_EQ(Lines(ReadFile(package("file_list.txt"))), expected);
    EXPECT_EQ(ReadFile(package("AssetBundle/version.txt")), "7");
    // Index 1 is "ui/login", the second bundle of the standard description.
    std::string loginHash = r.bundles[1].hash.ToString();
    EXPECT_EQ(ReadFile(package("AssetBundle/res_alias_path_map.txt")),
              "ui/login-" + loginHash + " ui/login-" + loginHash + "\n");

    // The server serves each bundle under its name, sizes in "file_info.txt".
    auto info = Lines(ReadFile(server("file_info.txt")));
    // One line for each bundle plus a last one for the manifest bundle. The size is asserted first
    // because the loop below indexes info.
    ASSERT_EQ(info.size(), r.bundles.size() + 1);
    for (size_t i = 0; i < r.bundles.size(); ++i) {
        EXPECT_EQ(info[i], r.bundles[i].name + " " + std::to_string(r.bundles[i].size));
        // Server copies carry the plain bundle name without the hash, but their bytes must equal
        // those of the packed file.
        EXPECT_EQ(ReadFile(server(r.bundles[i].name)), ReadFile(package(r.bundles[i].packedPath)));
    }
    EXPECT_EQ(info.back(),
              "AssetBundle " + std::to_string(std::filesystem::file_size(server("AssetBundle"))));
}

// Unchanged content must give an unchanged hash, since the hash is part of the packed name. The
// description sets no version, so the builder derives one from the bundle hashes.
TEST_F(ContentBuilderTest, SameContentGivesSameHashesAndDefaultVersionFolds) {
    WriteContent("a.txt", "a");
    const char* desc = R"({"bundles": [{"name": "a", "files": ["a.txt"]}]})";
    auto first = Build(desc);
    ASSERT_TRUE(first.ok);
    auto second = Build(desc);
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(first.bundles[0].hash, second.bundles[0].hash);
    EXPECT_EQ(first.version, engine::ContentBuilder::FoldVersion({first.bundles[0].hash}));
    // Folding an empty list is allowed and gives a fixed text, which pins the starting value of
    // the fold.
    EXPECT_EQ(engine::ContentBuilder::FoldVersion({}), "018D");
}

// The script folder is given as an absolute path here, which is accepted for scripts, while a
// bundle name must stay relative.
TEST_F(ContentBuilderTest, StartScriptOutsideTheContentFolderIsIncluded) {
    // The Lua binding layer's own start script, from the source tree.
    auto folder =
        (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal().string();
    auto r = Build(R"({"scripts": [{"folder": ")" + folder + R"(", "bundle": "luajit/kalvora"}]})");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    // Sets are compared because directory iteration has no defined order. The iterator does not
    // enter subfolders, so a script placed in one would not be in the expected set.
    std::set<std::string> expected;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".lua")
            expected.insert(engine::ContentBuilder::ScriptAssetPath(e.path().stem().string()));
    // Guards against a vacuous match: without it, a folder with no scripts could compare equal to
    // an empty bundle.
    EXPECT_TRUE(expected.count("assets/game/luabundlejit/kalvora.lua.bytes"));
    EXPECT_EQ(std::set<std::string>(r.bundles[0].assets.begin(), r.bundles[0].assets.end()), expected);
}

// The second "=" is the syntax error. The compiler's message has to survive with file name and
// line, and the failed build must not create the package folder.
TEST_F(ContentBuilderTest, ScriptThatDoesNotCompileFailsWithTheCompilerMessage) {
    WriteContent("lua/bad.lua", "local x = = 1\n");
    auto r = Build(R"({"scripts": [{"folder": "lua", "bundle": "luajit/game"}]})");
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("does not compile"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("bad.lua:1: unexpected symbol near '='"), std::string::npos) << r.errors[0];
    EXPECT_FALSE(std::filesystem::exists(package()));
}

// Each case breaks one rule, and the build has to name that rule. The content written first is
// shared by the cases, so a file such as ui/a.prefab does harm only when a description selects it.
TEST_F(ContentBuilderTest, BadDescriptionsAreRefusedWithClearErrors) {
    WriteContent("data/a.txt", "a");
    WriteContent("ui/a.prefab", R"({"kalvora": "template", "version": 1, "root": {"name": "A",
        "components": [{"type": "Test.IconHolder", "fields": {"icon": {"$asset": {"bundleName": "other", "assetName": "x.png"}}}}]}})");
    WriteContent("ui/broken.prefab", "{ not json");
    WriteContent("lua/main.lua", "return 1");
    struct Case {
        const char* description;
        const char* error;
    };
    // These are raw strings, so "ui\\login" reaches the JSON parser with both backslashes and
    // becomes a name with one. A bundle "ui" beside "ui/x" cannot work because the server folder
    // would need "ui" as a file and as a folder. A blank is refused because it separates the
    // columns of the lookup and size lists.
    const Case cases[] = {
        {"{ nope", "is not valid JSON"},
        {R"({"bundles": [{"name": "../evil", "files": ["data/a.txt"]}]})", "would leave its folder"},
        {R"({"bundles": [{"name": "/abs", "files": ["data/a.txt"]}]})", "is an absolute path"},
        {R"({"bundles": [{"name": "ui\\login", "files": ["data/a.txt"]}]})", "holds a backslash"},
        {R"({"bundles": [{"name": "a", "files": ["../outside/*"]}]})", "would leave its folder"},
        {R"({"bundles": [{"name": "a", "prefix": "Assets/../..", "files": ["data/a.txt"]}]})",
         "would leave its folder"},
        {R"({"bundles": [{"name": "a", "files": ["data/missing.txt"]}]})",
         "'data/missing.txt' does not exist"},
        {R"({"bundles": [{"name": "a", "files": ["ui/a.prefab"]}]})", "refers to the bundle 'other'"},
        {R"({"bundles": [{"name": "a", "files": ["ui/broken.prefab"]}]})",
         "'ui/broken.prefab' is not valid JSON"},
        {R"({"bundles": [{"name": "a", "files": ["data/a.txt"], "dependencies": ["b"]}]})", "depends on 'b'"},
        {R"({"bundles": [{"name": "ui", "files": ["data/a.txt"]}, {"name": "ui/x", "files": ["lua/*"]}]})",
         "is also a folder of the bundle 'ui/x'"},
        {R"({"bundles": [{"name": "a", "files": ["data/a.txt"]}, {"name": "b", "files": ["data/*"]}]})",
         "is in both bundles 'a' and 'b'"},
        {R"({"bundles": [{"name": "AssetBundle", "files": ["data/a.txt"]}]})", "is reserved"},
        {R"({"bundles": [{"name": "a b", "files": ["data/a.txt"]}]})", "holds a blank"},
        {R"({"scripts": [{"folder": "lua", "bundle": "game"}]})", "must begin with \"luajit/\""},
        {R"({"bundle": []})", "unknown key 'bundle'"},
    };
    for (auto& c : cases) {
        auto r = Build(c.description);
        EXPECT_FALSE(r.ok) << c.description;
        // A description may give several errors, so one match among them is enough.
        bool found = false;
        for (auto& e : r.errors)
            found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.description << " -> " << (r.errors.empty() ? "(no error)" : r.errors[0]);
        EXPECT_FALSE(std::filesystem::exists(package())) << c.description;
    }
}

// Templates and scenes are read as the player reads them; a refused one is named with the
// reader's own message (document, JSON path) and nothing is written.
TEST_F(ContentBuilderTest, DocumentsThePlayerWouldRefuseAreRefused) {
    // Only the PNG signature, with no image data behind it. The first case below expects a
    // successful build with this file in the bundle.
    WriteContent("icon.png", std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    WriteContent("notes.txt", "text");
    // Puts a Transform before the tested component, which is why the expected JSON paths say
    // components[1].
    auto holder = [](const std::string& fields) {
        return R"({"kalvora": "template", "version": 1, "root": {"name": "A", "components": [
            {"type": "Transform"}, {"type": "Test.IconHolder", "fields": )" +
               fields + "}]}}";
    };
    struct Case {
        const char* file;
        std::string document;
        const char* error; // "" when the document is sound
    };
    // An "$asset" without a bundle name refers to the bundle being built, hence ':notes.txt' with
    // nothing before the colon. Array positions in the paths start at zero: the bad layer belongs
    // to "Gate", the second object, so the path is $.objects[1].
    const Case cases[] = {
        {"a.prefab", holder(R"({"icon": {"$asset": {"assetName": "icon.png"}}})"), ""},
        {"a.prefab", holder(R"({"enabled": "yes"})"),
         "Template 'a.prefab' refused: $.root.components[1].fields.enabled: expected a boolean"},
        {"a.prefab", holder(R"({"icno": null})"),
         "Template 'a.prefab' refused: $.root.components[1].fields.icno: unknown field 'icno' of "
         "Test.IconHolder"},
        {"a.prefab", holder(R"({"icon": {"$asset": {"assetName": "notes.txt"}}})"),
         "Template 'a.prefab' refused: $.root.components[1].fields.icon: asset ':notes.txt' is 'notes' "
         "(engine.TextAsset), not a engine.Texture2D"},
        {"a.prefab",
         R"({"kalvora": "template", "version": 1, "root": {"components": [{"type": "Test.NoSuchThing"}]}})",
         "Template 'a.prefab' refused: $.root.components[0].type: unknown type 'Test.NoSuchThing'"},
        {"town.unity",
         R"({"kalvora": "scene", "version": 1, "objects": [{"name": "Hall"}, {"name": "Gate", "layer": 40}]})",
         "Scene 'town.unity' refused: $.objects[1].layer: a layer is 0..31"},
    };
    for (auto& c : cases) {
        // The pattern "*" packs whatever lies in the content folder. A document left from the
        // previous case would bring its own error and break the count of exactly one. Removing a
        // file that does not exist is no error.
        std::filesystem::remove_all(content("a.prefab"));
        std::filesystem::remove_all(content("town.unity"));
        WriteContent(c.file, c.document);
        auto r = Build(R"({"bundles": [{"name": "a", "files": ["*"]}]})");
        if (!*c.error) {
            EXPECT_TRUE(r.ok) << c.document << " -> " << (r.errors.empty() ? "" : r.errors[0]);
            // The sound case writes a package; it has to go, or the check that refused builds
            // write nothing would fail in the next round.
            std::filesystem::remove_all(package());
            continue;
        }
        EXPECT_FALSE(r.ok) << c.document;
        ASSERT_EQ(r.errors.size(), 1u) << c.document;
        EXPECT_EQ(r.errors[0], c.error);
        EXPECT_FALSE(std::filesystem::exists(package())) << c.document;
        EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0]; // reported through the result only
    }
}

// Needs no folders, so it runs without the fixture. A blank is fine at this level ("a b/c");
// refusing it in bundle names is a separate rule.
TEST(ContentBuilderNames, SafeRelativeNames) {
    for (const char* ok : {"ui/login", "a", "luajit/game.v2", "a b/c"})
        EXPECT_TRUE(engine::ContentBuilder::IsSafeRelativeName(ok)) << ok;
    // Refused are empty names and empty parts, "." and ".." parts, absolute and drive paths,
    // backslashes and control characters such as a tab.
    for (const char* bad : {"", "..", "a/../b", "./a", "a//b", "a/", "/a", "C:/a", "a\\b", "a\tb"})
        EXPECT_FALSE(engine::ContentBuilder::IsSafeRelativeName(bad)) << bad;
    // The path is lower-cased, and a ".lua" ending may be given or left out: "UI/Login" and
    // "main.lua" both end in a single ".lua.bytes".
    EXPECT_EQ(engine::ContentBuilder::ScriptAssetPath("UI/Login"),
              "assets/game/luabundlejit/ui/login.lua.bytes");
    EXPECT_EQ(engine::ContentBuilder::ScriptAssetPath("main.lua"), "assets/game/luabundlejit/main.lua.bytes");
}

} // namespace
} // namespace kalvora::test
