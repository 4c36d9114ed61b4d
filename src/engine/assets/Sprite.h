#pragma once
// A rectangle of a texture drawn as a sprite: its rect in texture pixels, the pivot in pixels
// from the rect's bottom-left corner, the 9-slice border (left, bottom, right, top) and the
// pixels per world unit.
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Sprite : public Object {
  public:
    Sprite() = default;
    Sprite(const Sprite& other);
    ~Sprite() override;

    // `pivot` is normalised (0..1 over the rect). Null for a null texture or a rect outside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot, float pixelsPerUnit = 100.0f,
                                          const Vector4& border = Vector4());

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Rect& textureRect() const { return rect_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector4& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // UV corners of the rect (xMin, yMin, xMax, yMax), and of the rect inside the border.
    Vector4 outerUV() const;
    Vector4 innerUV() const;
    // Size in world units, centred on the pivot.
    Bounds bounds() const;

    static void DeclareFields(FieldList<Sprite>& f);

  private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    Vector4 border_;
    float pixelsPerUnit_ = 100.0f;
};

} // namespace engine
