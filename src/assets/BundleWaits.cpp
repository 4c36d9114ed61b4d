/*
 * Carries each wait from a bundle name to its result. UpdatePending asks the manager for the
 * bundle's record on each step; once there is one, it starts the load or takes over the record's
 * error. The asynchronous waits then stay unfinished in keepWaiting until the engine's request is
 * done, while the synchronous ones load within that same step. The manifest wait has a second
 * stage, in which it stays pending until the asset has arrived and then hands it to the manager.
 */
#include "assets/BundleWaits.h"

#include "assets/AssetBundleManager.h"
#include "engine/bundles/AssetBundleManifest.h"

namespace Kalvora {

WaitLoadObjectFromBundle::WaitLoadObjectFromBundle(AssetBundleManager* manager, std::string bundleName,
                                                   std::string assetName, const engine::Type* assetType)
    : manager_(manager), bundleName_(std::move(bundleName)), assetName_(std::move(assetName)),
      assetType_(assetType) {}

// True means only that the record has not appeared yet. False ends the stepping, but the object
// may still be loading, which keepWaiting reports.
bool WaitLoadObjectFromBundle::UpdatePending() {
    if (Abandoned() || !manager_) return false;
    LoadedBundlePtr record = manager_->GetLoadedBundle(bundleName_);
    if (!record) return true;
    if (record->Error()) {
        SetError(record->Error());
    } else if (!request_) {
        // The test of request_ above keeps a second load from starting, since WaitLoadManifest
        // calls this method again on each step while its load runs.
        if (BundlePtr bundle = record->Bundle()) request_ = bundle->LoadAssetAsync(assetName_, assetType_);
    }
    return false;
}

bool WaitLoadObjectFromBundle::keepWaiting() {
    if (Abandoned()) return false;
    // Without a request the wait is either still looking for its record or has failed, and the
    // error tells the two apart.
    if (!request_) return !Error();
    return !request_->isDone();
}

std::shared_ptr<engine::Object> WaitLoadObjectFromBundle::GetObject() {
    return request_ && request_->isDone() ? request_->asset() : nullptr;
}

WaitLoadManifest::WaitLoadManifest(AssetBundleManager* manager, std::string manifestBundleName)
    : WaitLoadObjectFromBundle(manager, std::move(manifestBundleName), "AssetBundleManifest",
                               engine::Type::Of<engine::AssetBundleManifest>()) {}

bool WaitLoadManifest::UpdatePending() {
    // The result is ignored on purpose: the base is finished once the request has started, but the
    // manifest can be installed only when it is done.
    WaitLoadObjectFromBundle::UpdatePending();
    if (Abandoned() || !manager_) return false;
    if (Error()) {
        manager_->UnloadBundle(BundleName(), false);
        return false;
    }
    if (!Request() || !Request()->isDone()) return true;
    // Fetched before the unload, so a local pointer already holds the manifest when its bundle
    // goes. An asset of another type gives null here and ends as the error below.
    auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(GetObject());
    manager_->UnloadBundle(BundleName(), false); // the manifest object outlives its bundle
    if (!manifest) {
        // A bundle without a manifest would otherwise finish as a success with none installed.
        SetError("The bundle " + BundleName() + " holds no manifest.");
        return false;
    }
    manager_->SetManifest(std::move(manifest));
    return false;
}

WaitLoadObjectFromBundleSync::WaitLoadObjectFromBundleSync(AssetBundleManager* manager,
                                                           std::string bundleName, std::string assetName,
                                                           const engine::Type* assetType)
    : bundleName_(std::move(bundleName)), assetName_(std::move(assetName)), assetType_(assetType),
      manager_(manager) {}

bool WaitLoadObjectFromBundleSync::UpdatePending() {
    if (Abandoned() || !manager_) return false;
    LoadedBundlePtr record = manager_->GetLoadedBundle(bundleName_);
    if (!record) return true;
    if (record->Error()) {
        SetError(record->Error());
    } else {
        if (BundlePtr bundle = record->Bundle()) loaded_ = bundle->LoadAsset(assetName_, assetType_);
        // Set even when the bundle or the asset was null, so the wait ends with a null object
        // instead of polling on.
        ran_ = true;
    }
    return false;
}

bool WaitLoadObjectFromBundleSync::keepWaiting() {
    return !(Abandoned() || Error() || ran_);
}

std::string SceneNameOf(std::string_view assetName) {
    // "Assets/Scenes/Town.v2.unity" is cut after its last slash to "Town.v2.unity", then before
    // its last dot to "Town.v2". A dot in a folder name plays no part, and a file name that only
    // starts with a dot, such as ".town", is kept whole.
    const size_t slash = assetName.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? assetName : assetName.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

WaitLoadLevelFromBundle::WaitLoadLevelFromBundle(AssetBundleManager* manager, std::string bundleName,
                                                 std::string sceneAssetName, engine::LoadSceneMode mode)
    : manager_(manager), bundleName_(std::move(bundleName)), sceneName_(SceneNameOf(sceneAssetName)),
      mode_(mode) {}

bool WaitLoadLevelFromBundle::UpdatePending() {
    if (Abandoned() || !manager_) return false;
    LoadedBundlePtr record = manager_->GetLoadedBundle(bundleName_);
    if (!record) return true;
    // An empty error text counts as no error here, whereas the object waits above test only for
    // null.
    if (engine::IsNullOrEmpty(record->Error())) {
        // The scene is asked for by its bare name; the record serves only to show that its bundle
        // has been dealt with. The guard keeps a repeated step from loading the scene twice.
        if (!operation_) operation_ = engine::SceneManager::LoadSceneAsync(sceneName_, mode_);
    } else {
        SetError(record->Error());
    }
    return false;
}

bool WaitLoadLevelFromBundle::keepWaiting() {
    if (Abandoned()) return false;
    if (!operation_) return !Error();
    return !operation_->isDone();
}

WaitLoadLevelFromBundleSync::WaitLoadLevelFromBundleSync(AssetBundleManager* manager, std::string bundleName,
                                                         std::string sceneAssetName,
                                                         engine::LoadSceneMode mode)
    : manager_(manager), bundleName_(std::move(bundleName)), sceneName_(SceneNameOf(sceneAssetName)),
      mode_(mode) {}

bool WaitLoadLevelFromBundleSync::UpdatePending() {
    if (Abandoned() || !manager_) return false;
    LoadedBundlePtr record = manager_->GetLoadedBundle(bundleName_);
    if (!record) return true;
    if (engine::IsNullOrEmpty(record->Error())) {
        engine::SceneManager::LoadScene(sceneName_, mode_);
        // The only mark of success, as a synchronous load leaves no operation to poll.
        loaded_ = true;
    } else {
        SetError(record->Error());
    }
    return false;
}

bool WaitLoadLevelFromBundleSync::keepWaiting() {
    return !Abandoned() && !Error() && !loaded_;
}

} // namespace Kalvora
