/*
 * Tests points and other polygons against a set of closed paths with the even-odd rule.
 * OverlapPoint brings a world point into local space for ContainsLocal, while WorldPaths carries
 * the corners the other way for Overlaps, which combines corner tests with edge crossings.
 * OnEnable and OnDisable maintain the shared list behind active(). Paths of fewer than three
 * points may be stored, but the tests skip them.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <string>

#include "engine/data/Type.h"
#include "engine/physics/Triggers2D.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"

KALVORA_TYPE(engine::PolygonCollider2D, "engine", engine::Behaviour);

namespace engine {

namespace {

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
    // A zero cross product means p is on the line through a and b, with no tolerance; the box
    // check then limits it to the segment.
    const double cross = double(b.x - a.x) * (p.y - a.y) - double(b.y - a.y) * (p.x - a.x);
    if (cross != 0) return false;
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

// Segments cross when each one's ends lie on different sides of the other. For (0,0)-(2,2) and
// (0,2)-(2,0) the signs are 1, -1 and -1, 1. The OnSegment cases catch collinear segments, where
// the four signs are 0; touching counts as crossing.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    auto orient = [](Vector2 p, Vector2 q, Vector2 r) {
        const double v = double(q.x - p.x) * (r.y - p.y) - double(q.y - p.y) * (r.x - p.x);
        return (v > 0) - (v < 0);
    };
    const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && OnSegment(c, a, b)) || (o2 == 0 && OnSegment(d, a, b)) ||
           (o3 == 0 && OnSegment(a, c, d)) || (o4 == 0 && OnSegment(b, c, d));
}

std::vector<PolygonCollider2D*>& Registry() {
    static std::vector<PolygonCollider2D*> colliders;
    return colliders;
}

} // namespace

void PolygonCollider2D::OnEnable() {
    Registry().push_back(this);
    Triggers2D::Ensure();
}

void PolygonCollider2D::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<PolygonCollider2D*>& PolygonCollider2D::active() {
    return Registry();
}

std::vector<std::vector<Vector2>> PolygonCollider2D::WorldPaths() const {
    std::vector<std::vector<Vector2>> out;
    const Transform* t = transform();
    for (const auto& path : paths_) {
        auto& w = out.emplace_back();
        w.reserve(path.size());
        for (const Vector2& p : path) {
            // The offset is added before the transform, so it turns and scales with the object.
            Vector3 v{p.x + offset.x, p.y + offset.y, 0};
            if (t) v = t->TransformPoint(v);
            w.emplace_back(v.x, v.y);
        }
    }
    return out;
}

// Corner tests find one polygon lying inside the other, where no edges cross. Edge tests find
// shapes such as two bars forming a plus, where neither has a corner in the other.
bool PolygonCollider2D::Overlaps(const PolygonCollider2D& other) const {
    const auto mine = WorldPaths(), theirs = other.WorldPaths();
    for (const auto& path : mine)
        if (path.size() >= 3)
            for (const Vector2& p : path)
                if (other.OverlapPoint(p)) return true;
    for (const auto& path : theirs)
        if (path.size() >= 3)
            for (const Vector2& p : path)
                if (OverlapPoint(p)) return true;
    for (const auto& a : mine) {
        if (a.size() < 3) continue;
        for (const auto& b : theirs) {
            if (b.size() < 3) continue;
            // j trails i and starts at the last corner, so the closing edge from last to first is
            // included.
            for (size_t i = 0, j = a.size() - 1; i < a.size(); j = i++)
                for (size_t k = 0, l = b.size() - 1; k < b.size(); l = k++)
                    if (SegmentsCross(a[j], a[i], b[l], b[k])) return true;
        }
    }
    return false;
}

void PolygonCollider2D::DeclareFields(FieldList<PolygonCollider2D>& f) {
    f.Add("offset", &PolygonCollider2D::offset)
        .Add("isTrigger", &PolygonCollider2D::isTrigger)
        .Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
}

void PolygonCollider2D::SetPathCount(int count) {
    // A negative count clears the paths. Growing adds empty paths, and shrinking drops those at
    // the end.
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
    // Makes the first path if there is none; further paths stay as they are.
    if (paths_.empty()) paths_.resize(1);
    paths_[0] = std::move(points);
}

// One flag runs through the paths together, which is what makes holes. With squares 0..4 and 1..3,
// the point (2, 2) crosses the edges at x = 4 and x = 3 and ends up outside.
bool PolygonCollider2D::ContainsLocal(Vector2 p) const {
    bool inside = false;
    for (const auto& path : paths_) {
        const size_t n = path.size();
        if (n < 3) continue;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2 a = path[i], b = path[j];
            // Checked before the crossings, so a point on the rim of a hole is inside too.
            if (OnSegment(p, a, b)) return true;
            // Crossing of a ray to +x; the half-open rule counts each vertex once.
            if ((a.y > p.y) != (b.y > p.y)) {
                // The two ends differ in y here, so the division is never by zero.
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
    // Undoes WorldPaths in reverse order: first the transform, then the offset.
    return ContainsLocal({local.x - offset.x, local.y - offset.y});
}

} // namespace engine
