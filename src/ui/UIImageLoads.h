#pragma once
// How the image binds reach the sprite and texture pools: one small seam, so that tests can
// release completions when they choose (at once, later, after a change, as failures).
#include <functional>
#include <memory>

#include "assets/AssetID.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/ui/Image.h"

namespace Kalvora {

class UIImageLoads {
  public:
    using SpriteDone = std::function<void(const std::shared_ptr<engine::Sprite>&)>;
    using TextureDone = std::function<void(const std::shared_ptr<engine::Texture>&)>;
    virtual ~UIImageLoads() = default;

    // Loads with the synchronous option; the completion's asset carries one pool reference.
    virtual void LoadSprite(const AssetID& id, SpriteDone done) = 0;
    virtual void FreeSprite(const std::shared_ptr<engine::Sprite>& sprite) = 0;
    // Puts the sprite on the image and ties a pool reference to the image.
    virtual void SetImageSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) = 0;
    virtual void LoadTexture(const AssetID& id, TextureDone done) = 0;
    virtual void FreeTexture(const std::shared_ptr<engine::Texture>& texture) = 0;

    // The pools' own, unless a test installed another (null restores the pools).
    static UIImageLoads& Current();
    static void Install(UIImageLoads* loads);
};

} // namespace Kalvora
