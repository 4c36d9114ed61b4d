#pragma once
// Image binds: an image's sprite and fill amount from variables (sprites from the sprite pool,
// the pool's reference tied to the image), and a raw image's texture from the texture pool
// (the bind holds one texture reference, released on the next change and on unbinding).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Image.h"
#include "ui/UIVariableBind.h"

namespace Kalvora {

class UIVariableBindImage : public UIVariableBind {
  public:
    void Awake() override;
    static void DeclareFields(engine::FieldList<UIVariableBindImage>& f);

    std::string spriteBind;
    std::string fillAmountBind;
    bool autoFitNativeSize = false;
    bool autoDisable = true;

  protected:
    void BindVariables() override;
    void UnbindVariables() override;

  private:
    void ApplySprite();
    void ApplyFill();
    void AutoDisable();
    void OnSprite(const AssetID& requested, const std::shared_ptr<engine::Sprite>& sprite);
    engine::Ref<engine::Image> image_;
    AssetID current_;
    std::shared_ptr<UIVariable> spriteVariable_, fillVariable_;
};

class UIVariableBindRawImage : public UIVariableBind {
  public:
    ~UIVariableBindRawImage() override;
    // Sizes the raw image to its texture; the name is not used.
    void SetNativeSize(const std::string& assetName);
    void Awake() override;
    static void DeclareFields(engine::FieldList<UIVariableBindRawImage>& f);

    std::string textureBind;
    bool autoFitNativeSize = false;

  protected:
    void BindVariables() override;
    void UnbindVariables() override;

  private:
    void Apply();
    void OnTexture(uint64_t request, const AssetID& requested,
                   const std::shared_ptr<engine::Texture>& texture);
    void Show(const AssetID& requested, const std::shared_ptr<engine::Texture>& texture);
    void ReleaseHeld();
    engine::Ref<engine::RawImage> rawImage_; // taken in the creation step only
    AssetID current_;
    std::shared_ptr<UIVariable> textureVariable_;
    // Every texture loaded for the bind is released exactly once: the held one on a change or
    // unbinding, a stale one at once, one that completes before the creation step is kept in
    // `early_` and shown by it.
    std::shared_ptr<engine::Texture> held_;
    std::shared_ptr<engine::Texture> early_;
    bool hasEarly_ = false;
    bool created_ = false;
    uint64_t request_ = 0;
};

} // namespace Kalvora
