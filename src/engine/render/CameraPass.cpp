#include "engine/render/CameraPass.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderPhase.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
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
        s.renders.push_back({frame, ref, camera->depth});
        const RenderImage source{camera, Screen::width(), Screen::height()};
        const RenderImage destination{nullptr, Screen::width(), Screen::height()};
        GameObject* go = camera->gameObject();
        s.running = camera;
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            auto* hook = dynamic_cast<IImageHook*>(c);
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!hook || c->IsDestroyed() || (b && !b->isActiveAndEnabled())) continue;
            try {
                hook->OnRenderImage(source, destination);
            } catch (const std::exception& error) {
                Console::LogException(error, c);
            }
        }
        s.running = nullptr;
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
