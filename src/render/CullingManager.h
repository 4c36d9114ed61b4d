#pragma once
// Culling by a renderer's own boxes. A KalvoraRenderer with custom bounds registers with
// CullingManager; a CullingCamera on a camera tests every registered renderer's boxes against
// the camera's frustum just before the camera culls, switches off the engine renderers whose
// boxes are all outside, and switches them back on once the camera has rendered.
#include <array>
#include <span>
#include <vector>

#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/render/CameraPass.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace Kalvora {

class KalvoraRenderer;

class CullingManager : public Singleton<CullingManager> {
  public:
    using RendererList = ListenerList<KalvoraRenderer*>;

    RendererList::NodePtr RegisterRenderer(KalvoraRenderer* renderer) {
        return registeredRenderers_.AddLast(renderer);
    }
    void UnregisterRenderer(const RendererList::NodePtr& node);

    // One pass: switches off every registered renderer whose boxes are all outside.
    void CullingRenderers(std::span<const engine::Plane> planes);
    // Ends the pass: every renderer the pass switched off is switched on.
    void RestoreRenderers();

    size_t registeredCount() const { return registeredRenderers_.Count(); }
    size_t culledCount() const { return culledRenderers_.size(); }
    // Boxes tested so far (tests check that testing stops at the first visible box).
    long boxTests() const { return boxTests_; }

  private:
    RendererList registeredRenderers_;
    std::vector<engine::Ref<KalvoraRenderer>> culledRenderers_;
    long boxTests_ = 0;
};

class CullingCamera : public engine::Behaviour,
                      public engine::IPreCullHandler,
                      public engine::IPostRenderHandler {
  public:
    engine::Ref<engine::Camera> targetCamera;
    std::array<engine::Plane, 6> cameraPlanes;

    void Awake() override;
    void OnPreCull() override;
    void OnPostRender() override;

    static void AddRequired(engine::GameObject& go);
    static void DeclareFields(engine::FieldList<CullingCamera>&) {}
};

// Frustum planes into a caller's array of six, in place when the engine's in-place routine is
// bound (it is bound on first use; unset, the allocating form is copied from).
class GeometryUtilityHelper {
  public:
    using ExtractFn = void (*)(std::span<engine::Plane>, const engine::Matrix4x4&);
    static ExtractFn& extractPlanesFn();
    static void ExtractPlanes(std::span<engine::Plane> planes, const engine::Camera& camera);
    static void ExtractPlanes(std::span<engine::Plane> planes, const engine::Matrix4x4& worldToProjection);
};

struct SphereBounds {
    engine::Vector3 Center;
    float Radius = 0;
    SphereBounds() = default;
    SphereBounds(const engine::Vector3& center, float radius) : Center(center), Radius(radius) {}
    // True when touching or overlapping.
    bool Intersects(const SphereBounds& other) const;
    bool Intersects(const engine::Bounds& box) const;
};

} // namespace Kalvora
