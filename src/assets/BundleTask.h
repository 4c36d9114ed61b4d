#pragma once
// One unit of bundle work: an HTTP download into the cache followed (unless download-only)
// by the asynchronous open of the written file, or the asynchronous open of a local file.
// Every download is checked before it takes its place in the cache (size against the file
// list when known, the bundle's own header and checksum, the content digest against the
// hash it is named by), so a truncated or garbled response never reads as cached.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "assets/BundleCache.h"
#include "engine/content/Files.h"
#include "engine/content/Hash128.h"
#include "engine/http/WebRequest.h"
#include "engine/runtime/Coroutine.h"
#include "engine/text/NString.h"

namespace Kalvora {

class BundleDownloader;
class IFileInfoTable;

class BundleTask : public std::enable_shared_from_this<BundleTask> {
  public:
    // A download task; hash all zero for one without hash.
    BundleTask(bool downloadOnly, BundleDownloader* downloader, std::string url, BundleCache* cache,
               std::string bundleName, engine::Hash128 hash = {});
    // A file-load task over an open request already started.
    BundleTask(BundleCache* cache, BundleOpenRequest openRequest, std::string bundleName,
               engine::Hash128 hash = {});
    // A task that has failed before it started (a refused name).
    static std::shared_ptr<BundleTask> Failed(std::string bundleName, engine::Hash128 hash,
                                              std::string error);

    void StartDownload();
    // One frame's step; false when the updater drops the task.
    bool Update();
    void ResetSpeed(float window);

    const std::string& Url() const { return url_; }
    const std::string& BundleName() const { return bundleName_; }
    const engine::Hash128& Hash() const { return hash_; }
    // The opened bundle; null while there is none or once it is destroyed.
    BundlePtr Bundle() const;
    void SetBundle(BundlePtr bundle) { bundle_ = std::move(bundle); }
    const engine::NString& Error() const { return error_; }
    void SetError(engine::NString error) { error_ = std::move(error); }
    bool DownloadOnly() const { return downloadOnly_; }
    void SetDownloadOnly(bool value) { downloadOnly_ = value; }
    // A download marked download-only before its open began: it will never yield a bundle.
    bool OpensNothing() const { return downloadOnly_ && downloader_ && !openRequest_ && !bundle_ && !error_; }

    int32_t BytesDownloaded() const { return static_cast<int32_t>(static_cast<uint32_t>(downloadedBytes_)); }
    int32_t ContentLength() const { return 0; }
    float Progress() const { return progress_; }
    int32_t DownloadSpeed() const { return static_cast<int32_t>(static_cast<uint32_t>(downloadSpeed_)); }
    bool IsDownloading() const { return request_ != nullptr; }
    bool IsDownloadFinished() const { return downloadStarted_ && !request_; }
    int32_t FailedAttempts() const { return failedAttempts_; }
    const std::string& CacheFilePath() const { return cacheFilePath_; }

    // The sizes table the download check reads (null: no size check).
    void SetFileInfo(std::shared_ptr<IFileInfoTable> fileInfo) { fileInfo_ = std::move(fileInfo); }

    static void SetMaxWritesPerFrame(int32_t n) { MaxWritesPerFrame = n; }
    static void ResetWriteBudget() { WritesThisFrame = 0; }
    static inline int32_t MaxWritesPerFrame = 5;
    static inline int32_t WritesThisFrame = 0;
    // An attempt that receives no byte for this many seconds (connecting included) fails as
    // a network error and goes through the retry rule; 0 = never. Read when a request starts.
    static void SetStallTimeout(int32_t seconds) { StallTimeout = seconds < 0 ? 0 : seconds; }
    static inline int32_t StallTimeout = 60;

    static constexpr float kFirstSpeedWindow = 0.05f;
    static constexpr float kSpeedWindow = 0.5f;
    static constexpr int32_t kRetries = 6;

  private:
    void UpdateDownload();
    void UpdateFileLoad();
    void OpenDownloadedFile();
    void MeasureSpeed(uint64_t delta);
    void FailAttempt(std::string text);
    // Null when the body may take its place in the cache; else why not. The size against
    // the file list as it stands now, then the worker's verdict, or (nothing staged) the
    // content check here.
    engine::NString CheckDownload(std::span<const uint8_t> body, const engine::WebRequest& request,
                                  bool staged) const;
    // Header and checksum, then the digest against the hash; safe on any thread.
    static engine::NString CheckContent(std::span<const uint8_t> body, const std::string& url,
                                        const engine::Hash128& hash);
    bool WriteCacheFile(std::span<const uint8_t> body, std::string* error) const;
    // The body under its temporary name beside `path`, left for the writer's Commit.
    static bool StageCacheFile(engine::AtomicFileWriter& writer, const std::string& path,
                               std::span<const uint8_t> body, std::string* error);
    // The size the file list gives the bundle; 0 when unknown.
    int32_t ListedSize() const;
    std::string SizeMismatch(uint64_t bytes) const;
    void DisposeRequest();

    BundleDownloader* downloader_ = nullptr;
    std::string url_;
    std::shared_ptr<engine::WebRequest> request_;
    std::shared_ptr<engine::AtomicFileWriter> staged_; // the current attempt's checked body
    bool downloadStarted_ = false;
    std::string cacheFilePath_;
    BundleCache* cache_ = nullptr;
    BundleOpenRequest openRequest_;
    std::string bundleName_;
    engine::Hash128 hash_;
    uint64_t downloadedBytes_ = 0;
    float progress_ = 0;
    uint64_t downloadSpeed_ = 0;
    float windowLeft_ = kFirstSpeedWindow;
    float windowTime_ = 0;
    uint64_t windowBytes_ = 0;
    int32_t retries_ = kRetries;
    int32_t failedAttempts_ = 0;
    BundlePtr bundle_;
    engine::NString error_;
    bool downloadOnly_ = false;
    std::shared_ptr<IFileInfoTable> fileInfo_;
};

// What the bundle manager waits on: a task, or a bundle opened synchronously.
class WaitLoadBundle : public engine::CustomYieldInstruction {
  public:
    explicit WaitLoadBundle(std::shared_ptr<BundleTask> task) : task_(std::move(task)) {}
    explicit WaitLoadBundle(BundlePtr bundle) : bundle_(std::move(bundle)) {}

    bool keepWaiting() override;
    engine::NString Error() const { return task_ ? task_->Error() : std::nullopt; }
    BundlePtr Bundle() const;
    const std::shared_ptr<BundleTask>& Task() const { return task_; }

  private:
    std::shared_ptr<BundleTask> task_;
    BundlePtr bundle_;
};

} // namespace Kalvora
