/*
 * Forwards image loads to the shared sprite and texture pools, unless another implementation has
 * been installed in their place.
 */
#include "ui/UIImageLoads.h"

#include "assets/AssetPools.h"

namespace Kalvora {

namespace {

class PoolLoads final : public UIImageLoads {
  public:
    void LoadSprite(const AssetID& id, SpriteDone done) override {
        SpritePool::Instance().Load(id, std::move(done), true);
    }
    void FreeSprite(const std::shared_ptr<engine::Sprite>& sprite) override {
        SpritePool::Instance().Free(sprite, false);
    }
    void SetImageSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) override {
        SpritePool::Instance().SetImageSprite(image, sprite);
    }
    void LoadTexture(const AssetID& id, TextureDone done) override {
        TexturePool::Instance().Load(id, std::move(done), true);
    }
    void FreeTexture(const std::shared_ptr<engine::Texture>& texture) override {
        TexturePool::Instance().Free(texture, false);
    }
};

PoolLoads& Pools() {
    static PoolLoads pools;
    return pools;
}

// Not owned: whoever installs an object keeps it alive until it is replaced or reset with null.
UIImageLoads* installed = nullptr;

} // namespace

UIImageLoads& UIImageLoads::Current() {
    // Chosen anew on each call, so a reference kept across an Install still points at the earlier
    // implementation.
    return installed ? *installed : Pools();
}

void UIImageLoads::Install(UIImageLoads* loads) {
    installed = loads;
}

} // namespace Kalvora
