#pragma once
// The six typed asset pools, process-wide singletons over the shared pool design
// (AssetPool.h): templates, sprites and textures (queued), materials, fonts and scriptable
// data (plain). Main thread only.
#include <memory>

#include "assets/AssetPool.h"
#include "core/Singleton.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/scene/GameObject.h"

namespace Kalvora {

using PrefabCache = PoolCache<engine::GameObject>;
using SpriteCache = PoolCache<engine::Sprite>;
using TextureCache = PoolCache<engine::Texture>;
using MaterialCache = PoolCache<engine::Material>;
using FontCache = PoolCache<engine::Font>;
using ScriptableCache = PoolCache<engine::ScriptableObject>;

using WaitLoadPrefab = PoolEntryWait<PrefabCache, engine::GameObject>;
using WaitLoadSprite = PoolEntryWait<SpriteCache, engine::Sprite>;
using WaitLoadTexture = PoolEntryWait<TextureCache, engine::Texture>;
using WaitLoadMaterial = PoolEntryWait<MaterialCache, engine::Material>;
using WaitLoadFont = PoolEntryWait<FontCache, engine::Font>;
using WaitLoadScriptable = PoolEntryWait<ScriptableCache, engine::ScriptableObject>;

extern const PoolSettings kPrefabPoolSettings;
extern const PoolSettings kSpritePoolSettings;
extern const PoolSettings kTexturePoolSettings;
extern const PoolSettings kMaterialPoolSettings;
extern const PoolSettings kFontPoolSettings;
extern const PoolSettings kScriptablePoolSettings;

// The queued pools' public face.
template <class T> class QueuedAssetPool : public AssetPool<T> {
  public:
    using typename AssetPool<T>::Complete;
    void Load(const AssetID& assetID, Complete complete, bool isSync = false) {
        this->LoadQueued(assetID, std::move(complete), isSync);
    }
    void SetMaxLoadingCount(int32_t value) { this->SetMaxLoadingCountImpl(value); }

  protected:
    using AssetPool<T>::AssetPool;
};

// The plain pools' public face: a callback form and a wait form.
template <class T> class PlainAssetPool : public AssetPool<T> {
  public:
    using typename AssetPool<T>::Complete;
    using typename AssetPool<T>::Wait;
    void Load(const AssetID& assetID, Complete complete) { this->LoadPlain(assetID, std::move(complete)); }
    // The reference is counted now; it is the caller's once the wait delivered its object.
    std::shared_ptr<Wait> Load(const AssetID& assetID) { return this->AcquireEntry(assetID, false); }

  protected:
    using AssetPool<T>::AssetPool;
};

class PrefabPool : public QueuedAssetPool<engine::GameObject>, public Singleton<PrefabPool> {
  public:
    PrefabPool() : QueuedAssetPool(kPrefabPoolSettings) {}
    using Singleton<PrefabPool>::Instance;
    bool Retain(const engine::GameObject* prefab) { return RetainAsset(prefab); }
    // A new instance tied to the template by a reference (counted when the template is pooled).
    engine::GameObject* Instantiate(const engine::GameObject* prefab);
};

class SpritePool : public QueuedAssetPool<engine::Sprite>, public Singleton<SpritePool> {
  public:
    SpritePool() : QueuedAssetPool(kSpritePoolSettings) {}
    using Singleton<SpritePool>::Instance;
    bool Retain(const engine::Sprite* sprite) { return RetainAsset(sprite); }
    bool CheckCanLoadSprite(engine::GameObject*, const AssetID&) const { return true; }
    // Puts the sprite on the image and ties the image to it by a reference. The image type
    // offers SetSprite(std::shared_ptr<engine::Sprite>). A null image or sprite changes nothing.
    template <class Image> void SetImageSprite(Image* image, const std::shared_ptr<engine::Sprite>& sprite);
};

class TexturePool : public QueuedAssetPool<engine::Texture>, public Singleton<TexturePool> {
  public:
    TexturePool() : QueuedAssetPool(kTexturePoolSettings) {}
    using Singleton<TexturePool>::Instance;
};

class MaterialPool : public PlainAssetPool<engine::Material>, public Singleton<MaterialPool> {
  public:
    MaterialPool() : PlainAssetPool(kMaterialPoolSettings) {}
    using Singleton<MaterialPool>::Instance;
};

class FontPool : public PlainAssetPool<engine::Font>, public Singleton<FontPool> {
  public:
    FontPool() : PlainAssetPool(kFontPoolSettings) {}
    using Singleton<FontPool>::Instance;
};

class ScriptablePool : public PlainAssetPool<engine::ScriptableObject>, public Singleton<ScriptablePool> {
  public:
    ScriptablePool() : PlainAssetPool(kScriptablePoolSettings) {}
    using Singleton<ScriptablePool>::Instance;
};

class AssetPools {
  public:
    // Forgets every entry of the six pools (those that exist): what the asset system's
    // disposal calls, since every bundle record is gone afterwards.
    static void ClearAll();
    // Tests: destroys the six pools.
    static void ResetForTest();
};

} // namespace Kalvora

#include "assets/ReferenceDict.h"
#include "core/ComponentExtensions.h"

template <class Image>
void Kalvora::SpritePool::SetImageSprite(Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (!engine::IsAlive(image) || !engine::IsAlive(sprite.get())) return;
    auto reference = ReferenceDict::AddSpriteReference(image, sprite);
    image->SetSprite(sprite);
    GameObjectExtensions::GetOrAddComponent<SpriteReferenceHolder>(image->gameObject())
        ->SetSpriteReference(reference);
}
