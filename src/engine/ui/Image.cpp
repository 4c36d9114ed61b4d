/*
 * Turns a sprite or a texture into one coloured quad and reports sizes derived from it. The
 * setters ignore an unchanged value and otherwise mark what has to be rebuilt; OnPopulateMesh then
 * reads the current state and hands it to AddRectQuad. In Image, drawing, measuring and the
 * texture all go through activeSprite, so an override changes them together.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MeshBuilder.h"

namespace engine {

namespace {
// One quad over `r` with the UV rectangle (xMin, yMin, xMax, yMax).
void AddRectQuad(MeshBuilder& builder, const Rect& r, const Vector4& uv, const Color& color) {
    Color32 c(color);
    UIVertex quad[4];
    // Positions and UVs are paired by index, so both tables must keep the same corner order;
    // otherwise the picture comes out flipped or twisted.
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    for (int i = 0; i < 4; ++i) {
        quad[i].position = Vector3(corners[i]);
        quad[i].color = c;
        quad[i].uv0 = uvs[i];
    }
    builder.AddQuad(quad);
}
} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    // Compares pointers, not contents: a sprite altered in place isn't noticed here. A new sprite
    // can change the texture, the UVs and the preferred size, so everything is marked.
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    SetAllDirty();
}
void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    // Passing null drops the override and brings the normal sprite back.
    if (override_ == sprite) return;
    override_ = std::move(sprite);
    SetAllDirty();
}
void Image::SetType(Type type) {
    if (type_ == type) return;
    type_ = type;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing and causes no
    // rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (fillAmount_ == amount) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

// Both fallbacks are 100, so with neither sprite nor canvas the ratio is 1. A sprite at 200 on a
// reference of 100 gives 2, making 64 sprite pixels 32 units. A reference of zero or less also
// yields 1 instead of a division by zero.
float Image::pixelsPerUnit() const {
    float spritePixels = activeSprite() ? activeSprite()->pixelsPerUnit() : 100.0f;
    float reference = canvas() ? canvas()->referencePixelsPerUnit : 100.0f;
    return reference > 0 ? spritePixels / reference : 1.0f;
}

void Image::SetNativeSize() {
    Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    float ppu = pixelsPerUnit();
    // Written as a negation so that NaN is rejected along with zero and negative values, before
    // the divisions below.
    if (!(ppu > 0)) return;
    // The anchors have to meet first: with stretched anchors, sizeDelta is only the difference
    // from the anchor span, not the size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect().width / ppu, s->rect().height / ppu});
    SetAllDirty();
}

Texture* Image::mainTexture() const {
    Sprite* s = activeSprite();
    return s ? s->texture().get() : nullptr;
}

float Image::minWidth() const {
    Sprite* s = activeSprite();
    if (!s || (type_ != Type::Sliced && type_ != Type::Tiled)) return 0;
    // Border x and z are the pair along the width, y and w the pair along the height. Borders of
    // 10 and 10 at a ratio of 2 need 10 units.
    return (s->border().x + s->border().z) / pixelsPerUnit();
}
float Image::minHeight() const {
    Sprite* s = activeSprite();
    if (!s || (type_ != Type::Sliced && type_ != Type::Tiled)) return 0;
    return (s->border().y + s->border().w) / pixelsPerUnit();
}
float Image::preferredWidth() const {
    Sprite* s = activeSprite();
    return s ? s->rect().width / pixelsPerUnit() : 0;
}
float Image::preferredHeight() const {
    Sprite* s = activeSprite();
    return s ? s->rect().height / pixelsPerUnit() : 0;
}

void Image::OnPopulateMesh(MeshBuilder& builder) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Sprite* s = activeSprite();
    AddRectQuad(builder, rt->rect(), s ? s->outerUV() : Vector4(0, 0, 1, 1), color());
}

void Image::DumpDetails(std::string& out) const {
    out += " sprite=";
    out += activeSprite() ? activeSprite()->name() : "none";
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    // RawImage reports no layout sizes, so a new texture needs only mesh and material rebuilt.
    SetVerticesDirty();
    SetMaterialDirty();
}
void RawImage::SetUvRect(const Rect& rect) {
    if (uvRect_ == rect) return;
    uvRect_ = rect;
    SetVerticesDirty();
}
void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    // Rounded to whole pixels: 256 texels at a UV width of 0.3 are 76.8, so 77. No pixels-per-unit
    // ratio applies here.
    float w = std::round(float(texture_->width()) * uvRect_.width);
    float h = std::round(float(texture_->height()) * uvRect_.height);
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({w, h});
}
void RawImage::OnPopulateMesh(MeshBuilder& builder) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // The UV rectangle is passed on unclamped, so it may reach outside 0..1.
    AddRectQuad(builder, rt->rect(), {uvRect_.xMin(), uvRect_.yMin(), uvRect_.xMax(), uvRect_.yMax()},
                color());
}
void RawImage::DumpDetails(std::string& out) const {
    out += " texture=";
    out += texture_ ? texture_->name() : "none";
}

} // namespace engine
