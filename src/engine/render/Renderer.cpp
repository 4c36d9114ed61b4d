#include "engine/render/Renderer.h"

#include "engine/data/Type.h"

KALVORA_TYPE(engine::Renderer, "engine", engine::Component);
KALVORA_TYPE(engine::MeshRenderer, "engine", engine::Renderer);

namespace engine {

namespace {
std::vector<Renderer*>& Listed() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

Renderer::~Renderer() {
    // Also for renderers that never woke (templates): their copies go with them.
    DestroyInstances();
    Unlist();
}

const std::vector<Renderer*>& Renderer::allRenderers() {
    return Listed();
}

void Renderer::Awake() {
    if (!listed_) Listed().push_back(this);
    listed_ = true;
}

void Renderer::Unlist() {
    if (listed_) std::erase(Listed(), this);
    listed_ = false;
}

std::shared_ptr<Texture> Renderer::mainTexture() const {
    auto m = sharedMaterial();
    return m && !m->IsDestroyed() ? m->mainTexture() : nullptr;
}

void Renderer::DeclareFields(FieldList<Renderer>& f) {
    f.Property("enabled", &Renderer::enabled, &Renderer::SetEnabled)
        .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder)
        .Add("sharedMaterials", &Renderer::shared_);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared_ = std::move(materials);
    if (instanced_) {
        DestroyInstances();
        instanced_ = false;
    }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    auto list = shared_;
    if (list.empty())
        list.push_back(std::move(material));
    else
        list[0] = std::move(material);
    SetSharedMaterials(std::move(list));
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!instanced_) {
        instanced_ = true;
        instances_.clear();
        for (const auto& m : shared_) {
            if (!m || m->IsDestroyed()) {
                instances_.push_back(nullptr);
                continue;
            }
            auto copy = std::make_shared<Material>(*m);
            copy->SetName(m->name() + " (Instance)");
            instances_.push_back(std::move(copy));
        }
        // The renderer draws with its own copies from now on.
        shared_ = instances_;
    }
    return instances_;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list[0];
}

void Renderer::OnDestroy() {
    DestroyInstances();
    Unlist();
}

void Renderer::DestroyInstances() {
    for (auto& m : instances_)
        if (m && !m->IsDestroyed()) Object::DestroyImmediate(m.get());
    instances_.clear();
}

} // namespace engine
