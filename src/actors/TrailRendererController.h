#pragma once
// Keeps the trails of its object's trail renderers from streaking across a jump: when a
// renderer has moved 4 units or more since the last check (a teleport, or a pooled object
// reused elsewhere), its trail is cleared. Enabling re-collects the renderers on the object
// and its active descendants and clears them.
#include <vector>

#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Component.h"

struct TrailRendererItem {
    engine::Ref<engine::TrailRenderer> renderer;
    engine::Vector3 lastPosition;
};

class TrailRendererController : public engine::Behaviour {
  public:
    // Runs the per-frame check now.
    void RefreshTrailRender();
    const std::vector<TrailRendererItem>& trailRendererList() const { return trailRendererList_; }

    void OnEnable() override;
    void Update() override;
    static void DeclareFields(engine::FieldList<TrailRendererController>& f);

  private:
    std::vector<TrailRendererItem> trailRendererList_;
};
