#pragma once
// Graphics that show a picture.
//
// Image: a sprite (an override sprite wins while set) drawn as one quad over the rectangle,
// corners lower-left, upper-left, upper-right, lower-right, with the sprite's outer UV (the
// whole texture without a sprite). The sliced, tiled and filled types emit the same quad: no
// Part asks for their geometry. It answers the layout system with the sprite's size.
//
// RawImage: a texture and the UV rectangle of it to show, one quad with the same corners.
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine {

class Image : public MaskableGraphic, public ILayoutElement {
  public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

    Sprite* sprite() const { return sprite_.get(); }
    const std::shared_ptr<Sprite>& spriteAsset() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Sprite* overrideSprite() const { return activeSprite(); }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    // The override sprite while set, else the sprite.
    Sprite* activeSprite() const { return override_ ? override_.get() : sprite_.get(); }
    Type type() const { return type_; }
    void SetType(Type type);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount); // clamped to 0..1

    // Sprite pixels per UI unit: the sprite's pixels per unit over the canvas's reference.
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's pixel size (anchors collapsed onto anchorMin).
    void SetNativeSize();

    Texture* mainTexture() const override;
    void DumpDetails(std::string& out) const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    // Minimum: the sprite's border for sliced and tiled images, else 0. Preferred: the
    // sprite's size in UI units (0 without a sprite). Flexible: -1. Priority 0.
    float minWidth() const override;
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override;
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

  protected:
    void OnPopulateMesh(MeshBuilder& builder) override;

  private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> override_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
};

class RawImage : public MaskableGraphic {
  public:
    Texture* texture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& textureAsset() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& rect);
    // Sizes the rectangle to the shown part of the texture in pixels.
    void SetNativeSize();

    Texture* mainTexture() const override { return texture_.get(); }
    void DumpDetails(std::string& out) const override;

  protected:
    void OnPopulateMesh(MeshBuilder& builder) override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine
