/*
 * Builds sprites over a shared texture and turns their pixel rectangles into texture coordinates
 * and world-unit bounds. Create validates the rectangle and converts the pivot to pixels; the UV
 * and bounds methods then work from those stored pixel values.
 */
#include "engine/assets/Sprite.h"

namespace engine {

Sprite::Sprite(const Sprite& other)
    : Object(other.name()), texture_(other.texture_), rect_(other.rect_), pivot_(other.pivot_),
      border_(other.border_), pixelsPerUnit_(other.pixelsPerUnit_) {}
Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit, const Vector4& border) {
    if (!texture) return nullptr;
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.xMax() > float(texture->width()) || rect.yMax() > float(texture->height()))
        return nullptr;
    auto s = New<Sprite>();
    // The name is taken before the move below, which leaves the texture parameter null.
    s->SetName(texture->name());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    // Stored in pixels: a pivot of 0.5 over a 64-wide rect becomes 32.
    s->pivot_ = Vector2(pivot.x * rect.width, pivot.y * rect.height);
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->border_ = border;
    return s;
}

Vector4 Sprite::outerUV() const {
    if (!texture_) return Vector4(0, 0, 1, 1);
    float w = float(texture_->width()), h = float(texture_->height());
    return Vector4(rect_.x / w, rect_.y / h, rect_.xMax() / w, rect_.yMax() / h);
}

// Insets each side by its border: a full rect on a 100-wide texture with left 10 and right 20
// spans 0.1 to 0.8.
Vector4 Sprite::innerUV() const {
    if (!texture_) return Vector4(0, 0, 1, 1);
    float w = float(texture_->width()), h = float(texture_->height());
    return Vector4((rect_.x + border_.x) / w, (rect_.y + border_.y) / h, (rect_.xMax() - border_.z) / w,
                   (rect_.yMax() - border_.w) / h);
}

Bounds Sprite::bounds() const {
    Vector3 size(rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0);
    // The pivot is the origin: a 200 x 100 rect at 100 pixels per unit with pivot (0, 0) is
    // centred at (1, 0.5).
    Vector3 center((rect_.width * 0.5f - pivot_.x) / pixelsPerUnit_,
                   (rect_.height * 0.5f - pivot_.y) / pixelsPerUnit_, 0);
    return Bounds(center, size);
}

void Sprite::DeclareFields(FieldList<Sprite>& f) {
    f.Add("texture", &Sprite::texture_)
        .Add("rect", &Sprite::rect_)
        .Add("pivot", &Sprite::pivot_)
        .Add("border", &Sprite::border_)
        .Add("pixelsPerUnit", &Sprite::pixelsPerUnit_);
}

} // namespace engine
