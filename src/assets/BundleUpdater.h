#pragma once
// The entry point of bundle downloads: decides whether a bundle version is local or must be
// fetched from the content server, joins requests for the same version, and keeps the tasks
// in flight. One per process, owned by the asset manager, updated once per frame.
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "assets/BundleCache.h"
#include "assets/BundleDownloader.h"
#include "assets/BundleTask.h"
#include "assets/WaitObjects.h"
#include "engine/text/NString.h"

namespace Kalvora {

class BundleUpdater {
  public:
    BundleUpdater(BundleCache* cache, BundleDownloader* downloader)
        : cache_(cache), downloader_(downloader) {}

    const engine::NString& BaseUrl() const { return baseUrl_; }
    void SetBaseUrl(engine::NString url) { baseUrl_ = std::move(url); }
    const engine::NString& Version() const { return version_; }
    void SetVersion(engine::NString version) { version_ = std::move(version); }
    bool IgnoreHashCheck() const { return ignoreHashCheck_; }
    void SetIgnoreHashCheck(bool value) { ignoreHashCheck_ = value; }
    // The sizes table that downloads are checked against once it is loaded.
    void SetFileInfo(std::shared_ptr<IFileInfoTable> fileInfo) { fileInfo_ = std::move(fileInfo); }

    std::shared_ptr<WaitLoadBundle> LoadBundle(std::string_view name, const engine::Hash128& hash, bool sync);
    std::shared_ptr<WaitLoadBundle> LoadLocalBundle(std::string_view name, const engine::Hash128& hash,
                                                    bool sync);
    std::shared_ptr<WaitLoadBundle> LoadLocalBundle(std::string_view name, bool sync);
    BundlePtr OpenLocal(std::string_view name) { return cache_->OpenBundle(name); }
    BundlePtr OpenLocal(std::string_view name, const engine::Hash128& hash) {
        return cache_->OpenBundle(name, hash, ignoreHashCheck_);
    }
    std::shared_ptr<WaitLoadBundle> LoadRemoteManifestBundle(std::string_view name);
    std::shared_ptr<WaitUpdateAssetBundle> UpdateBundle(std::string_view name, const engine::Hash128& hash,
                                                        bool background);
    bool IsCached(std::string_view name, const engine::Hash128& hash) { return cache_->IsCached(name, hash); }
    void MarkAllDownloadOnly();
    // Ends the pending work of a shutdown: every normal task becomes download-only, so
    // downloads in flight or queued still reach the cache, opens already started finish,
    // and no new open begins. Waits on a download see OpensNothing() and end.
    void Dispose() { MarkAllDownloadOnly(); }
    // "{base}/{name}?v={version}"; "" without a base URL. '/' stays, the rest a URL cannot
    // carry is percent-encoded.
    std::string MakeUrl(std::string_view name, std::string_view version) const;
    void Update();

    const std::list<BundleTaskPtr>& NormalTasks() const { return normalTasks_; }
    const std::list<BundleTaskPtr>& BackgroundTasks() const { return backgroundTasks_; }

  private:
    BundleTaskPtr MakeDownload(bool downloadOnly, std::string_view name, const engine::Hash128& hash,
                               std::string url);
    static void UpdateList(std::list<BundleTaskPtr>& tasks);

    BundleCache* cache_;
    BundleDownloader* downloader_;
    std::list<BundleTaskPtr> normalTasks_;
    std::list<BundleTaskPtr> backgroundTasks_;
    engine::NString baseUrl_;
    engine::NString version_;
    bool ignoreHashCheck_ = false;
    std::shared_ptr<IFileInfoTable> fileInfo_;
};

} // namespace Kalvora
