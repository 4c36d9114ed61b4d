#pragma once
// Real content for the bundle and asset manager tests: a content folder built with the
// content builder into the package folder and a server folder. Bundles: "c"; "b" needs c;
// "a" needs b and c (so c is reached twice); "solo"; "scenes/town" holding the scene "Town".
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/AssetTestSupport.h"
#include "assets/BundleTask.h"
#include "engine/assets/TextAsset.h"
#include "engine/bundles/ContentBuilder.h"

namespace kalvora::test {

class ManagerFixture : public AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        Kalvora::AssetManager::ResetForTest();
        Kalvora::BundleTask::SetMaxWritesPerFrame(5);
        content_ = std::filesystem::path(packageDir()).parent_path();
        Write("content/c/c.txt", "text of c");
        Write("content/b/b.txt", "text of b");
        Write("content/a/a.txt", "text of a");
        Write("content/solo/solo.txt", "text of solo");
        Write("content/scenes/Town.unity",
              R"({"kalvora": "scene", "version": 1, "objects": [{"name": "TownHall"}]})");
        Write("description.json", R"({"bundles": [
            {"name": "c", "prefix": "Assets/Game", "files": ["c/*"]},
            {"name": "b", "prefix": "Assets/Game", "files": ["b/*"], "dependencies": ["c"]},
            {"name": "a", "prefix": "Assets/Game", "files": ["a/*"], "dependencies": ["b", "c"]},
            {"name": "solo", "prefix": "Assets/Game", "files": ["solo/*"]},
            {"name": "scenes/town", "prefix": "Assets/Game", "files": ["scenes/*"]}]})");
        engine::ContentBuildOptions o;
        o.contentFolder = (content_ / "content").string();
        o.descriptionPath = (content_ / "description.json").string();
        o.packageFolder = packageDir();
        o.serverFolder = serverDir();
        built_ = engine::ContentBuilder::Build(o);
        ASSERT_TRUE(built_.ok) << (built_.errors.empty() ? "" : built_.errors[0]);
    }
    void TearDown() override {
        Kalvora::AssetManager::ResetForTest();
        Kalvora::BundleTask::SetMaxWritesPerFrame(5);
        AssetsFixture::TearDown();
    }

    std::string serverDir() const { return (content_ / "server").string(); }
    void Write(const std::string& rel, const std::string& text) {
        WriteText((content_ / rel).string(), text);
    }

    const engine::BuiltBundle& Built(const std::string& name) const {
        for (const auto& b : built_.bundles)
            if (b.name == name) return b;
        throw std::runtime_error("no bundle " + name);
    }
    // Takes bundles out of the package: only the rest stay listed in "file_list.txt".
    void Unpack(const std::vector<std::string>& names) {
        std::string list;
        for (const auto& b : built_.bundles) {
            bool drop = false;
            for (const auto& n : names)
                drop = drop || n == b.name;
            if (drop) continue;
            list += b.packedPath + "\n";
        }
        list += "AssetBundle/AssetBundle";
        WritePackage("file_list.txt", list);
    }
    // Moves a packed bundle into the on-device cache.
    void MoveToCache(const std::string& name) {
        const auto& b = Built(name);
        std::filesystem::create_directories(std::filesystem::path(cacheDir() + "/" + name).parent_path());
        std::filesystem::copy_file(packageDir() + "/" + b.packedPath,
                                   cacheDir() + "/" + name + "-" + b.hash.ToString());
    }
    // Installs the manifest through the asset manager (the start-up's way).
    void InstallManifest() {
        auto wait = Kalvora::AssetManager::LoadLocalManifest("AssetBundle");
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(StepUntil([&] { return !wait->keepWaiting(); }));
        ASSERT_FALSE(wait->Error()) << *wait->Error();
        ASSERT_TRUE(Kalvora::AssetManager::HasManifest());
    }
    bool Finish(const std::shared_ptr<engine::CustomYieldInstruction>& wait) {
        return StepUntil([&] { return !wait->keepWaiting(); });
    }
    static std::string TextOf(const std::shared_ptr<engine::Object>& object) {
        auto text = std::dynamic_pointer_cast<engine::TextAsset>(object);
        return text ? std::string(text->text()) : std::string("<none>");
    }

    engine::ContentBuildResult built_;

  private:
    std::filesystem::path content_;
};

} // namespace kalvora::test
