#pragma once
// Shows a pooled texture, named by an identity, in the raw image on the same object:
// `Kalvora::LoadRawImage` for scripts and `Game::LoadRawImage` for scene data. Identity
// changes give the held pool reference back and load the new one; a texture that arrives for
// an identity no longer wanted is given back at once.
#include <memory>

#include "assets/AssetID.h"
#include "engine/assets/Texture.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Kalvora {

// The steps both loaders share; the two differ in when a written identity applies, whether a
// missing raw image stops a change, and the destroy flag given to the pool.
class PooledRawImageLoader : public engine::Behaviour {
  public:
    const AssetID& Asset() const { return asset; }
    bool AutoFitNativeSize() const { return autoFitNativeSize; }
    void SetAutoFitNativeSize(bool v) { autoFitNativeSize = v; }
    bool AutoUpdateAspectRatio() const { return autoUpdateAspectRatio; }
    void SetAutoUpdateAspectRatio(bool v) { autoUpdateAspectRatio = v; }

    AssetID asset;
    bool autoFitNativeSize = false;
    bool autoUpdateAspectRatio = false;
    bool isSync = false;

    // Inspection.
    const AssetID& ShownAsset() const { return textureAsset; }
    const std::shared_ptr<engine::Texture>& HeldTexture() const { return texture; }

  protected:
    PooledRawImageLoader(bool checksRawImage) : checksRawImage_(checksRawImage) {}
    virtual bool DestroyFlag() const { return false; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ChangeTo(const AssetID& id);

    AssetID textureAsset;
    std::shared_ptr<engine::Texture> texture;
    engine::Ref<engine::RawImage> rawImage;
    bool isDirty = false;

  private:
    void GiveBack(const std::shared_ptr<engine::Texture>& t) const;
    void Arrive(const AssetID& id, const std::shared_ptr<engine::Texture>& t);
    bool checksRawImage_;
};

class LoadRawImage final : public PooledRawImageLoader {
  public:
    LoadRawImage() : PooledRawImageLoader(true) {}
    // An equal identity does nothing; with isSync the change happens now, else next frame.
    void SetAsset(const AssetID& value);
    void SetIsSync(bool value) { isSync = value; }
    void SetNativeSize();
    void SetNativeSize(const std::string& assetName);

    static void DeclareFields(engine::FieldList<LoadRawImage>& f);
};

} // namespace Kalvora

namespace Game {

class LoadRawImage final : public Kalvora::PooledRawImageLoader {
  public:
    LoadRawImage() : PooledRawImageLoader(false) {}
    // Always applied at the next frame.
    void SetAsset(const Kalvora::AssetID& value);

    bool isRealtimeUnload = false;

    static void DeclareFields(engine::FieldList<LoadRawImage>& f);

  protected:
    bool DestroyFlag() const override { return isRealtimeUnload; }
};

} // namespace Game
