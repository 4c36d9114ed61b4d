/*
 * Opens, reads and unloads real bundle files that the fixture builds before each test, and checks
 * the manifest's dependency lists and parser without any files. The open bundles form a list
 * shared by the whole process. What is on it decides whether a file may be opened again, whether a
 * scene can be loaded by name and whether a template finds the assets it refers to. Asynchronous
 * opens finish in two stages, first the read and then a frame, so those tests wait for pending
 * reads before they step.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BundleTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/data/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include <fstream>

namespace kalvora::test {
namespace {

using engine::AssetBundle;
using engine::Ref;

// The part of the refusal that follows the quoted path; the synchronous and the asynchronous open
// both log it.
constexpr const char* kAlreadyLoaded =
    "can't be loaded because another AssetBundle with the same files is already loaded.";

// Builds the standard bundles afresh for each test, so no test depends on what another one opened
// or unloaded.
class AssetBundleTest : public BundleFixture {
  protected:
    void SetUp() override {
        // Goes first because it creates the folder that the content is written into.
        BundleFixture::SetUp();
        WriteStandardContent();
        built_ = Build(StandardDescription());
        // A fatal failure in SetUp keeps the test body from running, so a broken build shows its
        // first error here rather than as a string of failed opens.
        ASSERT_TRUE(built_.ok) << (built_.errors.empty() ? "" : built_.errors[0]);
    }
    // Gives an empty path when the build has no bundle of that name.
    std::string File(const std::string& bundle) const { return PackedFile(built_, bundle); }
    // Kept because the packed file names are known only from the build result.
    engine::ContentBuildResult built_;
};

// An asset is stored under the bundle's prefix plus its relative path in lower case: Assets/Game
// and data/ReadMe.txt become assets/game/data/readme.txt. A lookup accepts that whole path or just
// the file name, with either kind of slash.
TEST_F(AssetBundleTest, LooksUpByFullPathOrFileNameInAnyCase) {
    auto common = AssetBundle::LoadFromFile(File("common"));
    ASSERT_TRUE(common);
    auto text = common->LoadAsset<engine::TextAsset>("assets/game/data/readme.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->text()), "hello bundles");
    for (const char* name :
         {"README.TXT", "ReadMe.txt", "Assets/Game/Data/ReadMe.txt", "assets\\game\\data\\readme.txt"}) {
        EXPECT_EQ(common->LoadAsset(name), text) << name; // cached: the same object
        EXPECT_TRUE(common->Contains(name)) << name;
    }
    // Near misses: no extension, part of a path, the right file name in the wrong folder, and an
    // empty name. None may match loosely.
    for (const char* name : {"readme", "data/readme.txt", "assets/game/readme.txt", ""}) {
        EXPECT_FALSE(common->LoadAsset(name)) << name;
        EXPECT_FALSE(common->Contains(name)) << name;
    }
    // A type test: the name exists but not as that type; any object takes it.
    EXPECT_FALSE(common->LoadAsset<engine::Texture2D>("readme.txt"));
    // Asking for the base class works too, as the icon is a Texture2D.
    EXPECT_TRUE(common->LoadAsset<engine::Texture>("icon.png"));
    EXPECT_EQ(common->LoadAsset("icon.png", engine::Type::Of<engine::Object>()),
              common->LoadAsset("icon.png"));
    // The names come back in lower case although the files were written as Icon.png and
    // ReadMe.txt, and their order is part of the check.
    EXPECT_EQ(common->GetAllAssetNames(),
              (std::vector<std::string>{"assets/game/textures/icon.png", "assets/game/textures/effect.shader",
                                        "assets/game/textures/icon.mat", "assets/game/textures/icon.sprite",
                                        "assets/game/data/readme.txt"}));
}

TEST_F(AssetBundleTest, UnloadTrueDestroysLoadedObjectsFalseKeepsThem) {
    auto common = AssetBundle::LoadFromFile(File("common"));
    ASSERT_TRUE(common);
    // A Ref only watches its object and turns false once that is destroyed; it does not keep the
    // object alive.
    Ref<engine::TextAsset> text(common->LoadAsset<engine::TextAsset>("readme.txt"));
    Ref<engine::Texture2D> texture(common->LoadAsset<engine::Texture2D>("icon.png"));
    Ref<AssetBundle> bundleRef(common);
    common->Unload(true);
    EXPECT_FALSE(text);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(bundleRef);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    // The pointer to the closed bundle is still held here, and a lookup through it must give null.
    EXPECT_FALSE(common->LoadAsset("readme.txt"));

    auto again = AssetBundle::LoadFromFile(File("common"));
    ASSERT_TRUE(again);
    // Unlike the Ref, this pointer counts as a use of the asset.
    auto kept = again->LoadAsset<engine::TextAsset>("readme.txt");
    Ref<engine::TextAsset> keptRef(kept);
    again->Unload(false);
    ASSERT_TRUE(keptRef);
    EXPECT_EQ(std::string(kept->text()), "hello bundles");
    // A reopened bundle makes a new object; the kept one goes once nothing uses it.
    auto third = AssetBundle::LoadFromFile(File("common"));
    EXPECT_NE(third->LoadAsset("readme.txt"), kept);
    // The pointer has to be dropped before the clean-up, which would otherwise find the asset
    // still in use and leave it.
    kept.reset();
    engine::Resources::UnloadUnusedAssets();
    EXPECT_FALSE(keptRef);
}

TEST_F(AssetBundleTest, SecondOpenOfTheSameFilesIsRefused) {
    auto first = AssetBundle::LoadFromFile(File("common"));
    ASSERT_TRUE(first);
    // The same file by another spelling, and a copy of it elsewhere (same bundle inside).
    std::string copy = (root() / "copy-of-common").string();
    std::filesystem::copy_file(File("common"), copy);
    // Puts a "." between folder and file name, which changes the string but not the file it leads
    // to.
    std::string respelled = (std::filesystem::path(File("common")).parent_path() / "." /
                             std::filesystem::path(File("common")).filename())
                                .string();
    for (const std::string& path : {File("common"), respelled, copy}) {
        // Cleared on each pass so that exactly one error line belongs to the path being tried.
        ClearLog();
        EXPECT_FALSE(AssetBundle::LoadFromFile(path)) << path;
        ASSERT_EQ(ErrorLines().size(), 1u) << path;
        // The message quotes the path as the caller spelled it, not the path of the bundle that is
        // already open.
        EXPECT_EQ(ErrorLines()[0], "The AssetBundle '" + path + "' " + kAlreadyLoaded);
    }
    ClearLog();
    auto request = AssetBundle::LoadFromFileAsync(File("common"));
    // A refusal needs no read, so the request is done on return, without a frame.
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->assetBundle());
    EXPECT_TRUE(LogContains(kAlreadyLoaded));
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(AssetBundleTest, MissingOrForeignFilesGiveNullAndAnError) {
    std::string junk = (root() / "junk").string();
    std::filesystem::create_directories(root());
    { std::ofstream(junk) << "not a bundle at all"; }
    EXPECT_FALSE(AssetBundle::LoadFromFile((root() / "missing").string()));
    EXPECT_FALSE(AssetBundle::LoadFromFile(junk));
    // One error for each file, the missing one and the one with foreign content.
    EXPECT_EQ(ErrorLines().size(), 2u);
    EXPECT_TRUE(LogContains("is not a bundle file"));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, AsyncOpenAndLoadCompleteOnALaterFrame) {
    auto request = AssetBundle::LoadFromFileAsync(File("common"));
    EXPECT_FALSE(request->isDone());
    // Refused while the first open is in flight; a second asynchronous open joins it.
    EXPECT_FALSE(AssetBundle::LoadFromFile(File("common")));
    auto joined = AssetBundle::LoadFromFileAsync(File("common"));
    EXPECT_FALSE(joined->isDone());
    // Waits for the file reads alone; the request is completed by the Step that follows.
    ASSERT_TRUE(AssetBundle::WaitForPendingReads(std::chrono::seconds(10)));
    EXPECT_FALSE(request->isDone()); // only a frame completes it
    Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->progress(), 1.0f);
    auto bundle = request->assetBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleName(), "common");
    ASSERT_TRUE(joined->isDone());
    // Both requests end with the same bundle, so it appears once in the list of open ones.
    EXPECT_EQ(joined->assetBundle(), bundle);
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);

    auto load = bundle->LoadAssetAsync<engine::Texture2D>("ICON.PNG");
    // A name that is not in the bundle still completes its request, with a null asset, so a caller
    // waiting on isDone does not hang.
    auto missing = bundle->LoadAssetAsync("nothing.txt");
    EXPECT_FALSE(load->isDone());
    Step();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->asset(), bundle->LoadAsset("icon.png"));
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->asset());

    // Failures tell bytes that are not a bundle from a file that cannot be read.
    ClearLog();
    std::string junk = (root() / "junk").string();
    { std::ofstream(junk) << "not a bundle at all"; }
    auto failed = AssetBundle::LoadFromFileAsync((root() / "missing").string());
    auto refused = AssetBundle::LoadFromFileAsync(junk);
    ASSERT_TRUE(AssetBundle::WaitForPendingReads(std::chrono::seconds(10)));
    Step();
    EXPECT_TRUE(failed->isDone() && refused->isDone());
    EXPECT_FALSE(failed->assetBundle());
    // False here because no bytes could be read at all; the junk file was read and its content
    // turned down, so its flag is true.
    EXPECT_FALSE(failed->bytesRefused());
    EXPECT_FALSE(refused->assetBundle());
    EXPECT_TRUE(refused->bytesRefused());
    EXPECT_EQ(ErrorLines().size(), 2u);
}

TEST_F(AssetBundleTest, SceneInABundleLoadsByNameWhileOpen) {
    EXPECT_FALSE(engine::SceneManager::CanLoad("Town"));
    // Opened first because the description makes it a dependency of the scene bundle.
    auto common = AssetBundle::LoadFromFile(File("common"));
    auto scenes = AssetBundle::LoadFromFile(File("scenes/town"));
    ASSERT_TRUE(scenes);
    EXPECT_TRUE(scenes->isStreamedSceneAssetBundle());
    EXPECT_EQ(scenes->GetAllScenePaths(), std::vector<std::string>{"assets/game/scenes/town.unity"});
    ASSERT_TRUE(engine::SceneManager::CanLoad("Town")) << (ErrorLines().empty() ? "" : ErrorLines()[0]);

    engine::SceneManager::LoadScene("Town");
    // A scene load takes effect with the next frame, so the step has to come before the checks.
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Town");
    EXPECT_TRUE(engine::GameObject::Find("TownHall"));

    auto op = engine::SceneManager::LoadSceneAsync("Town", engine::LoadSceneMode::Additive);
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    // Loading Town additively while it is already active adds a second scene instead of reusing
    // the first.
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);

    scenes->Unload(false);
    EXPECT_FALSE(engine::SceneManager::CanLoad("Town"));
}

// The icon of the login template lives in another bundle. Loading the template with that bundle
// closed gives null and an error naming both the bundle and the asset.
TEST_F(AssetBundleTest, TemplateNeedsItsDependencyOpen) {
    auto login = AssetBundle::LoadFromFile(File("ui/login"));
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->LoadAsset("login.prefab"));
    EXPECT_TRUE(
        LogContains("The AssetBundle 'common' that holds 'assets/game/textures/icon.png' is not loaded."));
    // Not cached as a failure: once the dependency is open the template loads.
    auto common = AssetBundle::LoadFromFile(File("common"));
    auto root = login->LoadAsset<engine::GameObject>("login.prefab");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Login");
    // The reference resolves to the very object the other bundle hands out, not to a second
    // texture.
    EXPECT_EQ(root->GetComponent<IconHolder>()->icon, common->LoadAsset("icon.png"));
    auto clone = engine::Instantiate(root.get());
    ASSERT_TRUE(clone);
    // Cloning copies the component but shares the asset it points to.
    EXPECT_EQ(clone->GetComponent<IconHolder>()->icon, root->GetComponent<IconHolder>()->icon);
}

TEST_F(AssetBundleTest, UnloadAllAssetBundles) {
    auto common = AssetBundle::LoadFromFile(File("common"));
    auto login = AssetBundle::LoadFromFile(File("ui/login"));
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
    Ref<engine::GameObject> root(login->LoadAsset<engine::GameObject>("login.prefab"));
    ASSERT_TRUE(root);
    AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_FALSE(root);
    EXPECT_TRUE(AssetBundle::LoadFromFile(File("common"))); // the file can be opened again
}

// From e the walk goes to b, a, c and then d, yet the answer is sorted as the manifest lists them:
// a, b, c, d. The bundles a, c and b form a cycle, which must neither loop for ever nor put a
// bundle into its own list.
TEST(AssetBundleManifestTest, CompleteDependenciesInManifestOrder) {
    using R = engine::AssetBundleManifest::Record;
    engine::Hash128 h(1, 2, 3, 4);
    engine::AssetBundleManifest m(
        {R{"a", h, {"c"}}, R{"b", h, {"a"}}, R{"c", h, {"d", "b"}}, R{"d", h, {}}, R{"e", h, {"b"}, true}});
    EXPECT_EQ(m.GetAllDependencies("e"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(m.GetAllDependencies("a"), (std::vector<std::string>{"b", "c", "d"})); // a cycle through b
    // Direct dependencies keep the order in which the record wrote them.
    EXPECT_EQ(m.GetDirectDependencies("c"), (std::vector<std::string>{"d", "b"}));
    EXPECT_TRUE(m.GetAllDependencies("zz").empty());
    EXPECT_EQ(m.GetAllAssetBundlesWithVariant(), std::vector<std::string>{"e"});

    auto back = engine::AssetBundleManifest::Parse(m.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetAllAssetBundles(), m.GetAllAssetBundles());
    EXPECT_EQ(back->GetAssetBundleHash("d"), h);
    EXPECT_EQ(back->GetAllDependencies("e"), m.GetAllDependencies("e"));

    struct Case {
        const char* json;
        const char* error;
    };
    // Each text breaks one rule and is otherwise well formed; the last two carry a valid hash of
    // 32 digits so that parsing gets as far as the repeated name or the unknown dependency.
    const Case bad[] = {
        {"[", "not JSON"},
        {R"({"bundles": [{"name": "a", "hash": "xyz"}]})", "not 32 hex digits"},
        {R"({"bundles": [{"name": "a", "hash": "0102030405060708090a0b0c0d0e0f10"},
                         {"name": "a", "hash": "0102030405060708090a0b0c0d0e0f10"}]})",
         "listed twice"},
        {R"({"bundles": [{"name": "a", "hash": "0102030405060708090a0b0c0d0e0f10", "dependencies": ["q"]}]})",
         "depends on 'q'"},
    };
    for (auto& c : bad) {
        std::string error;
        EXPECT_FALSE(engine::AssetBundleManifest::Parse(c.json, &error)) << c.json;
        // Only a part of the message is compared, so its wording around that part may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
} // namespace kalvora::test
