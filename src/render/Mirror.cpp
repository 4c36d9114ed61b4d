/*
 * Renders a mirrored view of the scene just before a surface is drawn. OnWillRenderObject filters
 * the calls and raises a flag shared by all mirrors, then Reflect prepares the texture and camera,
 * mirrors the view matrix, bends the near plane onto the surface and renders. ReflectionScope
 * undoes the global changes on each way out of Reflect. The texture and the cameras are created on
 * demand and live until the component is disabled or destroyed.
 */
#include "render/Mirror.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/Type.h"
#include "engine/render/CameraPass.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

KALVORA_TYPE(Kalvora::Mirror, "Kalvora", engine::Behaviour);

namespace Kalvora {

using namespace engine;

// Shared by all mirrors, because the reflection camera can itself see mirrors and trigger their
// OnWillRenderObject. Without the flag, two facing mirrors would render each other without end.
bool Mirror::s_InsideRendering = false;

namespace {
float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Puts back what a reflection render changes, however it ends.
struct ReflectionScope {
    // These values are captured before Reflect changes anything. The destructor relies on the
    // captured switch, not on the component's current field.
    bool restorePixelLights;
    int pixelLights;
    bool invertCulling;
    ~ReflectionScope() {
        CameraPass::invertCulling = invertCulling;
        if (restorePixelLights)
            QualitySettings::Set(&QualityValues::pixelLightCount, pixelLights, "pixelLightCount");
        Mirror::s_InsideRendering = false;
    }
};
} // namespace

// Needs a unit normal, as the terms are those of p - 2(n·p + d)n. For a plane at height 2, (0, 1,
// 0, -2), m11 is -1 and m13 is 4, so a point at height 5 lands at -5 + 4 = -1, as far below the
// plane as it was above. Only m33 of the bottom row is written, so the rest must start as zero.
Matrix4x4 Mirror::CalculateReflectionMatrix(const Vector4& p) {
    Matrix4x4 m;
    m.m00 = 1 - 2 * p.x * p.x;
    m.m01 = -2 * p.x * p.y;
    m.m02 = -2 * p.x * p.z;
    m.m03 = -2 * p.w * p.x;
    m.m10 = -2 * p.y * p.x;
    m.m11 = 1 - 2 * p.y * p.y;
    m.m12 = -2 * p.y * p.z;
    m.m13 = -2 * p.w * p.y;
    m.m20 = -2 * p.z * p.x;
    m.m21 = -2 * p.z * p.y;
    m.m22 = 1 - 2 * p.z * p.z;
    m.m23 = -2 * p.w * p.z;
    m.m33 = 1;
    return m;
}

Vector4 Mirror::CameraSpacePlane(const Matrix4x4& worldToCamera, const Vector3& pos, const Vector3& normal,
                                 float sideSign, float clipPlaneOffset) {
    const Vector3 offsetPos = pos + normal * clipPlaneOffset;
    const Vector3 cpos = worldToCamera.MultiplyPoint(offsetPos);
    // The normal is a direction, so it is transformed without the translation and normalised again
    // in case the matrix scales. A sideSign of -1 would turn the plane to face the other way.
    const Vector3 cnormal = worldToCamera.MultiplyVector(normal).normalized() * sideSign;
    // The last component makes the plane equation zero at cpos. With an identity matrix, a point
    // (0, 0, -5), a normal (0, 0, 1) and no offset, the result is (0, 0, 1, 5), and the eye at the
    // origin lies 5 in front.
    return {cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal)};
}

bool Mirror::CalculateObliqueMatrix(Matrix4x4& projection, const Vector4& c) {
    // q is the view-space corner of the far plane on the side the clip plane faces, found by
    // taking a clip-space corner back through the projection.
    const Vector4 q = projection.inverse() * Vector4(sgn(c.x), sgn(c.y), 1.0f, 1.0f);
    const float cq = Dot(c, q);
    // The plane through the eye: nothing to divide by.
    if (std::fabs(cq) < 1e-6f) return false;
    // In clip space the near plane is the sum of the third and fourth rows, so making the third
    // row cc minus the fourth puts it on c. The scale fixes the far end: cc·q is 2 and the fourth
    // row gives 1 at q, leaving a depth of 1 there, exactly on the far plane.
    const Vector4 cc = c * (2.0f / cq);
    projection.m20 = cc.x - projection.m30;
    projection.m21 = cc.y - projection.m31;
    projection.m22 = cc.z - projection.m32;
    projection.m23 = cc.w - projection.m33;
    return true;
}

Camera* Mirror::ReflectionCameraFor(const Camera* viewing) const {
    for (const auto& [view, reflection] : m_ReflectionCameras)
        if (view.get() == viewing) return reflection.get();
    return nullptr;
}

Camera* Mirror::CreateMirrorObjects(Camera* viewing) {
    const int size = std::max(1, m_TextureSize); // the engine refuses an empty texture
    // One texture serves all viewing cameras, and each reflection overwrites the previous one. It
    // is rebuilt only when the requested size differs from the size it was made with.
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != size) {
        if (m_ReflectionTexture) Object::DestroyImmediate(m_ReflectionTexture.get());
        m_ReflectionTexture = New<RenderTexture>(size, size, 16);
        m_ReflectionTexture->SetName("__MirrorReflection" + std::to_string(GetInstanceID()));
        m_ReflectionTexture->isPowerOfTwo = true;
        m_ReflectionTexture->SetHideFlags(HideFlags::DontSave);
        m_OldReflectionTextureSize = size;
    }
    // Entries of viewing cameras that are gone are dropped with their objects.
    for (auto it = m_ReflectionCameras.begin(); it != m_ReflectionCameras.end();) {
        if (it->first) {
            ++it;
            continue;
        }
        if (Camera* dead = it->second.get()) Object::DestroyImmediate(dead->gameObject());
        // erase returns the next entry, so the iterator must not be advanced here as well.
        it = m_ReflectionCameras.erase(it);
    }
    if (Camera* found = ReflectionCameraFor(viewing)) return found;
    GameObject* go = GameObject::Create("Mirror Refl Camera id" + std::to_string(GetInstanceID()) + " for " +
                                        std::to_string(viewing->GetInstanceID()));
    go->SetHideFlags(HideFlags::HideAndDontSave);
    Camera* camera = go->AddComponent<Camera>();
    // Kept disabled so that it draws only when Reflect calls Render, not as an ordinary scene
    // camera.
    camera->SetEnabled(false);
    go->AddComponent<Skybox>();
    go->AddComponent<FlareLayer>();
    go->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    m_ReflectionCameras.emplace_back(Ref<Camera>(viewing), Ref<Camera>(camera));
    return camera;
}

void Mirror::UpdateCameraModes(const Camera& src, Camera& dest) const {
    dest.clearFlags = src.clearFlags;
    dest.backgroundColor = src.backgroundColor;
    if (src.clearFlags == CameraClearFlags::Skybox) {
        auto* sky = src.GetComponent<Skybox>();
        auto* mysky = dest.GetComponent<Skybox>();
        if (mysky) {
            if (!sky || !sky->material) {
                // Switching it off stops a material copied in an earlier frame from lingering
                // after the source camera lost its own.
                mysky->SetEnabled(false);
            } else {
                mysky->SetEnabled(true);
                mysky->material = sky->material;
            }
        }
    }
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    // The target texture is square, so the aspect is taken from the viewing camera rather than
    // from the target.
    dest.SetAspect(src.aspect());
    dest.orthographicSize = src.orthographicSize;
    dest.renderingPath = src.renderingPath;
}

void Mirror::OnWillRenderObject() {
    auto* renderer = GetComponent<Renderer>();
    if (!enabled() || !renderer || !renderer->sharedMaterial() || !renderer->enabled()) return;
    Camera* viewing = Camera::current();
    if (!viewing || s_InsideRendering) return;
    // From here Reflect must be entered, since the scope created there is what clears the flag.
    s_InsideRendering = true;
    Reflect(*renderer, *viewing);
}

void Mirror::Reflect(Renderer& renderer, Camera& viewing) {
    ReflectionScope scope{m_DisablePixelLights, QualitySettings::values().pixelLightCount,
                          CameraPass::invertCulling};
    Camera* reflection = CreateMirrorObjects(&viewing);
    const Vector3 pos = transform()->position();
    // A flat mirror uses its own up axis. Otherwise the normal follows the line from the viewing
    // camera to the mirror, so it changes as the camera moves.
    const Vector3 normal =
        m_IsFlatMirror ? transform()->up() : (pos - viewing.transform()->position()).normalized();
    if (m_DisablePixelLights) QualitySettings::Set(&QualityValues::pixelLightCount, 0, "pixelLightCount");
    UpdateCameraModes(viewing, *reflection);

    // The plane is shifted along the normal by the clip offset, matching the shift in
    // CameraSpacePlane. A horizontal mirror at height 1 with an offset of 0.07 gives d = -1.07, a
    // plane at height 1.07.
    const float d = -Vector3::Dot(normal, pos) - m_ClipPlaneOffset;
    const Matrix4x4 mirror = CalculateReflectionMatrix(Vector4(normal.x, normal.y, normal.z, d));
    const Vector3 eye = viewing.transform()->position();
    const Vector3 newpos = mirror.MultiplyPoint(eye);
    // The mirror matrix is on the right, so world points are reflected first and then seen through
    // the viewing camera.
    reflection->SetWorldToCameraMatrix(viewing.worldToCameraMatrix() * mirror);

    const Vector4 clipPlane =
        CameraSpacePlane(reflection->worldToCameraMatrix(), pos, normal, 1.0f, m_ClipPlaneOffset);
    Matrix4x4 projection = viewing.projectionMatrix();
    // Nothing is rendered in this case and the materials keep the texture they had. The scope
    // still restores the global state.
    if (!CalculateObliqueMatrix(projection, clipPlane)) return;
    reflection->SetProjectionMatrix(projection);

    // Layer 4 is bit 16, so the default mask of -1 keeps all layers but that one.
    reflection->cullingMask = ~(1 << kNeverReflectedLayer) & m_ReflectLayers;
    reflection->targetTexture = m_ReflectionTexture;
    // Mirroring reverses the winding of triangles. Without this the front faces would be culled
    // and the back faces drawn.
    CameraPass::invertCulling = true;
    reflection->transform()->SetPosition(newpos);
    const Vector3 euler = viewing.transform()->eulerAngles();
    reflection->transform()->SetEulerAngles(Vector3(0, euler.y, euler.z));
    reflection->Render();
    CameraPass::invertCulling = scope.invertCulling;
    // These are the shared materials, so another renderer using one of them receives this
    // reflection too.
    for (const auto& m : renderer.sharedMaterials())
        if (m && !m->IsDestroyed() && m->HasProperty("_Ref")) m->SetTexture("_Ref", m_ReflectionTexture);
}

// May run twice, from OnDisable and then OnDestroy; the second call finds nothing left. After a
// disable, the next draw builds the objects again.
void Mirror::DestroyObjects() {
    if (m_ReflectionTexture) {
        Object::DestroyImmediate(m_ReflectionTexture.get());
        m_ReflectionTexture.reset();
    }
    m_OldReflectionTextureSize = 0;
    for (auto& [view, reflection] : m_ReflectionCameras)
        if (Camera* c = reflection.get()) Object::DestroyImmediate(c->gameObject());
    m_ReflectionCameras.clear();
}

void Mirror::OnDisable() {
    DestroyObjects();
}

void Mirror::OnDestroy() {
    DestroyObjects();
}

void Mirror::DeclareFields(FieldList<Mirror>& f) {
    f.Add("m_DisablePixelLights", &Mirror::m_DisablePixelLights)
        .Add("m_TextureSize", &Mirror::m_TextureSize)
        .Add("m_ClipPlaneOffset", &Mirror::m_ClipPlaneOffset)
        .Add("m_IsFlatMirror", &Mirror::m_IsFlatMirror)
        .Add("m_ReflectLayers", &Mirror::m_ReflectLayers);
}

} // namespace Kalvora
