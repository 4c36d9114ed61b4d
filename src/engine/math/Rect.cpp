/*
 * Edits, tests and formats rectangles stored as a corner plus a size, so edges are derived on each
 * call. The allowInverse forms first pass through OrderedEdges, which turns negative sizes
 * positive, and then reuse the plain tests.
 */
#include "engine/math/Rect.h"

#include <cstdio>

namespace engine {

namespace {

Rect OrderedEdges(const Rect& r) {
    Rect o = r;
    // The corner must move before the sign flips: x 5 with width -3 becomes x 2 with width 3.
    if (o.width < 0.0f) o.x += o.width, o.width = -o.width;
    if (o.height < 0.0f) o.y += o.height, o.height = -o.height;
    return o;
}

} // namespace

void Rect::SetXMin(float value) {
    // Read before x changes, since xMax depends on x. With x 2 and width 3, SetXMin(4) leaves
    // width 1.
    const float right = xMax();
    x = value;
    width = right - x;
}

void Rect::SetYMin(float value) {
    const float top = yMax();
    y = value;
    height = top - y;
}

bool Rect::Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

bool Rect::Contains(const Vector3& point, bool allowInverse) const {
    return allowInverse ? OrderedEdges(*this).Contains(point) : Contains(point);
}

bool Rect::Overlaps(const Rect& o) const {
    // Strict comparisons, so rectangles that merely share an edge do not overlap.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    return OrderedEdges(*this).Overlaps(OrderedEdges(other));
}

std::string Rect::ToString() const {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
    return buffer;
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& n) {
    return {Mathf::Lerp(rect.x, rect.xMax(), n.x), Mathf::Lerp(rect.y, rect.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& p) {
    return {Mathf::InverseLerp(rect.x, rect.xMax(), p.x), Mathf::InverseLerp(rect.y, rect.yMax(), p.y)};
}

} // namespace engine
