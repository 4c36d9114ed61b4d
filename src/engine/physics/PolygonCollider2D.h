#pragma once
// A 2D polygon collider for point tests: one or more closed paths in the object's local
// plane, moved by an offset. OverlapPoint takes a world point, brings it into the object's
// local space through its transform (z dropped), and tests it against the paths with the
// even-odd rule (a path inside another makes a hole). A point on an edge or a corner counts
// as inside. A path of fewer than three points contains nothing.
#include <vector>

#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class PolygonCollider2D : public Behaviour {
  public:
    Vector2 offset;
    // A trigger reports 2D colliders that start to overlap it (engine/physics/Triggers2D.h).
    bool isTrigger = false;

    int pathCount() const { return int(paths_.size()); }
    void SetPathCount(int count);
    // Raise ArgumentOutOfRangeException for an index outside 0 .. pathCount - 1.
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    // The first path (empty when there is none).
    std::vector<Vector2> points() const { return paths_.empty() ? std::vector<Vector2>{} : paths_[0]; }
    void SetPoints(std::vector<Vector2> points);

    bool OverlapPoint(Vector2 worldPoint) const;
    // The same test in the collider's own plane, offset not yet applied.
    bool ContainsLocal(Vector2 local) const;

    // Whether the two colliders' areas share a point in the world plane (z dropped).
    bool Overlaps(const PolygonCollider2D& other) const;
    // World-plane corners of every path.
    std::vector<std::vector<Vector2>> WorldPaths() const;

    void OnEnable() override;
    void OnDisable() override;
    // Colliders enabled on active objects, in the order they were enabled.
    static const std::vector<PolygonCollider2D*>& active();

    static void DeclareFields(FieldList<PolygonCollider2D>& f);

  private:
    std::vector<std::vector<Vector2>> paths_;
};

} // namespace engine
