#pragma once
// The raycaster of one canvas: it tests only the graphics that belong to its canvas (a nested
// canvas without a raycaster of its own is not hit). A graphic is hit when it is active and
// enabled, a raycast target, not culled, not under a canvas group that blocks raycasts, the
// point lies inside every rectangular mask above it and inside its rectangle through the
// canvas's event camera (none for overlay; a point behind a camera misses), and its own test
// and its object's raycast filters accept it. Hits come in hierarchy order; the event system
// sorts them.
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/KindCache.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
struct Matrix4x4;
class RectMask;
class RectTransform;
class Transform;

class GraphicRaycaster : public UIBehaviour {
  public:
    bool ignoreReversedGraphics = true;

    Canvas* canvas() const;
    Camera* eventCamera() const;
    // Appends this canvas's hits at the record's position; allocates nothing once `out` has grown.
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& out);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Active raycasters of the current world, in the order they were enabled.
    static const std::vector<GraphicRaycaster*>& all();

    static void DeclareFields(FieldList<GraphicRaycaster>& f);

  private:
    struct Pass;
    void Walk(const Transform* t, const Matrix4x4& parentWorld, Pass& pass);
    bool Contains(const RectTransform* rt, const Matrix4x4& world, const Pass& pass) const;
    void AddHit(Graphic* g, const RectTransform* rt, int depth, Pass& pass);
    std::vector<const RectMask*> masks_; // the active masks above the walk's position
    KindCache<Graphic> graphics_;
    KindCache<RectMask> maskKinds_;
    KindCache<RectTransform> rects_;
};

} // namespace engine
