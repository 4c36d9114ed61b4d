/*
 * Update walks the list that OnEnable built and compares each renderer's position with the one
 * stored at the previous check. Renderers added to the object later are not watched until the next
 * enable.
 */
#include "actors/TrailRendererController.h"

#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"

KALVORA_TYPE(TrailRendererController, "", engine::Behaviour);

namespace {
// A move of this many units or more within one check clears the trail (compared squared).
constexpr float kJumpDistanceSquared = 16;
} // namespace

void TrailRendererController::DeclareFields(engine::FieldList<TrailRendererController>&) {}

void TrailRendererController::OnEnable() {
    trailRendererList_.clear();
    for (engine::TrailRenderer* renderer : gameObject()->GetComponentsInChildren<engine::TrailRenderer>()) {
        renderer->Clear();
        // The zero is a placeholder: the first check measures from the origin, so a renderer 4
        // units or more from it is cleared once more.
        trailRendererList_.push_back({renderer, engine::Vector3::zero});
    }
}

void TrailRendererController::Update() {
    if (!trailRendererList_.empty()) RefreshTrailRender();
}

void TrailRendererController::RefreshTrailRender() {
    // Runs backwards so that erasing the entry of a destroyed renderer shifts only items already
    // checked.
    for (size_t i = trailRendererList_.size(); i-- > 0;) {
        TrailRendererItem& item = trailRendererList_[i];
        engine::TrailRenderer* renderer = item.renderer.get();
        if (!renderer) {
            trailRendererList_.erase(trailRendererList_.begin() + std::ptrdiff_t(i));
            continue;
        }
        const engine::Vector3 position = renderer->position();
        if ((position - item.lastPosition).sqrMagnitude() >= kJumpDistanceSquared) renderer->Clear();
        item.lastPosition = position;
    }
}
