#pragma once
// A canvas: the root of a UI tree that its graphics belong to.
// - Render modes: screen-space overlay (drawn over everything, in screen pixels), screen-space
//   camera (on the world camera's view plane at plane distance; overlay without a camera),
//   world space (a plain object in the scene).
// - A root canvas (no enabled canvas above it) in a screen-space mode drives its rect
//   transform to the screen's pixels / scale factor: anchors and pivot at the centre, local
//   scale the scale factor (overlay) or the size of a pixel on the camera plane (camera).
//   It does so when enabled, when the screen changes, when its settings change and in each
//   canvas update.
// - A nested canvas without override sorting takes its parent canvas's sorting order, and
//   reads the root's scale factor.
// Enabling, disabling or destroying a canvas re-homes the graphics below it at once.
#include "engine/render/Camera.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
  public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    Ref<Camera> worldCameraRef() const { return worldCamera_; }
    void SetWorldCameraRef(const Ref<Camera>& camera) { SetWorldCamera(camera.get()); }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);
    int sortingOrder() const;
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }
    float scaleFactor() const;
    // Values of 0 or less (or not finite) are refused: the factor stays as it was.
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit = 100.0f;

    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* rootCanvas() const;
    // The nearest enabled canvas above this one.
    Canvas* parentCanvas() const;
    // The camera that sees this canvas's events: null for overlay (and camera mode without one).
    Camera* eventCamera() const;

    // Runs the canvas update now (layout, graphic rebuilds, clipping).
    static void ForceUpdateCanvases();

    // Sets the root rectangle from the screen (a root canvas in a screen-space mode only).
    void DriveRootRect();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

  private:
    void RehomeBelow();
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
};

// The nearest enabled canvas on the object or above it.
Canvas* FindEnabledCanvas(const GameObject* from);

} // namespace engine
