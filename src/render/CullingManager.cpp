/*
 * Tests custom boxes against the frustum around one camera's rendering. OnPreCull extracts six
 * planes and passes them to CullingRenderers, which switches renderers off and records them;
 * OnPostRender has RestoreRenderers switch the recorded ones on and empty the record. All cameras
 * share that record through the singleton, so a pass has to be restored before the next one
 * begins. SphereBounds is separate from this path and offers plain overlap tests.
 */
#include "render/CullingManager.h"

#include "engine/data/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/support/Console.h"
#include "render/KalvoraRenderer.h"

KALVORA_TYPE(Kalvora::CullingCamera, "Kalvora", engine::Behaviour);

namespace Kalvora {

void CullingManager::UnregisterRenderer(const RendererList::NodePtr& node) {
    RemoveNode(registeredRenderers_, node);
}

void CullingManager::CullingRenderers(std::span<const engine::Plane> planes) {
    // A camera whose rendering did not finish left renderers here: the next restore takes them.
    engine::Assert(culledRenderers_.empty(), "CullingManager: the last culling pass was not restored");
    registeredRenderers_.Walk([&](KalvoraRenderer* renderer) {
        const auto& boxes = renderer->CustomBounds();
        // A renderer without boxes is left out of the pass and keeps its state.
        if (!boxes || boxes->empty()) return;
        for (const engine::Bounds& box : *boxes) {
            ++boxTests_;
            // One box that passes is enough to keep the renderer on. The return leaves only the
            // lambda, so the walk goes on with the next renderer.
            if (engine::GeometryUtility::TestPlanesAABB(planes, box)) return;
        }
        if (engine::Renderer* r = renderer->EngineRenderer()) r->SetEnabled(false);
        culledRenderers_.emplace_back(renderer);
    });
}

void CullingManager::RestoreRenderers() {
    // Switched on whatever their state before the pass; destroyed ones are skipped.
    for (const auto& ref : culledRenderers_) {
        KalvoraRenderer* renderer = ref.get();
        if (!renderer || renderer->IsDestroyed()) continue;
        if (engine::Renderer* r = renderer->EngineRenderer()) r->SetEnabled(true);
    }
    culledRenderers_.clear();
}

void CullingCamera::AddRequired(engine::GameObject& go) {
    if (!go.GetComponent<engine::Camera>()) go.AddComponent<engine::Camera>();
}

void CullingCamera::Awake() {
    targetCamera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
}

void CullingCamera::OnPreCull() {
    engine::Camera* camera = targetCamera.get();
    if (!camera) return;
    GeometryUtilityHelper::ExtractPlanes(cameraPlanes, *camera);
    CullingManager::Instance().CullingRenderers(cameraPlanes);
}

void CullingCamera::OnPostRender() {
    CullingManager::Instance().RestoreRenderers();
}

namespace {
void InPlace(std::span<engine::Plane> planes, const engine::Matrix4x4& m) {
    engine::GeometryUtility::CalculateFrustumPlanes(m, planes);
}
} // namespace

GeometryUtilityHelper::ExtractFn& GeometryUtilityHelper::extractPlanesFn() {
    // Returned by reference, so a caller can bind another routine, or null to select the copying
    // path in ExtractPlanes.
    static ExtractFn fn = &InPlace;
    return fn;
}

void GeometryUtilityHelper::ExtractPlanes(std::span<engine::Plane> planes, const engine::Camera& camera) {
    // The right-hand matrix applies first, world to camera and then projection, so the planes come
    // out in world space.
    ExtractPlanes(planes, camera.projectionMatrix() * camera.worldToCameraMatrix());
}

void GeometryUtilityHelper::ExtractPlanes(std::span<engine::Plane> planes, const engine::Matrix4x4& m) {
    if (ExtractFn fn = extractPlanesFn()) {
        fn(planes, m);
        return;
    }
    const std::vector<engine::Plane> made = engine::GeometryUtility::CalculateFrustumPlanes(m);
    // Bounded by the span as well, so a shorter one receives just as many planes as it holds.
    for (size_t i = 0; i < 6 && i < planes.size(); ++i)
        planes[i] = made[i];
}

bool SphereBounds::Intersects(const SphereBounds& other) const {
    const float reach = Radius + other.Radius;
    // Radii 2 and 3 give a reach of 5; centres exactly 5 apart compare 25 <= 25 and count as
    // touching.
    return (Center - other.Center).sqrMagnitude() <= reach * reach;
}

bool SphereBounds::Intersects(const engine::Bounds& box) const {
    if (box.Contains(Center)) return true;
    const engine::Vector3 lo = box.min(), hi = box.max();
    // Distance along one axis from v to the range a..b, 0 inside it: for 2..6, v = 1 gives 1, v =
    // 9 gives 3 and v = 4 gives 0.
    auto gap = [](float v, float a, float b) { return v < a ? a - v : (v > b ? v - b : 0.0f); };
    const float dx = gap(Center.x, lo.x, hi.x), dy = gap(Center.y, lo.y, hi.y),
                dz = gap(Center.z, lo.z, hi.z);
    // The gaps lead to the nearest point of the box: 3, 4 and 0 give 25, which a radius of 5 just
    // reaches.
    return dx * dx + dy * dy + dz * dz <= Radius * Radius;
}

} // namespace Kalvora
