#pragma once
// Asset bundles as engine objects. A bundle is opened from a bundle file (docs/bundle-format.md),
// stays loaded until Unload, and makes engine objects from its entries on request: each entry's
// type name picks a loader (text, template, image, sprite, material, ... see
// docs/content-builder.md). A loaded asset is cached, so loading it twice gives the same
// object. Main thread only; the asynchronous open reads and validates the file on a worker
// thread and completes in a later frame, on the main thread.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BundleFile.h"
#include "engine/data/Field.h"
#include "engine/data/Type.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class AssetBundle;

// The entry of a bundle that names the bundle itself (its name and, for information, its
// dependencies). It is not an asset: listings and loads skip it.
inline constexpr const char* kBundleInfoPath = ".bundleinfo";
inline constexpr const char* kBundleInfoType = "BundleInfo";

class AssetBundleCreateRequest : public AsyncOperation {
  public:
    // Null until done, and null when the open failed.
    std::shared_ptr<AssetBundle> assetBundle() const { return bundle_; }
    // The open failed because the file's bytes are not a bundle (header, checksum, format);
    // false for a missing or unreadable file and for a refused open.
    bool bytesRefused() const { return bytesRefused_; }

  private:
    friend class AssetBundle;
    std::shared_ptr<AssetBundle> bundle_;
    bool bytesRefused_ = false;
};

class AssetBundleRequest : public AsyncOperation {
  public:
    // Null until done, and null when there is no such asset of the type.
    std::shared_ptr<Object> asset() const { return asset_; }
    template <class T> std::shared_ptr<T> GetAsset() const { return std::dynamic_pointer_cast<T>(asset_); }
    // LoadAllAssetsAsync: every asset of the type.
    const std::vector<std::shared_ptr<Object>>& allAssets() const { return all_; }

  private:
    friend class AssetBundle;
    std::shared_ptr<Object> asset_;
    std::vector<std::shared_ptr<Object>> all_;
};

// What a loader gets: the entry, its payload, and a way to reach other assets (of the same
// bundle or of another loaded bundle).
struct AssetLoadContext {
    AssetBundle& bundle;
    const BundleEntry& entry;
    std::span<const uint8_t> payload;
    std::string_view text() const { return {reinterpret_cast<const char*>(payload.data()), payload.size()}; }
};
// Returns the asset, or null after logging why; may throw (the bundle logs the error's text).
using AssetLoader = std::function<std::shared_ptr<Object>(const AssetLoadContext&)>;

class AssetBundle : public Object {
  public:
    AssetBundle();
    ~AssetBundle() override;

    // Null (and an error line) for a missing file, a file that is not a valid bundle, or a
    // bundle whose file or name is already loaded.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    // A second call for a file whose open is still in flight joins that open: both requests
    // complete together with the same bundle (or the same failure).
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);

    // The bundle name (from the bundle's own info entry; else the file name without its
    // "-" + hash suffix).
    const std::string& bundleName() const { return name(); }
    const std::string& filePath() const { return path_; }
    bool isLoaded() const { return reader_ != nullptr; }
    // True when the bundle holds scenes.
    bool isStreamedSceneAssetBundle() const { return !scenes_.empty(); }

    // By full asset path, or by file name with extension, without regard to case; the first
    // entry of that name whose type fits `type` (null type: any object). Null when none.
    std::shared_ptr<Object> LoadAsset(std::string_view name, const Type* type = nullptr);
    template <class T> std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, Type::Of<T>()));
    }
    // Completes in a later frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, const Type* type = nullptr);
    template <class T> std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name) {
        return LoadAssetAsync(name, Type::Of<T>());
    }
    std::vector<std::shared_ptr<Object>> LoadAllAssets(const Type* type = nullptr);
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(const Type* type = nullptr);

    // Full lower-case asset paths in file order (scenes excluded, as the engine lists them).
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    bool Contains(std::string_view name) const;

    // Closes the bundle and unregisters its scenes. true: every object loaded from it is
    // destroyed (handles to them test as missing); false: they stay usable and are left to
    // Resources::UnloadUnusedAssets. The bundle object itself reads as destroyed afterwards.
    void Unload(bool unloadAllLoadedObjects);

    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);
    // A loaded bundle by bundle name, or null.
    static std::shared_ptr<AssetBundle> FindLoaded(std::string_view bundleName);

    // One loader per entry type name; a later registration replaces the earlier one. Type
    // names without a loader of their own are made through the data-asset loader when they
    // name a registered type.
    static void RegisterLoader(std::string typeName, AssetLoader loader);

    // Tests and tools: waits (bounded) until no asynchronous file read is in progress; true
    // when none is left. The opens still complete in the next frame.
    static bool WaitForPendingReads(std::chrono::milliseconds timeout);

    std::string ToString() const override;

  private:
    struct Pending;
    static std::shared_ptr<AssetBundle> Open(std::unique_ptr<BundleReader> reader, const std::string& key);
    static std::string FileKey(const std::string& path);
    static std::string NameFromFile(const std::string& path);
    static void EnsureService();
    static void CompletePending();
    std::shared_ptr<Object> LoadEntry(size_t index);
    std::vector<size_t> Candidates(std::string_view name) const;
    bool Fits(size_t index, const Type* type);
    bool IsAssetEntry(const BundleEntry& e) const;

    std::unique_ptr<BundleReader> reader_;
    std::string path_;
    std::string key_;
    std::map<size_t, std::shared_ptr<Object>> loaded_;
    std::set<size_t> loading_;
    std::vector<std::string> scenes_; // registered scene names
};

} // namespace engine
