#include "engine/render/CameraPass.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderPhase.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/support/Console.h"

namespace engine {

namespace {
struct State {
    int step = 0;
    std::vector<CameraRender> renders;
    std::vector<ImageCopy> copies;
    std::vector<Camera*> order; // scratch
    const Camera* running = nullptr;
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
    const int frame = Time::frameCount();
    for (Camera* camera : s.order) {
        Ref<Camera> ref(camera);
        if (!ref || !camera->isActiveAndEnabled()) continue; // destroyed or disabled by an earlier hook
        GameObject* go = camera->gameObject();
        EachOnCamera<IPreCullHandler>(go, [](IPreCullHandler& h) { h.OnPreCull(); });
        if (!ref || !camera->isActiveAndEnabled()) continue; // a pre-cull handler switched it off
        CameraRender render{frame, ref, camera->depth, Ref<RenderTexture>(camera->targetTexture), {}};
        Cull(*camera, render.renderers);
        s.renders.push_back(std::move(render));
        const RenderImage source{camera, Screen::width(), Screen::height()};
        const RenderImage destination{nullptr, Screen::width(), Screen::height()};
        s.running = camera;
        EachOnCamera<IImageHook>(go, [&](IImageHook& h) { h.OnRenderImage(source, destination); });
        s.running = nullptr;
    }
}

void CameraPass::Cull(const Camera& camera, std::vector<Ref<Renderer>>& out) {
    for (Renderer* r : Renderer::allRenderers()) {
        if (r->IsDestroyed() || !r->enabled()) continue;
        GameObject* go = r->gameObject();
        if (!go || !go->activeInHierarchy() || !MaskHasLayer(camera.cullingMask, go->layer())) continue;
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
