#pragma once
// A camera: what it sees (field of view or orthographic size, near and far planes, culling
// mask), how it clears (background colour, clear flags), its order among cameras (depth) and
// its viewport rectangle on the screen. The aspect follows the screen's pixel size.
//
// Matrices follow one clip convention (docs/camera-clip-space.md): camera space looks down
// -z (x right, y up), the projection maps the visible depth to clip z in -1..1 and w = -z, so
// the divide by w of a point behind the camera mirrors it through the screen centre.
//
// The main camera is the first camera, in the order cameras were enabled, that is active and
// enabled and tagged "MainCamera"; it is looked up on every read, so a destroyed one is
// replaced by the next at once.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class RenderingPath {
    UsePlayerSettings = -1,
    VertexLit = 0,
    Forward = 1,
    DeferredLighting = 2,
    DeferredShading = 3
};

class Camera : public Behaviour {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    static Camera* main();
    // The camera whose render sequence is running (null outside one); nested renders restore
    // the outer camera when they end.
    static Camera* current();
    static int allCamerasCount();
    // Active and enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float depth = 0.0f;
    Color backgroundColor{0.192156866f, 0.301960796f, 0.474509805f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int cullingMask = -1;
    // Normalised viewport rectangle on the screen.
    Rect rect{0, 0, 1, 1};
    // Where the camera renders: this texture, else (null) the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Per layer, the distance from the camera beyond which renderers are culled (to their
    // bounds' centre); 0 means the far plane.
    std::array<float, 32> layerCullDistances{};

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width / height of the pixel rectangle; 1 when it has no height.
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Set matrices replace the computed ones until reset.
    void SetWorldToCameraMatrix(const Matrix4x4& m) { worldToCamera_ = m, hasWorldToCamera_ = true; }
    void ResetWorldToCameraMatrix() { hasWorldToCamera_ = false; }
    void SetProjectionMatrix(const Matrix4x4& m) { projection_ = m, hasProjection_ = true; }
    void ResetProjectionMatrix() { hasProjection_ = false; }

    // Runs this camera's render sequence now (docs/frame-order.md), also from inside another
    // camera's sequence.
    void Render();

    // Screen points are pixels from the screen's lower-left corner, with z the distance along
    // the camera's forward direction in world units. The Try forms report failure (a zero-sized
    // pixel rectangle, a point on the camera plane of a perspective camera) and leave `out`
    // alone; the plain forms give the zero vector (or a ray from the camera along forward).
    bool TryWorldToScreenPoint(const Vector3& world, Vector3& out) const;
    bool TryScreenToWorldPoint(const Vector3& screen, Vector3& out) const;
    bool TryScreenPointToRay(const Vector2& screen, Ray& out) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

    // Tests: forgets every registered camera.
    static void ResetForTest();

    // fieldOfView is stored as written (0 included); the projection takes it within
    // [this, 179] degrees so matrices and screen rays stay finite.
    static constexpr float kMinProjectedFieldOfView = 0.01f;
    // How the camera renders: stored only (nothing is lit here).
    RenderingPath renderingPath = RenderingPath::UsePlayerSettings;
    // A set aspect replaces the screen's until reset.
    void SetAspect(float value) { aspect_ = value, hasAspect_ = true; }
    void ResetAspect() { hasAspect_ = false; }

  private:
    Matrix4x4 worldToCamera_, projection_;
    bool hasWorldToCamera_ = false, hasProjection_ = false;
    float aspect_ = 1.0f;
    bool hasAspect_ = false;
};

} // namespace engine
