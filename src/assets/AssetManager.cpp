/*
 * Runs asset loading on one lazily built State that holds the cache, downloader, updater, manager
 * and the list of unfinished waits. A load acquires its bundle, wraps the request in a wait and
 * queues it; UpdateLoading, once hooked by LoadLocalManifest, advances the updater, the manager
 * and then the queue each frame. The callback forms start the same loads and hand the wait to a
 * coroutine that reports on completion. LoadLocalManifest comes first, since the other loads do
 * not hook the frame step. Dispose ends the queued waits at once and returns another wait that
 * unloads the bundles when no open is in flight.
 */
#include "assets/AssetManager.h"

#include <cstdio>

#include "assets/AssetPools.h"
#include "assets/RawImageOrignalSizeCfg.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "engine/support/Console.h"

namespace Kalvora {

namespace {

constexpr const char* kDisposedError = "The asset manager is disposed.";

// Member order matters: the updater takes pointers to the cache and downloader, and the manager
// one to the updater. Members are built in this order and destroyed in reverse, so each user goes
// before what it points to.
struct State {
    LoggerPtr logger = LogSystem::GetLogger("AssetManager");
    BundleCache cache; // reads "file_list.txt"
    BundleDownloader downloader;
    BundleUpdater updater{&cache, &downloader};
    AssetBundleManager manager{&updater};
    std::shared_ptr<AssetBundleFileInfo> fileInfo = std::make_shared<AssetBundleFileInfo>();
    std::vector<std::shared_ptr<WaitLoadAsset>> pendingWaits;
    FrameListenerHandle frameStep;

    // The updater shares the very table that LoadFileInfo fills, so both work on one object. This
    // constructor must not call S(): the slot is still empty here, and S() would start building
    // another State, without end.
    State() { updater.SetFileInfo(fileInfo); }
};

// Holds the State by pointer so that ResetForTest can destroy it and look for it without building
// one, which S() would do.
std::unique_ptr<State>& Slot() {
    static std::unique_ptr<State> state;
    return state;
}

State& S() {
    std::unique_ptr<State>& slot = Slot();
    if (!slot) slot = std::make_unique<State>();
    return *slot;
}

// Puts a wait where UpdateLoading will advance it. A wait left out gets no UpdatePending call from
// the frame step, so an unfinished one must be added here.
void AddPending(std::shared_ptr<WaitLoadAsset> wait) {
    S().pendingWaits.push_back(std::move(wait));
}

// Null and empty both mean success; other text goes to the log.
void LogIfError(const engine::NString& error) {
    if (!engine::IsNullOrEmpty(error)) S().logger->LogError(*error);
}

void RemoveListener(const FrameListenerHandle& handle) {
    // A listener that threw is already gone from the scheduler.
    if (handle.linked()) Scheduler::RemoveFrameListener(handle);
}

// Evaluated by the engine once per frame until the manager has no open in flight.
class DisposeWait final : public engine::CustomYieldInstruction {
  public:
    // Has side effects: the call that finds no open in flight also unhooks the frame step and
    // unloads the bundles. The step stays hooked until then because the manager's Update runs from
    // it.
    bool keepWaiting() override {
        // Later evaluations stop here, so bundles loaded after the disposal ended are not unloaded
        // by this old wait.
        if (finished_) return false;
        State& s = S();
        if (s.manager.IsLoading()) return true;
        // The handle is empty when LoadLocalManifest was not called, and then there is nothing to
        // unhook.
        if (!s.frameStep.empty()) {
            RemoveListener(s.frameStep);
            s.frameStep = FrameListenerHandle();
        }
        s.manager.UnloadAllBundles();
        finished_ = true;
        return false;
    }

  private:
    bool finished_ = false;
};

// The wait and callback are taken by value, so they live in the coroutine frame across the
// suspension. The callback gets no error text, which is why a failure is logged here; it still
// runs after a failure, with whatever GetObject returns.
engine::Routine ObjectTask(std::shared_ptr<WaitLoadObject> wait, AssetManager::ObjectCallback complete) {
    co_await wait;
    LogIfError(wait->Error());
    if (complete) complete(wait->GetObject());
}

engine::Routine LevelTask(std::shared_ptr<WaitLoadLevel> wait, AssetManager::CompleteCallback complete,
                          AssetManager::ProgressCallback progress) {
    FrameListenerHandle listener;
    // The listener holds its own copies of the wait and the callback, so both stay alive as long
    // as it is hooked.
    if (progress) listener = Scheduler::AddFrameListener([wait, progress] { progress(wait->GetProgress()); });
    co_await wait;
    // Unhooked before complete runs, so no progress report follows the completion and the
    // listener's hold on the wait ends.
    RemoveListener(listener);
    LogIfError(wait->Error());
    if (complete) complete();
}

engine::Routine UpdateTask(std::shared_ptr<WaitUpdateAssetBundle> wait, AssetManager::UpdateDelegate update,
                           AssetManager::ErrorCallback complete) {
    // A wait that already carries an error, such as the one UpdateBundle returns without a
    // manifest, is not awaited: no progress is hooked and complete gets the error straight away.
    if (engine::IsNullOrEmpty(wait->Error())) {
        FrameListenerHandle listener;
        if (update)
            listener = Scheduler::AddFrameListener([wait, update] {
                update(wait->Progress(), wait->DownloadSpeed(), wait->BytesDownloaded(),
                       wait->ContentLength());
            });
        co_await wait;
        RemoveListener(listener);
    }
    if (complete) complete(wait->Error());
}

// Hands the error to the callback without logging it; a null or empty text stands for success, as
// in LogIfError.
engine::Routine ErrorTask(std::shared_ptr<WaitLoadAsset> wait, AssetManager::ErrorCallback complete) {
    co_await wait;
    if (complete) complete(wait->Error());
}

engine::Routine FileInfoTask(std::shared_ptr<WaitLoadFileInfo> wait,
                             AssetManager::FileInfoCallback complete) {
    co_await wait;
    // The table is passed even when the load failed, so the callback has to look at the error
    // first.
    if (complete) complete(wait->Error(), S().fileInfo);
}

// Copies a view into owned text. The waits outlive the call that made them, and the caller's
// characters may be gone by then.
std::string Str(std::string_view text) {
    return std::string(text);
}

} // namespace

// --- properties ---

AssetBundleManager& AssetManager::BundleManager() {
    // This and the other accessors that return references point into State. They build it on first
    // use, and the references end when ResetForTest destroys it.
    return S().manager;
}
const std::string& AssetManager::CachePath() {
    return S().cache.CacheFolder();
}
const engine::NString& AssetManager::DownloadingURL() {
    // The address can be null; LoadFileInfo reads null as empty.
    return S().updater.BaseUrl();
}
void AssetManager::SetDownloadingURL(engine::NString url) {
    S().updater.SetBaseUrl(std::move(url));
}
const engine::NString& AssetManager::AssetVersion() {
    return S().updater.Version();
}
void AssetManager::SetAssetVersion(engine::NString version) {
    S().updater.SetVersion(std::move(version));
}
bool AssetManager::IgnoreHashCheck() {
    return S().updater.IgnoreHashCheck();
}
void AssetManager::SetIgnoreHashCheck(bool value) {
    S().updater.SetIgnoreHashCheck(value);
}
const std::vector<std::string>& AssetManager::ActiveVariants() {
    return S().manager.ActiveVariants();
}
void AssetManager::SetActiveVariants(std::vector<std::string> variants) {
    S().manager.SetActiveVariants(std::move(variants));
}
const AssetManager::ManifestPtr& AssetManager::Manifest() {
    return S().manager.Manifest();
}

int AssetManager::AddDownloadStartEvent(DownloadListener listener) {
    return S().downloader.AddDownloadStarted(std::move(listener));
}
void AssetManager::RemoveDownloadStartEvent(int id) {
    S().downloader.RemoveDownloadStarted(id);
}
int AssetManager::AddDownloadFinishEvent(DownloadListener listener) {
    return S().downloader.AddDownloadFinished(std::move(listener));
}
void AssetManager::RemoveDownloadFinishEvent(int id) {
    S().downloader.RemoveDownloadFinished(id);
}

// --- wait-returning loads ---

std::shared_ptr<WaitLoadObject> AssetManager::LoadObject(const AssetID& id, const engine::Type* assetType) {
    // A null name becomes an empty one here, since the text overload takes views and cannot carry
    // null.
    return LoadObject(id.bundleName.value_or(std::string()), id.assetName.value_or(std::string()), assetType);
}

std::shared_ptr<WaitLoadObject> AssetManager::LoadObject(std::string_view assetBundleName,
                                                         std::string_view assetName,
                                                         const engine::Type* assetType) {
    State& s = S();
    // The bundle is acquired before a wait exists. On failure the returned wait is already
    // finished and is not queued, so callers handle both outcomes through the same object and the
    // callback form still completes.
    if (!s.manager.AcquireBundle(assetBundleName, false))
        return WaitLoadObjectFromBundle::Failed("Load asset bundle {0}:{1} failed.", Str(assetBundleName),
                                                Str(assetName));
    // The wait keeps a raw pointer to the manager inside State. ResetForTest therefore abandons
    // queued waits before it destroys the State.
    auto wait = std::make_shared<WaitLoadObjectFromBundle>(&s.manager, Str(assetBundleName), Str(assetName),
                                                           assetType);
    AddPending(wait);
    return wait;
}

std::shared_ptr<WaitLoadObject> AssetManager::LoadObject(std::string_view assetBundleName,
                                                         std::string_view assetName,
                                                         std::string_view /*assetGUID*/,
                                                         const engine::Type* assetType) {
    return LoadObject(assetBundleName, assetName, assetType);
}

std::shared_ptr<WaitLoadObject> AssetManager::LoadObjectSync(const AssetID& id,
                                                             const engine::Type* assetType) {
    return LoadObjectSync(id.bundleName.value_or(std::string()), id.assetName.value_or(std::string()),
                          assetType);
}

std::shared_ptr<WaitLoadObject> AssetManager::LoadObjectSync(std::string_view assetBundleName,
                                                             std::string_view assetName,
                                                             const engine::Type* assetType) {
    State& s = S();
    // Passes true where LoadObject passes false, and builds the sync kind of wait. The result is
    // still queued and awaited like the other, so it must not be assumed finished on return.
    if (!s.manager.AcquireBundle(assetBundleName, true))
        return WaitLoadObjectFromBundle::Failed("Load asset bundle {0}:{1} failed.", Str(assetBundleName),
                                                Str(assetName));
    auto wait = std::make_shared<WaitLoadObjectFromBundleSync>(&s.manager, Str(assetBundleName),
                                                               Str(assetName), assetType);
    AddPending(wait);
    return wait;
}

std::shared_ptr<WaitLoadLevel> AssetManager::LoadLevel(const AssetID& id, engine::LoadSceneMode loadMode) {
    return LoadLevel(id.bundleName.value_or(std::string()), id.assetName.value_or(std::string()), loadMode);
}

std::shared_ptr<WaitLoadLevel> AssetManager::LoadLevel(std::string_view assetBundleName,
                                                       std::string_view sceneName,
                                                       engine::LoadSceneMode loadMode) {
    State& s = S();
    // Follows the same steps as LoadObject: acquire, then wait, then queue. A failed acquire gives
    // a finished wait that LevelTask can await and log.
    if (!s.manager.AcquireBundle(assetBundleName, false))
        return WaitLoadLevelFromBundle::Failed("Load Level {0}:{1} failed.", Str(assetBundleName),
                                               Str(sceneName));
    auto wait =
        std::make_shared<WaitLoadLevelFromBundle>(&s.manager, Str(assetBundleName), Str(sceneName), loadMode);
    AddPending(wait);
    return wait;
}

std::shared_ptr<WaitLoadLevel> AssetManager::LoadLevelSync(const AssetID& id,
                                                           engine::LoadSceneMode loadMode) {
    return LoadLevelSync(id.bundleName.value_or(std::string()), id.assetName.value_or(std::string()),
                         loadMode);
}

std::shared_ptr<WaitLoadLevel> AssetManager::LoadLevelSync(std::string_view assetBundleName,
                                                           std::string_view sceneName,
                                                           engine::LoadSceneMode loadMode) {
    State& s = S();
    // Acquires with true, as LoadObjectSync does, while the failure wait is the same kind that
    // LoadLevel returns.
    if (!s.manager.AcquireBundle(assetBundleName, true))
        return WaitLoadLevelFromBundle::Failed("Load Level {0}:{1} failed.", Str(assetBundleName),
                                               Str(sceneName));
    auto wait = std::make_shared<WaitLoadLevelFromBundleSync>(&s.manager, Str(assetBundleName),
                                                              Str(sceneName), loadMode);
    AddPending(wait);
    return wait;
}

std::shared_ptr<WaitLoadAsset> AssetManager::LoadLocalManifest(std::string_view manifestAssetBundleName) {
    State& s = S();
    // Hooked before the open is tried, so the frame step is in place even when null is returned
    // below. The handle is kept for DisposeWait and ResetForTest to unhook.
    s.frameStep = Scheduler::AddFrameListener(&AssetManager::UpdateLoading);
    if (!s.manager.OpenLocalManifestBundle(manifestAssetBundleName)) {
        s.logger->LogError("Can not load local manifest: {0}", Str(manifestAssetBundleName));
        // Unlike the other loads this one can return null, so a caller must test the result before
        // waiting on it.
        return nullptr;
    }
    auto wait = std::make_shared<WaitLoadManifest>(&s.manager, Str(manifestAssetBundleName));
    AddPending(wait);
    return wait;
}

std::shared_ptr<WaitLoadAsset> AssetManager::LoadRemoteManifest(std::string_view manifestAssetBundleName) {
    State& s = S();
    // Built before the download is started so that a refusal can be reported through it: Abandon
    // ends it with the text, and it is queued just when the download did start. No frame step is
    // hooked here, so LoadLocalManifest must have done that for the wait to advance.
    auto wait = std::make_shared<WaitLoadManifest>(&s.manager, Str(manifestAssetBundleName));
    if (!s.manager.DownloadManifestBundle(manifestAssetBundleName)) {
        wait->Abandon("Can not load remote manifest: " + Str(manifestAssetBundleName));
        return wait;
    }
    AddPending(wait);
    return wait;
}

std::shared_ptr<WaitUpdateAssetBundle> AssetManager::UpdateBundle(std::string_view bundleName, bool isSteal) {
    State& s = S();
    // The expected hash comes from the manifest, so no update can be asked for without one. The
    // caller still gets a wait, built with the error text, and UpdateTask recognises it by that
    // error.
    if (!s.manager.Manifest()) {
        std::string text = "The manifest is null, can not update " + Str(bundleName);
        // Logged before the text is moved into the wait; after the move its content could not be
        // relied on.
        s.logger->LogError(text);
        return std::make_shared<WaitUpdateAssetBundle>(std::move(text));
    }
    // This wait is not added to pendingWaits, so UpdateLoading does not call UpdatePending on it
    // and Dispose does not abandon it through that list.
    return s.updater.UpdateBundle(bundleName, s.manager.Manifest()->GetAssetBundleHash(bundleName), isSteal);
}

std::shared_ptr<WaitLoadFileInfo> AssetManager::LoadFileInfo() {
    State& s = S();
    const std::string base = s.updater.BaseUrl().value_or(std::string());
    if (base.empty()) engine::Console::LogAssertion("DownloadingURL is empty");
    // The base should carry no trailing slash: "content/v1" gives "content/v1/file_info.txt",
    // while "content/v1/" would give a double slash.
    return s.fileInfo->LoadFileInfoFrom(base + "/file_info.txt");
}

std::shared_ptr<engine::CustomYieldInstruction> AssetManager::Dispose() {
    State& s = S();
    s.updater.Dispose();
    // With no manifest left, UpdateBundle and the manifest-based IsVersionCached report an error
    // from here on.
    s.manager.SetManifest(nullptr);
    // Nobody would step these again: end each with an error instead of leaving it waiting.
    std::vector<std::shared_ptr<WaitLoadAsset>> dropped;
    // Swapping the list out first means that a wait queued while others are being abandoned lands
    // in the fresh list and cannot disturb the loop.
    dropped.swap(s.pendingWaits);
    for (const auto& wait : dropped)
        wait->Abandon(kDisposedError);
    // Every bundle record goes with the disposal: no pool entry may keep pointing at one.
    AssetPools::ClearAll();
    // No bundle has been unloaded yet. That happens when the engine evaluates this wait, so the
    // caller must yield on it; the frame step stays hooked meanwhile, letting opens in flight
    // finish.
    return std::make_shared<DisposeWait>();
}

// --- callback forms ---

void AssetManager::LoadObject(const AssetID& id, const engine::Type* assetType, ObjectCallback complete) {
    // The inner load runs during this call, before the coroutine is started, so the bundle is
    // acquired at once. The task receives just the wait and the callback.
    Scheduler::RunCoroutine(ObjectTask(LoadObject(id, assetType), std::move(complete)));
}
void AssetManager::LoadObject(std::string_view assetBundleName, std::string_view assetName,
                              const engine::Type* assetType, ObjectCallback complete) {
    // The name views need to live no longer than this call, because the coroutine gets the wait
    // and not the views.
    Scheduler::RunCoroutine(
        ObjectTask(LoadObject(assetBundleName, assetName, assetType), std::move(complete)));
}
void AssetManager::LoadObjectSync(const AssetID& id, const engine::Type* assetType, ObjectCallback complete) {
    Scheduler::RunCoroutine(ObjectTask(LoadObjectSync(id, assetType), std::move(complete)));
}
void AssetManager::LoadObjectSync(std::string_view assetBundleName, std::string_view assetName,
                                  const engine::Type* assetType, ObjectCallback complete) {
    Scheduler::RunCoroutine(
        ObjectTask(LoadObjectSync(assetBundleName, assetName, assetType), std::move(complete)));
}
void AssetManager::LoadLevel(std::string_view assetBundleName, std::string_view levelName,
                             engine::LoadSceneMode loadMode, CompleteCallback complete,
                             ProgressCallback progress) {
    // An empty progress function, the default, makes LevelTask skip the frame listener.
    Scheduler::RunCoroutine(
        LevelTask(LoadLevel(assetBundleName, levelName, loadMode), std::move(complete), std::move(progress)));
}
void AssetManager::LoadLevel(const AssetID& id, engine::LoadSceneMode loadMode, CompleteCallback complete) {
    // The empty braces stand for no progress callback.
    Scheduler::RunCoroutine(LevelTask(LoadLevel(id, loadMode), std::move(complete), {}));
}
void AssetManager::LoadLevelSync(const AssetID& id, engine::LoadSceneMode loadMode,
                                 CompleteCallback complete) {
    Scheduler::RunCoroutine(LevelTask(LoadLevelSync(id, loadMode), std::move(complete), {}));
}
void AssetManager::LoadLevelSync(std::string_view assetBundleName, std::string_view levelName,
                                 engine::LoadSceneMode loadMode, CompleteCallback complete) {
    Scheduler::RunCoroutine(
        LevelTask(LoadLevelSync(assetBundleName, levelName, loadMode), std::move(complete), {}));
}
void AssetManager::UpdateBundle(std::string_view bundleName, UpdateDelegate update, ErrorCallback complete) {
    // False and true for isSteal are the one difference between this method and
    // UpdateBundleInSteal.
    Scheduler::RunCoroutine(
        UpdateTask(UpdateBundle(bundleName, false), std::move(update), std::move(complete)));
}
void AssetManager::UpdateBundleInSteal(std::string_view bundleName, UpdateDelegate update,
                                       ErrorCallback complete) {
    Scheduler::RunCoroutine(
        UpdateTask(UpdateBundle(bundleName, true), std::move(update), std::move(complete)));
}
void AssetManager::LoadRemoteManifest(std::string_view manifestAssetBundleName, ErrorCallback complete) {
    // ErrorTask awaits without a null test; LoadRemoteManifest fits that because it returns a wait
    // even when the download is refused.
    Scheduler::RunCoroutine(ErrorTask(LoadRemoteManifest(manifestAssetBundleName), std::move(complete)));
}
void AssetManager::LoadFileInfo(FileInfoCallback complete) {
    Scheduler::RunCoroutine(FileInfoTask(LoadFileInfo(), std::move(complete)));
}

// --- other operations ---

void AssetManager::ClearCache() {
    S().cache.DeleteCacheFolder();
}
std::string AssetManager::LoadVersion() {
    return S().cache.ReadVersion();
}
void AssetManager::SaveVersion(std::string_view version) {
    S().cache.WriteVersion(version);
}
bool AssetManager::ExistedInStreaming(std::string_view filePath) {
    return S().cache.IsPacked(filePath);
}

bool AssetManager::IsVersionCached(std::string_view bundleName) {
    State& s = S();
    // False means either not cached or no manifest to compare with; the log tells the two apart.
    // The overload that takes a hash needs no manifest.
    if (!s.manager.Manifest()) {
        s.logger->LogError("The manifest is null, can not check {0}", Str(bundleName));
        return false;
    }
    return s.cache.IsCached(bundleName, s.manager.Manifest()->GetAssetBundleHash(bundleName));
}

bool AssetManager::IsVersionCached(std::string_view bundleName, const engine::Hash128& hash) {
    return S().cache.IsCached(bundleName, hash);
}

void AssetManager::LoadAliasResPathMap() {
    S().cache.AliasMap().LoadAliasResPathMap();
}
void AssetManager::SetResAliasPathMap(std::shared_ptr<AliasTable> table) {
    S().cache.AliasMap().SetResAliasPathMap(std::move(table));
}
std::string AssetManager::GetAliasResPath(std::string_view path) {
    return S().cache.AliasMap().GetAliasResPath(path);
}

BundlePtr AssetManager::LoadBundleLocal(std::string_view assetBundleName) {
    // The acquired reference is not released here, unlike in GetAssetsNamesInBundle, so the bundle
    // stays in use after the call.
    LoadedBundlePtr record = S().manager.AcquireLocalBundle(assetBundleName, true);
    return record ? record->Bundle() : nullptr;
}

std::shared_ptr<engine::Object> AssetManager::LoadObjectLocal(const AssetID& id,
                                                              const engine::Type* assetType) {
    return LoadObjectLocal(id.bundleName.value_or(std::string()), id.assetName.value_or(std::string()),
                           assetType);
}

std::shared_ptr<engine::Object> AssetManager::LoadObjectLocal(std::string_view assetBundleName,
                                                              std::string_view assetName,
                                                              const engine::Type* assetType) {
    LoadedBundlePtr record = S().manager.AcquireLocalBundle(assetBundleName, true);
    // Both a missing record and a record without a bundle fall through to the error log and null.
    if (BundlePtr bundle = record ? record->Bundle() : nullptr)
        return bundle->LoadAsset(assetName, assetType);
    engine::Console::LogError("[LoadObjectLocal] load assetbundle fail " + Str(assetBundleName));
    return nullptr;
}

std::vector<std::string> AssetManager::GetAssetsNamesInBundle(std::string_view assetBundleName,
                                                              bool isFullName) {
    LoadedBundlePtr record = S().manager.AcquireLocalBundle(assetBundleName, true);
    // Without a record no reference was taken, so there is nothing to release.
    if (!record) return {};
    std::vector<std::string> names;
    if (BundlePtr bundle = record->Bundle()) names = bundle->GetAllAssetNames();
    // Listing is no use of the bundle: the sweep may close it again.
    record->Release();
    // Keeps what follows the last slash: "a/b/icon.png" becomes "icon.png", and a name without a
    // slash stays whole. Files of the same name in different folders then appear as duplicates.
    if (!isFullName)
        for (std::string& name : names)
            if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    return names;
}

std::vector<std::string> AssetManager::GetDependBundles(std::string_view assetBundleName) {
    State& s = S();
    // An empty result can mean no dependencies or no manifest; the second case is logged.
    if (!s.manager.Manifest()) {
        s.logger->LogError("The manifest is null, can not load {0}", Str(assetBundleName));
        return {};
    }
    return s.manager.Manifest()->GetAllDependencies(assetBundleName);
}

std::vector<std::string> AssetManager::GetBundlesWithoutCached(std::string_view assetBundleName) {
    return S().manager.CollectUncachedBundles(assetBundleName);
}

bool AssetManager::UnloadAsseBundle(std::string_view assetBundle) {
    return S().manager.ReleaseBundle(assetBundle);
}
void AssetManager::UnloadAllUnUsedAssetBundle() {
    S().manager.UnloadAllUnusedAssetBundle();
}

void AssetManager::SetAssetBundleLoadMaxCount(int32_t loadCount, int32_t writeCount) {
    S().manager.SetMaxLoadingCount(loadCount);
    // This limit is set on BundleTask itself and not through State, so dropping the State does not
    // by itself reset it, unlike the load count above.
    BundleTask::SetMaxWritesPerFrame(writeCount);
}

void AssetManager::SetDownloadMaxWorkerCount(int32_t workerCount) {
    S().downloader.SetMaxWorkers(workerCount);
}
void AssetManager::OutputAllUsingAssetBundles(bool /*isDetail*/) {}

void AssetManager::UpdateLoading() {
    State& s = S();
    // The order lets results travel within one frame: the updater goes first, then the manager
    // built on it, and the waits last, so they see the state both have just reached.
    s.updater.Update();
    s.manager.Update();
    // One pass, compacted in place: no allocation per frame.
    std::vector<std::shared_ptr<WaitLoadAsset>>& waits = s.pendingWaits;
    // Fixed before the loop, so a wait appended during the pass is first checked in the next
    // frame.
    const size_t count = waits.size();
    size_t kept = 0;
    // Uses indexes because an append during UpdatePending may reallocate the vector and would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        // True means still pending. A finished wait loses its place in the list, but a caller or
        // coroutine that holds it keeps it alive.
        if (waits[i]->UpdatePending()) {
            // Skipped while nothing has been dropped yet, which avoids moving a pointer onto
            // itself.
            if (kept != i) waits[kept] = std::move(waits[i]);
            ++kept;
        }
    }
    // Anything appended during the pass keeps its place after the survivors.
    if (kept != count) {
        // With waits A to E, where B and D finish and F is appended, count is 5 and kept is 3. A,
        // C and E already fill places 0 to 2, F moves from 5 to 3, and the size becomes 6 - 2 = 4.
        std::move(waits.begin() + static_cast<std::ptrdiff_t>(count), waits.end(),
                  waits.begin() + static_cast<std::ptrdiff_t>(kept));
        waits.resize(waits.size() - (count - kept));
    }
}

size_t AssetManager::PendingWaitCount() {
    return S().pendingWaits.size();
}
bool AssetManager::IsFrameStepHooked() {
    // Asks for linked and not just for a non-empty handle, since a handle can outlast a listener
    // the scheduler has dropped.
    return S().frameStep.linked();
}
BundleCache& AssetManager::Cache() {
    return S().cache;
}
BundleUpdater& AssetManager::Updater() {
    return S().updater;
}
BundleDownloader& AssetManager::Downloader() {
    return S().downloader;
}
const std::shared_ptr<AssetBundleFileInfo>& AssetManager::FileInfo() {
    return S().fileInfo;
}

namespace {
// Kept outside State, so setting or querying sizes does not build the loading pipeline, and
// Dispose leaves the table in place.
std::shared_ptr<RawImageOrignalSizeCfg>& SizeTable() {
    static std::shared_ptr<RawImageOrignalSizeCfg> table;
    return table;
}
} // namespace

void AssetManager::SetRawImageOrginalSizeCfg(std::shared_ptr<RawImageOrignalSizeCfg> cfg) {
    SizeTable() = std::move(cfg);
}

bool AssetManager::GetRawImageOrginalSize(const std::string& name, int32_t& width, int32_t& height) {
    const auto& table = SizeTable();
    // Without a table both outputs are set to 0, so the caller does not read stale values along
    // with the false result.
    if (!table) {
        width = height = 0;
        return false;
    }
    return table->GetRawImageSize(name, width, height);
}

void AssetManager::ResetForTest() {
    // Cleared before the early return, because the table can be set while no State exists.
    SizeTable().reset();
    std::unique_ptr<State>& slot = Slot();
    if (!slot) return;
    // Unhooked first: a frame step left behind would call UpdateLoading, and S() would quietly
    // build a new State. Unlike Dispose, this does not wait for opens in flight.
    RemoveListener(slot->frameStep);
    for (const auto& wait : slot->pendingWaits)
        wait->Abandon(kDisposedError);
    slot.reset();
}

// --- the version fold ---

std::string AssetBundleManifestExtension::CalculateVersion(const engine::AssetBundleManifest& manifest) {
    // With no bundles this start value is the whole result, and 397 is written as "018D".
    uint32_t h = 397; // signed 32-bit wrap-around, done unsigned
    auto fold = [&h, &manifest](const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const engine::Hash128 hash = manifest.GetAssetBundleHash(name);
            // Folds the 128-bit hash to 32 bits. Words 1, 2, 4 and 8 give k = 15; as the first
            // bundle, h becomes 397 * 397 ^ 15 = 157606, written as "267A6".
            const uint32_t k = hash.Word(0) ^ hash.Word(1) ^ hash.Word(2) ^ hash.Word(3);
            h = (h * 397u) ^ k;
        }
    };
    // The multiplication makes the order count, so the same bundles listed in another order
    // generally give another version. A name found in both lists is folded twice.
    fold(manifest.GetAllAssetBundles());
    fold(manifest.GetAllAssetBundlesWithVariant());
    // A 32-bit value needs at most 8 hex digits and the terminator, so 16 characters are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(h));
    return text;
}

} // namespace Kalvora
