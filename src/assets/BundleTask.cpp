#include "assets/BundleTask.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "assets/BundleDownloader.h"
#include "assets/WaitObjects.h"
#include "engine/content/BundleFile.h"
#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Object.h"

namespace Kalvora {

BundleTask::BundleTask(bool downloadOnly, BundleDownloader* downloader, std::string url, BundleCache* cache,
                       std::string bundleName, engine::Hash128 hash)
    : downloader_(downloader), url_(std::move(url)), cache_(cache), bundleName_(std::move(bundleName)),
      hash_(hash), downloadOnly_(downloadOnly) {}

BundleTask::BundleTask(BundleCache* cache, BundleOpenRequest openRequest, std::string bundleName,
                       engine::Hash128 hash)
    : cache_(cache), openRequest_(std::move(openRequest)), bundleName_(std::move(bundleName)), hash_(hash) {}

std::shared_ptr<BundleTask> BundleTask::Failed(std::string bundleName, engine::Hash128 hash,
                                               std::string error) {
    auto task = std::make_shared<BundleTask>(nullptr, nullptr, std::move(bundleName), hash);
    task->error_ = std::move(error);
    return task;
}

BundlePtr BundleTask::Bundle() const {
    return engine::IsAlive(bundle_.get()) ? bundle_ : nullptr;
}

void BundleTask::StartDownload() {
    cacheFilePath_ = hash_.IsValid() ? cache_->GetCachedBundlePath(bundleName_, hash_)
                                     : cache_->GetCacheFilePath(bundleName_);
    request_ = engine::WebRequest::Get(url_);
    request_->set_stallTimeout(StallTimeout);
    // Header, checksum and digest are checked, and an accepted body is written under its
    // temporary name, on a worker thread as the transfer ends: the write step of a frame is
    // then a rename.
    auto staged = std::make_shared<engine::AtomicFileWriter>();
    staged_ = staged;
    request_->set_bodyCheck([url = url_, hash = hash_, path = cacheFilePath_, listed = ListedSize(),
                             staged](std::span<const uint8_t> body) -> engine::NString {
        // A size the file list refuses is told by the main thread; nothing to stage then.
        if (listed > 0 && body.size() != static_cast<size_t>(listed)) return std::nullopt;
        if (engine::NString refused = CheckContent(body, url, hash)) return refused;
        if (std::string error; !StageCacheFile(*staged, path, body, &error)) return error;
        return std::nullopt;
    });
    // A body beyond the listed size is cut as soon as it shows, not kept to the end.
    if (const int32_t listed = ListedSize(); listed > 0)
        request_->set_maxBodyBytes(static_cast<uint64_t>(listed));
    request_->SendWebRequest();
    downloadStarted_ = true;
}

bool BundleTask::Update() {
    if (request_)
        UpdateDownload();
    else
        UpdateFileLoad();
    if (!engine::IsNullOrEmpty(error_)) return false;
    // An open that began before the task was marked download-only still runs to its end,
    // so its bundle reaches the record waiting on it instead of opening unowned.
    if (downloadOnly_ && downloadStarted_ && !request_ && !openRequest_) return false;
    return Bundle() == nullptr;
}

void BundleTask::ResetSpeed(float window) {
    windowLeft_ = window;
    windowTime_ = 0;
    windowBytes_ = 0;
}

void BundleTask::MeasureSpeed(uint64_t delta) {
    const float dt = engine::Time::unscaledDeltaTime();
    windowLeft_ -= dt;
    windowTime_ += dt;
    windowBytes_ += delta;
    if (windowLeft_ > 0) return;
    float speed = windowTime_ > 0 ? static_cast<float>(windowBytes_) / windowTime_ : 0.0f;
    constexpr float kMax = static_cast<float>(std::numeric_limits<uint64_t>::max());
    downloadSpeed_ = speed >= kMax ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(speed);
    ResetSpeed(downloadSpeed_ != 0 ? kSpeedWindow : kFirstSpeedWindow);
}

void BundleTask::DisposeRequest() {
    if (request_) request_->Dispose();
    request_.reset();
    staged_.reset(); // a temporary file never renamed goes with its last owner
}

void BundleTask::UpdateDownload() {
    const uint64_t bytes = request_->downloadedBytes();
    const uint64_t delta = bytes - downloadedBytes_;
    downloadedBytes_ = bytes;
    progress_ = request_->downloadProgress();
    MeasureSpeed(delta);

    if (request_->isBodyTooLarge()) {
        FailAttempt(SizeMismatch(std::max<uint64_t>(request_->downloadedBytes(), request_->contentLength())));
        return;
    }
    if (request_->isNetworkError()) {
        FailAttempt("http load error: " + url_ + " " + request_->error().value_or(std::string()));
        return;
    }
    const int64_t code = request_->responseCode();
    if (request_->isHttpError() || code < 0 || code >= 400) {
        FailAttempt("http load error: " + url_ + " " + std::to_string(code));
        return;
    }
    if (!request_->isDone()) return;
    if (WritesThisFrame >= MaxWritesPerFrame) return; // the response waits for a later frame
    ++WritesThisFrame;

    const std::span<const uint8_t> body = request_->data();
    // Checked and staged by the worker; else (a file URL, a size refused there) checked here.
    const bool staged = request_->bodyChecked() && staged_ && !staged_->TempPath().empty();
    if (engine::NString refused = CheckDownload(body, *request_, staged)) {
        FailAttempt(std::move(*refused));
        return;
    }
    std::string error;
    const bool written = staged ? staged_->Commit(&error) : WriteCacheFile(body, &error);
    if (!written) {
        FailAttempt(error);
        return;
    }
    DisposeRequest();
    OpenDownloadedFile();
    downloader_->FinishTask(shared_from_this(), false);
}

int32_t BundleTask::ListedSize() const {
    return fileInfo_ && fileInfo_->IsLoaded() ? fileInfo_->GetSize(bundleName_) : 0;
}

std::string BundleTask::SizeMismatch(uint64_t bytes) const {
    return "Download of " + url_ + " has " + std::to_string(bytes) + " bytes, the file list says " +
           std::to_string(ListedSize()) + ".";
}

bool BundleTask::StageCacheFile(engine::AtomicFileWriter& writer, const std::string& path,
                                std::span<const uint8_t> body, std::string* error) {
    const std::string folder = engine::Path::GetDirectoryName(path);
    if (!folder.empty() && !engine::Files::CreateDirectory(folder, error)) return false;
    // Written beside the target under a '.' name and renamed over it by Commit: a crash
    // never leaves a half-written file under a cache name. No fsync: waiting for the disk
    // holds the slot for milliseconds per file, and a cached file is checked (header,
    // checksum) at every open and deleted and fetched again when it was lost.
    writer.SetDurable(false);
    if (!writer.Open(path, error)) return false;
    if (writer.Write(body.data(), body.size())) return true;
    writer.Commit(error); // fails, says why and removes the temporary file
    return false;
}

bool BundleTask::WriteCacheFile(std::span<const uint8_t> body, std::string* error) const {
    engine::AtomicFileWriter writer;
    return StageCacheFile(writer, cacheFilePath_, body, error) && writer.Commit(error);
}

engine::NString BundleTask::CheckDownload(std::span<const uint8_t> body, const engine::WebRequest& request,
                                          bool staged) const {
    if (const int32_t listed = ListedSize(); listed > 0 && body.size() != static_cast<size_t>(listed))
        return SizeMismatch(body.size());
    if (engine::NString refused = request.bodyCheckError()) return refused;
    return staged ? std::nullopt : CheckContent(body, url_, hash_);
}

engine::NString BundleTask::CheckContent(std::span<const uint8_t> body, const std::string& url,
                                         const engine::Hash128& hash) {
    std::string error;
    if (!engine::BundleReader::Validate(body, url, &error))
        return "Download of " + url + " is not an asset bundle: " + error;
    if (hash.IsValid()) {
        const engine::Hash128 digest = engine::Hash128::OfBytes(body.data(), body.size());
        if (digest != hash)
            return "Download of " + url + " has the digest " + digest.ToString() + ", expected " +
                   hash.ToString() + ".";
    }
    return std::nullopt;
}

void BundleTask::FailAttempt(std::string text) {
    DisposeRequest();
    ++failedAttempts_;
    if (failedAttempts_ <= retries_) {
        // Dropped without leaving an error: waits see only the last attempt's.
        downloadedBytes_ = 0;
        downloader_->FinishTask(shared_from_this(), true);
        return;
    }
    error_ = std::move(text);
    downloader_->FinishTask(shared_from_this(), false);
}

void BundleTask::OpenDownloadedFile() {
    if (downloadOnly_) return;
    openRequest_ = hash_.IsValid() ? cache_->OpenBundleAsync(bundleName_, hash_, false)
                                   : cache_->OpenBundleAsync(bundleName_);
    if (openRequest_) return;
    if (hash_.IsValid())
        error_ = "The asset at: " + url_ + " with hash " + hash_.ToString() + " is not in the cache.";
    else
        error_ = "The asset at: " + url_ + " is not in the cache.";
}

void BundleTask::UpdateFileLoad() {
    if (!openRequest_ || !openRequest_->isDone()) return;
    if (BundlePtr opened = openRequest_->assetBundle()) {
        bundle_ = std::move(opened);
        return;
    }
    const std::string what = hash_.IsValid() ? bundleName_ + " with hash " + hash_.ToString() : bundleName_;
    if (!openRequest_->bytesRefused()) {
        // A missing file or a refused open (the engine logged why) says nothing about the
        // cached bytes: the file stays.
        error_ = "The asset at: " + what + " in cache could not be opened.";
        return;
    }
    if (hash_.IsValid()) {
        cache_->DeleteCachedBundle(bundleName_, hash_);
        error_ = "The asset at: " + what + " in cache is not an asset bundle.";
    } else {
        cache_->DeleteCacheFile(bundleName_);
        error_ = "The asset at: " + bundleName_ + " in cache is not an asset bundle.";
    }
}

bool WaitLoadBundle::keepWaiting() {
    if (task_ && task_->Error()) return false;
    return Bundle() == nullptr;
}

BundlePtr WaitLoadBundle::Bundle() const {
    if (engine::IsAlive(bundle_.get())) return bundle_;
    return task_ ? task_->Bundle() : nullptr;
}

} // namespace Kalvora
