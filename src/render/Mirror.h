#pragma once
// A planar mirror on a renderer (water, a polished floor). Whenever the engine is about to
// draw the renderer for a camera, the scene is rendered mirrored about the surface into a
// square render texture by a hidden reflection camera kept per viewing camera, and the
// texture goes to every material of the renderer that has a "_Ref" property.
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace Kalvora {

class Mirror : public engine::Behaviour, public engine::IWillRenderHandler {
  public:
    static constexpr int kNeverReflectedLayer = 4;

    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    bool m_IsFlatMirror = true;
    int m_ReflectLayers = -1;

    // True while any mirror renders a reflection.
    static bool s_InsideRendering;

    const std::shared_ptr<engine::RenderTexture>& reflectionTexture() const { return m_ReflectionTexture; }
    // The reflection camera of `viewing`, or null.
    engine::Camera* ReflectionCameraFor(const engine::Camera* viewing) const;
    size_t reflectionCameraCount() const { return m_ReflectionCameras.size(); }

    static float sgn(float a) { return a > 0 ? 1.0f : a < 0 ? -1.0f : 0.0f; }
    // Reflection across the plane (n.x, n.y, n.z, d).
    static engine::Matrix4x4 CalculateReflectionMatrix(const engine::Vector4& plane);
    // The plane through `pos` + normal * offset with `normal`, in the camera's view space.
    static engine::Vector4 CameraSpacePlane(const engine::Matrix4x4& worldToCamera,
                                            const engine::Vector3& pos, const engine::Vector3& normal,
                                            float sideSign, float clipPlaneOffset);
    // The projection with its near plane replaced by the view-space plane c; false (and the
    // projection untouched) when the plane passes too close to the eye to divide by.
    static bool CalculateObliqueMatrix(engine::Matrix4x4& projection, const engine::Vector4& c);

    void OnWillRenderObject() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<Mirror>& f);

  private:
    engine::Camera* CreateMirrorObjects(engine::Camera* viewing);
    void UpdateCameraModes(const engine::Camera& src, engine::Camera& dest) const;
    void Reflect(engine::Renderer& renderer, engine::Camera& viewing);
    void DestroyObjects();

    std::vector<std::pair<engine::Ref<engine::Camera>, engine::Ref<engine::Camera>>> m_ReflectionCameras;
    std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
};

} // namespace Kalvora
