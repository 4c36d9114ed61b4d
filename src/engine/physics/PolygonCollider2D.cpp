#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <string>

#include "engine/data/Type.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(engine::PolygonCollider2D, "engine", engine::Behaviour);

namespace engine {

namespace {

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
    const double cross = double(b.x - a.x) * (p.y - a.y) - double(b.y - a.y) * (p.x - a.x);
    if (cross != 0) return false;
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

} // namespace

void PolygonCollider2D::DeclareFields(FieldList<PolygonCollider2D>& f) {
    f.Add("offset", &PolygonCollider2D::offset)
        .Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
}

void PolygonCollider2D::SetPathCount(int count) {
    paths_.resize(size_t(std::max(0, count)));
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount())
        throw ArgumentOutOfRangeException("path index " + std::to_string(index) + " of " +
                                          std::to_string(pathCount()) + " paths");
    return paths_[size_t(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0 || index >= pathCount())
        throw ArgumentOutOfRangeException("path index " + std::to_string(index) + " of " +
                                          std::to_string(pathCount()) + " paths");
    paths_[size_t(index)] = std::move(points);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (paths_.empty()) paths_.resize(1);
    paths_[0] = std::move(points);
}

bool PolygonCollider2D::ContainsLocal(Vector2 p) const {
    bool inside = false;
    for (const auto& path : paths_) {
        const size_t n = path.size();
        if (n < 3) continue;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2 a = path[i], b = path[j];
            if (OnSegment(p, a, b)) return true;
            // Crossing of a ray to +x; the half-open rule counts each vertex once.
            if ((a.y > p.y) != (b.y > p.y)) {
                const double x = a.x + double(p.y - a.y) * (b.x - a.x) / double(b.y - a.y);
                if (double(p.x) < x) inside = !inside;
            }
        }
    }
    return inside;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector3 local{worldPoint.x, worldPoint.y, 0};
    if (const Transform* t = transform()) local = t->InverseTransformPoint(local);
    return ContainsLocal({local.x - offset.x, local.y - offset.y});
}

} // namespace engine
