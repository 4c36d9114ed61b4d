#pragma once
// Shows a 3D object inside a UI screen: the object is parented under the display (or its
// fit-scale root), rendered by the display's camera into a temporary render texture, and that
// texture is shown in a raw image. Dragging on the image turns the object about its vertical
// axis. The camera's UI3DDisplayCamera moves the object's renderers onto the display layer.
//
// The display does not own the shown object (it stays parented here until the caller takes it
// away); it owns the render texture, taken from and returned to the temporary pool.
#include <cstdint>
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/data/Field.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"

namespace Kalvora {

class UI3DDisplayCamera;

class UI3DDisplay : public engine::Behaviour, public engine::IDragHandler {
  public:
    // The box an oversized texture is scaled into, and the largest side taken as it is.
    static constexpr float referenceWidth = 1800.0f;
    static constexpr float referenceHeight = 1200.0f;
    static constexpr int kMaxTextureSide = 2048;

    engine::Transform* FitScaleRoot() const { return fitScaleRoot.get(); }
    engine::Camera* DisplayCamera() const { return displayCamera.get(); }
    // Plain access: an existing camera helper stays where it is.
    void SetDisplayCamera(engine::Camera* camera) { displayCamera = camera; }
    void SetDragSpeed(int32_t speed) { dragSpeed = float(speed); }

    // Camera position and rotation (Euler degrees) are in the camera's parent space, relative
    // to the shown object.
    void DisplayPerspective(engine::GameObject* object, const engine::Vector3& position,
                            const engine::Vector3& rotation, float fieldOfView, float nearClipPlane,
                            float farClipPlane);
    void DisplayPerspectiveSimple(engine::GameObject* object, const engine::Vector3& position,
                                  const engine::Vector3& rotation);
    void DisplayPerspectiveWithOffset(engine::GameObject* object, const engine::Vector3& offset,
                                      const engine::Vector3& position, const engine::Vector3& rotation);
    void DisplayOrthographic(engine::GameObject* object, const engine::Vector3& position,
                             const engine::Vector3& rotation, float orthographicSize, float nearClipPlane,
                             float farClipPlane);
    void DisplayOrthographicSimple(engine::GameObject* object, const engine::Vector3& position,
                                   const engine::Vector3& rotation);
    // Takes placement and projection from `lookCamera`.
    void Display(engine::GameObject* object, engine::Camera* lookCamera);
    // Forgets the shown object (its renderers are restored); camera, image and texture stay.
    void ClearDisplay();
    void ResetRotation();
    void SetRotation(const engine::Vector3& rotation);
    void SetScale(const engine::Vector3& scale);
    void OnDrag(engine::PointerEventData& eventData) override;

    // E x A: E the rotation of displayRotation, A the turn by dragAngle about E's up axis.
    engine::Quaternion DisplayedRotation() const;
    engine::GameObject* shownObject() const { return shownObject_.get(); }
    const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return renderTexture_; }
    UI3DDisplayCamera* displayCameraHelper() const;
    float dragAngle() const { return dragAngle_; }
    int32_t textureWidth() const { return textureWidth_; }
    int32_t textureHeight() const { return textureHeight_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<UI3DDisplay>& f);

    engine::Ref<engine::RawImage> displayImage;
    engine::Ref<engine::Camera> displayCamera;
    int32_t displayLayer = 0;
    float dragSpeed = 10.0f;
    engine::Vector3 displayRotation{0, 0, 0};
    engine::Vector3 displayScale{1, 1, 1};
    engine::Ref<engine::Transform> fitScaleRoot;
    bool autoFixed = false;
    float standScale = 0.1503516f;
    float scalePow = 2.5f;

  private:
    void ShowObject(engine::GameObject* object, const engine::Vector3& offset,
                    const engine::Vector3& cameraPosition, const engine::Vector3& cameraRotation,
                    bool orthographic, float orthographicSize, float fieldOfView, float nearClipPlane,
                    float farClipPlane);
    void FitOrthographicSize();
    void CreateRenderTexture();
    void FitRenderTextureSize();
    void ReleaseRenderTexture();
    void ApplyWorldRotation();

    float dragAngle_ = 0.0f;
    engine::Ref<UI3DDisplayCamera> displayCameraHelper_;
    std::shared_ptr<engine::RenderTexture> renderTexture_;
    engine::Ref<engine::GameObject> shownObject_;
    float requestedOrthographicSize_ = 0.0f;
    int32_t textureWidth_ = 512;
    int32_t textureHeight_ = 512;
    bool textureSizeFitted_ = false;
};

} // namespace Kalvora
