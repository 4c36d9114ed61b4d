#include "engine/render/CameraPass.h"

#include <algorithm>
#include <array>
#include <deque>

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
    std::vector<CameraRender> renders; // [0, used) are the records; the rest wait for reuse
    size_t used = 0;
    int frame = -1;
    bool keepHistory = false;
    std::deque<CameraRender> scratch; // one per nesting level; a deque keeps outer ones in place
    int depth = 0;
    std::vector<ImageCopy> copies; // [0, copiesUsed) are the records; the rest wait for reuse
    size_t copiesUsed = 0;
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
    // Its own copy of the camera list (cameras made or destroyed by hooks change the engine's),
    // kept from frame to frame so a frame allocates nothing.
    const auto& all = Camera::allCameras();
    s.order.assign(all.begin(), all.end());
    // Insertion sort: stable, in place, and the list is short and usually sorted already.
    for (size_t i = 1; i < s.order.size(); ++i)
        for (size_t j = i; j > 0 && s.order[j]->depth < s.order[j - 1]->depth; --j)
            std::swap(s.order[j], s.order[j - 1]);
    for (Camera* camera : s.order) {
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
    // The pass drops the frame's submissions, so it must run even before any camera exists.
    CameraPass::Ensure();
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
// Element i of v, made when missing; the elements keep their storage from earlier frames.
template <class T> T& Slot(std::vector<T>& v, size_t i) {
    if (i == v.size()) v.emplace_back();
    return v[i];
}

void RecordDraws(CameraRender& render) {
    size_t n = 0;
    for (const Ref<Renderer>& ref : render.renderers) {
        Renderer* r = ref.get();
        if (!r || r->IsDestroyed()) continue;
        RendererDraw& draw = Slot(render.draws, n++);
        draw.renderer = ref;
        draw.object = Ref<GameObject>(r->gameObject());
        draw.list = r->sharedMaterialList();
        size_t k = 0;
        for (const auto& m : r->sharedMaterials()) {
            MaterialDraw& md = Slot(draw.materials, k++);
            if (!m || m->IsDestroyed()) {
                md = MaterialDraw();
                continue;
            }
            md.material = Ref<Material>(m);
            md.name = m->name();
            md.renderQueue = m->renderQueue();
            md.keywords = m->shaderKeywords();
        }
        draw.materials.resize(k);
        draw.block = r->propertyBlock();
    }
    render.draws.resize(n);
}

// The slot the next record goes into: a new frame reuses the last one's, unless history is kept.
CameraRender& NextRecord(State& s) {
    const int frame = Time::frameCount();
    if (!s.keepHistory && frame != s.frame) s.used = 0;
    s.frame = frame;
    return Slot(s.renders, s.used++);
}

struct Nesting {
    State& s;
    explicit Nesting(State& state) : s(state) { ++s.depth; }
    ~Nesting() { --s.depth; }
};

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
        if (s.scratch.size() <= size_t(s.depth)) s.scratch.emplace_back();
        CameraRender& render = s.scratch[size_t(s.depth)];
        Nesting nesting(s);
        render.renderers.clear();
        render.meshes.clear();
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
        render.globalColors = Shader::globalState().colors;
        render.globalVectors = Shader::globalState().vectors;
        RecordDraws(render);
        size_t meshes = 0;
        for (const MeshDraw& m : s.meshes)
            if ((!m.camera.get() || m.camera.get() == &camera) && MaskHasLayer(camera.cullingMask, m.layer))
                Slot(render.meshes, meshes++) = m;
        render.meshes.resize(meshes);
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
        // The record takes the built buffers; the scratch keeps the slot's old ones for reuse.
        std::swap(NextRecord(s), render);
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

namespace {
void NameInto(const RenderImage& image, std::string& out) {
    if (image.texture) {
        out = image.texture->name();
    } else if (image.camera) {
        out = image.camera->gameObject()->name();
        out += " image";
    } else {
        out = "screen";
    }
}
ImageCopy::Surface SurfaceOf(const RenderImage& image) {
    return {image.width, image.height, image.depth(), image.format(), image.texture};
}
} // namespace

std::string RenderImage::Name() const {
    std::string name;
    NameInto(*this, name);
    return name;
}
RenderImage RenderImage::Of(const RenderTexture& texture) {
    RenderImage image;
    image.width = texture.width();
    image.height = texture.height();
    image.texture = &texture;
    return image;
}
int RenderImage::depth() const {
    return texture ? texture->depth : 24;
}
RenderTextureFormat RenderImage::format() const {
    return texture ? texture->format : RenderTextureFormat::Default;
}

const MaterialValue* ImageCopy::Value(const std::string& property) const {
    const int id = Shader::PropertyToID(property);
    for (const MaterialValue& v : values)
        if (v.id == id) return &v;
    return nullptr;
}

void ImageHooks::Blit(const RenderImage& source, const RenderImage& destination, Material* material) {
    Blit(source, destination, material, -1);
}

void ImageHooks::Blit(const RenderImage& source, const RenderImage& destination, Material* material,
                      int pass) {
    State& s = S();
    if (s.copiesUsed == s.copies.size()) s.copies.emplace_back();
    // Assigned field by field into a reused record: a steady frame records without allocating.
    ImageCopy& copy = s.copies[s.copiesUsed++];
    copy.frame = Time::frameCount();
    if (s.running)
        copy.camera = s.running->gameObject()->name();
    else
        copy.camera.clear();
    NameInto(source, copy.source);
    NameInto(destination, copy.destination);
    copy.material = Ref<Material>(material);
    if (material)
        copy.materialName = material->name();
    else
        copy.materialName.clear();
    copy.pass = material ? pass : -1;
    copy.from = SurfaceOf(source);
    copy.to = SurfaceOf(destination);
    if (material) {
        copy.keywords.resize(material->shaderKeywords().size());
        std::copy(material->shaderKeywords().begin(), material->shaderKeywords().end(),
                  copy.keywords.begin());
        material->SnapshotValues(copy.values);
    } else {
        copy.keywords.clear();
        copy.values.clear();
    }
}

std::span<const CameraRender> CameraPass::renders() {
    const State& s = S();
    return {s.renders.data(), s.used};
}
void CameraPass::SetKeepHistory(bool keep) {
    S().keepHistory = keep;
}
bool CameraPass::keepHistory() {
    return S().keepHistory;
}
std::span<const ImageCopy> CameraPass::copies() {
    const State& s = S();
    return {s.copies.data(), s.copiesUsed};
}
void CameraPass::ClearRecords() {
    State& s = S();
    s.used = 0;
    s.frame = -1;
    s.copiesUsed = 0;
}

} // namespace engine
