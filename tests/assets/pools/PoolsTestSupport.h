#pragma once
// Real bundle content for the pool tests, built with the content builder into the package:
// one bundle per asset kind, six assets each ("prefabs" p0..p5 plus "hero" with a pool
// strategy, "sprites" s0..s5, "textures" t0..t5, "materials" m0..m5, "fonts" f0..f5,
// "datas" d0..d5), the manifest installed through the asset manager.
#include <filesystem>
#include <string>

#include "assets/AssetManager.h"
#include "assets/AssetPools.h"
#include "assets/AssetTestSupport.h"
#include "assets/GameObjectPool.h"
#include "assets/InstantiateQueue.h"
#include "assets/ReferenceDict.h"
#include "engine/assets/Texture.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/runtime/Time.h"

namespace kalvora::test {

class PoolsFixture : public AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        ResetAll();
        const auto content = contentDir();
        auto write = [&](const std::string& rel, const std::string& text) {
            WriteText((content / rel).string(), text);
        };
        engine::Texture2D png(2, 2);
        png.Apply();
        const auto pngBytes = png.EncodeToPNG();
        for (int i = 0; i < 6; ++i) {
            const auto n = std::to_string(i);
            write(
                "prefabs/p" + n + ".prefab",
                R"({"kalvora": "template", "version": 1, "root": {"name": "P)" + n +
                    R"(", "components": [{"type": "Transform", "fields": {"localPosition": [1, 2, 3], "localScale": [2, 2, 2]}}]}})");
            WriteFile((content / ("textures/t" + n + ".png")).string(), pngBytes);
            write(
                "sprites/s" + n + ".sprite",
                R"({"kalvora": "asset", "version": 1, "type": "Sprite", "fields": {"texture": {"$asset": {"bundleName": "textures", "assetName": "t0.png"}}, "rect": [0, 0, 2, 2]}})");
            write("materials/m" + n + ".mat",
                  R"({"kalvora": "asset", "version": 1, "type": "Material", "fields": {}})");
            write("fonts/f" + n + ".font",
                  R"({"kalvora": "asset", "version": 1, "type": "Font", "fields": {"fontSize": 12}})");
            write("datas/d" + n + ".asset",
                  R"({"kalvora": "asset", "version": 1, "type": "ScriptableObject", "fields": {}})");
        }
        write("prefabs/hero.prefab",
              R"({"kalvora": "template", "version": 1, "root": {"name": "Hero", "components": [
            {"type": "Transform", "fields": {"localPosition": [4, 5, 6]}},
            {"type": "Kalvora.PoolStrategy", "fields": {"prefabReleaseAfterFree": 10, "instanceReleaseAfterFree": 2, "instancePoolCount": 2}}]}})");
        write("description.json", R"({"bundles": [
            {"name": "textures", "files": ["textures/*"]},
            {"name": "prefabs", "files": ["prefabs/*"]},
            {"name": "sprites", "files": ["sprites/*"]},
            {"name": "materials", "files": ["materials/*"]},
            {"name": "fonts", "files": ["fonts/*"]},
            {"name": "datas", "files": ["datas/*"]}]})");
        auto built = BuildContentIntoPackage();
        ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);
        // The builder names every ".png" file an image; the sprite pool asks for sprites by
        // their ".png" names, so the sprite bundle is rewritten with those names.
        for (const auto& b : built.bundles) {
            if (b.name != "sprites") continue;
            engine::BundleWriter writer;
            writer.Add(".bundleinfo", "BundleInfo",
                       R"({"name": "sprites", "dependencies": ["textures"], "scenes": {}})");
            for (int i = 0; i < 6; ++i)
                writer.Add(
                    "s" + std::to_string(i) + ".png", "Sprite",
                    R"({"kalvora": "asset", "version": 1, "type": "Sprite", "fields": {"texture": {"$asset": {"bundleName": "textures", "assetName": "t0.png"}}, "rect": [0, 0, 2, 2]}})");
            ASSERT_TRUE(writer.WriteToFile(packageDir() + "/" + b.packedPath));
        }
        auto wait = Kalvora::AssetManager::LoadLocalManifest("AssetBundle");
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(StepUntil([&] { return !wait->keepWaiting(); }));
        ASSERT_FALSE(wait->Error()) << *wait->Error();
        Kalvora::AssetManager::SetIgnoreHashCheck(true);
    }
    void TearDown() override {
        ResetAll();
        AssetsFixture::TearDown();
    }
    static void ResetAll() {
        Kalvora::InstantiateQueue::SetGlobal(nullptr);
        Kalvora::GameObjectPool::ResetForTest();
        Kalvora::AssetPools::ResetForTest();
        ::ReferenceDict::ResetForTest();
        Kalvora::AssetManager::ResetForTest();
    }

    // The bundle record's reference count (0 also when there is no record).
    static int BundleRefs(const std::string& name) {
        auto record = Kalvora::AssetManager::BundleManager().Find(name);
        return record ? record->RefCount() : 0;
    }
    // Frames of 1/32 s until `seconds` more have passed on both clocks.
    void Advance(float seconds) { Step(static_cast<int>(seconds * 32.0f + 0.5f)); }
    bool StepFor(const std::function<bool()>& done) { return StepUntil(done); }
};

} // namespace kalvora::test
