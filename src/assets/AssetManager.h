#pragma once
// The static facade of the bundle pipeline: objects and scenes out of bundles, the manifest,
// bundle updates, the content's version and size files, download events. It owns the
// process-wide bundle cache, downloader, updater, bundle manager and file-information table
// (built on first use) and steps its bundle-level waits once per frame from the frame
// listener that LoadLocalManifest adds. Every wait-returning load has a callback form run as
// a resumable task on the scheduler. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetBundleFileInfo.h"
#include "assets/AssetBundleManager.h"
#include "assets/AssetID.h"
#include "assets/BundleWaits.h"
#include "assets/ResAliasPathMap.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/data/Type.h"
#include "engine/scene/Scene.h"

class RawImageOrignalSizeCfg;

namespace Kalvora {

class AssetManager {
  public:
    using UpdateDelegate = std::function<void(float progress, int32_t downloadSpeed, int32_t bytesDownloaded,
                                              int32_t contentLength)>;
    using ObjectCallback = std::function<void(const std::shared_ptr<engine::Object>&)>;
    using CompleteCallback = std::function<void()>;
    using ProgressCallback = std::function<void(float)>;
    using ErrorCallback = std::function<void(const engine::NString& error)>;
    using FileInfoCallback = std::function<void(const engine::NString& error,
                                                const std::shared_ptr<AssetBundleFileInfo>& fileInfo)>;
    using ManifestPtr = std::shared_ptr<engine::AssetBundleManifest>;

    AssetManager() = delete;

    // Properties.
    static AssetBundleManager& BundleManager();
    static const std::string& CachePath();
    static const engine::NString& DownloadingURL();
    static void SetDownloadingURL(engine::NString url);
    static const engine::NString& AssetVersion();
    static void SetAssetVersion(engine::NString version);
    static bool IgnoreHashCheck();
    static void SetIgnoreHashCheck(bool value);
    static const std::vector<std::string>& ActiveVariants();
    static void SetActiveVariants(std::vector<std::string> variants);
    static const ManifestPtr& Manifest();
    static bool HasManifest() { return Manifest() != nullptr; }

    // Download events: every attempt of every task. The id removes the listener.
    static int AddDownloadStartEvent(DownloadListener listener);
    static void RemoveDownloadStartEvent(int id);
    static int AddDownloadFinishEvent(DownloadListener listener);
    static void RemoveDownloadFinishEvent(int id);

    // Wait-returning loads: never null; a failed acquire gives a finished wait with the error.
    static std::shared_ptr<WaitLoadObject> LoadObject(const AssetID& id, const engine::Type* assetType);
    static std::shared_ptr<WaitLoadObject>
    LoadObject(std::string_view assetBundleName, std::string_view assetName, const engine::Type* assetType);
    // The GUID is not used.
    static std::shared_ptr<WaitLoadObject> LoadObject(std::string_view assetBundleName,
                                                      std::string_view assetName, std::string_view assetGUID,
                                                      const engine::Type* assetType);
    static std::shared_ptr<WaitLoadObject> LoadObjectSync(const AssetID& id, const engine::Type* assetType);
    static std::shared_ptr<WaitLoadObject> LoadObjectSync(std::string_view assetBundleName,
                                                          std::string_view assetName,
                                                          const engine::Type* assetType);
    static std::shared_ptr<WaitLoadLevel> LoadLevel(const AssetID& id, engine::LoadSceneMode loadMode);
    static std::shared_ptr<WaitLoadLevel>
    LoadLevel(std::string_view assetBundleName, std::string_view sceneName, engine::LoadSceneMode loadMode);
    static std::shared_ptr<WaitLoadLevel> LoadLevelSync(const AssetID& id, engine::LoadSceneMode loadMode);
    static std::shared_ptr<WaitLoadLevel> LoadLevelSync(std::string_view assetBundleName,
                                                        std::string_view sceneName,
                                                        engine::LoadSceneMode loadMode);
    // Hooks the frame step; null (logged) when the manifest bundle cannot be opened.
    static std::shared_ptr<WaitLoadAsset> LoadLocalManifest(std::string_view manifestAssetBundleName);
    static std::shared_ptr<WaitLoadAsset> LoadRemoteManifest(std::string_view manifestAssetBundleName);
    static std::shared_ptr<WaitUpdateAssetBundle> UpdateBundle(std::string_view bundleName, bool isSteal);
    static std::shared_ptr<WaitLoadFileInfo> LoadFileInfo();
    // Pending work dropped (each dropped wait ends with an error), no further load; the
    // returned wait ends once no bundle open is in flight, with every bundle unloaded.
    static std::shared_ptr<engine::CustomYieldInstruction> Dispose();

    // Callback forms: a resumable task on the scheduler; each callback runs exactly once.
    static void LoadObject(const AssetID& id, const engine::Type* assetType, ObjectCallback complete);
    static void LoadObject(std::string_view assetBundleName, std::string_view assetName,
                           const engine::Type* assetType, ObjectCallback complete);
    static void LoadObjectSync(const AssetID& id, const engine::Type* assetType, ObjectCallback complete);
    static void LoadObjectSync(std::string_view assetBundleName, std::string_view assetName,
                               const engine::Type* assetType, ObjectCallback complete);
    static void LoadLevel(std::string_view assetBundleName, std::string_view levelName,
                          engine::LoadSceneMode loadMode, CompleteCallback complete,
                          ProgressCallback progress = {});
    static void LoadLevel(const AssetID& id, engine::LoadSceneMode loadMode, CompleteCallback complete);
    static void LoadLevelSync(const AssetID& id, engine::LoadSceneMode loadMode, CompleteCallback complete);
    static void LoadLevelSync(std::string_view assetBundleName, std::string_view levelName,
                              engine::LoadSceneMode loadMode, CompleteCallback complete);
    static void UpdateBundle(std::string_view bundleName, UpdateDelegate update, ErrorCallback complete);
    static void UpdateBundleInSteal(std::string_view bundleName, UpdateDelegate update,
                                    ErrorCallback complete);
    static void LoadRemoteManifest(std::string_view manifestAssetBundleName, ErrorCallback complete);
    static void LoadFileInfo(FileInfoCallback complete);

    // Cache, version and packed files.
    static void ClearCache();
    static std::string LoadVersion();
    static void SaveVersion(std::string_view version);
    static bool ExistedInStreaming(std::string_view filePath);
    static bool IsVersionCached(std::string_view bundleName);
    static bool IsVersionCached(std::string_view bundleName, const engine::Hash128& hash);
    static void LoadAliasResPathMap();
    static void SetResAliasPathMap(std::shared_ptr<AliasTable> table);
    static std::string GetAliasResPath(std::string_view path);

    // Local, synchronous: the reference taken stays taken.
    static BundlePtr LoadBundleLocal(std::string_view assetBundleName);
    static std::shared_ptr<engine::Object> LoadObjectLocal(const AssetID& id, const engine::Type* assetType);
    static std::shared_ptr<engine::Object> LoadObjectLocal(std::string_view assetBundleName,
                                                           std::string_view assetName,
                                                           const engine::Type* assetType);
    // Takes no lasting reference.
    static std::vector<std::string> GetAssetsNamesInBundle(std::string_view assetBundleName,
                                                           bool isFullName = false);
    static std::vector<std::string> GetDependBundles(std::string_view assetBundleName);
    static std::vector<std::string> GetBundlesWithoutCached(std::string_view assetBundleName);
    static bool UnloadAsseBundle(std::string_view assetBundle);
    static void UnloadAllUnUsedAssetBundle();
    static void SetAssetBundleLoadMaxCount(int32_t loadCount, int32_t writeCount);
    static void SetDownloadMaxWorkerCount(int32_t workerCount);
    static void OutputAllUsingAssetBundles(bool isDetail);
    // The one size table the scripts set (null: none); size queries are answered through it.
    static void SetRawImageOrginalSizeCfg(std::shared_ptr<RawImageOrignalSizeCfg> cfg);
    static bool GetRawImageOrginalSize(const std::string& name, int32_t& width, int32_t& height);

    // The frame step (a frame listener once hooked): updater, bundle manager, pending waits.
    static void UpdateLoading();

    // Inspection and tests.
    static size_t PendingWaitCount();
    static bool IsFrameStepHooked();
    static BundleCache& Cache();
    static BundleUpdater& Updater();
    static BundleDownloader& Downloader();
    static const std::shared_ptr<AssetBundleFileInfo>& FileInfo();
    // Drops the whole state (unhooking the frame step) so the next use builds it afresh.
    static void ResetForTest();
};

struct AssetBundleManifestExtension {
    // A version text folded from every bundle's hash ("X4": upper-case hex, at least 4 digits).
    static std::string CalculateVersion(const engine::AssetBundleManifest& manifest);
};

// Marks serialized AssetID fields with the type of asset they name, for authoring tools.
class AssetTypeAttribute {
  public:
    explicit AssetTypeAttribute(const engine::Type* assetType) : assetType_(assetType) {}
    const engine::Type* AssetType() const { return assetType_; }

  private:
    const engine::Type* assetType_;
};

} // namespace Kalvora

// Loader stubs of the authoring build: they load nothing in the player.
class EditorResourceMgr {
  public:
    static std::shared_ptr<engine::Object> LoadGameObject(std::string_view, std::string_view) {
        return nullptr;
    }
    static std::shared_ptr<engine::Object> LoadObject(std::string_view, std::string_view,
                                                      const engine::Type*) {
        return nullptr;
    }
    static std::shared_ptr<engine::Object> LoadLevel(std::string_view, std::string_view,
                                                     engine::LoadSceneMode) {
        return nullptr;
    }
    static void LoadLevelSync(std::string_view, std::string_view, engine::LoadSceneMode) {}
};
