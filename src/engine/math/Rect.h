#pragma once
// An axis-aligned 2D rectangle from its minimum corner (x, y) and its size. A negative width or
// height is allowed (the rectangle is then inverted). == is exact.
#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge in place; position and center move the whole rect.
    void SetXMin(float value);
    void SetYMin(float value);
    void SetXMax(float value) { width = value - x; }
    void SetYMax(float value) { height = value - y; }
    void SetMin(const Vector2& value) { SetXMin(value.x), SetYMin(value.y); }
    void SetMax(const Vector2& value) { SetXMax(value.x), SetYMax(value.y); }
    void SetPosition(const Vector2& value) { x = value.x, y = value.y; }
    void SetSize(const Vector2& value) { width = value.x, height = value.y; }
    void SetCenter(const Vector2& value) { x = value.x - width / 2.0f, y = value.y - height / 2.0f; }
    void Set(float x_, float y_, float width_, float height_) {
        x = x_, y = y_, width = width_, height = height_;
    }

    // Minimum edges inclusive, maximum edges exclusive. With allowInverse an inverted rect
    // contains the points between its edges too.
    bool Contains(const Vector2& point) const;
    bool Contains(const Vector3& point) const { return Contains(Vector2(point)); }
    bool Contains(const Vector3& point, bool allowInverse) const;
    // True when the interiors share some area.
    bool Overlaps(const Rect& other) const;
    bool Overlaps(const Rect& other, bool allowInverse) const;
    std::string ToString() const; // "(x:..., y:..., width:..., height:...)" with two decimals

    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    // The point at the normalised coordinates (each clamped to 0..1) inside the rect.
    static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoordinates);
    // The normalised coordinates (each clamped to 0..1) of the point.
    static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);
};

inline constexpr Rect Rect::zero{};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

} // namespace engine
