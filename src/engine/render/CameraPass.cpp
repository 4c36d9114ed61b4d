#include "engine/render/CameraPass.h"

#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/RenderPhase.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"

namespace engine {

namespace {
struct State {
    int step = 0;
    std::vector<CameraRender> renders;
    std::vector<ImageCopy> copies;
    std::vector<Camera*> order; // scratch
    const Camera* running = nullptr;
    const Camera* current = nullptr;
    std::vector<MeshDraw> meshes; // this frame's submissions
};
State& S() {
    static State s;
    return s;
}

// Calls `call` on each live, enabled component of kind H on the camera's object, in component
// order; an error is logged and the next one runs.
template <class H, class F> void EachOnCamera(GameObject* go, const F& call) {
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        auto* handler = dynamic_cast<H*>(c);
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!handler || c->IsDestroyed() || (b && !b->isActiveAndEnabled())) continue;
        try {
            call(*handler);
        } catch (const std::exception& error) {
            Console::LogException(error, c);
        }
    }
}
} // namespace

void CameraPass::Ensure() {
    State& s = S();
    World* w = World::TryCurrent();
    // A new world has a new render phase, so the id tells whether the pass is in this one.
    if (!w || (s.step && RenderPhase::Contains(s.step))) return;
    s.step = RenderPhase::AddStep(RenderPhase::kCameraPassOrder, [] { CameraPass::Run(); });
}

void CameraPass::Run() {
    State& s = S();
    s.order = Camera::allCameras();
    std::stable_sort(s.order.begin(), s.order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // A nested render (Camera::Render from a hook) may reuse the scratch list: walk a copy.
    const std::vector<Camera*> order = s.order;
    for (Camera* camera : order) {
        Ref<Camera> ref(camera);
        if (!ref || !camera->isActiveAndEnabled()) continue; // destroyed or disabled by an earlier hook
        RenderCamera(*camera);
    }
    s.meshes.clear();
}

bool CameraPass::invertCulling = false;

void Graphics::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, Material* material, int layer,
                        Camera* camera, int subMeshIndex, const MaterialPropertyBlock* block,
                        bool castShadows, bool receiveShadows) {
    if (!mesh) {
        Console::LogError("Graphics.DrawMesh: the mesh is null");
        return;
    }
    MeshDraw d;
    d.mesh = std::move(mesh);
    d.matrix = matrix;
    d.material = Ref<Material>(material);
    d.layer = layer;
    d.camera = Ref<Camera>(camera);
    d.subMeshIndex = subMeshIndex;
    if (block) d.block = *block;
    d.castShadows = castShadows;
    d.receiveShadows = receiveShadows;
    S().meshes.push_back(std::move(d));
}

const std::vector<MeshDraw>& Graphics::pending() {
    return S().meshes;
}

namespace {
void RecordDraws(CameraRender& render) {
    for (const Ref<Renderer>& ref : render.renderers) {
        Renderer* r = ref.get();
        if (!r || r->IsDestroyed()) continue;
        RendererDraw draw;
        draw.renderer = ref;
        draw.object = Ref<GameObject>(r->gameObject());
        draw.list = r->sharedMaterialList();
        for (const auto& m : r->sharedMaterials()) {
            if (!m || m->IsDestroyed()) {
                draw.materials.emplace_back();
                continue;
            }
            draw.materials.push_back({Ref<Material>(m), m->name(), m->renderQueue(), m->shaderKeywords()});
        }
        draw.block = r->propertyBlock();
        render.draws.push_back(std::move(draw));
    }
}

// Restores the current camera and runs the post-render handlers when the sequence ends.
struct SequenceEnd {
    Camera* camera;
    const Camera* outer;
    Ref<Camera> ref;
    ~SequenceEnd() {
        if (ref)
            EachOnCamera<IPostRenderHandler>(camera->gameObject(),
                                             [](IPostRenderHandler& h) { h.OnPostRender(); });
        S().current = outer;
    }
};
} // namespace

Camera* Camera::current() {
    return const_cast<Camera*>(S().current);
}

void Camera::Render() {
    CameraPass::Ensure();
    CameraPass::RenderCamera(*this);
}

void CameraPass::RenderCamera(Camera& camera) {
    State& s = S();
    Ref<Camera> ref(&camera);
    GameObject* go = camera.gameObject();
    if (!go) return;
    SequenceEnd end{&camera, s.current, ref};
    s.current = &camera;
    // A camera rendered on request may be disabled; one that a pre-cull handler switches
    // off takes no further step.
    const bool wasOn = camera.isActiveAndEnabled();
    EachOnCamera<IPreCullHandler>(go, [](IPreCullHandler& h) { h.OnPreCull(); });
    if (!ref || (wasOn && !camera.isActiveAndEnabled())) return;
    try {
        CameraRender render;
        render.frame = Time::frameCount();
        render.camera = ref;
        render.depth = camera.depth;
        render.target = Ref<RenderTexture>(camera.targetTexture);
        render.cullingMask = camera.cullingMask;
        render.worldToCamera = camera.worldToCameraMatrix();
        render.projection = camera.projectionMatrix();
        Cull(camera, render.renderers);
        for (const Ref<Renderer>& r : render.renderers) {
            if (!r || !ref) continue;
            s.current = &camera; // a nested render in a handler restores it too
            EachOnCamera<IWillRenderHandler>(r->gameObject(),
                                             [](IWillRenderHandler& h) { h.OnWillRenderObject(); });
        }
        if (!ref) return;
        EachOnCamera<IPreRenderHandler>(go, [](IPreRenderHandler& h) { h.OnPreRender(); });
        render.globalKeywords = Shader::globalState().keywords;
        RecordDraws(render);
        for (const MeshDraw& m : s.meshes)
            if ((!m.camera.get() || m.camera.get() == &camera) && MaskHasLayer(camera.cullingMask, m.layer))
                render.meshes.push_back(m);
        EnvironmentRecord& e = render.environment;
        e.skybox = Ref<Material>(RenderSettings::skybox);
        e.ambientMode = int(RenderSettings::ambientMode);
        e.ambientIntensity = RenderSettings::ambientIntensity;
        e.ambientLight = RenderSettings::ambientLight();
        e.ambientEquatorColor = RenderSettings::ambientEquatorColor;
        e.ambientGroundColor = RenderSettings::ambientGroundColor;
        e.reflectionMode = int(RenderSettings::defaultReflectionMode);
        e.reflectionIntensity = RenderSettings::reflectionIntensity;
        e.fog = RenderSettings::fog;
        e.fogColor = RenderSettings::fogColor;
        e.fogMode = int(RenderSettings::fogMode);
        e.fogStart = RenderSettings::fogStartDistance;
        e.fogEnd = RenderSettings::fogEndDistance;
        render.pixelLightCount = QualitySettings::values().pixelLightCount;
        render.invertCulling = invertCulling;
        s.renders.push_back(std::move(render));
    } catch (const std::exception& error) {
        Console::LogException(error, &camera);
    }
    if (!ref) return;
    end.ref = Ref<Camera>();
    EachOnCamera<IPostRenderHandler>(go, [](IPostRenderHandler& h) { h.OnPostRender(); });
    if (!ref) return;
    const RenderImage source{&camera, Screen::width(), Screen::height()};
    const RenderImage destination{nullptr, Screen::width(), Screen::height()};
    const Camera* running = s.running;
    s.running = &camera;
    EachOnCamera<IImageHook>(go, [&](IImageHook& h) { h.OnRenderImage(source, destination); });
    s.running = running;
}

void CameraPass::Cull(const Camera& camera, std::vector<Ref<Renderer>>& out) {
    std::array<Plane, 6> planes;
    GeometryUtility::CalculateFrustumPlanes(camera.projectionMatrix() * camera.worldToCameraMatrix(), planes);
    const Vector3 eye = camera.transform()->position();
    for (Renderer* r : Renderer::allRenderers()) {
        if (r->IsDestroyed() || !r->enabled()) continue;
        GameObject* go = r->gameObject();
        if (!go || !go->activeInHierarchy() || !MaskHasLayer(camera.cullingMask, go->layer())) continue;
        Bounds b;
        const bool known = r->TryGetBounds(b);
        // Renderers that know no bounds (UI meshes, bare stand-ins) are never frustum-culled.
        if (known && !GeometryUtility::TestPlanesAABB(planes, b)) continue;
        const float limit = camera.layerCullDistances[size_t(go->layer() & 31)];
        if (limit > 0 && Vector3::Distance(eye, known ? b.center : r->transform()->position()) > limit)
            continue;
        out.emplace_back(r);
    }
}

std::string RenderImage::Name() const {
    return camera ? camera->gameObject()->name() + " image" : "screen";
}

void ImageHooks::Blit(const RenderImage& source, const RenderImage& destination, Material* material) {
    State& s = S();
    ImageCopy copy;
    copy.frame = Time::frameCount();
    copy.camera = s.running ? s.running->gameObject()->name() : std::string();
    copy.source = source.Name();
    copy.destination = destination.Name();
    copy.material = Ref<Material>(material);
    copy.materialName = material ? material->name() : std::string();
    s.copies.push_back(std::move(copy));
}

const std::vector<CameraRender>& CameraPass::renders() {
    return S().renders;
}
const std::vector<ImageCopy>& CameraPass::copies() {
    return S().copies;
}
void CameraPass::ClearRecords() {
    S().renders.clear();
    S().copies.clear();
}

} // namespace engine
