/*
 * Gives a test its own directory tree and points the engine's global paths at it, so that asset
 * tests do not see each other's files. A typical test writes content files, builds them into the
 * package folder, starts a load and calls StepUntil, since loads go on in worker threads between
 * frames. A derived fixture calls the base SetUp before it uses a folder, and does its own
 * cleaning before the base TearDown.
 */
#pragma once
// A framework world with its own package folder, persistent data folder and host bridge,
// plus small helpers that make valid bundle files.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "assets/StreamingAssets.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/ContentBuilder.h"
#include "engine/content/BundleFile.h"
#include "engine/content/Files.h"
#include "engine/content/Hash128.h"
#include "engine/content/Paths.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlayerActivity.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {

class AssetsFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Process id and counter together keep the folder names apart, both between tests of one
        // run and between test programs running side by side.
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("kalvora-assets1-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A former process with the same id may have left a folder behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(packageDir());
        std::filesystem::create_directories(persistentDir());
        engine::AppPaths::SetStreamingAssetsPath(packageDir());
        engine::AppPaths::SetPersistentDataPath(persistentDir());
        engine::JavaHost::Reset();
        engine::PlayerActivity::Reset();
        Kalvora::StreamingAssets::Reset();
    }
    void TearDown() override {
        // Reads still under way are given up to 5 s to finish before the bundles are unloaded and
        // the files deleted beneath them.
        engine::AssetBundle::WaitForPendingReads(std::chrono::seconds(5));
        engine::AssetBundle::UnloadAllAssetBundles(true);
        Kalvora::StreamingAssets::Reset();
        engine::JavaHost::Reset();
        engine::AppPaths::Reset();
        FrameworkFixture::TearDown();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(root_, ec);
    }

    std::string packageDir() const { return (root_ / "package").string(); }
    std::string persistentDir() const { return (root_ / "data").string(); }
    // Only a path: SetUp does not create this folder.
    std::string cacheDir() const { return (root_ / "data" / "AssetCache").string(); }

    // A small valid bundle file's bytes; `tag` makes the content (and so the hash) differ.
    static std::vector<uint8_t> MakeBundle(const std::string& tag, size_t padding = 0) {
        engine::BundleWriter writer;
        // Padding only makes the file larger: tag "a" with padding 3 stores the text "axxx".
        writer.Add("assets/game/" + tag + ".txt", "TextAsset", tag + std::string(padding, 'x'));
        return writer.WriteToBytes();
    }
    static engine::Hash128 HashOf(const std::vector<uint8_t>& bytes) {
        return engine::Hash128::OfBytes(bytes.data(), bytes.size());
    }
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A failed write is recorded but leaves only this helper; the calling test goes on.
        ASSERT_TRUE(engine::Files::WriteAllBytes(path, bytes));
    }
    static void WriteText(const std::string& path, const std::string& text) {
        WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void WritePackage(const std::string& relative, const std::string& text) {
        WriteText(packageDir() + "/" + relative, text);
    }

    // Builds the content folder, described by its "description.json", into the package folder.
    engine::ContentBuildResult BuildContent(const std::filesystem::path& content) const {
        // Build faults come back in the result, so the caller has to check ok before loading.
        engine::ContentBuildOptions o;
        o.contentFolder = content.string();
        o.descriptionPath = (content / "description.json").string();
        o.packageFolder = packageDir();
        return engine::ContentBuilder::Build(o);
    }

    // Steps frames (running `perFrame` first in each) until done() holds; waits for worker
    // threads between frames, bounded by `limit`.
    bool StepUntil(const std::function<bool()>& done, const std::function<void()>& perFrame = {},
                   std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        // A steady clock keeps the limit right even if the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Tested before the first frame: if the condition already holds, no frame runs. It may be
        // called twice per frame, so it should have no side effects.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (perFrame) perFrame();
            Step();
            // Frames advance game time at once, but worker threads need real time; the short sleep
            // gives it to them.
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Builds the content folder beside the package into the package.
    engine::ContentBuildResult BuildContentIntoPackage() const { return BuildContent(contentDir()); }
    // Not created by SetUp; WriteFile makes the parent folders when the first file is written.
    std::filesystem::path contentDir() const { return root_ / "content"; }

  private:
    // Set in SetUp; the folder helpers give no usable path before that.
    std::filesystem::path root_;
};

} // namespace kalvora::test
