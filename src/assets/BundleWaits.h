/*
 * The constructors only store what to load, so nothing happens until the first UpdatePending. The
 * asynchronous classes keep the engine's request or operation and take their completion from it;
 * the synchronous ones keep a flag that is set once their load has run. keepWaiting reads this
 * stored state and starts no work itself.
 */
#pragma once
// The bundle-level waits: each turns an open bundle record into a loaded object, a loaded
// scene or an installed manifest. The asset manager steps UpdatePending once per frame until
// it returns false; callers poll keepWaiting. An abandoned wait (a shutdown) stops at once.
#include <memory>
#include <string>

#include "assets/WaitObjects.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/data/Type.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"

namespace Kalvora {

class AssetBundleManager;

class WaitLoadObjectFromBundle : public WaitLoadObject {
  public:
    WaitLoadObjectFromBundle(AssetBundleManager* manager, std::string bundleName, std::string assetName,
                             const engine::Type* assetType);
    // Finished at once with the formatted error.
    template <class... Args>
    static std::shared_ptr<WaitLoadObjectFromBundle> Failed(std::string_view format, const Args&... args) {
        // With a null manager UpdatePending returns false before any lookup, and an error without
        // a request makes keepWaiting false, so the wait is over before its first step.
        auto wait =
            std::make_shared<WaitLoadObjectFromBundle>(nullptr, std::string(), std::string(), nullptr);
        wait->SetError(engine::Format(format, args...));
        return wait;
    }

    bool UpdatePending() override;
    bool keepWaiting() override;
    // Null until the request is done, so an early call gets no half-loaded object.
    std::shared_ptr<engine::Object> GetObject() override;
    using WaitLoadObject::GetObject;

    const std::string& BundleName() const { return bundleName_; }
    const std::string& AssetName() const { return assetName_; }

  protected:
    // Lets WaitLoadManifest see when the load it inherits has finished.
    const std::shared_ptr<engine::AssetBundleRequest>& Request() const { return request_; }
    // Not owned. UpdatePending checks for an abandoned wait before it uses this pointer, so once
    // abandoned the wait no longer reaches the manager.
    AssetBundleManager* manager_;

  private:
    std::string bundleName_;
    std::string assetName_;
    const engine::Type* assetType_;
    // Null until a record with a bundle has appeared; it is set once and then kept.
    std::shared_ptr<engine::AssetBundleRequest> request_;
};

class WaitLoadManifest : public WaitLoadObjectFromBundle {
  public:
    WaitLoadManifest(AssetBundleManager* manager, std::string manifestBundleName);
    // Stays true for longer than the base: until the manifest has loaded or the wait has failed.
    bool UpdatePending() override;
};

// Loads the asset inside UpdatePending, so the wait for the bundle's record is the only one that
// can span frames.
class WaitLoadObjectFromBundleSync : public WaitLoadObject {
  public:
    WaitLoadObjectFromBundleSync(AssetBundleManager* manager, std::string bundleName, std::string assetName,
                                 const engine::Type* assetType);
    bool UpdatePending() override;
    bool keepWaiting() override;
    std::shared_ptr<engine::Object> GetObject() override { return loaded_; }
    using WaitLoadObject::GetObject;

  private:
    std::string bundleName_;
    std::string assetName_;
    const engine::Type* assetType_;
    std::shared_ptr<engine::Object> loaded_;
    // Tells a load not yet tried from one that yielded nothing, as loaded_ is null in both cases.
    bool ran_ = false;
    AssetBundleManager* manager_;
};

// The scene name of a scene asset: its last path component without the extension.
std::string SceneNameOf(std::string_view assetName);

class WaitLoadLevelFromBundle : public WaitLoadLevel {
  public:
    WaitLoadLevelFromBundle(AssetBundleManager* manager, std::string bundleName, std::string sceneAssetName,
                            engine::LoadSceneMode mode);
    // Over at once, like the object wait's Failed. The Single mode is a mere filler, since the
    // null manager stops UpdatePending before it reads the mode.
    template <class... Args>
    static std::shared_ptr<WaitLoadLevelFromBundle> Failed(std::string_view format, const Args&... args) {
        auto wait = std::make_shared<WaitLoadLevelFromBundle>(nullptr, std::string(), std::string(),
                                                              engine::LoadSceneMode::Single);
        wait->SetError(engine::Format(format, args...));
        return wait;
    }
    bool UpdatePending() override;
    bool keepWaiting() override;
    // Stays at 0 while the bundle is awaited, and also when the wait fails before a scene load
    // starts.
    float GetProgress() override { return operation_ ? operation_->progress() : 0.0f; }

  private:
    AssetBundleManager* manager_;
    std::string bundleName_;
    // The bare name that SceneNameOf makes in the constructor, not the asset path passed in.
    std::string sceneName_;
    engine::LoadSceneMode mode_;
    std::shared_ptr<engine::AsyncOperation> operation_;
};

class WaitLoadLevelFromBundleSync : public WaitLoadLevel {
  public:
    WaitLoadLevelFromBundleSync(AssetBundleManager* manager, std::string bundleName,
                                std::string sceneAssetName, engine::LoadSceneMode mode);
    bool UpdatePending() override;
    bool keepWaiting() override;
    // A constant, so it says nothing about completion; ask keepWaiting for that.
    float GetProgress() override { return 1.0f; }

  private:
    AssetBundleManager* manager_;
    std::string bundleName_;
    std::string sceneName_;
    engine::LoadSceneMode mode_;
    // Set right after the scene load call returns. An error leaves it false and ends the wait by
    // itself.
    bool loaded_ = false;
};

} // namespace Kalvora
