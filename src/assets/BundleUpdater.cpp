/*
 * Answers requests for a bundle from the cache or by a download, and steps the resulting tasks
 * once per frame. A request whose version is already being fetched as a normal task joins that
 * task; otherwise a new one goes both to the downloader and into one of the two lists here. List
 * membership is what gives a task its Update calls, so a task that is in neither list is not
 * stepped from here. Failures known up front come back as waits that already carry an error.
 */
#include "assets/BundleUpdater.h"

#include "assets/BundleNames.h"

namespace Kalvora {

std::string BundleUpdater::MakeUrl(std::string_view name, std::string_view version) const {
    if (engine::IsNullOrEmpty(baseUrl_)) return std::string();
    std::string url = *baseUrl_;
    url += '/';
    url += BundleNames::EncodePath(name);
    url += "?v=";
    url += BundleNames::EncodeQuery(version);
    return url;
}

BundleTaskPtr BundleUpdater::MakeDownload(bool downloadOnly, std::string_view name,
                                          const engine::Hash128& hash, std::string url) {
    auto task = std::make_shared<BundleTask>(downloadOnly, downloader_, std::move(url), cache_,
                                             std::string(name), hash);
    // The task takes its own pointer to the sizes table. A later SetFileInfo on the updater
    // changes only the tasks made after it.
    task->SetFileInfo(fileInfo_);
    return task;
}

std::shared_ptr<WaitLoadBundle> BundleUpdater::LoadBundle(std::string_view name, const engine::Hash128& hash,
                                                          bool sync) {
    if (auto why = BundleNames::Check(name))
        return std::make_shared<WaitLoadBundle>(BundleTask::Failed(std::string(name), hash, *why));
    // With the hash check off the cache is not asked and nothing is downloaded: the local copy is
    // opened whatever its version.
    if (!ignoreHashCheck_ && !IsCached(name, hash)) {
        // Name and hash must both match, since another hash is another version and needs a
        // download of its own.
        for (const BundleTaskPtr& task : normalTasks_) {
            if (task->BundleName() == name && task->Hash() == hash) {
                task->SetDownloadOnly(false); // it now opens the bundle after writing
                return std::make_shared<WaitLoadBundle>(task);
            }
        }
        BundleTaskPtr task = MakeDownload(false, name, hash, MakeUrl(name, hash.ToString()));
        normalTasks_.push_back(task);
        downloader_->Enqueue(task, sync);
        return std::make_shared<WaitLoadBundle>(task);
    }
    return LoadLocalBundle(name, hash, sync);
}

std::shared_ptr<WaitLoadBundle> BundleUpdater::LoadLocalBundle(std::string_view name,
                                                               const engine::Hash128& hash, bool sync) {
    // This wait has no task, so its Error() stays null and the bundle pointer is all a caller can
    // go by.
    if (sync) return std::make_shared<WaitLoadBundle>(cache_->OpenBundle(name, hash, ignoreHashCheck_));
    BundleOpenRequest request = cache_->OpenBundleAsync(name, hash, ignoreHashCheck_);
    // No open request means no wait object either, so callers must be ready for null.
    if (!request) return nullptr;
    auto task = std::make_shared<BundleTask>(cache_, std::move(request), std::string(name), hash);
    normalTasks_.push_back(task);
    return std::make_shared<WaitLoadBundle>(task);
}

std::shared_ptr<WaitLoadBundle> BundleUpdater::LoadLocalBundle(std::string_view name, bool sync) {
    if (sync) return std::make_shared<WaitLoadBundle>(cache_->OpenBundle(name));
    BundleOpenRequest request = cache_->OpenBundleAsync(name);
    if (!request) return nullptr;
    auto task = std::make_shared<BundleTask>(cache_, std::move(request), std::string(name));
    normalTasks_.push_back(task);
    return std::make_shared<WaitLoadBundle>(task);
}

std::shared_ptr<WaitLoadBundle> BundleUpdater::LoadRemoteManifestBundle(std::string_view name) {
    if (auto why = BundleNames::Check(name))
        return std::make_shared<WaitLoadBundle>(BundleTask::Failed(std::string(name), {}, *why));
    for (const BundleTaskPtr& task : normalTasks_) {
        // Matched by name alone, because a manifest download carries no hash to compare.
        if (task->BundleName() == name) {
            task->SetDownloadOnly(false);
            return std::make_shared<WaitLoadBundle>(task);
        }
    }
    BundleTaskPtr task = MakeDownload(false, name, {}, MakeUrl(name, version_.value_or(std::string())));
    normalTasks_.push_back(task);
    downloader_->Enqueue(task, false);
    return std::make_shared<WaitLoadBundle>(task);
}

std::shared_ptr<WaitUpdateAssetBundle>
BundleUpdater::UpdateBundle(std::string_view name, const engine::Hash128& hash, bool background) {
    if (!hash.IsValid())
        return std::make_shared<WaitUpdateAssetBundle>(std::string("Bundle hash is invalid."));
    if (auto why = BundleNames::Check(name)) return std::make_shared<WaitUpdateAssetBundle>(*why);
    if (IsCached(name, hash)) return std::make_shared<WaitUpdateAssetBundle>();
    // The joined task keeps its download-only flag, so a load already under way still opens its
    // bundle.
    for (const BundleTaskPtr& task : normalTasks_)
        if (task->BundleName() == name && task->Hash() == hash)
            return std::make_shared<WaitUpdateAssetBundle>(task);
    BundleTaskPtr task = MakeDownload(true, name, hash, MakeUrl(name, hash.ToString()));
    // Background tasks are born download-only and LoadBundle joins only normal ones, so
    // MarkAllDownloadOnly need not visit this list.
    if (background) {
        backgroundTasks_.push_back(task);
        downloader_->EnqueueSteal(task, false);
    } else {
        normalTasks_.push_back(task);
        downloader_->Enqueue(task, false);
    }
    return std::make_shared<WaitUpdateAssetBundle>(task);
}

void BundleUpdater::MarkAllDownloadOnly() {
    for (const BundleTaskPtr& task : normalTasks_)
        task->SetDownloadOnly(true);
}

void BundleUpdater::UpdateList(std::list<BundleTaskPtr>& tasks) {
    for (auto it = tasks.begin(); it != tasks.end();) {
        // Taken before the erase, which invalidates the erased iterator only. A task appended
        // while the last one is stepped waits for the next frame.
        auto next = std::next(it);
        if (!(*it)->Update()) tasks.erase(it);
        it = next;
    }
}

void BundleUpdater::Update() {
    UpdateList(normalTasks_);
    UpdateList(backgroundTasks_);
    // Reset after both lists, so one frame's write count spans them, with the normal tasks first
    // in line.
    BundleTask::ResetWriteBudget();
}

} // namespace Kalvora
